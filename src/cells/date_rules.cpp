// Date rules.

#include "cells/date_rules.h"

#include "cells/prompt_fields.h"
#include "cells/rule_dispatch.h"
#include "cells/rules_engine.h"
#include "common/clock.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "common/vb_format.h"

#include <QRegularExpression>
#include <optional>

namespace ff {

namespace {

using Result = std::optional<QString>;

// A real date gives its year. Otherwise the text is first passed through KeepDigitsAndDash. A bare
// 3-4 digit number of 100 or more is taken as the year itself ("1999" gives 1999); anything else
// must read as a date, or there is no year.
std::optional<int> YearOf(const QString& text)
{
    const QString t = IsDate(text) ? text : KeepDigitsAndDash(text);
    static const QRegularExpression bareYear(QStringLiteral("^\\d{3,4}$"));
    if (bareYear.match(t).hasMatch()) {
        const int year = t.toInt();
        // "050" fits the pattern but is below 100, so it goes on to ReadDate instead.
        if (year >= 100)
            return year;
    }
    const auto date = ReadDate(t);
    if (!date)
        return std::nullopt;
    return date->date.year();
}

// A whole number of days: digits with an optional sign before or after.
std::optional<qint64> DaysOf(const QString& text)
{
    // One to nine digits, with the sign on at most one side. "5-" and "-5" both give -5; "-5-" and
    // a ten-digit number give nothing.
    static const QRegularExpression shape(QStringLiteral("^(-?)(\\d{1,9})(-?)$"));
    const QRegularExpressionMatch m = shape.match(KeepDigitsAndDash(text));
    if (!m.hasMatch() || (!m.captured(1).isEmpty() && !m.captured(3).isEmpty()))
        return std::nullopt;
    const qint64 days = m.captured(2).toLongLong();
    return m.captured(1).isEmpty() && m.captured(3).isEmpty() ? days : -days;
}

} // namespace

// Blank input or an unreadable year gives the empty text. Otherwise first minus second: "2020" and
// "1995" give "25", and the swapped order gives "-25".
QString YearDifference(const QString& first, const QString& second)
{
    if (TrimBlanks(first).isEmpty() || TrimBlanks(second).isEmpty())
        return QString();
    const auto a = YearOf(first);
    const auto b = YearOf(second);
    if (!a || !b)
        return QString();
    return QString::number(*a - *b);
}

QString DateLessDays(const QString& dateText, const QString& daysText)
{
    if (TrimBlanks(dateText).isEmpty() || TrimBlanks(daysText).isEmpty())
        return QString();
    // A date text that is not a date is not rejected; ZeroDate becomes the base instead.
    QDate date = ZeroDate();
    if (IsDate(dateText))
        date = ReadDate(dateText)->date;
    const auto days = DaysOf(daysText);
    if (!days)
        return QString();
    // Days are subtracted, so "10" moves the date back ten days and "10-" moves it forward ten.
    const QDate result = date.addDays(-*days);
    // A result that is invalid or outside years 100 to 9999 gives the empty text rather than a
    // date.
    if (!result.isValid() || result.year() < 100 || result.year() > 9999)
        return QString();
    return ReturnFullYear(ShortDateText(result));
}

// The last year a date of the program holds.
constexpr double kLastYear = 9999;

// Registers each date rule by name. The text a lambda returns becomes the rule's output.
void RegisterDateRules()
{
    RegisterRule("VERIFY DATE", [](RuleCall& c) -> Result { return IsDate(c.text) ? c.text : QString(); });
    RegisterRule("VERIFY DATE OR 1/1/1900",
                 [](RuleCall& c) -> Result { return IsDate(c.text) ? c.text : QStringLiteral("1/1/1900"); });
    RegisterRule("FORMAT THE NUMBER, TEXT, OR DATE", [](RuleCall& c) -> Result { return VbFormat(c.text, c.P1); });
    RegisterRule("CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", [](RuleCall& c) -> Result {
        // A NaN from Val fails built > 1800 too, so a text that is no number is returned
        // unchanged.
        const double built = Val(c.text);
        // Only a year counts; a text whose number lies past the years a
        // date can hold is not one and stays as it was (its age would not
        // even fit in a whole number).
        if (!(built > 1800) || built > kLastYear)
            return c.text;
        // A half year rounds to even: a difference of 24.5 gives 24, and 25.5 gives 26.
        const double age = RoundHalfEven(CurrentDateTime().date().year() - built);
        return QString::number(static_cast<qint64>(age));
    });
    RegisterRule("TODAYS DATE", [](RuleCall&) -> Result { return ShortDateText(CurrentDateTime().date()); });
    RegisterRule("CURRENT TIME", [](RuleCall&) -> Result {
        // Milliseconds divided by 1000 truncate to whole seconds since midnight.
        return TimeText(CurrentDateTime().time().msecsSinceStartOfDay() / 1000);
    });
    // Kept as layouts know it: it only empties register B.
    RegisterRule("DATE DIFFERENCE CALCULATOR", [](RuleCall&) -> Result {
        gRegisterB.clear();
        return QString();
    });
    RegisterRule("CELL DATE DIFFERENCE CALCULATOR", [](RuleCall& c) -> Result {
        const QString first = ReadPromptField(c.text, c.P1, c.kind);
        const QString second = ReadPromptField(c.text, c.P2, c.kind);
        return YearDifference(first, second);
    });
    RegisterRule("DATE DOM CALCULATOR", [](RuleCall& c) -> Result {
        // Unlike the year calculator above, both fields here are read through
        // ReadPromptFieldWithRules.
        const QString date = ReadPromptFieldWithRules(c.text, c.P1, c.kind);
        const QString days = ReadPromptFieldWithRules(c.text, c.P2, c.kind);
        return DateLessDays(date, days);
    });
}

} // namespace ff
