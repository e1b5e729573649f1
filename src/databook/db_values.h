#pragma once
// How values move between the program and the stored columns. Dates are
// stored as ISO text (so they sort) and shown as "mm/dd/yyyy"; booleans as
// 1 and 0; numbers as numbers at full precision. Text is checked against
// the field's defined size: a longer text is refused, never cut silently
// (the setters cut it first where the program wants that).

#include "databook/column_info.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace ff {

// A date in "m/d/yyyy" (two-digit years widened: 00-29 to 2000s, 30-99 to
// 1900s), ISO "yyyy-mm-dd" or ISO with a time of day; nullopt otherwise.
std::optional<QDateTime> ReadDateText(const QString& text);

// "mm/dd/yyyy", with " hh:mm:ss AM" added when the time is not midnight.
QString DateText(const QDateTime& value);

// A number in plain decimal form, "." as the point, no grouping, no exponent,
// as few digits as read back to the same double.
QString PlainNumberText(double value);
// The same for a single-precision number (at most its own seven or so digits).
QString SingleText(float value);

// The value's text form as the getters hand it out.
QString ValueText(const QVariant& value);

// The value to bind for a column; throws AppError 13 for a value the column
// cannot take and 3163 for text longer than its defined size.
QVariant ToStorage(const ColumnInfo& column, const QVariant& value);
// The stored value as the program sees it (QDateTime for dates, bool, ...).
QVariant FromStorage(const ColumnInfo& column, const QVariant& stored);

} // namespace ff
