#include "platform/dde_link/dde_link.h"

#include "common/app_error.h"
#include "platform/dde_link/dde_wire.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QLocalSocket>
#include <algorithm>

namespace ff {

namespace {

QString Describe(std::int32_t number, const QString& detail)
{
    return ErrorDescription(number) + QStringLiteral(" (") + detail + QLatin1Char(')');
}

} // namespace

DdeLink::DdeLink() = default;

DdeLink::~DdeLink() { close(); }

void DdeLink::SetLinkTimeout(int tenths)
{
    if (tenths < 1 || tenths > 32767)
        RaiseError(err::InvalidProperty);
    timeoutTenths_ = tenths;
}

void DdeLink::SetLinkMode(int mode)
{
    if (mode != 0 && mode != 2)
        RaiseError(err::InvalidProperty);
    if (mode == mode_)
        return;
    if (mode == 0)
        close();
    else
        open();
}

void DdeLink::open()
{
    const qsizetype bar = topic_.indexOf(QLatin1Char('|'));
    const QString service = (bar < 0 ? topic_ : topic_.left(bar)).trimmed();
    const QString topic = bar < 0 ? QString() : topic_.mid(bar + 1);
    const QString name = DdeServerName(service);
    if (name.isEmpty())
        RaiseError(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("no service named \"%1\"").arg(service)));

    socket_ = std::make_unique<QLocalSocket>();
    socket_->connectToServer(name);
    if (!socket_->waitForConnected(waitMs())) {
        socket_.reset();
        RaiseError(err::DdeNoAnswer,
                   Describe(err::DdeNoAnswer, QStringLiteral("%1 is not running").arg(service)));
    }
    QJsonObject reply;
    try {
        reply = transact(QJsonObject{{QStringLiteral("op"), QStringLiteral("initiate")},
                                     {QStringLiteral("service"), service},
                                     {QStringLiteral("topic"), topic}});
    } catch (const AppError&) {
        // Whatever stopped the opening (no answer in time, the server gone),
        // no conversation came about.
        RaiseError(err::DdeNoAnswer, Describe(err::DdeNoAnswer,
                                              QStringLiteral("%1 did not answer").arg(topic_)));
    }
    if (!reply.value(QStringLiteral("ok")).toBool())
        lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("%1 is not served").arg(topic_)));
    mode_ = 2;
}

void DdeLink::close()
{
    mode_ = 0;
    if (!socket_)
        return;
    if (socket_->state() == QLocalSocket::ConnectedState) {
        // The answer to terminate is awaited (within the wait) so that the
        // server has seen the end of this conversation before the next
        // begins; a server that does not answer is simply left.
        try {
            transact(QJsonObject{{QStringLiteral("op"), QStringLiteral("terminate")}});
        } catch (const AppError&) {
        }
        mode_ = 0;
    }
    if (socket_) {
        socket_->abort();
        socket_.reset();
    }
}

void DdeLink::lose(int number, const QString& description)
{
    if (socket_) {
        socket_->abort();
        socket_.reset();
    }
    mode_ = 0;
    RaiseError(number, description);
}

QJsonObject DdeLink::transact(const QJsonObject& message)
{
    const QDeadlineTimer deadline(waitMs());
    const QString what = message.value(QStringLiteral("op")).toString();
    socket_->write(EncodeDdeFrame(message));
    while (socket_->bytesToWrite() > 0) {
        if (socket_->state() != QLocalSocket::ConnectedState)
            lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("the server ended the conversation")));
        if (deadline.hasExpired())
            lose(err::DdeTimeout, Describe(err::DdeTimeout, what));
        socket_->waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    QByteArray buffer;
    for (;;) {
        buffer += socket_->readAll();
        QJsonObject reply;
        switch (TakeDdeFrame(buffer, reply)) {
        case DdeFrameStatus::Complete: return reply;
        case DdeFrameStatus::Bad:
            lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("the server's answer is not understood")));
        case DdeFrameStatus::Incomplete: break;
        }
        if (socket_->state() != QLocalSocket::ConnectedState && socket_->bytesAvailable() == 0)
            lose(err::DdeNoAnswer, Describe(err::DdeNoAnswer, QStringLiteral("the server ended the conversation")));
        if (deadline.hasExpired())
            lose(err::DdeTimeout, Describe(err::DdeTimeout, what));
        socket_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
}

namespace {

// A refusal carries the server's number when it is one of the link's own
// refusals; anything else counts as refused.
[[noreturn]] void RaiseRefusal(const QJsonObject& reply, const QString& what)
{
    const int number = reply.value(QStringLiteral("error")).toInt(err::DdeRefused);
    const std::int32_t n = number == err::DdeNoAnswer ? err::DdeNoAnswer : err::DdeRefused;
    QString detail = reply.value(QStringLiteral("text")).toString();
    RaiseError(n, Describe(n, detail.isEmpty() ? what : what + QStringLiteral(": ") + detail));
}

bool Ok(const QJsonObject& reply) { return reply.value(QStringLiteral("ok")).toBool(); }

} // namespace

void DdeLink::LinkRequest()
{
    if (mode_ != 2)
        RaiseError(err::DdeNoChannel);
    const QJsonObject reply = transact(QJsonObject{{QStringLiteral("op"), QStringLiteral("request")},
                                                   {QStringLiteral("item"), item_}});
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

bool DdeServiceListening(const QString& service, int waitMs)
{
    const QString name = DdeServerName(service.trimmed());
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    const bool up = socket.waitForConnected(waitMs);
    socket.abort();
    return up;
}

} // namespace ff
