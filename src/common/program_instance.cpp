#include "common/program_instance.h"

#include "common/drive_root.h"
#include "common/local_socket_trust.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace ff {

namespace {
constexpr int kConnectMs = 2000;
const QByteArray kWake = "wake\n";
} // namespace

ProgramInstance::ProgramInstance(const QString& program, QObject* parent)
    : QObject(parent), name_(serverName(program))
{
}

ProgramInstance::~ProgramInstance() = default;

QString ProgramInstance::serverName(const QString& program)
{
    const QString folder = PrivateSocketFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray root = QDir::cleanPath(DriveRoot()).toUtf8();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(root, QCryptographicHash::Sha1).toHex().left(12));
    return QStringLiteral("%1/%2-%3").arg(folder, program.toLower(), hash);
}

namespace {

// Connects to the running copy; false (and nothing sent) when none listens
// or the listener is another user's.
bool ConnectToRunningCopy(QLocalSocket& socket, const QString& name)
{
    if (name.isEmpty())
        return false;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    if (SocketPeerIsThisUser(socket.socketDescriptor()))
        return true;
    socket.abort();
    return false;
}

} // namespace

bool WakeRunningInstance(const QString& program)
{
    QLocalSocket socket;
    if (!ConnectToRunningCopy(socket, ProgramInstance::serverName(program)))
        return false;
    socket.write(kWake);
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return true;
}

bool ProgramInstance::anotherIsRunning()
{
    if (server_ && server_->isListening())
        return false;
    if (name_.isEmpty()) {
        // No private folder for the socket: this copy runs without the
        // guard rather than listen where another user could answer.
        qWarning("Fieldferry: no private folder for the running copy's socket; another copy is not looked for");
        return false;
    }
    // Looking and starting to listen happen under one lock, so two copies
    // started together cannot both become the running one.
    QLockFile lock(name_ + QStringLiteral(".lock"));
    lock.tryLock(kConnectMs);
    {
        QLocalSocket socket;
        if (ConnectToRunningCopy(socket, name_)) {
            socket.write(kWake);
            socket.waitForBytesWritten(kConnectMs);
            socket.disconnectFromServer();
            return true;
        }
    }
    QLocalServer::removeServer(name_); // a socket left by a copy that crashed
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(name_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            // Only this user's programs may bring the window forward.
            if (!SocketPeerIsThisUser(peer->socketDescriptor())) {
                peer->abort();
                peer->deleteLater();
                continue;
            }
            // The message may be in before the handlers are: look at once too.
            auto check = [this, peer] {
                if (peer->readAll().contains("wake"))
                    emit wakeRequested();
            };
            connect(peer, &QLocalSocket::readyRead, this, check);
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            check();
        }
    });
    return false;
}

namespace {
ProgramInstance* gRunningInstance = nullptr;
}

bool PreviousInstance()
{
    auto* instance = new ProgramInstance(QStringLiteral("Fferry"), QCoreApplication::instance());
    if (instance->anotherIsRunning()) {
        delete instance;
        return true;
    }
    gRunningInstance = instance;
    return false;
}

ProgramInstance* CurrentProgramInstance() { return gRunningInstance; }

} // namespace ff
