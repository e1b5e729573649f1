#include "common/program_instance.h"

#include "common/drive_root.h"
#include "common/host_helpers.h"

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
    const QByteArray root = QDir::cleanPath(DriveRoot()).toUtf8();
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(root, QCryptographicHash::Sha1).toHex().left(12));
    return QStringLiteral("fieldferry-%1-%2-%3").arg(program.toLower(), OsUserName(), hash);
}

bool WakeRunningInstance(const QString& program)
{
    QLocalSocket socket;
    socket.connectToServer(ProgramInstance::serverName(program));
    if (!socket.waitForConnected(kConnectMs))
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
    // Looking and starting to listen happen under one lock, so two copies
    // started together cannot both become the running one.
    QLockFile lock(QDir::tempPath() + QLatin1Char('/') + name_ + QStringLiteral(".lock"));
    lock.tryLock(kConnectMs);
    {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(kConnectMs)) {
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
