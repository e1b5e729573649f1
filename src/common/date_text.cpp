#include "common/date_text.h"

#include "common/app_error.h"
#include "common/clock.h"
#include "common/error_handling.h"
#include "common/number_text.h"
#include "common/text_utils.h"

#include <QRegularExpression>
#include <QStringList>

namespace ff {

namespace {

struct NumberPart {
    int value;
    int digits;
};

// A word as a date's reader compares it: in capitals, without its accents
// ("février" and "fevrier", "März" and "Marz" are one word).
QString PlainWord(const QString& word) { return UCaseText(WithoutAccents(word)); }

// The month of a month name, or of its first three letters or more, in the
// languages listing sites write their dates in (English, Portuguese,
// Spanish, French, German, Italian, Dutch), 0 for another word. No two
// months share a name's start of three letters, so "MAR" is March and
// "MAI" May in all of them.
int MonthOfWord(const QString& word)
{
    static const QStringList names[12] = {
        {"JANUARY", "JANEIRO", "ENERO", "JANVIER", "JANUAR", "JANNER", "GENNAIO", "JANUARI"},
        {"FEBRUARY", "FEVEREIRO", "FEBRERO", "FEVRIER", "FEBRUAR", "FEBBRAIO", "FEBRUARI"},
        {"MARCH", "MARCO", "MARZO", "MARS", "MARZ", "MAART", "MRZ", "MRT"},
        {"APRIL", "ABRIL", "AVRIL", "APRILE"},
        {"MAY", "MAIO", "MAYO", "MAI", "MAGGIO", "MEI"},
        {"JUNE", "JUNHO", "JUNIO", "JUIN", "JUNI", "GIUGNO"},
        {"JULY", "JULHO", "JULIO", "JUILLET", "JULI", "LUGLIO"},
        {"AUGUST", "AGOSTO", "AOUT", "AUGUSTUS"},
        {"SEPTEMBER", "SETEMBRO", "SEPTIEMBRE", "SETIEMBRE", "SEPTEMBRE", "SETTEMBRE"},
        {"OCTOBER", "OUTUBRO", "OCTUBRE", "OCTOBRE", "OKTOBER", "OTTOBRE"},
        {"NOVEMBER", "NOVEMBRO", "NOVIEMBRE", "NOVEMBRE"},
        {"DECEMBER", "DEZEMBRO", "DICIEMBRE", "DECEMBRE", "DEZEMBER", "DICEMBRE"},
    };
    const QString w = PlainWord(word);
    if (w.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m)
        for (const QString& name : names[m])
            if (name.startsWith(w))
                return m + 1;
    return 0;
}

bool IsWeekdayWord(const QString& word)
{
    static const char* const english[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY",
                                          "THURSDAY", "FRIDAY", "SATURDAY"};
    // Other languages' names whole: their short forms are months' too
    // ("MAR" is Tuesday in French and Spanish). A Portuguese weekday is
    // written with "feira" ("quarta-feira").
    static const QStringList others = {
        "DOMINGO",  "SEGUNDA", "TERCA",    "QUARTA",     "QUINTA",  "SEXTA",    "SABADO",   "FEIRA",
        "LUNES",    "MARTES",  "MIERCOLES", "JUEVES",    "VIERNES", "LUNDI",    "MARDI",    "MERCREDI",
        "JEUDI",    "VENDREDI", "SAMEDI",  "DIMANCHE",   "MONTAG",  "DIENSTAG", "MITTWOCH", "DONNERSTAG",
        "FREITAG",  "SAMSTAG", "SONNABEND", "SONNTAG",   "LUNEDI",  "MARTEDI",  "MERCOLEDI", "GIOVEDI",
        "VENERDI",  "SABATO",  "DOMENICA", "MAANDAG",    "DINSDAG", "WOENSDAG", "DONDERDAG", "VRIJDAG",
        "ZATERDAG", "ZONDAG",
    };
    const QString w = PlainWord(word);
    if (w.size() < 3)
        return false;
    for (const char* n : english) {
        const QString name = QLatin1String(n);
        if (w == name || w == name.left(3))
            return true;
    }
    return others.contains(w);
}

// The words that join a date's parts in some languages: "18 de fevereiro
// de 2026", "18th of February 2026".
bool IsJoiningWord(const QString& word)
{
    const QString w = PlainWord(word);
    return w == QStringLiteral("DE") || w == QStringLiteral("DEL") || w == QStringLiteral("OF");
}

// A year as written: one or two digits follow the 1930-2029 window.
std::optional<int> FullYear(const NumberPart& p)
{
    if (p.digits <= 2)
        return p.value < 30 ? 2000 + p.value : 1900 + p.value;
    if (p.value < 100 || p.value > 9999)
        return std::nullopt;
    return p.value;
}

std::optional<QDate> MakeDate(int year, int month, int day)
{
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

int CurrentYear() { return CurrentDateTime().date().year(); }

// Month and day (and perhaps year) from numbers alone: month first, or day
// first where the date is written with dots (`dayFirst`); either way a
// first number that cannot be what it stands for swaps with the second.
std::optional<QDate> NumericDate(const QList<NumberPart>& n, bool dayFirst)
{
    if (n.size() == 3) {
        if (n[0].digits >= 3) { // year/month/day
            if (n[0].value < 100 || n[0].value > 9999)
                return std::nullopt;
            return MakeDate(n[0].value, n[1].value, n[2].value);
        }
        const auto year = FullYear(n[2]);
        if (!year)
            return std::nullopt;
        int month = n[0].value, day = n[1].value;
        if (dayFirst)
            std::swap(month, day);
        if (month > 12 && day <= 12)
            std::swap(month, day);
        return MakeDate(*year, month, day);
    }
    if (n.size() == 2) {
        // "10.02": the tenth of February of this year.
        if (dayFirst && n[0].digits <= 2 && n[1].digits <= 2 && n[0].value >= 1 && n[0].value <= 31
            && n[1].value >= 1 && n[1].value <= 12)
            return MakeDate(CurrentYear(), n[1].value, n[0].value);
        int month = n[0].value, day = n[1].value;
        if (month <= 12 && day >= 1 && day <= 31 && n[1].digits <= 2)
            return MakeDate(CurrentYear(), month, day);
        if (month > 12 && day <= 12 && n[0].digits <= 2)
            return MakeDate(CurrentYear(), day, month);
        // month/year: the first of that month
        if (month >= 1 && month <= 12) {
            const auto year = FullYear(n[1]);
            if (year)
                return MakeDate(*year, month, 1);
        }
    }
    return std::nullopt;
}

// A date with a month word and 0 to 2 numbers (day and/or year).
std::optional<QDate> NamedMonthDate(int month, const QList<NumberPart>& n)
{
    if (n.isEmpty())
        return MakeDate(CurrentYear(), month, 1);
    if (n.size() == 1) {
        if (n[0].digits <= 2 && n[0].value >= 1 && n[0].value <= 31)
            return MakeDate(CurrentYear(), month, n[0].value);
        const auto year = FullYear(n[0]);
        return year ? MakeDate(*year, month, 1) : std::nullopt;
    }
    if (n.size() == 2) {
        NumberPart day = n[0], year = n[1];
        if (day.digits >= 3)
            std::swap(day, year);
        const auto y = FullYear(year);
        return y ? MakeDate(*y, month, day.value) : std::nullopt;
    }
    return std::nullopt;
}

// Takes the time of day out of the text; nullopt when the text holds a
// time that is invalid, -1 in `seconds` when it holds none.
bool TakeTime(QString& text, int& seconds)
{
    static const QRegularExpression withColon(QStringLiteral(
        R"((?:^|[\s,])(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp][Mm]?)?(?=$|[\s,]))"));
    static const QRegularExpression hourOnly(
        QStringLiteral(R"((?:^|[\s,])(\d{1,2})\s*([AaPp][Mm])(?=$|[\s,]))"));
    seconds = -1;
    QRegularExpressionMatch m = withColon.match(text);
    int hour, minute = 0, second = 0;
    QString meridian;
    if (m.hasMatch()) {
        hour = m.captured(1).toInt();
        minute = m.captured(2).toInt();
        second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        meridian = m.captured(4);
    } else {
        m = hourOnly.match(text);
        if (!m.hasMatch())
            return true;
        hour = m.captured(1).toInt();
        meridian = m.captured(2);
    }
    text.remove(m.capturedStart(0), m.capturedLength(0));
    if (minute > 59 || second > 59)
        return false;
    if (!meridian.isEmpty()) {
        if (hour > 12)
            return false;
        const bool pm = meridian.at(0).toUpper() == u'P';
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (hour > 23) {
        return false;
    }
    seconds = hour * 3600 + minute * 60 + second;
    return true;
}

} // namespace

QDate ZeroDate() { return QDate(1899, 12, 30); }

std::optional<DateValue> ReadDate(const QString& input)
{
    QString text = TrimBlanks(input);
    if (text.isEmpty())
        return std::nullopt;
    int seconds = -1;
    if (!TakeTime(text, seconds))
        return std::nullopt;

    // The words and numbers between blanks and marks, a page's no-break space ("18
    // de\u00A0febrero") among the blanks.
    static const QRegularExpression partOfDate(QStringLiteral(R"([^\s/\-.,]+)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    // A day may carry its ordinal ending: "18th", "1er", "1º".
    static const QRegularExpression token(
        QStringLiteral(R"(^(?:(\d+)(?:st|nd|rd|th|er|º|ª|°)?|(\p{L}+))$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<NumberPart> numbers;
    int month = 0;
    bool joined = false;
    // Numbers written with dots between them and nothing else ("10.02.2026",
    // "10. 2. 2026") are a date of the countries that write the day first;
    // no US page writes its dates so.
    bool dotted = false, otherMarks = false;
    qsizetype numberEnd = -1; // where the last part ended, when it was a number
    for (auto parts = partOfDate.globalMatch(text); parts.hasNext();) {
        const QRegularExpressionMatch found = parts.next();
        const QString part = found.captured();
        const QRegularExpressionMatch m = token.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        const bool isNumber = !m.captured(1).isEmpty();
        if (isNumber && numberEnd >= 0) {
            const QString gap = text.mid(numberEnd, found.capturedStart() - numberEnd);
            if (gap.contains(u'.') && !gap.contains(u'/') && !gap.contains(u'-'))
                dotted = true;
            else
                otherMarks = true;
        }
        numberEnd = isNumber ? found.capturedEnd() : -1;
        if (isNumber) {
            const QString digits = m.captured(1);
            if (digits.size() > 4)
                return std::nullopt;
            numbers.append({digits.toInt(), static_cast<int>(digits.size())});
        } else if (const int mo = MonthOfWord(part); mo != 0 && month == 0) {
            month = mo;
        } else if (IsJoiningWord(part)) {
            joined = true;
        } else if (!IsWeekdayWord(part)) {
            return std::nullopt;
        }
    }
    // "de" joins a day to its month's name; between numbers alone it is a word of a sentence.
    if (joined && month == 0)
        return std::nullopt;

    DateValue value;
    value.seconds = seconds < 0 ? 0 : seconds;
    if (numbers.isEmpty() && month == 0) {
        if (seconds < 0)
            return std::nullopt;
        value.date = ZeroDate();
        return value;
    }
    const std::optional<QDate> date =
        month ? NamedMonthDate(month, numbers) : NumericDate(numbers, dotted && !otherMarks);
    if (!date)
        return std::nullopt;
    value.date = *date;
    return value;
}

bool IsDate(const QString& text)
{
    ProcScope proc("IsDate");
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty() || trimmed.size() < 6)
        return false;
    if (text == QStringLiteral("12/30/1899"))
        return false;
    return ReadDate(text).has_value();
}

void SepDate(const QString& text, std::int16_t& year, std::int16_t& month, std::int16_t& day)
{
    ProcScope proc("SepDate");
    proc.step([&] {
        const auto value = ReadDate(text);
        if (!value)
            RaiseError(err::TypeMismatch);
        year = static_cast<std::int16_t>(value->date.year());
        month = static_cast<std::int16_t>(value->date.month());
        day = static_cast<std::int16_t>(value->date.day());
    });
}

QString ReturnFullYear(const QString& text)
{
    ProcScope proc("ReturnFullYear");
    const QString missing = QStringLiteral("1/1/1900");
    if (TrimBlanks(text).isEmpty() || !IsDate(text))
        return missing;
    QString result;
    proc.step([&] {
        std::int16_t year = 0, month = 0, day = 0;
        SepDate(text, year, month, day);
        if (year >= 100 && year <= 999) {
            result = QStringLiteral("01/01/1900");
            return;
        }
        const QString zero = QStringLiteral("0");
        result = PadLeft(IntToText(month), 2, zero) + QLatin1Char('/') + PadLeft(IntToText(day), 2, zero)
            + QLatin1Char('/') + IntToText(year);
    });
    return result;
}

bool IsNullDate(const QString& text)
{
    const auto value = ReadDate(text);
    return value && value->date == QDate(1900, 1, 1);
}

QString DateToMmDdYyyy(const QDate& date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString ShortDateText(const QDate& date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

QString TimeText(int seconds)
{
    const int hour = seconds / 3600, minute = seconds / 60 % 60, second = seconds % 60;
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h12)
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace ff
