/*
 * Checks the expert-mode password against today's date and passes the result on to the main
 * window. The password form runs the length check and then the date check, and stores the outcome
 * in gExpertGranted. ShowExpertButtons only forwards that outcome to frmMain.
 */
#include "settings/expert_mode.h"

#include "common/clock.h"
#include "common/text_utils.h"
#include "main_window/frm_main.h"

namespace ff {

bool gExpertGranted = false;

namespace {
constexpr int kMinTypedLength = 3;  // the typed text must be longer
constexpr int kMinCodeLength = 4;   // digits and dashes at least
} // namespace

bool CheckPasswordLength(const QString& typed)
{
    return !UTrim(typed).isEmpty() && typed.size() > kMinTypedLength;
}

bool CheckPasswordCode(const QString& typed, QDate today)
{
    if (!today.isValid())
        today = CurrentDateTime().date();
    const QString month = PadLeft(QString::number(today.month()), 2, QStringLiteral("0"));
    const QString day = PadLeft(QString::number(today.day()), 2, QStringLiteral("0"));
    const QString code = KeepDigitsAndDash(typed);
    if (code.size() < kMinCodeLength)
        return false;
    // Example: on 5 March, month is "03" and day is "05". Typed "03-05" keeps all five characters,
    // starts with "03" and ends with "05", so it passes; "0305" and "03-1205" pass too.
    return code.left(2) == month && code.right(2) == day;
}

void ShowExpertButtons(QWidget* mainWindow, bool visible)
{
    // qobject_cast yields null for any window that is not a frmMain, and then nothing happens.
    if (auto* main = qobject_cast<frmMain*>(mainWindow))
        main->ExpertModeOn(visible);
}

} // namespace ff
