/*
 * The settings form's entry, assigned by the program or a test.
 */
#include "main_window/setup_form_hook.h"

namespace ff {

std::function<void(QWidget* parent)> gShowSetupForm;

} // namespace ff
