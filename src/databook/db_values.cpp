/*
 * Converts values between the program and stored columns. ToStorage checks a value against its
 * column and turns it into what gets bound: null stays null, text is length-checked, dates become
 * ISO text, booleans become bool, and anything else becomes a whole number or a double.
 * FromStorage turns a stored value back into the program's type, reading ISO date text through the
 * same ReadDateText that parses typed dates. ValueText and the number helpers give the text forms
 * that both directions use for text columns.
 */
#include "databook/db_values.h"

#include "databook/db_errors.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace ff {

namespace {

[[noreturn]] void TypeMismatch(const ColumnInfo& column, const QVariant& value)
{
    // The message shows the refused value's own text and the column's name.
    throw AppError(err::TypeMismatch, QStringLiteral("Type mismatch: '%1' cannot be stored in %2")
                                          .arg(value.toString(), column.name));
}

// The whole trimmed text must be one finite number: blank text, trailing letters, "inf" and "nan"
// all give nullopt, while " 12.5 " gives 12.5.
std::optional<double> StrictNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble uses the C locale
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A real bool is taken as it is. Otherwise "true" or "false" in any case is accepted, and so is
// any number, where only zero is false ("-1" and "0.5" give true). Anything else is nullopt, which
// callers treat as a mismatch or as false.
std::optional<bool> ReadBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString t = value.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = StrictNumber(t))
        return *n != 0.0;
    return std::nullopt;
}

// A number in fixed notation with the fewest digits that read back as it,
// "0" for either zero; `fallbackDigits` significant digits where that does
// not fit.
template <class Number>
QString FixedText(Number value, int fallbackDigits)
{
    // This also catches -0.0, which compares equal to zero and would otherwise print as "-0".
    if (value == Number(0))
        return QStringLiteral("0");
    char buf[400];
    // Fixed format with no precision gives the shortest digits that read back exactly. For
    // example, 0.1 gives "0.1" and 1e20 gives "100000000000000000000". If the buffer is reported
    // too small, the 'g' fallback is used instead.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QString::number(value, 'g', fallbackDigits);
    return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace

// The slash form is tried before ISO, and the first match wins. A missing time part leaves empty
// captures, which toInt turns into 0, so the result is midnight.
std::optional<QDateTime> ReadDateText(const QString& text)
{
    static const QRegularExpression mdy(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm])?)?$"));
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QString t = text.trimmed();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    QString ampm;
    if (const auto m = mdy.match(t); m.hasMatch()) {
        mo = m.captured(1).toInt();
        d = m.captured(2).toInt();
        y = m.captured(3).toInt();
        // A two-digit year is widened here. For example, "3/5/25" gives 2025 and "3/5/45" gives
        // 1945.
        if (m.captured(3).size() == 2)
            y += y < 30 ? 2000 : 1900;
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        s = m.captured(6).toInt();
        ampm = m.captured(7).toUpper();
    } else if (const auto m2 = iso.match(t); m2.hasMatch()) {
        y = m2.captured(1).toInt();
        mo = m2.captured(2).toInt();
        d = m2.captured(3).toInt();
        h = m2.captured(4).toInt();
        mi = m2.captured(5).toInt();
        s = m2.captured(6).toInt();
    } else {
        return std::nullopt;
    }
    // With AM or PM, the hour must be 1 to 12. "12:15 AM" becomes 0:15, "12:00 PM" stays 12:00 and
    // "1:00 PM" becomes 13:00. An hour of 0 or 13 with a marker is refused.
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        h = (h % 12) + (ampm == u"PM" ? 12 : 0);
    }
    // Both QDate and QTime check their ranges, so "2/30/2024" or "10:75" gives nullopt rather than
    // a rolled-over date.
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString DateText(const QDateTime& value)
{
    // Because "AP" is present, "hh" is a 12-hour clock. For example, 14:05:00 gives "02:05:00 PM".
    QString out = value.date().toString(QStringLiteral("MM/dd/yyyy"));
    if (value.time() != QTime(0, 0))
        out += QLatin1Char(' ') + value.time().toString(QStringLiteral("hh:mm:ss AP"));
    return out;
}

QString PlainNumberText(double value)
{
    return FixedText(value, 17);
}

QString SingleText(float value)
{
    return FixedText(value, 9);
}

QString ValueText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // A Float widens to double before PlainNumberText formats it. Any other type keeps QVariant's
    // own text form.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return PlainNumberText(value.toDouble());
    case QMetaType::QDateTime:
        return DateText(value.toDateTime());
    case QMetaType::QDate:
        return DateText(QDateTime(value.toDate(), QTime(0, 0)));
    default:
        return value.toString();
    }
}

QVariant ToStorage(const ColumnInfo& column, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    // Text columns are handled first, so a date or number bound to a text column is stored as its
    // ValueText form.
    if (column.isText()) {
        const QString text = value.typeId() == QMetaType::QString ? value.toString() : ValueText(value);
        // Only VarWChar columns are measured against definedSize. For example, with a size of 10,
        // an 11-character text throws 3163, while a text of exactly 10 characters passes.
        if (column.type == adotype::VarWChar && text.size() > column.definedSize)
            throw AppError(dberr::FieldTooSmall,
                           QStringLiteral("The field %1 is too small to accept the amount of data "
                                          "you attempted to add.").arg(column.name));
        return text;
    }
    switch (column.type) {
    case adotype::Date: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime)
            dt = value.toDateTime();
        else if (value.typeId() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else if (const auto parsed = ReadDateText(value.toString()))
            dt = *parsed;
        if (!dt.isValid())
            TypeMismatch(column, value);
        // A date with no time of day is stored as "yyyy-MM-dd" and any other as "yyyy-MM-dd
        // HH:mm:ss". Both forms sort as text and read back through ReadDateText.
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case adotype::Boolean:
        // A bool binds as 1/0 in SQLite and as TRUE/FALSE on a server.
        if (const auto b = ReadBool(value))
            return *b;
        TypeMismatch(column, value);
    default:
        break;
    }
    std::optional<double> number;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // In a numeric column, true is stored as -1 and false as 0.
        number = value.toBool() ? -1.0 : 0.0;
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // An integer bound to a whole-number column is returned as it is. This skips the double
        // conversion, which would lose digits above 2^53.
        if (column.isWholeNumber())
            return value.toLongLong();
        number = value.toDouble();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        break;
    default:
        number = StrictNumber(value.toString());
    }
    if (!number)
        TypeMismatch(column, value);
    if (column.isWholeNumber()) {
        // nearbyint follows the current rounding mode, which is round-half-to-even by default. For
        // example, 2.5 gives 2 and 3.5 gives 4.
        const double r = std::nearbyint(*number);
        // 9.2e18 is just under the largest qlonglong, about 9.22e18, so the cast below cannot
        // overflow.
        if (std::fabs(r) > 9.2e18)
            throw AppError(err::Overflow, QStringLiteral("Overflow"));
        return static_cast<qlonglong>(r);
    }
    if (column.type == adotype::Currency)
        return std::round(*number * 10000.0) / 10000.0;
    return *number;
}

QVariant FromStorage(const ColumnInfo& column, const QVariant& stored)
{
    if (stored.isNull() || !stored.isValid())
        return QVariant();
    // A date that cannot be read is handed back as its text rather than as null.
    switch (column.type) {
    case adotype::Date:
        // A server hands dates over typed; a file holds them as ISO text.
        if (stored.typeId() == QMetaType::QDateTime)
            return stored.toDateTime();
        if (stored.typeId() == QMetaType::QDate)
            return QDateTime(stored.toDate(), QTime(0, 0));
        if (const auto dt = ReadDateText(stored.toString()))
            return *dt;
        return stored.toString();
    case adotype::Boolean:
        // A stored value that ReadBool cannot read shows as false.
        return ReadBool(stored).value_or(false);
    case adotype::VarWChar:
    case adotype::LongVarWChar:
        // A text column holding a non-text value, such as a number in SQLite, hands out its
        // ValueText form.
        return stored.typeId() == QMetaType::QString ? stored : QVariant(ValueText(stored));
    default:
        break;
    }
    if (column.isWholeNumber()) {
        // A double found in a whole-number column stays a double instead of being truncated. A
        // value that is not a number is passed through unchanged in either case.
        if (stored.typeId() == QMetaType::Double)
            return stored.toDouble();
        bool ok = false;
        const qlonglong v = stored.toLongLong(&ok);
        return ok ? QVariant(v) : stored;
    }
    bool ok = false;
    const double v = stored.toDouble(&ok);
    return ok ? QVariant(v) : stored;
}

} // namespace ff
