/*
 * Keeps, for each server that let a wait run out, the hung connection and a fresh probe connection
 * that replays the conversation's opening frame. These live in a process-wide map keyed by server
 * name, and a server counts as silent while its entry exists. DdeServerSilent polls both sockets
 * without waiting and removes the entry once either has received data or ended. BeginDdeSilence
 * adds an entry, TakeDdeSilenceNotice reports each entry once, and ResetDdeSilence drops them all.
 */
#include "platform/dde_link/dde_silence.h"

#include "common/local_socket_trust.h"

#include <QLocalSocket>
#include <map>

namespace ff {

namespace {

struct Silence {
    // hung is the timed-out conversation's socket; probe is a new connection that sends opening,
    // so a recovered server answers it.
    std::unique_ptr<QLocalSocket> hung;
    std::unique_ptr<QLocalSocket> probe;
    QByteArray opening;
    bool probeSent = false;
    // Set once the silence has been reported through TakeDdeSilenceNotice.
    bool told = false;
};

// Never destroyed: its sockets must not outlive the application object in
// a destructor that runs after it.
std::map<QString, Silence>& Silences()
{
    static auto* silences = new std::map<QString, Silence>;
    return *silences;
}

// Whether the connection has heard from the server or ended, taking only
// what is already there.
bool HeardOrEnded(QLocalSocket* socket)
{
    if (!socket)
        return false;
    if (socket->state() == QLocalSocket::ConnectingState)
        socket->waitForConnected(0);
    if (socket->state() != QLocalSocket::ConnectedState)
        return socket->state() == QLocalSocket::UnconnectedState;
    if (socket->bytesToWrite() > 0)
        socket->waitForBytesWritten(0);
    if (socket->bytesAvailable() == 0)
        socket->waitForReadyRead(0);
    // Any byte at all counts as heard; its content is never read.
    return socket->bytesAvailable() > 0 || socket->state() != QLocalSocket::ConnectedState;
}

void StartProbe(const QString& serverName, Silence& silence)
{
    silence.probe = std::make_unique<QLocalSocket>();
    silence.probeSent = false;
    silence.probe->connectToServer(serverName);
}

// Sends the opening once the probe is connected, to this user's server only.
void FeedProbe(Silence& silence)
{
    QLocalSocket* probe = silence.probe.get();
    if (!probe || silence.probeSent)
        return;
    if (probe->state() == QLocalSocket::ConnectingState)
        probe->waitForConnected(0);
    // Until the probe connects, the opening waits for a later poll.
    if (probe->state() != QLocalSocket::ConnectedState)
        return;
    if (!SocketPeerIsThisUser(probe->socketDescriptor())) {
        probe->abort();
        return;
    }
    probe->write(silence.opening);
    probe->flush();
    silence.probeSent = true;
}

} // namespace

void BeginDdeSilence(const QString& serverName, std::unique_ptr<QLocalSocket> hung, const QByteArray& opening)
{
    auto [it, fresh] = Silences().try_emplace(serverName);
    // A server already silent keeps its first sockets and notice state, and the new hung socket is
    // aborted.
    if (!fresh) {
        if (hung)
            hung->abort();
        return;
    }
    Silence& silence = it->second;
    silence.hung = std::move(hung);
    silence.opening = opening;
    StartProbe(serverName, silence);
    FeedProbe(silence);
}

bool DdeServerSilent(const QString& serverName)
{
    const auto it = Silences().find(serverName);
    if (it == Silences().end())
        return false;
    Silence& silence = it->second;
    FeedProbe(silence);
    // A probe that cannot connect ends up unconnected, which also ends the silence.
    if (HeardOrEnded(silence.hung.get()) || HeardOrEnded(silence.probe.get())) {
        for (QLocalSocket* s : {silence.hung.get(), silence.probe.get()})
            if (s)
                s->abort();
        // Erasing also discards told, so a later silence is reported again.
        Silences().erase(it);
        return false;
    }
    return true;
}

bool TakeDdeSilenceNotice(const QString& serverName)
{
    const auto it = Silences().find(serverName);
    if (it == Silences().end() || it->second.told)
        return false;
    it->second.told = true;
    return true;
}

void ResetDdeSilence()
{
    for (auto& [name, silence] : Silences())
        for (QLocalSocket* s : {silence.hung.get(), silence.probe.get()})
            if (s)
                s->abort();
    Silences().clear();
}

} // namespace ff
