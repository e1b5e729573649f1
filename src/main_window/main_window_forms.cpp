#include "main_window/main_window_forms.h"

namespace ff {

MainWindowForms gMainWindowForms;

} // namespace ff
