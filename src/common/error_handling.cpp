/*
 * Holds the error convention's shared state and its handler. RaiseError throws an AppError whose
 * text comes from a fixed table, and ProcScope::step passes it to HandleError. HandleError uses
 * gProcName in its messages. RunEvent is the last catch around an event handler. Ending the
 * program goes through a replaceable hook, so tests can meet error 3218 without the process
 * exiting.
 */
#include "common/error_handling.h"

#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>

namespace ff {

// Starts as 20 blanks, the same width that SetProcName always keeps.
QString gProcName(20, QLatin1Char(' '));
std::int16_t gErrAction = ErrRaise;

namespace {
// Built on first use; by default it ends the process with a failure status.
EndProgramHook& endProgramHook()
{
    static EndProgramHook hook = [] { std::exit(EXIT_FAILURE); };
    return hook;
}
} // namespace

QString ErrorDescription(std::int32_t number)
{
    // Built once, on the first call. A number missing from the table gives an empty description,
    // and RaiseError(number) carries that as it is.
    static const QHash<std::int32_t, QString> descriptions = {
        {err::InvalidCall, QStringLiteral("Invalid procedure call or argument")},
        {err::Overflow, QStringLiteral("Overflow")},
        {err::SubscriptOutOfRange, QStringLiteral("Subscript out of range")},
        {err::TypeMismatch, QStringLiteral("Type mismatch")},
        {err::BadFileName, QStringLiteral("Bad file name or number")},
        {err::FileNotFound, QStringLiteral("File not found")},
        {err::DeviceIO, QStringLiteral("Device I/O error")},
        {err::DiskFull, QStringLiteral("Disk full")},
        {err::DeviceUnavailable, QStringLiteral("Device unavailable")},
        {err::PermissionDenied, QStringLiteral("Permission denied")},
        {err::DiskNotReady, QStringLiteral("Disk not ready")},
        {err::PathFileAccess, QStringLiteral("Path/File access error")},
        {err::PathNotFound, QStringLiteral("Path not found")},
        {err::ObjectNotSet, QStringLiteral("Object variable or With block variable not set")},
        {err::InvalidNull, QStringLiteral("Invalid use of Null")},
        {err::DdeNoAnswer, QStringLiteral("No foreign application responded to a DDE initiate")},
        {err::DdeRefused, QStringLiteral("Foreign application won't perform DDE method or operation")},
        {err::DdeTimeout, QStringLiteral("Timeout while waiting for DDE response")},
        {err::DdeNoChannel, QStringLiteral("DDE method invoked with no channel open")},
        {err::InvalidProperty, QStringLiteral("Invalid property value")},
        {err::NotSupported, QStringLiteral("Object doesn't support this property or method")},
        {err::DuplicateKey, QStringLiteral("This key is already associated with an element of this collection")},
        {err::PrinterError, QStringLiteral("Printer error")},
        {err::NoCurrentRecord, QStringLiteral("No current record.")},
        {err::DatabaseLocked, QStringLiteral("Could not update; currently locked.")},
        {err::ItemNotFound, QStringLiteral("Item not found in this collection.")},
        {err::BadGridRow, QStringLiteral("Invalid Row value")},
        {err::DialogCancelled, QStringLiteral("Cancel was selected.")},
        {err::NodeNotFound, QStringLiteral("Element not found")},
        {err::NodeKeyNotUnique, QStringLiteral("Key is not unique in collection")},
    };
    return descriptions.value(number);
}

void RaiseError(std::int32_t number) { throw AppError(number, ErrorDescription(number)); }

// Lets the raiser give its own text, such as a file name together with the system's reason.
void RaiseError(std::int32_t number, const QString& description)
{
    throw AppError(number, description);
}

namespace {

// Whether gProcName already holds the name, cut or padded to 20: entering
// the same procedure again (a helper called once per cell) then costs no
// new string.
template <class View>
bool ProcNameIs(View name)
{
    // Only the first 20 characters are compared, because SetProcName cuts names there too.
    // "CkRSlash" matches when the loop below finds blanks in the remaining 12 positions.
    const qsizetype n = std::min<qsizetype>(name.size(), 20);
    if (gProcName.size() != 20 || QStringView(gProcName).left(n) != name.left(n))
        return false;
    for (qsizetype i = n; i < 20; ++i)
        if (gProcName.at(i) != QLatin1Char(' '))
            return false;
    return true;
}

} // namespace

void SetProcName(const QString& name)
{
    if (ProcNameIs(QStringView(name)))
        return;
    // The name is cut to 20 characters and padded with blanks, so gProcName is always exactly 20
    // characters long.
    gProcName = name.left(20).leftJustified(20, QLatin1Char(' '));
}

void SetProcName(QLatin1StringView name)
{
    if (ProcNameIs(name))
        return;
    gProcName = QString(name.left(20)).leftJustified(20, QLatin1Char(' '));
}

EndProgramHook SetEndProgramHook(EndProgramHook hook)
{
    // The active hook is moved out first so the caller gets it back and can restore it later.
    // Passing an empty hook restores the default exit.
    EndProgramHook previous = std::move(endProgramHook());
    endProgramHook() = hook ? std::move(hook) : [] { std::exit(EXIT_FAILURE); };
    return previous;
}

ErrAnswer HandleError(const AppError& error)
{
    const std::int32_t number = error.number();
    // This case is checked before the switch because the hook normally ends the program, so
    // control never returns to the procedure.
    if (number == err::DatabaseLocked) {
        CurrentDialogs().message(
            QStringLiteral("The databases may be corrupt.  Please run the rebuild programs. "
                           "(Double Click on the icons) and restart Snapcrate."));
        endProgramHook()();
        return ErrLeave; // only reached when a test replaced the hook
    }
    switch (number) {
    case err::DeviceIO:
    case err::DiskFull:
    case err::DeviceUnavailable:
    case err::DiskNotReady: {
        // For example, error 61 in "CkRSlash" reads "Disk full.\r\nError # 61 in module CkRSlash."
        // because the padding is trimmed from the name.
        const QString text = error.description() + QStringLiteral(".\r\nError # ") +
                             QString::number(number) + QStringLiteral(" in module ") +
                             gProcName.trimmed() + QStringLiteral(".");
        switch (CurrentDialogs().ask(text, QStringLiteral("Error"), Buttons::AbortRetryIgnore)) {
        case Answer::Retry: return ErrRetry;
        case Answer::Ignore: return ErrResumeNext;
        // Abort, and any other answer, maps to Leave, so step() returns false.
        default: return ErrLeave;
        }
    }
    default:
        // Every other number is rethrown by step() without showing a box.
        return ErrRaise;
    }
}

void RunEvent(const char* eventName, const std::function<void()>& handler)
{
    // Only AppError and std::exception are caught here; anything else thrown still leaves the
    // event.
    try {
        handler();
    } catch (const AppError& e) {
        CurrentDialogs().message(QStringLiteral("Run-time error '%1':\r\n\r\n%2\r\n\r\n(in %3)")
                                     .arg(e.number())
                                     .arg(e.description(), QString::fromLatin1(eventName)));
    } catch (const std::exception& e) {
        CurrentDialogs().message(QStringLiteral("Unexpected error:\r\n\r\n%1\r\n\r\n(in %2)")
                                     .arg(QString::fromLocal8Bit(e.what()), QString::fromLatin1(eventName)));
    }
}

} // namespace ff
