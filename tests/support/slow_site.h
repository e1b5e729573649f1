#pragma once
// A site on this machine that answers as sites do on a bad network, by the
// paths of the stand-in internet (../shared/tools/stand-in-internet):
//   /slow/MS/REST     what REST answers, MS milliseconds after the request
//                     (a site that answers late);
//   /trickle/MS/REST  REST's head at once, its body in 12 pieces spread over
//                     MS milliseconds (a large style sheet on a slow link);
//   /drip/...         a picture's head, then a byte every half second, never
//                     ending;
//   anything else     `answer(path)`, a whole HTTP answer, at once, or
//                     `delayMs` after the request when one is given.
// Connections are kept open for the next request, as a site's are. It
// counts what it answered and the most requests it held at once.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace ff::test {

class SlowSite {
public:
    using Answer = std::function<QByteArray(const QByteArray& path)>;

    explicit SlowSite(Answer answer, int delayMs = 0) : answer_(std::move(answer)), delayMs_(delayMs)
    {
        listening_ = server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { heard(socket); });
        });
    }
    bool listening() const { return listening_; }
    quint16 port() const { return server_.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    int answered = 0;
    int mostAtOnce = 0;
    QList<QByteArray> paths; // every path asked, in order

private:
    void heard(QTcpSocket* socket)
    {
        const QByteArray request = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", request);
        if (!request.contains("\r\n\r\n"))
            return;
        socket->setProperty("head", QByteArray());
        QByteArray path = request.left(request.indexOf('\r')).split(' ').value(1);
        paths << path;
        int delayMs = delayMs_;
        int trickleMs = 0;
        for (int* ms : {&delayMs, &trickleMs}) {
            const QByteArray prefix = ms == &delayMs ? "/slow/" : "/trickle/";
            if (!path.startsWith(prefix))
                continue;
            const qsizetype end = path.indexOf('/', prefix.size());
            *ms = path.mid(prefix.size(), end - prefix.size()).toInt();
            path = path.mid(end);
        }
        mostAtOnce = std::max(mostAtOnce, ++held_);
        QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(delayMs, socket, [this, alive, path, trickleMs] {
            --held_;
            if (!alive)
                return;
            if (path.startsWith("/drip/"))
                return drip(alive);
            ++answered;
            QByteArray answer = answer_(path);
            answer.replace("Connection: close", "Connection: keep-alive");
            if (trickleMs <= 0)
                return void(alive->write(answer));
            const qsizetype bodyAt = answer.indexOf("\r\n\r\n") + 4;
            alive->write(answer.left(bodyAt));
            trickle(alive, answer.mid(bodyAt), trickleMs);
        });
    }
    static void trickle(QTcpSocket* socket, const QByteArray& body, int overMs)
    {
        constexpr int kPieces = 12;
        const qsizetype piece = (body.size() + kPieces - 1) / kPieces;
        for (int i = 0; i < kPieces; ++i) {
            QTimer::singleShot(overMs * (i + 1) / kPieces, socket,
                               [socket, part = body.mid(i * piece, piece)] { socket->write(part); });
        }
    }
    static void drip(QTcpSocket* socket)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1000000\r\n\r\n");
        auto* dripping = new QTimer(socket);
        QObject::connect(dripping, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        dripping->start(500);
    }

    QTcpServer server_;
    Answer answer_;
    int delayMs_;
    int held_ = 0;
    bool listening_ = false;
};

} // namespace ff::test
