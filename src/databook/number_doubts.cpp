#include "databook/number_doubts.h"

#include "common/date_text.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/ado_fields.h"
#include "databook/databook_host.h"
#include "databook/number_converters.h"
#include "databook/number_words.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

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

    qsizetype end() const
    {
        qsizetype e = start + marks.size();
        for (qsizetype run : runs)
            e += run;
        return e;
    }
    QString in(const QString& text) const { return text.mid(start, end() - start); }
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

bool IsCurrencySign(QChar c) { return c.category() == QChar::Symbol_Currency; }

// What stands between the number and the text's end (or start), without
// blanks and currency signs: "$(" of "$(5,000)" is "(".
QString Bare(const QString& part)
{
    QString bare;
    for (QChar c : part)
        if (!c.isSpace() && !IsCurrencySign(c))
            bare += c;
    return bare;
}

// A currency's code in the text: "1'250'000 CHF", "AED 2,520,000".
bool HasCurrencyCode(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && text.at(end).isLetter())
            ++end;
        if (end > i && KindsOfNumberWord(text.mid(i, end - i)).testFlag(NumberWordKind::CurrencyCode))
            return true;
        i = end + 1;
    }
    return false;
}

bool HasCurrencyMark(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsCurrencySign) || HasCurrencyCode(text);
}

// Letters that are also a measure's unit ("120 m", "2 mi", "5 t"): a
// multiplier beside a price's currency ("$1.2m", "R$ 2 mi"), and only may
// be one when written against the number without one ("1.2M").
bool IsMeasureOrMultiplierLetter(const QString& plain)
{
    return plain == u"m" || plain == u"mm" || plain == u"b" || plain == u"l" || plain == u"t" || plain == u"mi";
}

// The word right after a number, or none. "M²", "m2", "m.²" and "L/H" (a
// unit's power, a leasehold) and "k.k.", "Sq.ft." (words shortened with
// inner dots) are no word of their own.
QString WordAfter(const QString& text, const WrittenNumber& number)
{
    qsizetype i = number.end();
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype from = i;
    while (i < text.size() && text.at(i).isLetter())
        ++i;
    if (i == from)
        return {};
    if (i < text.size()) {
        const QChar next = text.at(i);
        if (next.isLetterOrNumber() || next == u'/')
            return {};
        if (next == u'.' && i + 1 < text.size() && text.at(i + 1).isLetterOrNumber())
            return {};
    }
    return text.mid(from, i - from);
}

// A word right after a number that multiplies it, or may: known to
// (`known`), or a word that the program does not know to leave a number as
// it is.
struct MultiplyingWord {
    QString word;
    bool known = false;
    bool found() const { return !word.isEmpty(); }
};

// The digits of the number before its decimal part: a last run of other
// than three digits after a mark is one ("1.2", "85,5").
qsizetype WholeDigits(const WrittenNumber& number)
{
    qsizetype digits = 0;
    for (qsizetype run : number.runs)
        digits += run;
    if (!number.marks.isEmpty() && number.runs.back() != 3)
        digits -= number.runs.back();
    return digits;
}

MultiplyingWord MultiplyingWordAfter(const QString& text, const WrittenNumber& number)
{
    const QString word = WordAfter(text, number);
    if (word.isEmpty())
        return {};
    const bool againstNumber = text.size() > number.end() && !text.at(number.end()).isSpace();
    if (IsMeasureOrMultiplierLetter(word.toLower())) {
        if (HasCurrencyMark(text))
            return {word, true};
        return againstNumber ? MultiplyingWord{word, false} : MultiplyingWord{};
    }
    const NumberWordKinds kinds = KindsOfNumberWord(word);
    if (kinds.testFlag(NumberWordKind::Multiplier)) {
        // A word that is also a currency's name ("MN", Mexico's peso, and
        // short for million) names the currency after a number written
        // whole: "$3,500,000 MN", where "C$1.2 mn" is millions.
        if (kinds.testFlag(NumberWordKind::CurrencyName) && WholeDigits(number) >= 4)
            return {};
        return {word, true};
    }
    if (kinds & kWordsThatLeaveANumber)
        return {};
    if (kinds.testFlag(NumberWordKind::Ordinal) && againstNumber)
        return {};
    return {word, false};
}

// Minus signs other than "-", which the converters do not read.
bool IsOtherMinus(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2010 && u <= 0x2015) || u == 0x2212 || u == 0xFE58 || u == 0xFE63 || u == 0xFF0D;
}

// "½", "¾", "⅓" ...: numbers to a reader, no digits to the converters.
bool IsFractionSign(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x00BC && u <= 0x00BE) || (u >= 0x2150 && u <= 0x215E) || u == 0x2189;
}

bool HoldsFractionSign(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsFractionSign);
}

// A fraction written with a slash, alone or after a whole number: "3/4",
// "1 1/2", "2-1/2". Its numerator is smaller than its denominator, both of
// one or two digits: a count ("3/2": beds and baths) or a date ("05/2020")
// is several numbers.
bool IsSlashFraction(const QString& text, const QList<WrittenNumber>& numbers)
{
    if (numbers.size() != 2 && numbers.size() != 3)
        return false;
    const WrittenNumber& top = numbers.at(numbers.size() - 2);
    const WrittenNumber& bottom = numbers.back();
    if (!top.marks.isEmpty() || !bottom.marks.isEmpty() || top.runs.first() > 2 || bottom.runs.first() > 2)
        return false;
    const QString between = text.mid(top.end(), bottom.start - top.end());
    if (between != QStringLiteral("/") && between != QString(QChar(0x2044)))
        return false;
    if (top.in(text).toInt() >= bottom.in(text).toInt())
        return false;
    if (numbers.size() == 3) {
        const WrittenNumber& whole = numbers.first();
        const QString gap = text.mid(whole.end(), top.start - whole.end());
        if (gap.isEmpty() || !std::all_of(gap.begin(), gap.end(), [](QChar c) { return c.isSpace() || c == u'-'; }))
            return false;
    }
    return true;
}

// The words beside the number whose dots or dashes the converters join to
// it ("Sq.ft." of "1800 Sq.ft.", "Rs." and "/-" of "Rs. 45,00,000/-").
QStringList StrayMarkWords(const QString& text, const WrittenNumber& number)
{
    QStringList words;
    const auto take = [&](const QString& part) {
        for (const QString& word : part.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (word.contains(u'.') || word.contains(u'-'))
                words << word;
    };
    take(text.left(number.start));
    take(text.mid(number.end()));
    return words;
}

// The number as its writer means it to the converters: its own digits and
// point, with the "-" written straight before it ("-17", "$-450", "- 3").
QString OwnNumber(const QString& text, const WrittenNumber& number)
{
    const QString sign = Bare(text.left(number.start)) == QStringLiteral("-") ? QStringLiteral("-") : QString();
    return sign + number.in(text);
}

NumberDoubt DoubtOfOneNumber(const QString& text, const WrittenNumber& number)
{
    if (MultiplyingWordAfter(text, number).found())
        return NumberDoubt::ShortForm;
    // The marks of the words beside it change what the number reads as
    // ("€ 450.000 k.k." reads 0 for the dots of "k.k."): they are named
    // first, whatever the number's own marks mean.
    const QString own = OwnNumber(text, number);
    if (ReadsAsNumber(own) && (!ReadsAsNumber(text) || CDouble(text) != CDouble(own)))
        return NumberDoubt::StrayMarks;
    if (DotsGroupThousands(text, number))
        return NumberDoubt::GroupingDots;
    if (CommaIsDecimalPoint(number))
        return NumberDoubt::DecimalComma;
    if (HoldsFractionSign(text))
        return NumberDoubt::Fraction;
    const QString before = Bare(text.left(number.start));
    if (before.size() == 1 && IsOtherMinus(before.front()))
        return NumberDoubt::OtherMinus;
    if (before == QStringLiteral("(") && Bare(text.mid(number.end())).startsWith(u')'))
        return NumberDoubt::Parenthesized;
    if (!ReadsAsNumber(own))
        return NumberDoubt::Unreadable;
    return NumberDoubt::None;
}

bool HoldsOtherDigits(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() && !IsDigit(c); });
}

QString Quoted(const QString& word) { return QLatin1Char('"') + QuotedInMessage(word) + QLatin1Char('"'); }

QString DoubtWords(const DoubtfulNumber& value)
{
    const QString& text = value.text;
    switch (value.doubt) {
    case NumberDoubt::NoNumber: return QStringLiteral("no number");
    case NumberDoubt::GroupingDots: return QStringLiteral("its dots group thousands");
    case NumberDoubt::DecimalComma: return QStringLiteral("its comma is a decimal point");
    case NumberDoubt::SeveralNumbers: return QStringLiteral("it holds several numbers");
    case NumberDoubt::ShortForm:
        for (const WrittenNumber& number : WrittenNumbers(text))
            if (const MultiplyingWord word = MultiplyingWordAfter(text, number); word.found())
                return Quoted(word.word)
                    + (word.known ? QStringLiteral(" multiplies it") : QStringLiteral(" after it may multiply it"));
        break;
    case NumberDoubt::OtherMinus:
        for (QChar c : text)
            if (IsOtherMinus(c))
                return QStringLiteral("its minus ") + Quoted(c) + QStringLiteral(" is not read");
        break;
    case NumberDoubt::Parenthesized: return QStringLiteral("in parentheses it may be negative");
    case NumberDoubt::Fraction: return QStringLiteral("its fraction is not read as one");
    case NumberDoubt::StrayMarks: {
        const QList<WrittenNumber> numbers = WrittenNumbers(text);
        if (numbers.size() != 1)
            break;
        const WrittenNumber& number = numbers.first();
        QStringList words;
        for (const QString& word : StrayMarkWords(text, number))
            words << Quoted(word);
        QString why = QStringLiteral("the dots or dashes in ") + words.join(QStringLiteral(", "))
            + QStringLiteral(" are read with it");
        // What the number's own marks mean still holds once those words go.
        if (DotsGroupThousands(text, number))
            why += QStringLiteral("; its dots group thousands");
        else if (CommaIsDecimalPoint(number))
            why += QStringLiteral("; its comma is a decimal point");
        return why;
    }
    case NumberDoubt::Unreadable:
        return HoldsOtherDigits(text) ? QStringLiteral("its digits are not 0 to 9")
                                      : QStringLiteral("its marks make it no number");
    case NumberDoubt::NoDate:
    case NumberDoubt::None: break;
    }
    return QStringLiteral("it may be meant otherwise");
}

} // namespace

NumberDoubt DoubtOfNumberText(const QString& text)
{
    const QList<WrittenNumber> numbers = WrittenNumbers(text);
    if (IsSlashFraction(text, numbers))
        return NumberDoubt::Fraction;
    if (numbers.size() > 1)
        return NumberDoubt::SeveralNumbers;
    if (numbers.size() == 1)
        return DoubtOfOneNumber(text, numbers.first());
    // Without a digit 0-9: a number only to a reader.
    if (HoldsFractionSign(text))
        return NumberDoubt::Fraction;
    if (HoldsOtherDigits(text))
        return NumberDoubt::Unreadable;
    if (!text.trimmed().isEmpty() && !ReadsAsNumber(text))
        return NumberDoubt::NoNumber;
    return NumberDoubt::None;
}

DoubtfulNumbers::DoubtfulNumbers() : outer_(gDoubtfulNumbers) { gDoubtfulNumbers = this; }

DoubtfulNumbers::~DoubtfulNumbers() { gDoubtfulNumbers = outer_; }

NumberDoubt DoubtOfDateText(const QString& text)
{
    if (TrimBlanks(text).isEmpty())
        return NumberDoubt::None;
    // A time alone reads as the zero date, as a text that is no date does.
    const std::optional<QDate> date = DateOfText(text);
    return date && *date != ZeroDate() ? NumberDoubt::None : NumberDoubt::NoDate;
}

void DoubtfulNumbers::note(const QString& field, const QString& text, NumberDoubt doubt)
{
    if (!gDoubtfulNumbers || doubt == NumberDoubt::None)
        return;
    for (const DoubtfulNumber& seen : gDoubtfulNumbers->noted_)
        if (seen.field.compare(field, Qt::CaseInsensitive) == 0)
            return;
    gDoubtfulNumbers->noted_.append({field, text, doubt});
}

QList<DoubtfulNumber> MisreadValuesOfRows(const QList<ColumnInfo>& columns, const DatabookGridRows& rows)
{
    QHash<QString, const ColumnInfo*> columnOf;
    for (const ColumnInfo& c : columns)
        columnOf.insert(c.name.toUpper(), &c);
    QList<DoubtfulNumber> misread;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString field = UTrim(rows.fieldName(r));
        const ColumnInfo* column = columnOf.value(field);
        if (!column || (!column->isNumber() && column->type != adotype::Date))
            continue;
        // A field the grid names twice is written twice: the later value is stored.
        misread.removeIf([&](const DoubtfulNumber& d) { return d.field == field; });
        const QString text = rows.valueToSave(r);
        const NumberDoubt doubt = column->isNumber() ? DoubtOfNumberText(text) : DoubtOfDateText(text);
        if (doubt != NumberDoubt::None && doubt != NumberDoubt::NoNumber)
            misread.append({field, text, doubt});
    }
    return misread;
}

QString DoubtfulNumberLine(const DoubtfulNumber& value)
{
    if (value.doubt == NumberDoubt::NoDate)
        return UTrim(value.field) + QStringLiteral(": \"") + QuotedInMessage(TrimBlanks(value.text))
            + QStringLiteral("\" reads as ") + DateToMmDdYyyy(ZeroDate())
            + QStringLiteral(" (no date: the date that stands for none)");
    return UTrim(value.field) + QStringLiteral(": \"") + QuotedInMessage(TrimBlanks(value.text))
        + QStringLiteral("\" reads as ") + NumberText(CDouble(value.text)) + QStringLiteral(" (")
        + DoubtWords(value) + QLatin1Char(')');
}

QString DoubtedKinds(const QList<DoubtfulNumber>& values)
{
    const auto isDate = [](const DoubtfulNumber& v) { return v.doubt == NumberDoubt::NoDate; };
    if (std::all_of(values.begin(), values.end(), isDate) && !values.isEmpty())
        return QStringLiteral("dates");
    return std::any_of(values.begin(), values.end(), isDate) ? QStringLiteral("numbers or dates")
                                                           : QStringLiteral("numbers");
}

} // namespace ff
