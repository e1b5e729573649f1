#pragma once
// What the program knows of a table column: its name and the type code and
// defined size that the old record sets reported, worked out from the
// column's declared type (VARCHAR(n) gives a text field of size n).

#include <QString>
#include <cstdint>

namespace ff {

// The record-set type codes the program tells apart.
namespace adotype {
inline constexpr std::int16_t SmallInt = 2;
inline constexpr std::int16_t Integer = 3;
inline constexpr std::int16_t Single = 4;
inline constexpr std::int16_t Double = 5;
inline constexpr std::int16_t Currency = 6;
inline constexpr std::int16_t Date = 7;
inline constexpr std::int16_t Boolean = 11;
inline constexpr std::int16_t TinyInt = 17;
inline constexpr std::int16_t BigInt = 20;
inline constexpr std::int16_t Numeric = 131;
inline constexpr std::int16_t VarWChar = 202;     // sized text
inline constexpr std::int16_t LongVarWChar = 203; // memo
} // namespace adotype

struct ColumnInfo {
    QString name;
    QString declaredType;
    std::int16_t type = adotype::LongVarWChar;
    std::int32_t definedSize = 0;

    bool isText() const { return type == adotype::VarWChar || type == adotype::LongVarWChar; }
    bool isWholeNumber() const;
    bool isNumber() const;
};

// The size a memo field reports (larger than any 16-bit size).
inline constexpr std::int32_t kMemoSize = 536870910;

ColumnInfo ColumnFromDeclaredType(const QString& name, const QString& declaredType);

} // namespace ff
