#include "common/program_instance.h"

#include "common/drive_root.h"
#include "common/local_socket_trust.h"
#include "platform/dialogs/dialogs.h"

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
    unguarded_ = false;
    if (name_.isEmpty()) {
        // No private folder for the socket: this copy can neither find a
        // running one nor be found. It must not run beside another, nor
        // listen where another user could answer.
        unguarded_ = true;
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
    if (!server_->listen(name_)) {
        // Not found by a later copy, this one would run beside it.
        qWarning("Fieldferry: the running copy's socket %s could not listen: %s", qPrintable(name_),
                 qPrintable(server_->errorString()));
        delete server_;
        server_ = nullptr;
        unguarded_ = true;
        return false;
    }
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

QString UnguardedStartText()
{
    return QStringLiteral("Fieldferry cannot start: it makes sure that only one copy runs through a folder that only "
                          "you may enter, and none of these could be had: %1.  Another user made it first, it lies "
                          "in a folder another user controls (or is reached through their link), or it cannot be "
                          "made.  Set XDG_RUNTIME_DIR to a folder of your own, or make your home folder writable, "
                          "and start Fieldferry again.")
        .arg(PrivateSocketFolderCandidates().join(QStringLiteral(", ")));
}

bool PreviousInstance()
{
    auto* instance = new ProgramInstance(QStringLiteral("Fferry"), QCoreApplication::instance());
    const bool another = instance->anotherIsRunning();
    if (another || instance->unguarded()) {
        if (!another) {
            qWarning("%s", qPrintable(UnguardedStartText()));
            CurrentDialogs().message(UnguardedStartText());
        }
        delete instance;
        return true;
    }
    gRunningInstance = instance;
    return false;
}

ProgramInstance* CurrentProgramInstance() { return gRunningInstance; }

} // namespace ff
