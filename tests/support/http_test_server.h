#pragma once
// A small HTTP server on this machine for tests: it answers each request
// with what `answer(path)` gives (nothing for an empty answer: the request
// then waits), and keeps what it heard. Given a TLS configuration (its
// certificate and key), it answers HTTPS.

#include <QByteArray>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <optional>

namespace ff::test {

class HttpTestServer {
public:
    using Answer = std::function<QByteArray(const QByteArray& path)>;

    HttpTestServer(const QHostAddress& on, Answer answer, const std::optional<QSslConfiguration>& tls = {})
        : answer_(std::move(answer))
    {
        if (tls) {
            auto secure = std::make_unique<QSslServer>();
            secure->setSslConfiguration(*tls);
            server_ = std::move(secure);
        } else {
            server_ = std::make_unique<QTcpServer>();
        }
        listening_ = server_->listen(on);
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request's head may come in pieces.
                    const QByteArray request = socket->property("head").toByteArray() + socket->readAll();
                    socket->setProperty("head", request);
                    if (!request.contains("\r\n\r\n"))
                        return;
                    const QByteArray firstLine = request.left(request.indexOf('\r'));
                    heard << QString::fromLatin1(firstLine.left(80).toPercentEncoding(" /:?=._-"));
                    heads << request.left(request.indexOf("\r\n\r\n"));
                    const QByteArray answer = answer_(firstLine.split(' ').value(1));
                    if (answer.isEmpty())
                        return;
                    socket->write(answer);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    bool listening() const { return listening_; }
    quint16 port() const { return server_->serverPort(); }
    // "http://127.0.0.1:PORT" for a server on the IPv4 loopback address.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    int connections = 0;
    QStringList heard;       // what each request began with
    QList<QByteArray> heads; // each request's line and headers

private:
    std::unique_ptr<QTcpServer> server_;
    Answer answer_;
    bool listening_ = false;
};

// An HTTP/1.1 answer that closes the connection.
inline QByteArray HttpReply(const char* status, const QByteArray& headers, const QByteArray& body = {})
{
    return QByteArray("HTTP/1.1 ") + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace ff::test
