#pragma once
// The client side of a conversation with another program's service, in the
// vocabulary of a linked text box: LinkTopic ("service|topic"), LinkItem,
// LinkMode (0 none, 2 manual), LinkRequest, LinkPoke, LinkExecute and the
// link text. It speaks the report link of docs/report-link.md over a local
// socket to the server named after the service (dde_wire.h).
//
// Every wait is bounded by LinkTimeout, and a DdeStep bounds all the waits
// of a whole step of conversation together. A server that lets a wait run
// out is silent (dde_silence.h): until it answers again, every conversation
// with it fails at once. Only a server of this user is talked to.
//
// Failures raise AppError with the link's error numbers, so callers tell
// them apart as they always have:
//   282  no conversation: no server for the service (or another user's), no
//        answer to the opening of the topic within the wait, the topic not
//        served, the server silent, gone in the middle of a transaction, or
//        answering outside the protocol (the link drops to 0);
//   285  the server refused the transaction (an item or command it does not
//        know);
//   286  no answer to a transaction within the wait (the link drops to 0);
//   293  a transaction with no conversation open;
//   380  a link property given a value the link does not accept.
// A failed transaction leaves the link text as it was.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>
#include <optional>

class QLocalSocket;
class QJsonObject;

namespace ff {

class DdeLink {
public:
    DdeLink();
    ~DdeLink();
    DdeLink(const DdeLink&) = delete;
    DdeLink& operator=(const DdeLink&) = delete;

    QString LinkTopic() const { return topic_; }
    // Kept as given; it is read when a conversation opens.
    void SetLinkTopic(const QString& topic) { topic_ = topic; }
    QString LinkItem() const { return item_; }
    void SetLinkItem(const QString& item) { item_ = item; }

    int LinkMode() const { return mode_; }
    // 0 ends the open conversation (if any); 2 opens one with the service
    // and topic of LinkTopic (nothing when one is open). Other values: 380.
    void SetLinkMode(int mode);

    // The wait for each step, in tenths of a second (default 50: five
    // seconds); 1 to 32767, else 380. Never unbounded.
    int LinkTimeout() const { return timeoutTenths_; }
    void SetLinkTimeout(int tenths);

    // The last reply, or the value the next poke sends.
    QString Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }

    // One transaction each; see the error numbers above.
    void LinkRequest();
    void LinkPoke();
    void LinkExecute(const QString& command);

private:
    friend class DdeStep;
    enum class Loss { Dropped, Silent };

    void open();
    void close();
    // One message and its answer, which must be well formed and carry the
    // message's id; `wantsData`: the answer's data must be text.
    QJsonObject transact(QJsonObject message, bool wantsData = false);
    [[noreturn]] void lose(int number, const QString& description, Loss loss = Loss::Dropped);
    QDeadlineTimer deadline() const;
    int waitMs() const { return timeoutTenths_ * 100; }

    QString topic_;
    QString item_;
    QString text_;
    int mode_ = 0;
    int timeoutTenths_ = 50;
    std::unique_ptr<QLocalSocket> socket_;
    QString serverName_;  // of the open conversation
    QByteArray opening_;  // the frame that opened it
    QByteArray inbox_;    // what came beyond the last answer taken
    qint64 lastId_ = 0;
    std::optional<QDeadlineTimer> stepDeadline_;
};

// Bounds every wait of one step of conversation (opening, transactions,
// closing, over as many conversations as the step holds) by one LinkTimeout
// together; once it is spent, the next wait fails at once and the server
// counts as silent. A step inside another takes the outer one's bound.
class DdeStep {
public:
    explicit DdeStep(DdeLink& link);
    ~DdeStep();
    DdeStep(const DdeStep&) = delete;
    DdeStep& operator=(const DdeStep&) = delete;

private:
    DdeLink& link_;
    bool outer_;
};

// Whether a server of this user for the service is listening: a connection
// is made and dropped without opening a conversation (at most `waitMs` of
// waiting).
bool DdeServiceListening(const QString& service, int waitMs = 1000);

// Whether the service's server let a wait run out and has not answered
// since (it is then not waited for); looks without waiting.
bool DdeServiceSilent(const QString& service);

// True once each time the service falls silent: whether the user has yet to
// be told.
bool TakeDdeServiceSilenceNotice(const QString& service);

} // namespace ff
