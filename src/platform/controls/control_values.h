#pragma once
// Values of controls in the vocabulary the forms were written in, and the
// one place where a control's Click handler is tied to it.
//
// A Click handler tied with OnClick runs whenever the control's value
// changes, whether the user or code changed it (check box value, option
// button switched on, list or combo selection), as the forms expect: code
// that sets a value runs the same handler a click would. Code that must not
// run it clears the list's click flag (SetClickedOn) or blocks signals.

#include <QString>
#include <functional>

class QWidget;
class QCheckBox;
class QRadioButton;

namespace ff {

// A text box's Text or a label's Caption; "" for other controls.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

// A check box's Value: 0 unchecked, 1 checked, 2 greyed. Any other value
// raises error 380.
int CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int value);

// An option button's Value. Switching one off works even inside a group
// (the platform would refuse to leave a group with none on).
bool OptionValue(const QRadioButton* button);
void SetOptionValue(QRadioButton* button, bool on);

// Ties `handler` to the control's Click (see above). Several may be tied.
void OnClick(QWidget* control, std::function<void()> handler);

} // namespace ff
