#pragma once
// An unexpected fault: the run-time error number (32-bit, as the platform's
// and the database layer's numbers are) and its description.

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace ff {

class AppError : public std::exception {
public:
    AppError(std::int32_t number, QString description)
        : number_(number), description_(std::move(description)),
          what_(QStringLiteral("Error %1: %2").arg(number).arg(description_).toStdString()) {}

    std::int32_t number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::int32_t number_;
    QString description_;
    std::string what_;
};

// The error numbers the program tells apart.
namespace err {
inline constexpr std::int32_t InvalidCall = 5;
inline constexpr std::int32_t Overflow = 6;
inline constexpr std::int32_t SubscriptOutOfRange = 9;
inline constexpr std::int32_t TypeMismatch = 13;
inline constexpr std::int32_t BadFileName = 52;
inline constexpr std::int32_t FileNotFound = 53;
inline constexpr std::int32_t DeviceIO = 57;
inline constexpr std::int32_t DiskFull = 61;
inline constexpr std::int32_t DeviceUnavailable = 68;
inline constexpr std::int32_t PermissionDenied = 70;
inline constexpr std::int32_t DiskNotReady = 71;
inline constexpr std::int32_t PathFileAccess = 75;
inline constexpr std::int32_t PathNotFound = 76;
inline constexpr std::int32_t ObjectNotSet = 91;
inline constexpr std::int32_t InvalidNull = 94;
inline constexpr std::int32_t DdeNoAnswer = 282;
inline constexpr std::int32_t DdeRefused = 285;
inline constexpr std::int32_t DdeTimeout = 286;
inline constexpr std::int32_t DdeNoChannel = 293;
inline constexpr std::int32_t InvalidProperty = 380;
inline constexpr std::int32_t NotSupported = 438;
inline constexpr std::int32_t DuplicateKey = 457;
inline constexpr std::int32_t PrinterError = 482;
inline constexpr std::int32_t NoCurrentRecord = 3021;
inline constexpr std::int32_t DatabaseLocked = 3218;
inline constexpr std::int32_t ItemNotFound = 3265;
inline constexpr std::int32_t BadGridRow = 30009;
inline constexpr std::int32_t DialogCancelled = 32755;
inline constexpr std::int32_t NodeNotFound = 35601;
inline constexpr std::int32_t NodeKeyNotUnique = 35602;
} // namespace err

// The platform's description of a run-time error number ("" if unknown).
QString ErrorDescription(std::int32_t number);

// Throws AppError with the number's standard description.
[[noreturn]] void RaiseError(std::int32_t number);
[[noreturn]] void RaiseError(std::int32_t number, const QString& description);

} // namespace ff
