#pragma once
// The wire of the report link (docs/report-link.md): where a service's
// server listens and how one message is framed. Both sides use these: the
// client (DdeLink) and any server that serves a service, such as a bridge to
// the appraisal program or the report peer of the tests.
//
// A frame is a 4-byte big-endian length followed by that many bytes of one
// UTF-8 JSON object.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>

namespace ff {

// The largest frame either side accepts; a longer length breaks the
// conversation (it cannot be a message of this protocol).
inline constexpr std::uint32_t kDdeMaxFrame = 16u * 1024u * 1024u;

// Whether a service name may name a server: letters, digits, "_" and "-".
// A service is matched without case, so "Vrn" and "VRN" are one service.
bool IsDdeServiceName(const QString& service);

// The socket path of a service's server under the current drive root:
// "<drive root>/dde/<SERVICE>" (upper case), or, when that path is too long
// for a local socket, "dde-<12 hex digits of the root's SHA-1>-<SERVICE>" in
// the user's private socket folder (local_socket_trust.h). "" for a bad
// service name, or when no private folder can be had.
QString DdeServerName(const QString& service);

// What a server does before it listens on `serverName`: makes the folder
// that holds the socket private to the user (mode 0700). False when that
// folder is another user's or a link.
bool MakeDdeServerFolder(const QString& serverName);

// One message as a frame.
QByteArray EncodeDdeFrame(const QJsonObject& message);

enum class DdeFrameStatus { Incomplete, Complete, Bad };

// Takes one whole frame off the front of `buffer` into `message`. Incomplete
// leaves the buffer as it was; Bad (a length over the limit, or a body that
// is not a JSON object) means the peer does not speak this protocol.
DdeFrameStatus TakeDdeFrame(QByteArray& buffer, QJsonObject& message);

} // namespace ff
