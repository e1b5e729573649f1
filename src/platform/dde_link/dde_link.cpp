/*
 * Carries one client conversation with a local server over QLocalSocket as JSON frames, each
 * answered by one frame carrying the same id. Opening turns LinkTopic into a server name, refuses
 * servers that are silent or run by another user, connects, and sends initiate. Each later
 * transaction goes through transact, which writes one frame and reads until a well-formed answer
 * arrives or the deadline passes. Every failure goes through lose, which aborts the socket or
 * hands it to silence tracking, sets the mode to 0 and raises. DdeStep shares one deadline across
 * a step's waits through stepDeadline_.
 */
#include "platform/dde_link/dde_link.h"

#include "common/app_error.h"
#include "common/local_socket_trust.h"
#include "platform/dde_link/dde_silence.h"
#include "platform/dde_link/dde_wire.h"

#include <QJsonObject>
#include <QLocalSocket>
#include <algorithm>
#include <cmath>

namespace ff {

namespace {

// Builds texts of the form "<standard description> (request price)".
QString Describe(std::int32_t number, const QString& detail)
{
    return ErrorDescription(number) + QStringLiteral(" (") + detail + QLatin1Char(')');
}

int Remaining(const QDeadlineTimer& deadline)
{
    // Clamped into 0..2^30, so the value passed to Qt's int-millisecond waits is never negative
    // and never overflows.
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, 1 << 30));
}

bool IsWholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // JSON numbers arrive as doubles, and the bound keeps them below 2^53, where every whole
    // double converts to qint64 exactly. 3.0 passes; 3.5, NaN and 1e16 do not.
    return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15;
}

// Whether an answer keeps to the protocol: its message's id, "ok" true or
// false, a request's data as text, a refusal's number and text (when
// given) as a number and a text.
bool WellFormed(const QJsonObject& answer, qint64 id, bool wantsData)
{
    const QJsonValue echoed = answer.value(QStringLiteral("id"));
    // The answer must echo this message's id, so an answer to an earlier id is rejected.
    if (!IsWholeNumber(echoed) || qint64(echoed.toDouble()) != id)
        return false;
    const QJsonValue ok = answer.value(QStringLiteral("ok"));
    if (!ok.isBool())
        return false;
    // Success needs data text only when the caller asked for data; answers to poke or execute may
    // carry none.
    if (ok.toBool())
        return !wantsData || answer.value(QStringLiteral("data")).isString();
    const QJsonValue error = answer.value(QStringLiteral("error"));
    const QJsonValue text = answer.value(QStringLiteral("text"));
    // A refusal may omit error and text, but either one, when present, must have the right type.
    return (error.isUndefined() || IsWholeNumber(error)) && (text.isUndefined() || text.isString());
}

} // namespace

DdeLink::DdeLink() = default;

DdeLink::~DdeLink() { close(); }

void DdeLink::SetLinkTimeout(int tenths)
{
    // The range is checked before storing, so a refused value leaves the old timeout in place.
    if (tenths < 1 || tenths > 32767)
        RaiseError(err::InvalidProperty);
    timeoutTenths_ = tenths;
}

void DdeLink::SetLinkMode(int mode)
{
    if (mode != 0 && mode != 2)
        RaiseError(err::InvalidProperty);
    // Asking for the mode already in force does nothing, so setting 2 twice does not reopen the
    // conversation.
    if (mode == mode_)
        return;
    if (mode == 0)
        close();
    else
        open();
}

QDeadlineTimer DdeLink::deadline() const
{
    const QDeadlineTimer own(waitMs());
    // The earlier of this wait's own bound and the step's bound wins. With LinkTimeout 50 (5000
    // ms) and 1200 ms left in the step, the wait gets 1200 ms.
    return stepDeadline_ && *stepDeadline_ < own ? *stepDeadline_ : own;
}

void DdeLink::open()
{
    // Text before the first bar is the service, trimmed; everything after it is the topic,
    // untrimmed. With no bar the topic is empty.
    const qsizetype bar = topic_.indexOf(QLatin1Char('|'));
    const QString service = (bar < 0 ? topic_ : topic_.left(bar)).trimmed();
    const QString topic = bar < 0 ? QString() : topic_.mid(bar + 1);
    const QString name = DdeServerName(service);
    if (name.isEmpty())
        RaiseError(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("no service named \"%1\"").arg(service)));
    // A server that has not answered since a wait ran out is not waited for
    // again.
    if (DdeServerSilent(name))
        RaiseError(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("%1 is not answering").arg(service)));

    const QJsonObject initiate{{QStringLiteral("op"), QStringLiteral("initiate")},
                               {QStringLiteral("service"), service},
                               {QStringLiteral("topic"), topic}};
    serverName_ = name;
    // lastId_ is reset below, so transact numbers the initiate 1 as well and opening_ holds
    // exactly the frame sent, which silence tracking can later replay.
    QJsonObject first = initiate; // the conversation's first message is number 1
    first.insert(QStringLiteral("id"), 1);
    opening_ = EncodeDdeFrame(first);
    inbox_.clear();
    lastId_ = 0;
    socket_ = std::make_unique<QLocalSocket>();
    socket_->connectToServer(name);
    const QDeadlineTimer until = deadline();
    if (!socket_->waitForConnected(Remaining(until))) {
        // If the socket is still connecting when the wait runs out, a server exists but is not
        // accepting. It is handed to silence tracking and lose raises; any other failure falls
        // through to the not-running error.
        if (socket_->state() == QLocalSocket::ConnectingState)
            lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("%1 did not answer").arg(topic_)),
                 Loss::Silent);
        // Reached only when the connection failed outright; the socket is dropped before raising.
        socket_.reset();
        RaiseError(err::DdeNoAnswer,
                   Describe(err::DdeNoAnswer, QStringLiteral("%1 is not running").arg(service)));
    }
    // A server another user started under this name is not the program.
    if (!SocketPeerIsThisUser(socket_->socketDescriptor()))
        lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("%1 is another user's").arg(service)));
    QJsonObject reply;
    try {
        // The catch turns every failure of the opening into the no-conversation number and keeps
        // the description when it already carries that number. Failures raised through lose have
        // already released the socket and set the mode to 0.
        reply = transact(initiate);
    } catch (const AppError& e) {
        // Whatever stopped the opening (no answer in time, the server gone,
        // an answer outside the protocol), no conversation came about.
        RaiseError(err::DdeNoAnswer, e.number() == err::DdeNoAnswer
                                         ? e.description()
                                         : Describe(err::DdeNoAnswer, QStringLiteral("%1 did not answer").arg(topic_)));
    }
    // A well-formed answer with ok false means the server is up but does not serve this topic.
    if (!reply.value(QStringLiteral("ok")).toBool())
        lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("%1 is not served").arg(topic_)));
    // Mode becomes 2 only after the server has accepted the topic.
    mode_ = 2;
}

void DdeLink::close()
{
    // Set first, so the link counts as closed whatever happens below.
    mode_ = 0;
    if (!socket_)
        return;
    // Terminate is skipped for a silent server, so closing never waits on it again.
    if (socket_->state() == QLocalSocket::ConnectedState && !DdeServerSilent(serverName_)) {
        // The answer to terminate is awaited (within the wait) so that the
        // server has seen the end of this conversation before the next
        // begins; a server that does not answer is simply left.
        try {
            transact(QJsonObject{{QStringLiteral("op"), QStringLiteral("terminate")}});
        } catch (const AppError&) {
        }
        mode_ = 0;
    }
    // Checked again because a failed terminate goes through lose, which has already released the
    // socket.
    if (socket_) {
        socket_->abort();
        socket_.reset();
    }
}

void DdeLink::lose(int number, const QString& description, Loss loss)
{
    if (socket_) {
        // A connection the server left hanging is kept: its late answer
        // tells that the server answers again.
        if (loss == Loss::Silent)
            BeginDdeSilence(serverName_, std::move(socket_), opening_);
        else
            socket_->abort();
        socket_.reset();
    }
    mode_ = 0;
    RaiseError(number, description);
}

QJsonObject DdeLink::transact(QJsonObject message, bool wantsData)
{
    const QDeadlineTimer until = deadline();
    const QString what = message.value(QStringLiteral("op")).toString();
    // Ids rise by one per message within a conversation, so a late answer to an earlier message
    // can never match the current one.
    const qint64 id = ++lastId_;
    message.insert(QStringLiteral("id"), id);
    // A timed-out initiate raises no-answer instead of timeout. Because lose never returns, the
    // second call is reached only for other operations.
    const auto timedOut = [&] {
        if (what == QLatin1String("initiate"))
            lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("%1 did not answer").arg(topic_)),
                 Loss::Silent);
        lose(err::DdeTimeout, Describe(err::DdeTimeout, what), Loss::Silent);
    };
    const auto gone = [&] {
        lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("the server ended the conversation")));
    };
    socket_->write(EncodeDdeFrame(message));
    // Writing is driven to completion first, under the same deadline that bounds the answer.
    while (socket_->bytesToWrite() > 0) {
        if (socket_->state() != QLocalSocket::ConnectedState)
            gone();
        if (until.hasExpired())
            timedOut();
        // At least 1 ms, so each pass of the loop actually waits instead of returning at once.
        socket_->waitForBytesWritten(std::max(1, Remaining(until)));
    }
    for (;;) {
        // Bytes left over after a frame stay in inbox_ for the next pass or the next transaction.
        inbox_ += socket_->readAll();
        QJsonObject reply;
        switch (TakeDdeFrame(inbox_, reply)) {
        case DdeFrameStatus::Complete:
            // An answer of another message (a second answer to an earlier
            // one) or outside the protocol ends the conversation: nothing
            // it says can be paired with this message.
            if (!WellFormed(reply, id, wantsData))
                lose(err::DdeNoAnswer,
                     Describe(err::DdeNoAnswer, QStringLiteral("the server's answer to %1 is not understood").arg(what)));
            return reply;
        case DdeFrameStatus::Bad:
            // lose never returns, so this case does not fall into the next one.
            lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("the server's answer is not understood")));
        case DdeFrameStatus::Incomplete: break;
        }
        // Data received before the server disconnected is still read before the conversation
        // counts as ended.
        if (socket_->state() != QLocalSocket::ConnectedState && socket_->bytesAvailable() == 0)
            gone();
        if (until.hasExpired())
            timedOut();
        socket_->waitForReadyRead(std::max(1, Remaining(until)));
    }
}

namespace {

// A refusal carries the server's number when it is one of the link's own
// refusals; anything else counts as refused.
[[noreturn]] void RaiseRefusal(const QJsonObject& reply, const QString& what)
{
    // toInt gives the refused number when error is missing or not an integer. Only the
    // no-conversation number passes through; any other server number becomes refused.
    const int number = reply.value(QStringLiteral("error")).toInt(err::DdeRefused);
    const std::int32_t n = number == err::DdeNoAnswer ? err::DdeNoAnswer : err::DdeRefused;
    QString detail = reply.value(QStringLiteral("text")).toString();
    // For example, a request for item price with text "unknown" gives the refused description
    // followed by "(request price: unknown)".
    RaiseError(n, Describe(n, detail.isEmpty() ? what : what + QStringLiteral(": ") + detail));
}

bool Ok(const QJsonObject& reply) { return reply.value(QStringLiteral("ok")).toBool(); }

} // namespace

void DdeLink::LinkRequest()
{
    // No transaction is attempted unless a conversation is open.
    if (mode_ != 2)
        RaiseError(err::DdeNoChannel);
    const QJsonObject reply = transact(QJsonObject{{QStringLiteral("op"), QStringLiteral("request")},
                                                   {QStringLiteral("item"), item_}},
                                       true);
    if (!Ok(reply))
        RaiseRefusal(reply, QStringLiteral("request ") + item_);
    text_ = reply.value(QStringLiteral("data")).toString();
}

void DdeLink::LinkPoke()
{
    if (mode_ != 2)
        RaiseError(err::DdeNoChannel);
    const QJsonObject reply = transact(QJsonObject{{QStringLiteral("op"), QStringLiteral("poke")},
                                                   {QStringLiteral("item"), item_},
                                                   {QStringLiteral("data"), text_}});
    if (!Ok(reply))
        RaiseRefusal(reply, QStringLiteral("poke ") + item_);
}

void DdeLink::LinkExecute(const QString& command)
{
    if (mode_ != 2)
        RaiseError(err::DdeNoChannel);
    const QJsonObject reply = transact(QJsonObject{{QStringLiteral("op"), QStringLiteral("execute")},
                                                   {QStringLiteral("command"), command}});
    if (!Ok(reply))
        RaiseRefusal(reply, QStringLiteral("execute ") + command.trimmed());
}

// outer_ is true only for the first step, so a nested step neither replaces the outer deadline nor
// clears it when destroyed.
DdeStep::DdeStep(DdeLink& link) : link_(link), outer_(!link.stepDeadline_)
{
    if (outer_)
        link_.stepDeadline_ = QDeadlineTimer(link_.waitMs());
}

DdeStep::~DdeStep()
{
    if (outer_)
        link_.stepDeadline_.reset();
}

bool DdeServiceListening(const QString& service, int waitMs)
{
    const QString name = DdeServerName(service.trimmed());
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    // A connection to another user's server counts as not listening.
    const bool up = socket.waitForConnected(waitMs) && SocketPeerIsThisUser(socket.socketDescriptor());
    // The socket is aborted at once and no frame is sent, so no conversation opens.
    socket.abort();
    return up;
}

bool DdeServiceSilent(const QString& service)
{
    const QString name = DdeServerName(service.trimmed());
    // A service with no server name is never silent.
    return !name.isEmpty() && DdeServerSilent(name);
}

bool TakeDdeServiceSilenceNotice(const QString& service)
{
    const QString name = DdeServerName(service.trimmed());
    return !name.isEmpty() && TakeDdeSilenceNotice(name);
}

} // namespace ff
