#pragma once
// Writing a file whole, and naming a full disk as a full disk.
//
// A write that the disk cuts short comes back from QFile as a shorter count
// with no error at all, so a caller that checks only for -1 keeps a cut file
// and one that asks errorString() shows "Unknown error". Written in a loop,
// the write after the cut meets the system's own answer (no room left, a
// file too large for the user's limit), and that is what the user is told.

#include <QByteArray>
#include <QString>
#include <cstdint>

class QFileDevice;

namespace ff {

// Writes all of `data` and flushes it; false when the file took less (the
// file's error then says why). Open the file Unbuffered, so that every
// write reaches the system and a cut one is seen at once.
bool WriteWhole(QFileDevice& file, const QByteArray& data);

// Whether the last failed write of `file` failed for want of room: the
// system said so, or the file's disk has none left. A file opened on a
// descriptor has no name of its own: `path` names its place then.
bool WriteFailedForRoom(const QFileDevice& file, const QString& path = {});

// Throws the AppError for a failed write of `path`: 61 (disk full) with
// "Cannot write <path>: the disk is full" when it failed for want of room,
// else `number` with "Cannot write <path>: <why>".
[[noreturn]] void RaiseWriteFailure(const QFileDevice& file, const QString& path, std::int32_t number);

// The "why" of a failed write of `file`, for messages of their own: "the
// disk is full" when it failed for want of room, else the file's error.
QString WriteFailureReason(const QFileDevice& file, const QString& path = {});

} // namespace ff
