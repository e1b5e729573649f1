// Connects to a local socket, sends one message and says what came back, so
// a test can knock on a server as another user would.
//   socket_probe <socket> <text>          sends the text and a line feed
//   socket_probe <socket> --frame <json>  sends the JSON object as one frame
//                                         of the report link
// Prints one line: "not connected", "closed" (the server dropped the
// connection without a word), "answered <bytes>" or "no answer" (nothing
// within five seconds).
#include <QCoreApplication>
#include <QLocalSocket>
#include <QtEndian>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && !(args.size() == 4 && args[2] == QLatin1String("--frame"))) {
        std::fprintf(stderr, "usage: socket_probe socket text | socket_probe socket --frame json\n");
        return 2;
    }
    QByteArray message;
    if (args.size() == 4) {
        const QByteArray body = args[3].toUtf8();
        message.resize(4);
        qToBigEndian<quint32>(quint32(body.size()), message.data());
        message += body;
    } else {
        message = args[2].toUtf8() + '\n';
    }
    QLocalSocket socket;
    socket.connectToServer(args[1]);
    if (!socket.waitForConnected(5000)) {
        std::printf("not connected\n");
        return 0;
    }
    socket.write(message);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    // A server that drops the connection leaves the socket closed: reading it
    // then only warns on stderr, which the caller would take for an answer.
    const auto read = [&] {
        if (socket.isOpen())
            answer += socket.readAll();
    };
    while (socket.state() == QLocalSocket::ConnectedState && answer.isEmpty() && socket.waitForReadyRead(5000))
        read();
    read();
    if (!answer.isEmpty())
        std::printf("answered %d\n", int(answer.size()));
    else
        std::printf(socket.state() == QLocalSocket::ConnectedState ? "no answer\n" : "closed\n");
    return 0;
}
