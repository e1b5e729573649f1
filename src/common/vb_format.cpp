/*
 * Formats a text by a pattern of named formats or custom codes for numbers, dates and texts.
 * VbFormat reduces the pattern to its unquoted code characters to tell its kind, reads the text as
 * a number (ReadFormatNumber) or else as a date (ReadDate), and sends the pair to FormatNumber,
 * FormatDate or FormatText; numbers and dates cross over through serial day numbers. The number
 * and text formatters pick a ";" section by the value's sign, zero or emptiness, while dates use
 * the first section; each parses its section into tokens and renders them in one pass.
 * RoundDecimal produces number digits as decimal strings, so rounding, padding and grouping work
 * on characters rather than on binary fractions.
 */
#include "common/vb_format.h"

#include "common/date_text.h"
#include "common/number_text.h"
#include "common/text_utils.h"

#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace ff {

namespace {

// ---------------------------------------------------------------- patterns

// Splits a pattern at ";" outside quotes and escapes.
QStringList SplitSections(const QString& pattern)
{
    // Quote marks and escapes stay in the section for the section parsers; only the split points
    // are decided here. An empty pattern still yields one empty section, so callers may always
    // read sections.at(0); `0;"a;b"` gives `0` and `"a;b"`.
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            current += c;
            current += pattern.at(++i);
            continue;
        } else if (c == u';' && !quoted) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

// The pattern's unquoted, unescaped characters (to tell its kind).
QString CodeChars(const QString& pattern)
{
    QString codes;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // An unclosed quote hides the rest of the pattern; an escape skips its next character too,
        // so `\d` does not count as a day code.
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\')
            ++i;
        else
            codes += c;
    }
    return codes;
}

bool HasNumberCodes(const QString& codes)
{
    return codes.contains(u'0') || codes.contains(u'#');
}

bool HasDateCodes(const QString& codes)
{
    // Single letters decide, so a name such as "Currency" matches through its "C"; VbFormat asks
    // this only of patterns that are not number patterns.
    static const QRegularExpression re(QStringLiteral("[dDmMyYhHnNsSwWqQcCtT]|[aA]/[pP]"));
    return re.match(codes).hasMatch();
}

bool HasTextCodes(const QString& codes)
{
    static const QRegularExpression re(QStringLiteral("[@&<>!]"));
    return re.match(codes).hasMatch();
}

// Named formats, compared without case.
std::optional<QString> NamedNumberPattern(const QString& name)
{
    const QString n = UTrim(name);
    // Each name returns its custom-code equivalent; Currency carries a parenthesized negative
    // section.
    if (n == QStringLiteral("CURRENCY"))
        return QStringLiteral("$#,##0.00;($#,##0.00)");
    if (n == QStringLiteral("FIXED"))
        return QStringLiteral("0.00");
    if (n == QStringLiteral("STANDARD"))
        return QStringLiteral("#,##0.00");
    if (n == QStringLiteral("PERCENT"))
        return QStringLiteral("0.00%");
    if (n == QStringLiteral("SCIENTIFIC"))
        return QStringLiteral("0.00E+00");
    return std::nullopt;
}

bool IsNamedNumberWord(const QString& name)
{
    const QString n = UTrim(name);
    // The four words FormatNumber answers directly have no custom-code equivalent but still mark a
    // number pattern.
    return NamedNumberPattern(name) || n == QStringLiteral("GENERAL NUMBER")
        || n == QStringLiteral("YES/NO") || n == QStringLiteral("TRUE/FALSE")
        || n == QStringLiteral("ON/OFF");
}

std::optional<QString> NamedDatePattern(const QString& name)
{
    const QString n = UTrim(name);
    if (n == QStringLiteral("GENERAL DATE"))
        return QStringLiteral("c");
    if (n == QStringLiteral("LONG DATE"))
        return QStringLiteral("dddddd");
    if (n == QStringLiteral("MEDIUM DATE"))
        return QStringLiteral("dd-mmm-yy");
    if (n == QStringLiteral("SHORT DATE"))
        return QStringLiteral("ddddd");
    if (n == QStringLiteral("LONG TIME"))
        return QStringLiteral("ttttt");
    if (n == QStringLiteral("MEDIUM TIME"))
        return QStringLiteral("hh:mm AM/PM");
    if (n == QStringLiteral("SHORT TIME"))
        return QStringLiteral("hh:mm");
    return std::nullopt;
}

// ----------------------------------------------------------------- numbers

// A text that reads as a number under fixed United States conventions:
// blanks around it, a sign before or after it or parentheses around it, a
// "$", thousands commas, one ".", an exponent.
std::optional<double> ReadFormatNumber(const QString& text)
{
    // Example: "(1,234.5)" sets negative from the parentheses, "1,234.5" fits the shape, the
    // commas go and from_chars reads 1234.5, giving -1234.5. Only one sign form is stripped, so
    // "-(5)" and "$-5" do not read.
    QString t = TrimBlanks(text);
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = TrimBlanks(t.mid(1, t.size() - 2));
    } else if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = TrimBlanks(t.mid(1));
    } else if (t.endsWith(u'-') || t.endsWith(u'+')) {
        negative = t.endsWith(u'-');
        t = TrimBlanks(t.left(t.size() - 1));
    }
    if (t.startsWith(u'$'))
        t = TrimBlanks(t.mid(1));
    static const QRegularExpression shape(
        QStringLiteral(R"(^(?:\d[\d,]*)?(?:\.\d*)?(?:[eE][+-]?\d+)?$)"));
    if (t.isEmpty() || !shape.match(t).hasMatch())
        return std::nullopt;
    const qsizetype point = t.indexOf(u'.');
    const qsizetype exp = t.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    const qsizetype mantissaEnd = exp < 0 ? t.size() : exp;
    bool digit = false;
    for (qsizetype i = 0; i < mantissaEnd; ++i)
        digit = digit || t.at(i).isDigit();
    if (!digit)
        return std::nullopt;
    // So "1.234,5" does not read.
    if (point >= 0 && t.indexOf(u',', point) >= 0)
        return std::nullopt; // no commas after the point
    t.remove(u',');
    const std::string s = t.toStdString();
    double value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // A value beyond double range fails here through from_chars' error code.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

// The decimal digits of a non-negative value rounded (half away from zero)
// to `decimals` places, after reading the value to 15 significant digits
// as the platform does, so 2.675 rounds to 2.68.
struct DecimalDigits {
    std::string whole; // no leading zeros; "" for 0
    std::string frac;  // exactly `decimals` digits
};

DecimalDigits RoundDecimal(double value, int decimals)
{
    DecimalDigits out;
    std::string whole, fracAll;
    // Zero skips digit extraction and gives whole "" with frac all zeros.
    if (value > 0) {
        char buf[64];
        // 14 digits after the first give 15 significant digits: 2.675 becomes
        // "2.67500000000000e+00", so digits "267500000000000", exponent 0, whole "2" and fraction
        // "67500000000000"; at 2 decimals the next digit 5 turns "267" into "268", giving whole
        // "2", frac "68".
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
        const std::string s(buf, res.ptr);
        const auto e = s.find('e');
        std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
        const int exponent = std::stoi(s.substr(e + 1));
        const int wholeCount = exponent + 1;
        if (wholeCount > 0) {
            if (static_cast<int>(digits.size()) < wholeCount)
                digits.append(static_cast<size_t>(wholeCount) - digits.size(), '0');
            whole = digits.substr(0, static_cast<size_t>(wholeCount));
            fracAll = digits.substr(static_cast<size_t>(wholeCount));
        } else {
            // For 0.005 the exponent is -3, so two zeros go before the digits ("00500…"), which at
            // 2 decimals round to frac "01".
            fracAll = std::string(static_cast<size_t>(-wholeCount), '0') + digits;
        }
    }
    if (static_cast<int>(fracAll.size()) < decimals)
        fracAll.append(static_cast<size_t>(decimals) - fracAll.size(), '0');
    const bool roundUp = static_cast<int>(fracAll.size()) > decimals
        && fracAll[static_cast<size_t>(decimals)] >= '5';
    std::string kept = whole + fracAll.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        // The carry runs from the right; when every kept digit is 9, as for 9.996 at 2 decimals
        // ("999"), the result is "1000", so whole becomes "10" and frac "00".
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            whole.insert(whole.begin(), '0'); // one more whole digit
        }
    }
    const size_t wholeLen = kept.size() - static_cast<size_t>(decimals);
    out.whole = kept.substr(0, wholeLen);
    out.frac = kept.substr(wholeLen);
    const auto nz = out.whole.find_first_not_of('0');
    // An all-zero whole part becomes "", so a zero shows only where a "0" placeholder asks for
    // one.
    out.whole = nz == std::string::npos ? std::string() : out.whole.substr(nz);
    return out;
}

// text holds the placeholder character for digit tokens; plus is set only on an exponent mark
// written with "+".
struct NumToken {
    enum Kind { Literal, IntDigit, Point, FracDigit, ExpMark, ExpDigit } kind;
    QString text; // literal text, or the placeholder / exponent letter
    bool plus = false;
};

// Filled by ParseNumSection: intCount and fracCount count whole and fraction placeholders,
// expZeros the "0"s after the exponent mark (the least count of exponent digits), percent the "%"
// signs, each multiplying the value by 100.
struct NumSection {
    std::vector<NumToken> tokens;
    int intCount = 0;
    int fracCount = 0;
    int expZeros = 0;
    bool grouping = false;
    int scale = 0;   // thousands commas before the point
    int percent = 0;
    bool exponent = false;
};

NumSection ParseNumSection(const QString& s)
{
    NumSection sec;
    bool afterPoint = false, inExp = false;
    auto literal = [&](const QString& t) { sec.tokens.push_back({NumToken::Literal, t}); };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
            i = end < 0 ? s.size() : end;
        } else if (c == u'\\' && i + 1 < s.size()) {
            literal(s.at(++i));
        } else if (c == u'0' || c == u'#') {
            if (inExp) {
                sec.tokens.push_back({NumToken::ExpDigit, c});
                if (c == u'0')
                    ++sec.expZeros;
            } else if (afterPoint) {
                sec.tokens.push_back({NumToken::FracDigit, c});
                ++sec.fracCount;
            } else {
                sec.tokens.push_back({NumToken::IntDigit, c});
                ++sec.intCount;
            }
        } else if (c == u'.' && !afterPoint && !inExp) {
            // A second "." or one inside the exponent falls through to a literal.
            afterPoint = true;
            sec.tokens.push_back({NumToken::Point, c});
        } else if (c == u',' && !afterPoint && !inExp) {
            // A comma is never output itself: before a placeholder and after a whole placeholder
            // ("#,##0") it turns grouping on; after whole placeholders and before anything else
            // ("0," or "0,,") each one divides by 1000; a leading comma does neither.
            const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
            if (next == u'0' || next == u'#')
                sec.grouping = sec.grouping || sec.intCount > 0;
            else if (sec.intCount > 0)
                ++sec.scale;
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size()
                   && (s.at(i + 1) == u'+' || s.at(i + 1) == u'-') && !inExp) {
            // "E" or "e" opens an exponent only when a sign follows; otherwise it is a literal
            // letter.
            sec.exponent = inExp = true;
            sec.tokens.push_back({NumToken::ExpMark, c, s.at(i + 1) == u'+'});
            ++i;
        } else {
            if (c == u'%')
                ++sec.percent;
            literal(c);
        }
    }
    return sec;
}

QString FormatNumSection(const NumSection& sec, double value)
{
    // Example: "0.0%" turns 0.125 into 12.5, and "0," turns 1500 into 1.5.
    value *= std::pow(100.0, sec.percent);
    value /= std::pow(1000.0, sec.scale);

    DecimalDigits d;
    int exponent = 0;
    if (sec.exponent) {
        const int k = std::max(sec.intCount, 1);
        if (value > 0) {
            // The mantissa keeps k whole digits: 12345 with "0.00E+00" has k 1 and exponent 4,
            // mantissa 1.2345, digits "1" and "23", shown as "1.23E+04".
            exponent = static_cast<int>(std::floor(std::log10(value))) - (k - 1);
            d = RoundDecimal(value / std::pow(10.0, exponent), sec.fracCount);
            if (static_cast<int>(d.whole.size()) > k) { // 9.99 rounded up to 10.0
                // Rounding 9.996 to two places gives "10.00", so the exponent rises and the
                // mantissa rounds again, here to "1.00E+01".
                ++exponent;
                d = RoundDecimal(value / std::pow(10.0, exponent), sec.fracCount);
            }
        } else {
            // Zero keeps exponent 0, as log10 has no value there.
            d = RoundDecimal(0, sec.fracCount);
        }
    } else {
        d = RoundDecimal(value, sec.fracCount);
    }

    // Whole digits right-aligned on the placeholders; "0" pads, "#" does
    // not; digits beyond the placeholders go before the first one.
    const std::string& D = d.whole;
    const int n = sec.intCount;
    const int extra = std::max(0, static_cast<int>(D.size()) - n);
    std::vector<QString> slot(static_cast<size_t>(n));
    int wholeLength = extra;
    int ph = 0;
    for (const NumToken& t : sec.tokens) {
        if (t.kind != NumToken::IntDigit)
            continue;
        // j counts digits from the right: D "12345" on "#,##0" (n 4) gives extra 1 and slots
        // "2","3","4","5", the "1" going before them; 5 on "00" gives "0","5", and on "#0" gives
        // "","5".
        const int j = ph - (n - static_cast<int>(D.size()));
        if (j >= 0)
            slot[static_cast<size_t>(ph)] = QChar(D[static_cast<size_t>(j)]);
        else if (t.text == QStringLiteral("0"))
            slot[static_cast<size_t>(ph)] = QStringLiteral("0");
        // wholeLength counts the digits actually written, overflow included, so grouping commas
        // fall every three digits from the right.
        wholeLength += static_cast<int>(slot[static_cast<size_t>(ph)].size());
        ++ph;
    }

    // Fraction digits; trailing zeros on "#" places are dropped.
    int fracKept = sec.fracCount;
    {
        std::vector<QChar> places;
        for (const NumToken& t : sec.tokens)
            if (t.kind == NumToken::FracDigit)
                places.push_back(t.text.at(0));
        // Example: "0.0#" with frac "50" keeps one place, giving "1.5"; trimming stops at the
        // first "0" place or non-zero digit.
        while (fracKept > 0 && places[static_cast<size_t>(fracKept - 1)] == u'#'
               && d.frac[static_cast<size_t>(fracKept - 1)] == '0')
            --fracKept;
    }

    QString expDigits;
    if (sec.exponent) {
        expDigits = QString::number(std::abs(exponent));
        // Example: exponent 4 with "E+00" shows "04"; an exponent with more digits than zeros
        // shows in full.
        if (expDigits.size() < sec.expZeros)
            expDigits = QString(sec.expZeros - expDigits.size(), u'0') + expDigits;
    }

    QString out;
    int remaining = wholeLength; // whole digits still to write (for grouping)
    auto writeDigits = [&](const QString& digits) {
        for (QChar c : digits) {
            out += c;
            --remaining;
            // For "12345" a comma follows the digit after which 3 digits remain, giving "12,345".
            if (sec.grouping && remaining > 0 && remaining % 3 == 0)
                out += u',';
        }
    };
    bool wholeWritten = false;
    // The overflow digits go out once, at the first whole placeholder, point or exponent mark, so
    // literals written before the number, such as "$", precede them.
    auto writeOverflow = [&] {
        if (!wholeWritten) {
            writeDigits(QString::fromStdString(D.substr(0, static_cast<size_t>(extra))));
            wholeWritten = true;
        }
    };
    ph = 0;
    int fracIndex = 0;
    bool expWritten = false;
    for (const NumToken& t : sec.tokens) {
        switch (t.kind) {
        case NumToken::Literal:
            out += t.text;
            break;
        case NumToken::IntDigit:
            writeOverflow();
            writeDigits(slot[static_cast<size_t>(ph++)]);
            break;
        case NumToken::Point:
            writeOverflow(); // a pattern without whole places still shows the whole part
            out += u'.';
            break;
        case NumToken::FracDigit:
            // Places dropped by the trim write nothing but still advance the index.
            if (fracIndex < fracKept)
                out += QChar(d.frac[static_cast<size_t>(fracIndex)]);
            ++fracIndex;
            break;
        case NumToken::ExpMark:
            writeOverflow();
            out += t.text;
            // The pattern's sign governs only "+": a negative exponent always shows "-", and "E-"
            // shows no sign for a positive one.
            if (exponent < 0)
                out += u'-';
            else if (t.plus)
                out += u'+';
            break;
        case NumToken::ExpDigit:
            // All exponent digits are written at the first exponent placeholder; later ones add
            // nothing.
            if (!expWritten) {
                out += expDigits;
                expWritten = true;
            }
            break;
        }
    }
    return out;
}

QString FormatNumber(double value, const QString& pattern)
{
    const QString name = UTrim(pattern);
    // These four names bypass the custom-code path.
    if (name == QStringLiteral("GENERAL NUMBER"))
        return NumberText(value);
    if (name == QStringLiteral("YES/NO"))
        return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (name == QStringLiteral("TRUE/FALSE"))
        return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (name == QStringLiteral("ON/OFF"))
        return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    const QStringList sections = SplitSections(NamedNumberPattern(pattern).value_or(pattern));

    // A negative value takes the second section with its magnitude and no added "-", so "0;(0)"
    // shows -5 as "(5)"; an empty second section, as in "0;;", falls back to the first.
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return FormatNumSection(ParseNumSection(sections.at(1)), -value);
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return FormatNumSection(ParseNumSection(sections.at(2)), 0);
    const NumSection sec = ParseNumSection(sections.at(0));
    QString body = FormatNumSection(sec, std::abs(value));
    if (value < 0) {
        // No sign for a value that shows as zero.
        const NumSection zero = sec;
        // Example: -0.001 with "0.00" renders "0.00", the same as zero, so no "-" is added.
        if (body != FormatNumSection(zero, 0))
            body.prepend(u'-');
    }
    return body;
}

// ------------------------------------------------------------------- dates

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// QDate numbers Monday 1 to Sunday 7; the remainder maps Sunday to 1, Monday to 2 and Saturday to
// 7.
int VbWeekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; } // Sunday 1

struct DateToken {
    enum Kind { Literal, Day, Weekday, Week, Month, Minute, Quarter, DayOfYear, Year2, Year4, Hour,
                Second, AmPm, LongTime, General } kind;
    // width is the letter-run length after capping; text is set only for literals and AM/PM forms.
    int width = 0;
    QString text; // literal, or the AM/PM form as written
};

std::vector<DateToken> ParseDatePattern(const QString& s)
{
    std::vector<DateToken> tokens;
    auto literal = [&](const QString& t) { tokens.push_back({DateToken::Literal, 0, t}); };
    qsizetype i = 0;
    auto run = [&](QChar lower) {
        // Consumes one run of the same letter in any case and returns its length.
        qsizetype j = i;
        while (j < s.size() && s.at(j).toLower() == lower)
            ++j;
        const int n = static_cast<int>(j - i);
        i = j;
        return n;
    };
    while (i < s.size()) {
        const QChar c = s.at(i);
        const QChar lc = c.toLower();
        const QString rest = s.mid(i);
        if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            literal(s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1));
            // This loop does not advance i by itself, so the index is moved past the closing quote
            // here.
            i = end < 0 ? s.size() : end + 1;
        } else if (c == u'\\' && i + 1 < s.size()) {
            literal(s.at(i + 1));
            i += 2;
        } else if (rest.startsWith(QStringLiteral("AM/PM"), Qt::CaseInsensitive)) {
            tokens.push_back({DateToken::AmPm, 0, rest.left(5)});
            i += 5;
        } else if (rest.startsWith(QStringLiteral("AMPM"), Qt::CaseInsensitive)) {
            tokens.push_back({DateToken::AmPm, 0, QStringLiteral("AM/PM")});
            i += 4;
        } else if (rest.startsWith(QStringLiteral("A/P"), Qt::CaseInsensitive)) {
            tokens.push_back({DateToken::AmPm, 0, rest.left(3)});
            i += 3;
        } else if (lc == u'd') {
            const int n = run(u'd');
            // "d" and "dd" give the day, "ddd" and "dddd" the weekday name, "ddddd" the short date
            // and six or more the long date.
            tokens.push_back({n >= 5 ? DateToken::General : n >= 3 ? DateToken::Weekday : DateToken::Day,
                              std::min(n, 6), QString()});
        } else if (lc == u'w') {
            const int n = run(u'w');
            // "w" gives the weekday number, "ww" or longer the week of the year.
            tokens.push_back({n >= 2 ? DateToken::Week : DateToken::Weekday, n >= 2 ? 2 : 1, QString()});
        } else if (lc == u'm') {
            tokens.push_back({DateToken::Month, std::min(run(u'm'), 4), QString()});
        } else if (lc == u'n') {
            tokens.push_back({DateToken::Minute, std::min(run(u'n'), 2), QString()});
        } else if (lc == u'q') {
            run(u'q');
            tokens.push_back({DateToken::Quarter, 1, QString()});
        } else if (lc == u'y') {
            const int n = run(u'y');
            // "y" gives the day of the year, "yy" two digits, three or more the full year.
            tokens.push_back({n == 1 ? DateToken::DayOfYear : n == 2 ? DateToken::Year2 : DateToken::Year4, n,
                              QString()});
        } else if (lc == u'h') {
            tokens.push_back({DateToken::Hour, std::min(run(u'h'), 2), QString()});
        } else if (lc == u's') {
            tokens.push_back({DateToken::Second, std::min(run(u's'), 2), QString()});
        } else if (lc == u't' && rest.startsWith(QStringLiteral("ttttt"), Qt::CaseInsensitive)) {
            tokens.push_back({DateToken::LongTime, 5, QString()});
            i += 5;
        } else if (lc == u'c') {
            tokens.push_back({DateToken::General, 0, QString()});
            ++i;
        } else {
            literal(c);
            ++i;
        }
    }
    // "m" and "mm" right after an hour or right before a second are minutes.
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != DateToken::Month || tokens[k].width > 2)
            continue;
        // Literals such as ":" are skipped when looking for a neighbour, so "h:mm" and "mm:ss"
        // both make "mm" minutes, while "mmm" stays a month name.
        auto neighbour = [&](int step) -> const DateToken* {
            for (long j = static_cast<long>(k) + step; j >= 0 && j < static_cast<long>(tokens.size()); j += step)
                if (tokens[static_cast<size_t>(j)].kind != DateToken::Literal)
                    return &tokens[static_cast<size_t>(j)];
            return nullptr;
        };
        const DateToken* before = neighbour(-1);
        const DateToken* after = neighbour(1);
        if ((before && before->kind == DateToken::Hour) || (after && after->kind == DateToken::Second))
            tokens[k].kind = DateToken::Minute;
    }
    return tokens;
}

QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString FormatDateTokens(const std::vector<DateToken>& tokens, const DateValue& v);

QString FormatDatePattern(const QString& pattern, const DateValue& v)
{
    return FormatDateTokens(ParseDatePattern(pattern), v);
}

QString FormatDateTokens(const std::vector<DateToken>& tokens, const DateValue& v)
{
    bool twelveHour = false;
    // One AM/PM token anywhere puts every hour of the pattern on the 12-hour clock.
    for (const auto& t : tokens)
        twelveHour = twelveHour || t.kind == DateToken::AmPm;
    const QDate& d = v.date;
    // seconds is the time of day: 45296 gives 12, 34 and 56.
    const int hour = v.seconds / 3600, minute = v.seconds / 60 % 60, second = v.seconds % 60;
    QString out;
    for (const auto& t : tokens) {
        switch (t.kind) {
        case DateToken::Literal:
            out += t.text;
            break;
        case DateToken::Day:
            out += t.width == 2 ? Two(d.day()) : QString::number(d.day());
            break;
        case DateToken::Weekday:
            if (t.width == 1)
                out += QString::number(VbWeekday(d));
            else if (t.width == 3)
                out += QString::fromLatin1(kDayNames[VbWeekday(d) - 1]).left(3);
            else
                out += QString::fromLatin1(kDayNames[VbWeekday(d) - 1]);
            break;
        case DateToken::Week: {
            const int firstWeekday = VbWeekday(QDate(d.year(), 1, 1));
            // Weeks start on Sunday and 1 January is always in week 1: when it falls on a Saturday
            // (weekday 7), 2 January gives (1 + 6) / 7 + 1 = 2.
            out += QString::number((d.dayOfYear() - 1 + firstWeekday - 1) / 7 + 1);
            break;
        }
        case DateToken::Month:
            if (t.width == 1)
                out += QString::number(d.month());
            else if (t.width == 2)
                out += Two(d.month());
            else if (t.width == 3)
                out += QString::fromLatin1(kMonthNames[d.month() - 1]).left(3);
            else
                out += QString::fromLatin1(kMonthNames[d.month() - 1]);
            break;
        case DateToken::Minute:
            out += t.width == 2 ? Two(minute) : QString::number(minute);
            break;
        case DateToken::Quarter:
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case DateToken::DayOfYear:
            out += QString::number(d.dayOfYear());
            break;
        case DateToken::Year2:
            out += Two(d.year() % 100);
            break;
        case DateToken::Year4:
            out += QString::number(d.year());
            break;
        case DateToken::Hour: {
            // Hours 0 and 12 show as 12, hour 13 as 1.
            const int h = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
            out += t.width == 2 ? Two(h) : QString::number(h);
            break;
        }
        case DateToken::Second:
            out += t.width == 2 ? Two(second) : QString::number(second);
            break;
        case DateToken::AmPm: {
            // The form as written decides: "AM/PM" "am/pm" "A/P" "a/p".
            const QStringList forms = t.text.split(u'/');
            // "a/p" gives "a" before noon and "p" from noon on.
            out += hour < 12 ? forms.value(0) : forms.value(1);
            break;
        }
        case DateToken::LongTime:
            out += TimeText(v.seconds);
            break;
        case DateToken::General:
            if (t.width == 5) {
                out += ShortDateText(d);
            } else if (t.width == 6) {
                out += FormatDatePattern(QStringLiteral("dddd, mmmm d, yyyy"), v);
            } else {
                QString general;
                // The general form omits the date when it is the zero date and a time is present,
                // and omits a midnight time; the zero date at midnight shows the date alone.
                if (d != ZeroDate() || v.seconds == 0)
                    general = ShortDateText(d);
                if (v.seconds != 0)
                    general += (general.isEmpty() ? QString() : QStringLiteral(" ")) + TimeText(v.seconds);
                out += general;
            }
            break;
        }
    }
    return out;
}

QString FormatDate(const DateValue& v, const QString& pattern)
{
    const QStringList sections = SplitSections(NamedDatePattern(pattern).value_or(pattern));
    // Only the first section of a date pattern is used.
    return FormatDatePattern(sections.at(0), v);
}

// A date's serial number (days since 12/30/1899, the time as a fraction).
double DateSerial(const DateValue& v)
{
    // Example: noon on the day after the zero date gives 1.5.
    return static_cast<double>(ZeroDate().daysTo(v.date)) + v.seconds / 86400.0;
}

std::optional<DateValue> DateOfSerial(double serial)
{
    // floor keeps the time of day positive for negative serials: -0.25 is the day before the zero
    // date at 64800 seconds.
    const double days = std::floor(serial);
    if (days < -657434.0 || days > 2958465.0) // years 100 to 9999
        return std::nullopt;
    DateValue v;
    v.date = ZeroDate().addDays(static_cast<qint64>(days));
    // The fraction is rounded to the nearest second.
    v.seconds = static_cast<int>(std::lround((serial - days) * 86400.0)) % 86400;
    return v;
}

// -------------------------------------------------------------------- text

QString FormatTextSection(const QString& text, const QString& section)
{
    // "<" and ">" cancel each other, so the last one written wins; "!" fills placeholders from the
    // left.
    bool upper = false, lower = false, leftToRight = false;
    struct Piece {
        bool placeholder;
        QChar code;
        QString literal;
    };
    std::vector<Piece> pieces;
    int places = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            pieces.push_back({false, QChar(), section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1)});
            i = end < 0 ? section.size() : end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            pieces.push_back({false, QChar(), QString(section.at(++i))});
        } else if (c == u'@' || c == u'&') {
            pieces.push_back({true, c, QString()});
            ++places;
        } else if (c == u'<') {
            lower = true;
            upper = false;
        } else if (c == u'>') {
            upper = true;
            lower = false;
        } else if (c == u'!') {
            leftToRight = true;
        } else {
            pieces.push_back({false, QChar(), QString(c)});
        }
    }
    QString t = upper ? UCaseText(text) : lower ? text.toLower() : text;
    if (places == 0) {
        // Only case codes: the text itself; only literals: the literals
        // (as an empty text's own section "None" shows).
        QString literals;
        for (const Piece& p : pieces)
            literals += p.literal;
        return pieces.empty() ? t : literals;
    }
    const int len = static_cast<int>(t.size());
    QString out;
    int ph = 0;
    for (const Piece& p : pieces) {
        if (!p.placeholder) {
            out += p.literal;
            continue;
        }
        QString put;
        if (leftToRight) {
            // Left to right, "hello" on "!@@@" gives "h", "e" and "llo" in the last placeholder;
            // "ab" gives "a", "b" and a space.
            put = ph < len ? QString(t.at(ph)) : QString();
            if (ph == places - 1 && len > places)
                put += t.mid(places);
        } else {
            // Right to left the text is right-aligned: "hello" on "@@@" puts "hel" in the first
            // placeholder, then "l" and "o"; "ab" on "(@@@)" gives "( ab)", and on "(&&&)" "(ab)".
            const int j = ph - (places - len);
            if (ph == 0 && len > places)
                put = t.left(len - places);
            if (j >= 0)
                put += t.at(j);
        }
        if (put.isEmpty() && p.code == u'@')
            put = QStringLiteral(" ");
        out += put;
        ++ph;
    }
    return out;
}

QString FormatText(const QString& text, const QString& pattern)
{
    const QStringList sections = SplitSections(pattern);
    // Only an empty text uses a second section; any third is ignored.
    if (text.isEmpty() && sections.size() >= 2)
        return FormatTextSection(text, sections.at(1));
    return FormatTextSection(text, sections.at(0));
}

} // namespace

QString VbFormat(const QString& text, const QString& pattern)
{
    // An empty pattern leaves the text unchanged.
    if (pattern.isEmpty())
        return text;
    const QString codes = CodeChars(pattern);
    const bool numberPattern = IsNamedNumberWord(pattern) || HasNumberCodes(codes);
    // Named words and "0" or "#" make a number pattern; date codes count only when it is not one,
    // so "Currency" stays a number pattern despite its "C".
    const bool datePattern = NamedDatePattern(pattern).has_value() || (!numberPattern && HasDateCodes(codes));

    // Example: "1234.5" with "#,##0.00" gives digits "1234" and "50", all four on whole
    // placeholders with grouping, so "1,234.50".
    if (const auto number = ReadFormatNumber(text)) {
        if (numberPattern)
            return FormatNumber(*number, pattern);
        if (datePattern) {
            const auto date = DateOfSerial(*number);
            // A serial outside years 100 to 9999 leaves the text as it is.
            return date ? FormatDate(*date, pattern) : text;
        }
        if (HasTextCodes(codes))
            return FormatText(text, pattern);
        // A number under a pattern of no number, date or text codes still goes through
        // FormatNumber.
        return FormatNumber(*number, pattern);
    }
    if (const auto date = ReadDate(text)) {
        if (numberPattern)
            return FormatNumber(DateSerial(*date), pattern);
        if (!datePattern && HasTextCodes(codes))
            return FormatText(text, pattern);
        return FormatDate(*date, pattern);
    }
    if ((numberPattern || datePattern) && !HasTextCodes(codes))
        return text; // number and date codes leave a text that is neither alone
    return FormatText(text, pattern);
}

} // namespace ff
