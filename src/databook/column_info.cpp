/*
 * Turns a column's declared SQL type into the record-set type code and defined size that the rest
 * of the program tests, and says whether a code is a whole number or any number.
 * ColumnFromDeclaredType splits the declared text into a type word and an optional size, then
 * picks the code by that word. isNumber builds on isWholeNumber.
 */
#include "databook/column_info.h"

#include <QRegularExpression>

namespace ff {

// SmallInt, Integer, TinyInt and BigInt are whole numbers; every other code is not, Currency and
// Numeric included.
bool ColumnInfo::isWholeNumber() const
{
    switch (type) {
    case adotype::SmallInt:
    case adotype::Integer:
    case adotype::TinyInt:
    case adotype::BigInt:
        return true;
    default:
        return false;
    }
}

bool ColumnInfo::isNumber() const
{
    return isWholeNumber() || type == adotype::Single || type == adotype::Double
        || type == adotype::Currency || type == adotype::Numeric;
}

ColumnInfo ColumnFromDeclaredType(const QString& name, const QString& declaredType)
{
    // The pattern takes a leading word, which may hold spaces, so "DOUBLE PRECISION" stays one
    // word. It also takes an optional "(n)" or "(n,m)" and keeps only n. "numeric(10,2)" gives
    // NUMERIC with size 10, which the NUMERIC branch then ignores.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9_ ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*$"));
    ColumnInfo c;
    c.name = name;
    c.declaredType = declaredType;
    const QRegularExpressionMatch m = shape.match(declaredType);
    // A text the pattern rejects, such as "VARCHAR(x)", is compared whole; it matches no word and
    // becomes memo.
    const QString word = m.hasMatch() ? m.captured(1).toUpper() : declaredType.trimmed().toUpper();
    const bool hasSize = m.hasMatch() && !m.captured(2).isEmpty();
    const int size = hasSize ? m.captured(2).toInt() : 0;

    auto set = [&](std::int16_t type, std::int32_t definedSize) {
        c.type = type;
        c.definedSize = definedSize;
    };
    if (word == u"VARCHAR" || word == u"NVARCHAR" || word == u"CHAR" || word == u"NCHAR"
        || word == u"TEXT" || word == u"CHARACTER" || word == u"VARYING CHARACTER"
        || word == u"CHARACTER VARYING" || word == u"STRING") {
        // "VARCHAR(40)" gives VarWChar with size 40. No size, a size of 0 or one above 32767 gives
        // memo, so every sized text field fits a 16-bit size.
        if (hasSize && size > 0 && size <= 32767)
            set(adotype::VarWChar, size);
        else
            set(adotype::LongVarWChar, kMemoSize);
    } else if (word == u"MEMO" || word == u"LONGTEXT" || word == u"CLOB" || word == u"NOTE") {
        set(adotype::LongVarWChar, kMemoSize);
    } else if (word == u"INTEGER" || word == u"INT" || word == u"LONG" || word == u"COUNTER"
               || word == u"AUTOINCREMENT" || word == u"INT4") {
        set(adotype::Integer, 4);
    } else if (word == u"SMALLINT" || word == u"SHORT" || word == u"INT2") {
        set(adotype::SmallInt, 2);
    } else if (word == u"BYTE" || word == u"TINYINT") {
        set(adotype::TinyInt, 1);
    } else if (word == u"BIGINT" || word == u"INT8") {
        set(adotype::BigInt, 8);
    } else if (word == u"REAL" || word == u"SINGLE" || word == u"FLOAT4") {
        set(adotype::Single, 4);
    } else if (word == u"DOUBLE" || word == u"FLOAT" || word == u"FLOAT8"
               || word == u"DOUBLE PRECISION") {
        set(adotype::Double, 8);
    } else if (word == u"CURRENCY" || word == u"MONEY") {
        set(adotype::Currency, 8);
    } else if (word == u"NUMERIC" || word == u"DECIMAL") {
        set(adotype::Numeric, 19);
    } else if (word == u"DATE" || word == u"DATETIME" || word == u"TIMESTAMP" || word == u"TIME"
               || word.startsWith(u"TIMESTAMP WITH")) {
        set(adotype::Date, 8);
    } else if (word == u"BOOLEAN" || word == u"BIT" || word == u"YESNO" || word == u"LOGICAL") {
        set(adotype::Boolean, 2);
    } else {
        // An undeclared or unknown type holds whatever was put in: treat it
        // as memo text so nothing is cut.
        set(adotype::LongVarWChar, kMemoSize);
    }
    return c;
}

} // namespace ff
