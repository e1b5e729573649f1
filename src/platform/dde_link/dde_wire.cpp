/*
 * Works out where a service's server listens and turns one JSON object into a length-prefixed
 * frame and back. DdeServerName checks the name with IsDdeServiceName, then tries a path under the
 * drive root, and falls back to a hashed name in the user's private socket folder when that path
 * is too long. MakeDdeServerFolder prepares the folder of whatever path DdeServerName gave.
 * EncodeDdeFrame and TakeDdeFrame are inverses: a frame made by one is taken whole by the other.
 */
#include "platform/dde_link/dde_wire.h"

#include "common/drive_root.h"
#include "common/local_socket_trust.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtEndian>

namespace ff {

namespace {
// sockaddr_un holds 108 bytes on Linux and 104 elsewhere, the final NUL
// included; stay well inside both.
constexpr qsizetype kMaxSocketPath = 100;
} // namespace

bool IsDdeServiceName(const QString& service)
{
    // At most 64 characters; each one is checked by its UTF-16 code unit, so a letter outside
    // ASCII fails.
    if (service.isEmpty() || service.size() > 64)
        return false;
    for (const QChar c : service) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                        (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

QString DdeServerName(const QString& service)
{
    if (!IsDdeServiceName(service))
        return {};
    const QString upper = service.toUpper();
    const QString root = DriveRoot();
    const QString path = root + QStringLiteral("/dde/") + upper;
    // The limit counts UTF-8 bytes, not characters, because the socket address holds bytes.
    if (path.toUtf8().size() < kMaxSocketPath)
        return path;
    // Too long for a socket address: the user's private socket folder, never
    // a shared one where another user could listen first.
    const QString folder = PrivateSocketFolder();
    if (folder.isEmpty())
        return {};
    // Twelve hex digits of the root's SHA-1 keep the servers of two drive roots with the same
    // service apart in one shared folder.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString name = QStringLiteral("%1/dde-%2-%3").arg(folder, hash, upper);
    // Even the shorter name can be too long when the private folder's own path is long; the result
    // is then "".
    return name.toUtf8().size() < kMaxSocketPath ? name : QString();
}

bool MakeDdeServerFolder(const QString& serverName)
{
    return !serverName.isEmpty() && MakePrivateFolder(QFileInfo(serverName).absolutePath());
}

QByteArray EncodeDdeFrame(const QJsonObject& message)
{
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    QByteArray frame(4, '\0');
    // The 4 zero bytes reserved above are overwritten with the body's byte count, so a body "{}"
    // gives the frame 00 00 00 02 followed by "{}".
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), frame.data());
    frame.append(body);
    return frame;
}

DdeFrameStatus TakeDdeFrame(QByteArray& buffer, QJsonObject& message)
{
    if (buffer.size() < 4)
        return DdeFrameStatus::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // Checked before the body has come, so an oversized length fails at once instead of the caller
    // buffering up to it.
    if (length > kDdeMaxFrame)
        return DdeFrameStatus::Bad;
    // Summed in 64 bits so that 4 plus a length near the 32-bit limit cannot wrap.
    if (static_cast<quint64>(buffer.size()) < 4u + quint64(length))
        return DdeFrameStatus::Incomplete;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(buffer.mid(4, length), &error);
    // The frame is dropped before the body is judged, so a Bad frame is consumed too.
    buffer.remove(0, 4 + qsizetype(length));
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return DdeFrameStatus::Bad;
    message = doc.object();
    return DdeFrameStatus::Complete;
}

} // namespace ff
