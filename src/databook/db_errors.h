#pragma once
// Error numbers of the data-access layer (the database engine's numbers the
// rest of the program tells apart) and an error that names its source.

#include "common/app_error.h"

#include <cstdint>

namespace ff {

namespace dberr {
inline constexpr std::int32_t FileNotFound = 3024;       // the database file is not there
inline constexpr std::int32_t TableNotFound = 3078;      // no such table in the file
inline constexpr std::int32_t FieldTooSmall = 3163;      // text longer than the field
inline constexpr std::int32_t FieldAlreadyDefined = 3191;
inline constexpr std::int32_t UnrecognizedFormat = 3343; // not a database we can read
inline constexpr std::int32_t EngineFailure = 3146;      // the engine refused a statement
inline constexpr std::int32_t DamagedDatabase = 3049;    // cut short or malformed
inline constexpr std::int32_t ReadOnlyDatabase = 3051;   // the file cannot be written
inline constexpr std::int32_t DeletedRow = static_cast<std::int32_t>(0x80040E23);
inline constexpr std::int32_t ComponentError = static_cast<std::int32_t>(0x80040001);
} // namespace dberr

// An error raised on behalf of a named component (the connection class
// raises its failures under its own name).
class SourcedError : public AppError {
public:
    SourcedError(std::int32_t number, QString description, QString source)
        : AppError(number, std::move(description)), source_(std::move(source)) {}
    const QString& source() const noexcept { return source_; }

private:
    QString source_;
};

} // namespace ff
