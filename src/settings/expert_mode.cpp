#include "settings/expert_mode.h"

#include "common/clock.h"
#include "common/text_utils.h"

#include <QObject>
#include <QVariant>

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
    return code.left(2) == month && code.right(2) == day;
}

void ShowExpertButtons(QObject* mainWindow, bool visible)
{
    if (!mainWindow)
        return;
    static const char* const names[] = {"imaFieldferry_0", "imaFieldferry_1", "imaFieldferry_2",
                                        "lblFieldferry_1", "lblFieldferry_2"};
    for (const char* name : names) {
        for (QObject* control : mainWindow->findChildren<QObject*>(QLatin1String(name)))
            control->setProperty("visible", visible);
    }
}

} // namespace ff
