#include "databook/number_doubts.h"

#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/databook_host.h"
#include "databook/number_converters.h"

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

// Currency codes a site writes beside a price in place of a sign.
bool HasCurrencyMark(const QString& text)
{
    for (QChar c : text)
        if (IsCurrencySign(c))
            return true;
    static const QStringList codes = {QStringLiteral("RS"),  QStringLiteral("INR"), QStringLiteral("USD"),
                                      QStringLiteral("EUR"), QStringLiteral("GBP"), QStringLiteral("AED"),
                                      QStringLiteral("CAD"), QStringLiteral("AUD"), QStringLiteral("CHF"),
                                      QStringLiteral("NZD"), QStringLiteral("SGD")};
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && text.at(end).isLetter())
            ++end;
        if (end > i && codes.contains(text.mid(i, end - i).toUpper()))
            return true;
        i = end + 1;
    }
    return false;
}

// The word right after a number that multiplies it ("M" of "$1.2M", "Lac"
// of "₹ 45 Lac", "Mio" of "1,2 Mio. €"), or none. A letter that is also a
// unit of a home's measures or rooms ("m", "b", "l", "mm", "t") counts only
// beside a price's currency: "120 m" is metres, "$1.2m" a million.
QString ShortFormAfter(const QString& text, const WrittenNumber& number)
{
    static const QStringList words = {
        QStringLiteral("k"),         QStringLiteral("thousand"), QStringLiteral("thousands"),
        QStringLiteral("tsd"),       QStringLiteral("tausend"),  QStringLiteral("mil"),
        QStringLiteral("mille"),     QStringLiteral("lakh"),     QStringLiteral("lakhs"),
        QStringLiteral("lac"),       QStringLiteral("lacs"),     QStringLiteral("crore"),
        QStringLiteral("crores"),    QStringLiteral("cr"),       QStringLiteral("crs"),
        QStringLiteral("mn"),        QStringLiteral("mln"),      QStringLiteral("mio"),
        QStringLiteral("mill"),      QStringLiteral("million"),  QStringLiteral("millions"),
        QStringLiteral("millón"),    QStringLiteral("millon"),   QStringLiteral("millones"),
        QStringLiteral("bn"),        QStringLiteral("bln"),      QStringLiteral("billion"),
        QStringLiteral("billions"),  QStringLiteral("mrd"),      QStringLiteral("milliard"),
        QStringLiteral("milliards"), QStringLiteral("milliarde"), QStringLiteral("milliarden"),
    };
    static const QStringList besideCurrency = {QStringLiteral("m"), QStringLiteral("mm"), QStringLiteral("b"),
                                               QStringLiteral("l"), QStringLiteral("t")};
    qsizetype i = number.end();
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype from = i;
    while (i < text.size() && text.at(i).isLetter())
        ++i;
    // "M²" and "m2" are square metres: the word ends where no letter or digit follows.
    if (i == from || (i < text.size() && text.at(i).isLetterOrNumber()))
        return {};
    const QString word = text.mid(from, i - from);
    const QString lower = word.toLower();
    if (words.contains(lower) || (besideCurrency.contains(lower) && HasCurrencyMark(text)))
        return word;
    return {};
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
    if (!ShortFormAfter(text, number).isEmpty())
        return NumberDoubt::ShortForm;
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
    const QString own = OwnNumber(text, number);
    if (!ReadsAsNumber(own))
        return NumberDoubt::Unreadable;
    if (!ReadsAsNumber(text) || CDouble(text) != CDouble(own))
        return NumberDoubt::StrayMarks;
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
            if (const QString word = ShortFormAfter(text, number); !word.isEmpty())
                return Quoted(word) + QStringLiteral(" multiplies it");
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
        QStringList words;
        for (const QString& word : StrayMarkWords(text, numbers.first()))
            words << Quoted(word);
        return QStringLiteral("the dots or dashes in ") + words.join(QStringLiteral(", "))
            + QStringLiteral(" are read with it");
    }
    case NumberDoubt::Unreadable:
        return HoldsOtherDigits(text) ? QStringLiteral("its digits are not 0 to 9")
                                      : QStringLiteral("its marks make it no number");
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
        + DoubtWords(value) + QLatin1Char(')');
}

} // namespace ff
