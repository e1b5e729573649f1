#include "databook/number_doubts.h"

#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/databook_host.h"
#include "databook/number_converters.h"

#include <QHash>

namespace ff {

namespace {

DoubtfulNumbers* gDoubtfulNumbers = nullptr;

// The digits the converters read (KeepNumberChars): ASCII only, so "²" is none.
bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// A number as its writer wrote it: runs of digits and the single marks
// between them ("1.250.000" is the runs 1, 250, 000 and the marks "..").
struct WrittenNumber {
    qsizetype start = 0;
    QList<qsizetype> runs;
    QString marks;
};

qsizetype DigitRun(const QString& text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && IsDigit(text.at(end)))
        ++end;
    return end - from;
}

bool IsPointOrComma(QChar c) { return c == u'.' || c == u','; }

// Blanks and apostrophes group digits by threes in many countries' writing
// ("1 850 000 €", "1'250'000"), never as a decimal point.
bool IsGroupingBlank(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009) || c == u'\''
        || c == QChar(0x2019);
}

// The numbers of the text. A point or a comma between digits belongs to
// the number; a blank or an apostrophe only where it groups: between a run
// of at most three digits and one of exactly three ("30 500" is one number,
// "30 50" and "1998 2005" are two).
QList<WrittenNumber> WrittenNumbers(const QString& text)
{
    QList<WrittenNumber> numbers;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!IsDigit(text.at(i))) {
            ++i;
            continue;
        }
        WrittenNumber number;
        number.start = i;
        for (;;) {
            const qsizetype run = DigitRun(text, i);
            number.runs << run;
            i += run;
            if (i + 1 >= text.size() || !IsDigit(text.at(i + 1)))
                break;
            const QChar mark = text.at(i);
            const bool groups = IsGroupingBlank(mark) && run <= 3 && DigitRun(text, i + 1) == 3;
            if (!IsPointOrComma(mark) && !groups)
                break;
            number.marks += mark;
            ++i;
        }
        numbers << number;
    }
    return numbers;
}

// Dots that group thousands: every dot followed by exactly three digits,
// after a first run of one to three digits that is no lone "0" ("0.250" is
// a fraction) and before any comma ("1,250.500" is a US fraction).
bool DotsGroupThousands(const QString& text, const WrittenNumber& number)
{
    if (!number.marks.contains(u'.'))
        return false;
    const qsizetype first = number.runs.first();
    if (first > 3 || text.at(number.start) == u'0')
        return false;
    bool commaSeen = false;
    for (qsizetype m = 0; m < number.marks.size(); ++m) {
        const QChar mark = number.marks.at(m);
        if (mark == u',')
            commaSeen = true;
        else if (mark == u'.' && (commaSeen || number.runs.at(m + 1) != 3))
            return false;
    }
    return true;
}

// A comma as the decimal point: the number's last mark, followed by other
// than three digits, with no dot in the number ("85,5", "1,25"; "1,250"
// and India's "1,25,000" group).
bool CommaIsDecimalPoint(const WrittenNumber& number)
{
    return !number.marks.isEmpty() && number.marks.back() == u',' && !number.marks.contains(u'.')
        && number.runs.back() != 3;
}

QString DoubtWords(NumberDoubt doubt)
{
    switch (doubt) {
    case NumberDoubt::NoNumber: return QStringLiteral("no number");
    case NumberDoubt::GroupingDots: return QStringLiteral("its dots group thousands");
    case NumberDoubt::DecimalComma: return QStringLiteral("its comma is a decimal point");
    case NumberDoubt::SeveralNumbers: return QStringLiteral("it holds several numbers");
    case NumberDoubt::None: break;
    }
    return {};
}

} // namespace

NumberDoubt DoubtOfNumberText(const QString& text)
{
    const QList<WrittenNumber> numbers = WrittenNumbers(text);
    if (numbers.size() > 1)
        return NumberDoubt::SeveralNumbers;
    if (numbers.size() == 1) {
        if (DotsGroupThousands(text, numbers.first()))
            return NumberDoubt::GroupingDots;
        if (CommaIsDecimalPoint(numbers.first()))
            return NumberDoubt::DecimalComma;
    }
    if (!text.trimmed().isEmpty() && !ReadsAsNumber(text))
        return NumberDoubt::NoNumber;
    return NumberDoubt::None;
}

DoubtfulNumbers::DoubtfulNumbers() : outer_(gDoubtfulNumbers) { gDoubtfulNumbers = this; }

DoubtfulNumbers::~DoubtfulNumbers() { gDoubtfulNumbers = outer_; }

void DoubtfulNumbers::note(const QString& field, const QString& text)
{
    if (!gDoubtfulNumbers)
        return;
    const NumberDoubt doubt = DoubtOfNumberText(text);
    if (doubt == NumberDoubt::None)
        return;
    for (const DoubtfulNumber& seen : gDoubtfulNumbers->noted_)
        if (seen.field.compare(field, Qt::CaseInsensitive) == 0)
            return;
    gDoubtfulNumbers->noted_.append({field, text, doubt});
}

QList<DoubtfulNumber> MisreadNumbersOfRows(const QList<ColumnInfo>& columns, const DatabookGridRows& rows)
{
    QHash<QString, bool> isNumber;
    for (const ColumnInfo& c : columns)
        isNumber.insert(c.name.toUpper(), c.isNumber());
    QList<DoubtfulNumber> misread;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString field = UTrim(rows.fieldName(r));
        if (!isNumber.value(field))
            continue;
        // A field the grid names twice is written twice: the later value is stored.
        misread.removeIf([&](const DoubtfulNumber& d) { return d.field == field; });
        const QString text = rows.valueToSave(r);
        const NumberDoubt doubt = DoubtOfNumberText(text);
        if (doubt != NumberDoubt::None && doubt != NumberDoubt::NoNumber)
            misread.append({field, text, doubt});
    }
    return misread;
}

QString DoubtfulNumberLine(const DoubtfulNumber& value)
{
    return UTrim(value.field) + QStringLiteral(": \"") + QuotedInMessage(TrimBlanks(value.text))
        + QStringLiteral("\" reads as ") + NumberText(CDouble(value.text)) + QStringLiteral(" (")
        + DoubtWords(value.doubt) + QLatin1Char(')');
}

} // namespace ff
