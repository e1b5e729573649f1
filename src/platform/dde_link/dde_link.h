#pragma once
// The client side of a conversation with another program's service, in the
// vocabulary of a linked text box: LinkTopic ("service|topic"), LinkItem,
// LinkMode (0 none, 2 manual), LinkRequest, LinkPoke, LinkExecute and the
// link text. It speaks the report link of docs/report-link.md over a local
// socket to the server named after the service (dde_wire.h).
//
// Every wait is bounded by LinkTimeout. Failures raise AppError with the
// link's error numbers, so callers tell them apart as they always have:
//   282  no conversation: no server for the service, no answer to the
//        opening of the topic within the wait, the topic not served, or the
//        server gone in the middle of a transaction (the link drops to 0);
//   285  the server refused the transaction (an item or command it does not
//        know);
//   286  no answer to a transaction within the wait (the link drops to 0,
//        since a late answer could not be told from the next one's);
//   293  a transaction with no conversation open;
//   380  a link property given a value the link does not accept.
// A failed transaction leaves the link text as it was.

#include <QString>
#include <memory>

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
    void open();
    void close();
    QJsonObject transact(const QJsonObject& message);
    [[noreturn]] void lose(int number, const QString& description);
    int waitMs() const { return timeoutTenths_ * 100; }

    QString topic_;
    QString item_;
    QString text_;
    int mode_ = 0;
    int timeoutTenths_ = 50;
    std::unique_ptr<QLocalSocket> socket_;
};

// Whether a server for the service is listening: a connection is made and
// dropped without opening a conversation (at most `waitMs` of waiting).
bool DdeServiceListening(const QString& service, int waitMs = 1000);

} // namespace ff
