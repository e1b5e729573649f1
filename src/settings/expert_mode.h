#pragma once
// Expert mode: a switch of the user interface, not a security measure. It
// only shows or hides the main window's expert toolbar buttons; nothing
// else reads it and it unlocks no data. The code that turns it on is made
// from today's date (month, then day, two digits each: "12-31" on 31
// December, any characters but digits and "-" ignored), so no code is
// stored anywhere.

#include <QDate>
#include <QString>

class QWidget;

namespace ff {

// The result of the password form's last OK; false at start, never saved.
extern bool gExpertGranted;

// The typed text is not blank and longer than three characters.
bool CheckPasswordLength(const QString& typed);
// The typed text, cut to its digits and dashes, is at least four
// characters long, starts with the month and ends with the day of `today`
// (the current date when not given).
bool CheckPasswordCode(const QString& typed, QDate today = {});

// Turns the main window's expert mode on or off, exactly as its own key
// does: the toolbar is laid out anew for the buttons shown, so the capture
// switch and Save Layout take their own places instead of appearing where
// the plain toolbar has other buttons.
void ShowExpertButtons(QWidget* mainWindow, bool visible);

} // namespace ff
