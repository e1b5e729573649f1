#include "common/program_instance.h"

#include "common/drive_root.h"
#include "common/held_file_lock.h"
#include "common/local_socket_trust.h"
#include "common/own_file.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

namespace ff {

namespace {
constexpr int kConnectMs = 2000;
// How long a later copy looks for the copy that holds the drive root: that
// one may be between taking the lock and listening, or busy for a moment.
constexpr int kFindRunningMs = 5000;
constexpr int kLookAgainMs = 20;
const QByteArray kWake = "wake\n";
} // namespace

ProgramInstance::ProgramInstance(const QString& program, QObject* parent)
    : QObject(parent), program_(program), name_(serverName(program))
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

QString ProgramInstance::lockPath(const QString& program)
{
    return DriveRoot() + QLatin1Char('/') + program.toLower() + QStringLiteral(".running");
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

bool SendWake(const QString& name)
{
    QLocalSocket socket;
    if (!ConnectToRunningCopy(socket, name))
        return false;
    socket.write(kWake);
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return true;
}

// The running copy's note in the drive root's lock file: its process id,
// the socket it listens on and the identity of the lock file it holds.
struct RunningNote {
    QString pid;
    QString socket;
};

QByteArray RunningNoteText(const QString& socket, const QByteArray& lockIdentity)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QFile::encodeName(socket) + '\n'
           + lockIdentity + '\n';
}

RunningNote ReadRunningNote(const QString& program)
{
    QByteArray identity;
    const QList<QByteArray> lines = HeldFileLock::readNote(ProgramInstance::lockPath(program), &identity).split('\n');
    RunningNote note;
    // Only the note of the copy that holds this very file: a lock file
    // copied from another drive root names that root's copy, which is not
    // this root's to wake.
    if (lines.size() < 3 || identity.isEmpty() || lines[2] != identity)
        return note;
    note.pid = QString::fromLatin1(lines[0]).trimmed();
    // Only a socket of this program's, in a folder that only this user may
    // enter: the note is a file, and the way to a socket is trusted only
    // where nobody else can change it.
    const QString socket = QFile::decodeName(lines[1]);
    const QRegularExpression ours(QStringLiteral("^%1-[0-9a-f]{12}$")
                                      .arg(QRegularExpression::escape(program.toLower())));
    const QFileInfo info(socket);
    if (QDir::isAbsolutePath(socket) && ours.match(info.fileName()).hasMatch() && IsPrivateSocketFolder(info.path()))
        note.socket = socket;
    return note;
}

// Wakes the running copy of `program` through the socket this environment
// names (`ownName`) or the one the drive root's lock file notes.
bool WakeEitherWay(const QString& program, const QString& ownName)
{
    if (SendWake(ownName))
        return true;
    const QString noted = ReadRunningNote(program).socket;
    return !noted.isEmpty() && noted != ownName && SendWake(noted);
}

} // namespace

bool WakeRunningInstance(const QString& program)
{
    return WakeEitherWay(program, ProgramInstance::serverName(program));
}

bool ProgramInstance::anotherIsRunning()
{
    if (server_ && server_->isListening())
        return false;
    unguarded_ = false;
    unanswered_ = false;
    lockProblem_.clear();
    lockWrongKind_.clear();
    runningPid_.clear();
    if (name_.isEmpty()) {
        // No private folder for the socket: this copy can neither find a
        // running one nor be found. It must not run beside another, nor
        // listen where another user could answer.
        unguarded_ = true;
        return false;
    }
    QDir().mkpath(DriveRoot());
    lock_ = std::make_unique<HeldFileLock>(lockPath(program_));
    QDeadlineTimer deadline(kFindRunningMs);
    for (;;) {
        switch (lock_->tryTake()) {
        case HeldFileLock::Outcome::Taken:
            if (!listen()) {
                lock_.reset();
                unguarded_ = true;
                return false;
            }
            if (!lock_->writeNote(RunningNoteText(name_, lock_->fileIdentity())))
                qWarning("Fieldferry: %s could not be written: %s; a copy started with another environment "
                         "will not find this one's window",
                         qPrintable(lock_->path()), qPrintable(lock_->errorString()));
            return false;
        case HeldFileLock::Outcome::Unsupported:
            qWarning("Fieldferry: the drive root's file system takes no locks (%s): only copies started with "
                     "the same XDG_RUNTIME_DIR, TMPDIR and HOME find each other",
                     qPrintable(lock_->errorString()));
            lock_.reset();
            return guardBySocketAlone();
        case HeldFileLock::Outcome::CannotOpen:
            lockProblem_ = lock_->errorString();
            lockWrongKind_ = lock_->wrongKind();
            lock_.reset();
            unguarded_ = true;
            return false;
        case HeldFileLock::Outcome::HeldElsewhere:
            if (WakeEitherWay(program_, name_))
                return true;
            if (deadline.hasExpired()) {
                runningPid_ = ReadRunningNote(program_).pid;
                unanswered_ = true;
                lock_.reset();
                return true;
            }
            QThread::msleep(kLookAgainMs);
            break;
        }
    }
}

bool ProgramInstance::guardBySocketAlone()
{
    // Looking and starting to listen happen under one lock, so two copies
    // started together cannot both become the running one.
    QLockFile lock(name_ + QStringLiteral(".lock"));
    lock.tryLock(kConnectMs);
    if (SendWake(name_))
        return true;
    unguarded_ = !listen();
    return false;
}

bool ProgramInstance::listen()
{
    // Only the copy that holds the drive root (or, without locks, the
    // socket folder's lock) gets here: a socket left at this name is one a
    // copy that crashed left.
    QLocalServer::removeServer(name_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // Not found by a later copy, this one would run beside it.
        qWarning("Fieldferry: the running copy's socket %s could not listen: %s", qPrintable(name_),
                 qPrintable(server_->errorString()));
        delete server_;
        server_ = nullptr;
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
    return true;
}

QString ProgramInstance::refusalText() const
{
    if (unguarded_ && !lockWrongKind_.isEmpty())
        return LockFileWrongKindStartText(lockPath(program_), lockWrongKind_);
    if (unguarded_)
        return lockProblem_.isEmpty() ? UnguardedStartText() : LockFileStartText(lockPath(program_), lockProblem_);
    if (unanswered_)
        return UnansweredStartText(DriveRoot(), runningPid_);
    return {};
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

QString LockFileStartText(const QString& lockFile, const QString& why)
{
    return QStringLiteral("Fieldferry cannot start: it keeps the file %1 locked while it runs, so that only one copy "
                          "uses its drive root, and that file cannot be opened (%2).  Make the drive root writable, "
                          "or set FFERRY_ROOT to a folder of your own, and start Fieldferry again.")
        .arg(lockFile, why);
}

QString LockFileWrongKindStartText(const QString& lockFile, const QString& kind)
{
    return QStringLiteral("Fieldferry cannot start: it keeps the file %1 locked while it runs, so that only one copy "
                          "uses its drive root.  %2, and start Fieldferry again.")
        .arg(lockFile, WrongKindText(lockFile, kind));
}

QString UnansweredStartText(const QString& driveRoot, const QString& pid)
{
    return QStringLiteral("Fieldferry is already running for the drive root %1%2, but it does not answer, so its "
                          "window could not be brought forward and this copy does not start.  Switch to the running "
                          "Fieldferry, or close it, and start Fieldferry again.")
        .arg(driveRoot, pid.isEmpty() ? QString() : QStringLiteral(" (process %1)").arg(pid));
}

bool PreviousInstance()
{
    auto* instance = new ProgramInstance(QStringLiteral("Fferry"), QCoreApplication::instance());
    const bool another = instance->anotherIsRunning();
    if (another || instance->unguarded()) {
        if (const QString refusal = instance->refusalText(); !refusal.isEmpty()) {
            qWarning("%s", qPrintable(refusal));
            CurrentDialogs().message(refusal);
        }
        delete instance;
        return true;
    }
    gRunningInstance = instance;
    return false;
}

ProgramInstance* CurrentProgramInstance() { return gRunningInstance; }

} // namespace ff
