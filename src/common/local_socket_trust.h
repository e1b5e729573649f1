#pragma once
// Local sockets that only this user can reach and only this user is
// believed on. The socket files of the single running copy and of the
// report link live in a folder only the user may enter, and both ends of
// every connection check the other's user id: a server another user started
// under a name we would look for gets nothing from us, and a client of
// another user gets nothing from our servers.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ff {

// Makes `path` a folder only this user may enter: made with mode 0700 when
// missing; an existing one must be a real folder (not a link) of this user,
// and is set to 0700. False, with the folder left alone, otherwise.
bool MakePrivateFolder(const QString& path);

// This user's folder for local sockets, made private on first use:
// $XDG_RUNTIME_DIR/fieldferry when XDG_RUNTIME_DIR names an absolute
// folder, else <temporary folder>/fieldferry-<user id> ($TMPDIR, else
// /tmp). When that folder cannot be made private (another user made it
// first, or it is a link) or lies where another user could move it (a
// folder on the way, or a link leading there, is another user's),
// <home>/.fieldferry-<user id> serves instead, on the same terms. "" only
// when none of them can be had: nothing then listens or connects.
QString PrivateSocketFolder();

// The folders PrivateSocketFolder tries, in order (for a message that says
// why none could be had).
QStringList PrivateSocketFolderCandidates();

// Whether `folder` is already such a folder, as PrivateSocketFolder would
// take it: a real folder of this user's with mode 0700, where no one else
// controls the way. Looks only; makes and changes nothing. For the socket
// of a running copy found through a note rather than through this
// process's own environment.
bool IsPrivateSocketFolder(const QString& folder);

// Whether the process at the other end of a connected local socket runs as
// this user (its credentials from the kernel, SO_PEERCRED).
bool SocketPeerIsThisUser(qintptr socketDescriptor);

} // namespace ff
