#include "databook/ado_fields.h"

#include "common/date_text.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/db_errors.h"
#include "databook/db_values.h"
#include "databook/number_converters.h"
#include "databook/number_doubts.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ff {

namespace {

const QChar kBlankStandIn(1);

enum class Miss { NullOrNoRecord, Failure };

// Reads the current value of a field; nullopt with the kind of miss.
std::optional<QVariant> ReadField(DataControl& dc, const QString& field, Miss& miss)
{
    try {
        const QVariant v = dc.recordset().value(field);
        if (v.isNull() || !v.isValid()) {
            miss = Miss::NullOrNoRecord;
            return std::nullopt;
        }
        return v;
    } catch (const AppError& e) {
        miss = (e.number() == err::NoCurrentRecord || e.number() == err::InvalidNull)
            ? Miss::NullOrNoRecord
            : Miss::Failure;
        return std::nullopt;
    }
}

// The same where the kind of miss does not matter.
std::optional<QVariant> ReadField(DataControl& dc, const QString& field)
{
    Miss miss;
    return ReadField(dc, field, miss);
}

std::optional<double> NumberOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toDouble();
    default: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        return d;
    }
    }
}

// The current value of a field as a number; nullopt for Null, no record or
// a value that is no number.
std::optional<double> ReadNumber(DataControl& dc, const QString& field)
{
    const auto v = ReadField(dc, field);
    return v ? NumberOf(*v) : std::nullopt;
}

// The current value of a field with its blanks trimmed (tabs and line
// breaks stay: a label taught as "\n  Status:\n" must match its page again);
// "" for Null or no record.
QString ReadTrimmedText(DataControl& dc, const QString& field)
{
    const auto v = ReadField(dc, field);
    return v ? TrimBlanks(ValueText(*v)) : QString();
}

// "True" and "False" in any case; nullopt for any other text.
std::optional<bool> TrueFalseWord(const QString& trimmed)
{
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

double RoundTwoDecimals(double v)
{
    return std::round(v * 100.0) / 100.0;
}

const ColumnInfo& ColumnOf(DataControl& dc, const QString& field)
{
    Recordset& rs = dc.recordset();
    return rs.field(rs.requireField(field));
}

} // namespace

std::optional<QDate> DateOfText(const QString& text)
{
    if (!IsDate(text))
        return std::nullopt;
    const auto value = ReadDate(text.trimmed());
    if (!value || !value->date.isValid())
        return std::nullopt;
    return value->date;
}

QDate NoDate()
{
    return QDate(1900, 1, 1);
}

bool IsWholeNumberField(const QString& field)
{
    static const QString list = QStringLiteral("DISPLAYORDER|SELLINGPR|LOANREQUESTED|APPRAISEDVALUE|REFINANCE|");
    const QString key = field.trimmed().toUpper();
    return !key.isEmpty() && list.contains(key + QLatin1Char('|'));
}

QString adogetfield(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetfield"));
    return ReadTrimmedText(dc, field);
}

QString adogetfieldNoTrim(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetfieldNoTrim"));
    const auto v = ReadField(dc, field);
    if (!v)
        return {};
    QString text = ValueText(*v);
    text.replace(kBlankStandIn, QLatin1Char(' '));
    return text;
}

QString adogetFieldmemo(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetFieldmemo"));
    return ReadTrimmedText(dc, field);
}

QDate adogetfieldDate(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetfieldDate"));
    Miss miss = Miss::Failure;
    const auto v = ReadField(dc, field, miss);
    if (!v)
        return miss == Miss::NullOrNoRecord ? NoDate() : ZeroDate();
    return DateOfText(ValueText(*v)).value_or(NoDate());
}

double adogetfieldSingle(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetfieldSingle"));
    const auto n = ReadNumber(dc, field);
    if (!n)
        return 0;
    return IsWholeNumberField(field) ? *n : RoundTwoDecimals(*n);
}

double adogetfieldDouble(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetfieldDouble"));
    return ReadNumber(dc, field).value_or(0.0);
}

std::int16_t adogetfieldInteger(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetfieldInteger"));
    const auto n = ReadNumber(dc, field);
    if (!n)
        return 0;
    const double r = std::nearbyint(*n);
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(r);
}

bool adogetfieldtf(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetfieldtf"));
    const auto v = ReadField(dc, field);
    if (!v)
        return false;
    if (v->typeId() == QMetaType::Bool)
        return v->toBool();
    if (const auto word = TrueFalseWord(ValueText(*v).trimmed()))
        return *word;
    const auto n = NumberOf(*v);
    return n && *n != 0.0;
}

std::int16_t adogetfieldType(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("adogetfieldType"));
    if (!dc.hasRecordset())
        return -1;
    const Recordset& rs = dc.recordset();
    const int i = rs.fieldIndex(field);
    return i < 0 ? 0 : rs.field(i).type;
}

QString AdoGetTextByFieldName(DataControl& dc, const QString& field)
{
    SetProcName(QStringLiteral("AdoGetTextByFieldName"));
    const std::int16_t type = adogetfieldType(dc, field);
    switch (type) {
    case adotype::Single:
        return SingleText(Csingle(PlainNumberText(adogetfieldSingle(dc, field))));
    case adotype::Date: {
        const QDate d = adogetfieldDate(dc, field);
        if (d == NoDate() || d == ZeroDate() || !d.isValid())
            return {};
        return d.toString(QStringLiteral("MM/dd/yyyy"));
    }
    case adotype::Boolean:
        return adogetfieldtf(dc, field) ? QStringLiteral("-1") : QStringLiteral("0");
    case adotype::VarWChar:
    case adotype::LongVarWChar:
        return adogetfield(dc, field);
    case adotype::SmallInt:
    case adotype::Integer:
    case adotype::TinyInt:
    case adotype::BigInt:
    case adotype::Double:
    case adotype::Currency:
    case adotype::Numeric: {
        // Numbers at full precision; a Null number is empty.
        const auto v = ReadField(dc, field);
        if (!v)
            return {};
        const auto n = NumberOf(*v);
        if (!n)
            return {};
        if (v->typeId() == QMetaType::LongLong || v->typeId() == QMetaType::Int)
            return QString::number(v->toLongLong());
        return PlainNumberText(*n);
    }
    default:
        return {};
    }
}

std::int16_t AdoGetSize(DataControl& dc, const QString& field)
{
    ProcScope proc("AdoGetSize");
    std::int16_t size = 0;
    proc.step([&] {
        const std::int32_t defined = ColumnOf(dc, field).definedSize;
        if (defined > std::numeric_limits<std::int16_t>::max())
            RaiseError(err::Overflow);
        size = static_cast<std::int16_t>(defined);
    });
    return size;
}

QString AdoTrim(DataControl& dc, const QString& value, const QString& field)
{
    ProcScope proc("AdoTrim");
    QString out = TrimBlanks(value);
    proc.step([&] {
        // Only text has a size in characters; a number's byte size would cut digits.
        if (!ColumnOf(dc, field).isText())
            return;
        const int size = AdoGetSize(dc, field);
        out = TrimBlanks(out.leftJustified(size, QLatin1Char(' '), true));
    });
    return out;
}

QString AdoNoTrim(DataControl& dc, const QString& value, const QString& field)
{
    ProcScope proc("AdoNoTrim");
    QString out = value;
    proc.step([&] {
        if (ColumnOf(dc, field).isText()) {
            const int size = AdoGetSize(dc, field);
            out = out.leftJustified(size, QLatin1Char(' '), true);
        }
        // Only the padding goes: the value's own blanks are stand-ins here,
        // and a parameter that is a tab or a line break is kept whole.
        out = TrimBlanks(out);
        out.replace(kBlankStandIn, QLatin1Char(' '));
    });
    return out;
}

void AdoSetField(DataControl& dc, const QString& value, const QString& field)
{
    ProcScope proc("AdoSetField");
    proc.step([&] {
        const QString cut = AdoTrim(dc, value, field);
        dc.recordset().setValue(field, cut);
    });
}

void AdoSetFieldNoTrim(DataControl& dc, const QString& value, const QString& field)
{
    ProcScope proc("AdoSetFieldNoTrim");
    proc.step([&] {
        QString kept = value;
        kept.replace(QLatin1Char(' '), kBlankStandIn);
        const QString cut = AdoNoTrim(dc, kept, field);
        dc.recordset().setValue(field, cut);
    });
}

void AdoSetFieldMemo(DataControl& dc, const QString& value, const QString& field)
{
    ProcScope proc("AdoSetFieldMemo");
    proc.step([&] { dc.recordset().setValue(field, value); });
}

void AdoSetFieldInteger(DataControl& dc, std::int16_t value, const QString& field)
{
    ProcScope proc("AdoSetFieldInteger");
    proc.step([&] { dc.recordset().setValue(field, static_cast<qlonglong>(value)); });
}

void AdoSetFieldLong(DataControl& dc, std::int32_t value, const QString& field)
{
    ProcScope proc("AdoSetFieldLong");
    proc.step([&] { dc.recordset().setValue(field, static_cast<qlonglong>(value)); });
}

void AdoSetFieldSingle(DataControl& dc, double value, const QString& field)
{
    ProcScope proc("AdoSetFieldSingle");
    proc.step([&] {
        // Listed fields are prices and orders: whole numbers of any size
        // (rounded, never stripped of their point); others keep cents.
        const double stored = IsWholeNumberField(field) ? std::nearbyint(value) : RoundTwoDecimals(value);
        dc.recordset().setValue(field, stored);
    });
}

void AdoSetFieldDouble(DataControl& dc, double value, const QString& field)
{
    ProcScope proc("AdoSetFieldDouble");
    proc.step([&] { dc.recordset().setValue(field, value); });
}

void AdoSetFieldDate(DataControl& dc, const QDate& value, const QString& field)
{
    ProcScope proc("AdoSetFieldDate");
    proc.step([&] { dc.recordset().setValue(field, value); },
              [](const AppError& e) {
                  return e.number() == err::NoCurrentRecord ? ErrLeave : ErrRaise;
              });
}

void AdoSetFieldTF(DataControl& dc, bool value, const QString& field)
{
    ProcScope proc("AdoSetFieldTF");
    proc.step([&] { dc.recordset().setValue(field, value); },
              [](const AppError& e) { return e.number() == dberr::DeletedRow ? ErrLeave : ErrRaise; });
}

void AdoSetFieldByName(DataControl& dc, QString& value, const QString& field)
{
    ProcScope proc("AdoSetFieldByName");
    if (field.trimmed().isEmpty())
        return;
    std::int16_t type = 0;
    const auto missingField = [](const AppError& e) {
        return e.number() == err::ItemNotFound ? ErrLeave : ErrRaise;
    };
    if (!proc.step([&] { type = ColumnOf(dc, field).type; }, missingField))
        return;
    // A blank number is no number: it is stored as Null, never as 0.
    // A text that is no number stores 0, and one the page may mean as
    // another number is stored as read; either is noted so that the user
    // hears which value that was.
    const auto blankNumber = [&] {
        if (!value.trimmed().isEmpty()) {
            DoubtfulNumbers::note(field, value, DoubtOfNumberText(value));
            return false;
        }
        proc.step([&] { dc.recordset().setValue(field, QVariant()); });
        return true;
    };
    switch (type) {
    case adotype::Single:
        if (!blankNumber())
            AdoSetFieldSingle(dc, CDouble(value), field);
        break;
    case adotype::Double:
    case adotype::Currency:
    case adotype::Numeric:
        if (!blankNumber())
            AdoSetFieldDouble(dc, CDouble(value), field);
        break;
    case adotype::SmallInt:
    case adotype::Integer:
    case adotype::TinyInt:
    case adotype::BigInt:
        // Whole numbers at their full size, rounded half to even; one the
        // column cannot hold is refused by the column.
        if (!blankNumber())
            proc.step([&] { dc.recordset().setValue(field, std::nearbyint(CDouble(value))); });
        break;
    case adotype::Date: {
        if (TrimBlanks(value).isEmpty())
            value = QStringLiteral("1/1/1900");
        const auto d = DateOfText(value);
        // A text that is no date stores the zero date, as a failed conversion
        // did; it is noted so that the user hears which value that was.
        DoubtfulNumbers::note(field, value, DoubtOfDateText(value));
        AdoSetFieldDate(dc, d.value_or(ZeroDate()), field);
        break;
    }
    case adotype::Boolean: {
        const QString t = value.trimmed();
        bool b = false;
        if (const auto word = TrueFalseWord(t)) {
            b = *word;
        } else {
            bool ok = false;
            const double n = t.toDouble(&ok);
            b = ok && n != 0.0;
        }
        AdoSetFieldTF(dc, b, field);
        break;
    }
    case adotype::VarWChar:
        AdoSetField(dc, value, field);
        break;
    case adotype::LongVarWChar:
        AdoSetFieldMemo(dc, value, field);
        break;
    default:
        break;
    }
}

} // namespace ff
