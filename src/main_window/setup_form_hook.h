#pragma once
// The Setup menu's "Configuration" opens the settings form, which lies
// above the main window: the program fills this hook with the form's entry
// (and tests with their own). Empty: the item does nothing.

#include <functional>

class QWidget;

namespace ff {

extern std::function<void(QWidget* parent)> gShowSetupForm;

} // namespace ff
