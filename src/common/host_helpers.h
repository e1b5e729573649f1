#pragma once
// Helpers that reach outside the program: another program's address box,
// ending a process by name, a fresh file name, the user's name, and starting
// programs and documents.
//
// Outside programs' windows are not reachable here: the address-box readers
// find no browser window and answer "" (as they did with no browser open).
// Ending a process by name has no management service to ask and answers its
// error number (429) without ending anything.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ff {

// The address shown in the outside browser's address box; "" when none is
// found. The three readers each follow one window path; none is found here.
QString GetIEAddress();
QString GetIE6Address();
QString GetIE7Address();
QString GetIEBandAddress();

// Whether a top-level window of an outside program's window class is open
// (the appraisal program's "CLASSVRN", the browser's "IEFrame"): never here.
bool FindOutsideWindow(const QString& windowClass);

// 1 a process was ended, 2 none of that name runs, 3 the name is blank, any
// other number the error that stopped it (429: no management service).
std::int32_t KillProcessByName(const QString& programName);

// A path in `folder` ("/" ensured) named by eight digits, "." and the
// extension as given, that names no non-empty file. The file is not made.
QString findunique(const QString& folder, const QString& extension);

// The user's log-in name from the operating system; "" when unknown.
QString OsUserName();

// Starts a program with an argument list (never a shell line), detached,
// in `folder` when one is given. False with the reason in `error` when it
// could not be started.
bool StartProgram(const QString& program, const QStringList& arguments, QString* error = nullptr,
                  const QString& folder = {});

// Opens a document or an http(s)/file address with the desktop's program.
bool OpenDocument(const QString& pathOrAddress);

} // namespace ff
