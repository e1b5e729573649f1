// A stand-in for the appraisal program on the report link: serves the
// protocol of docs/report-link.md from a script and logs every step, so the
// tests talk to a real second process over the real socket.
//   report_peer <script.json> <log file>
// It listens on the server of the script's service under $FFERRY_ROOT,
// prints "ready" on its standard output once it listens, and runs until it
// is ended.
//
// The script (every key optional):
//   "service":   the service name, default "VRN"
//   "reports":   the open reports, the active one first
//   "forms":     the form codes of every open report
//   "fields":    field address ("DT3|42|2") -> value; pokes change them
//   "variables": request variable -> value
//   "macros":    macro file name -> { variable -> value } set when it runs
//   "userid":    the answer to UserID, default "APPRAISER"
//   "refuse":    items and macro names refused (error 285)
//   "hang":      items and macro names never answered
//   "die":       items and macro names on which the peer kills itself
//   "answers":   item or macro name -> the answer object sent in place of
//                the right one (given an "id" like any answer unless it
//                names one itself), to break the protocol on purpose
//   "twice":     items and macro names answered twice
//   "slow":      item or macro name -> milliseconds the answer is held back
//   "freeze":    items and macro names after whose answer the whole peer
//                stops (SIGSTOP), once each, as a hung program would; it
//                answers again when the test lets it go on (SIGCONT)
//   "echo_id":   false to answer without ids, as a peer written before
//                answers carried them
// Items, topics, variables and macro names match without case; a variable
// never set is refused. A connection from another user is dropped unheard.
//
// Log lines, one per step, written before the answer goes out:
//   initiate <service>|<topic> -> ok | not served
//   request <item> -> <answer> | refused | (no answer) | (killed)
//   poke <item> = <value> -> ok | refused ...
//   execute <command> -> ok | refused ...
//   terminate
//   closed            (the client dropped an open conversation unannounced)
//   refused user <uid> (a connection of another user, dropped)
// CR, LF and TAB in logged texts are written as \r, \n and \t.
#include "common/local_socket_trust.h"
#include "platform/dde_link/dde_wire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using ff::DdeFrameStatus;

QString Key(const QString& text) { return text.trimmed().toUpper(); }

QString Shown(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return text;
}

QHash<QString, QString> StringMap(const QJsonObject& object)
{
    QHash<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(Key(it.key()), it.value().toString());
    return map;
}

QHash<QString, QJsonObject> ObjectMap(const QJsonObject& object)
{
    QHash<QString, QJsonObject> map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(Key(it.key()), it.value().toObject());
    return map;
}

QSet<QString> KeySet(const QJsonArray& array)
{
    QSet<QString> set;
    for (const QJsonValue& v : array)
        set.insert(Key(v.toString()));
    return set;
}

QString CommaList(const QJsonArray& array)
{
    QString text;
    for (const QJsonValue& v : array)
        text += v.toString() + QLatin1Char(',');
    return text;
}

class Peer : public QObject {
public:
    Peer(const QJsonObject& script, const QString& logPath)
        : log_(logPath),
          reports_(script.value(QStringLiteral("reports")).toArray()),
          forms_(script.value(QStringLiteral("forms")).toArray()),
          fields_(StringMap(script.value(QStringLiteral("fields")).toObject())),
          variables_(StringMap(script.value(QStringLiteral("variables")).toObject())),
          userId_(script.value(QStringLiteral("userid")).toString(QStringLiteral("APPRAISER"))),
          refuse_(KeySet(script.value(QStringLiteral("refuse")).toArray())),
          hang_(KeySet(script.value(QStringLiteral("hang")).toArray())),
          die_(KeySet(script.value(QStringLiteral("die")).toArray())),
          answers_(ObjectMap(script.value(QStringLiteral("answers")).toObject())),
          twice_(KeySet(script.value(QStringLiteral("twice")).toArray())),
          freeze_(KeySet(script.value(QStringLiteral("freeze")).toArray())),
          echoId_(script.value(QStringLiteral("echo_id")).toBool(true))
    {
        const QJsonObject slow = script.value(QStringLiteral("slow")).toObject();
        for (auto it = slow.begin(); it != slow.end(); ++it)
            slow_.insert(Key(it.key()), it.value().toInt());
        const QJsonObject macros = script.value(QStringLiteral("macros")).toObject();
        for (auto it = macros.begin(); it != macros.end(); ++it)
            macros_.insert(Key(it.key()), StringMap(it.value().toObject()));
        log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }

    bool listen(const QString& name)
    {
        // The socket's folder is the user's alone, so no other user can
        // listen in its place. A new user's drive root may not be there yet
        // when the report side starts before Fferry.
        QDir().mkpath(QFileInfo(QFileInfo(name).absolutePath()).absolutePath());
        if (ff::MakeDdeServerFolder(name)) {
            QLocalServer::removeServer(name);
            server_.setSocketOptions(QLocalServer::UserAccessOption);
            if (server_.listen(name)) {
                connect(&server_, &QLocalServer::newConnection, this, [this] { accept(); });
                return true;
            }
        }
        std::fprintf(stderr, "report_peer: cannot listen on %s\n", qPrintable(name));
        return false;
    }

private:
    struct Conversation {
        QByteArray buffer;
        QString topic;   // "" until initiated
        bool initiated = false;
        bool ended = false;
        bool hung = false;
    };

    void accept()
    {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            if (!ff::SocketPeerIsThisUser(socket->socketDescriptor())) {
                write(QStringLiteral("refused user %1").arg(PeerUid(socket)));
                socket->abort();
                socket->deleteLater();
                continue;
            }
            conversations_.insert(socket, Conversation{});
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                const Conversation c = conversations_.value(socket);
                if (c.initiated && !c.ended)
                    write(QStringLiteral("closed"));
                conversations_.remove(socket);
                socket->deleteLater();
            });
            read(socket);
        }
    }

    void write(const QString& line)
    {
        log_.write(line.toUtf8() + '\n');
        log_.flush();
    }

    void read(QLocalSocket* socket)
    {
        auto it = conversations_.find(socket);
        if (it == conversations_.end())
            return;
        it->buffer += socket->readAll();
        for (;;) {
            if (it->hung)
                return;
            QJsonObject message;
            const DdeFrameStatus status = ff::TakeDdeFrame(it->buffer, message);
            if (status == DdeFrameStatus::Incomplete)
                return;
            if (status == DdeFrameStatus::Bad) {
                write(QStringLiteral("bad frame"));
                socket->abort();
                return;
            }
            serve(socket, *it, message);
        }
    }

    // Answers one message; a scripted hang answers nothing on this
    // conversation again, a scripted death kills the process.
    void serve(QLocalSocket* socket, Conversation& c, const QJsonObject& m)
    {
        const QString op = m.value(QStringLiteral("op")).toString();
        const QJsonValue id = m.value(QStringLiteral("id"));
        QString line;
        QString trigger;
        QJsonObject reply{{QStringLiteral("ok"), true}};
        if (op == QLatin1String("initiate")) {
            const QString topic = m.value(QStringLiteral("topic")).toString();
            line = QStringLiteral("initiate %1|%2").arg(m.value(QStringLiteral("service")).toString(), topic);
            if (serves(topic)) {
                c.topic = topic;
                c.initiated = true;
                line += QStringLiteral(" -> ok");
            } else {
                reply = refusal(err282, QStringLiteral("topic not served"));
                line += QStringLiteral(" -> not served");
            }
        } else if (op == QLatin1String("terminate")) {
            c.ended = true;
            write(QStringLiteral("terminate"));
            answer(socket, reply, id);
            return;
        } else if (op == QLatin1String("request")) {
            trigger = m.value(QStringLiteral("item")).toString();
            line = QStringLiteral("request ") + Shown(trigger);
            reply = request(c.topic, trigger);
        } else if (op == QLatin1String("poke")) {
            trigger = m.value(QStringLiteral("item")).toString();
            const QString value = m.value(QStringLiteral("data")).toString();
            line = QStringLiteral("poke %1 = %2").arg(Shown(trigger), Shown(value));
            reply = poke(c.topic, trigger, value);
        } else if (op == QLatin1String("execute")) {
            const QString command = m.value(QStringLiteral("command")).toString();
            line = QStringLiteral("execute ") + Shown(command);
            reply = execute(c.topic, command, trigger);
        } else {
            line = QStringLiteral("unknown ") + op;
            reply = refusal(285, QStringLiteral("unknown operation"));
        }

        if (!trigger.isEmpty() && die_.contains(Key(trigger))) {
            write(line + QStringLiteral(" -> (killed)"));
            ::kill(::getpid(), SIGKILL);
        }
        if (!trigger.isEmpty() && hang_.contains(Key(trigger))) {
            write(line + QStringLiteral(" -> (no answer)"));
            c.hung = true;
            return;
        }
        if (!trigger.isEmpty() && answers_.contains(Key(trigger))) {
            reply = answers_.value(Key(trigger));
            write(line + QStringLiteral(" -> (scripted) ") +
                  QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
            answer(socket, reply, id);
            return;
        }
        if (op != QLatin1String("initiate")) {
            if (!reply.value(QStringLiteral("ok")).toBool())
                line += QStringLiteral(" -> refused");
            else if (op == QLatin1String("request"))
                line += QStringLiteral(" -> ") + Shown(reply.value(QStringLiteral("data")).toString());
            else
                line += QStringLiteral(" -> ok");
        }
        write(line);
        const QString k = Key(trigger);
        if (!trigger.isEmpty() && slow_.contains(k)) {
            QPointer<QLocalSocket> later(socket);
            QTimer::singleShot(slow_.value(k), this, [this, later, reply, id] {
                if (later)
                    answer(later, reply, id);
            });
            return;
        }
        answer(socket, reply, id);
        if (!trigger.isEmpty() && twice_.contains(k))
            answer(socket, reply, id);
        if (!trigger.isEmpty() && freeze_.remove(k))
            ::raise(SIGSTOP);
    }

    static constexpr int err282 = 282;

    static QJsonObject refusal(int number, const QString& text)
    {
        return QJsonObject{{QStringLiteral("ok"), false},
                           {QStringLiteral("error"), number},
                           {QStringLiteral("text"), text}};
    }

    static QJsonObject data(const QString& text)
    {
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("data"), text}};
    }

    bool isReport(const QString& topic) const
    {
        for (const QJsonValue& v : reports_)
            if (Key(v.toString()) == Key(topic))
                return true;
        return false;
    }

    bool serves(const QString& topic) const
    {
        const QString k = Key(topic);
        return k == QLatin1String("SYSTEM") || k == QLatin1String("QUERY") || isReport(topic);
    }

    QJsonObject request(const QString& topic, const QString& item)
    {
        const QString t = Key(topic);
        const QString k = Key(item);
        if (refuse_.contains(k))
            return refusal(285, QStringLiteral("refused by script"));
        if (t == QLatin1String("QUERY")) {
            if (k == QLatin1String("ACTIVEREPORTS"))
                return data(CommaList(reports_));
            return refusal(285, QStringLiteral("unknown item"));
        }
        if (t == QLatin1String("SYSTEM")) {
            if (variables_.contains(k))
                return data(variables_.value(k));
            return refusal(285, QStringLiteral("variable not set"));
        }
        if (k == QLatin1String("LISTFORMS"))
            return data(CommaList(forms_));
        if (k == QLatin1String("USERID"))
            return data(userId_);
        if (k.count(QLatin1Char('|')) == 2)
            return data(fields_.value(k));
        return refusal(285, QStringLiteral("unknown item"));
    }

    QJsonObject poke(const QString& topic, const QString& item, const QString& value)
    {
        const QString k = Key(item);
        if (refuse_.contains(k) || !isReport(topic) || k.count(QLatin1Char('|')) != 2)
            return refusal(285, QStringLiteral("not a field"));
        fields_.insert(k, value);
        return QJsonObject{{QStringLiteral("ok"), true}};
    }

    // `trigger` becomes the macro's name (or the variable set) so that the
    // script's refuse/hang/die lists can name it.
    QJsonObject execute(const QString& topic, const QString& command, QString& trigger)
    {
        static const QRegularExpression setRequest(QString::fromLatin1(
            R"re(^\[RunMacro\(\s*SetRequest\s+"([^"]*)"\s*,\s*"([^"]*)"\s*\)\s*\]\r?$)re"));
        static const QRegularExpression runMacro(QString::fromLatin1(R"(^\[RunMacro\(([^)]*)\)\]\r?$)"));
        if (Key(topic) != QLatin1String("SYSTEM"))
            return refusal(285, QStringLiteral("commands go to the System topic"));
        if (const auto m = setRequest.match(command); m.hasMatch()) {
            trigger = m.captured(1);
            if (refuse_.contains(Key(trigger)))
                return refusal(285, QStringLiteral("refused by script"));
            variables_.insert(Key(m.captured(1)), m.captured(2));
            return QJsonObject{{QStringLiteral("ok"), true}};
        }
        if (const auto m = runMacro.match(command); m.hasMatch()) {
            trigger = m.captured(1).trimmed();
            const QString k = Key(trigger);
            if (refuse_.contains(k) || !macros_.contains(k))
                return refusal(285, QStringLiteral("no such macro"));
            const QHash<QString, QString> sets = macros_.value(k);
            for (auto it = sets.begin(); it != sets.end(); ++it)
                variables_.insert(it.key(), it.value());
            return QJsonObject{{QStringLiteral("ok"), true}};
        }
        return refusal(285, QStringLiteral("unknown command"));
    }

    // Every answer carries the id of the message it answers.
    void answer(QLocalSocket* socket, QJsonObject reply, const QJsonValue& id)
    {
        if (echoId_ && !reply.contains(QStringLiteral("id")))
            reply.insert(QStringLiteral("id"), id);
        socket->write(ff::EncodeDdeFrame(reply));
        socket->flush();
    }

    static QString PeerUid(QLocalSocket* socket)
    {
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
            return QStringLiteral("?");
        return QString::number(peer.uid);
    }

    QFile log_;
    QLocalServer server_;
    QHash<QLocalSocket*, Conversation> conversations_;
    QJsonArray reports_;
    QJsonArray forms_;
    QHash<QString, QString> fields_;
    QHash<QString, QString> variables_;
    QHash<QString, QHash<QString, QString>> macros_;
    QString userId_;
    QSet<QString> refuse_;
    QSet<QString> hang_;
    QSet<QString> die_;
    QHash<QString, QJsonObject> answers_;
    QSet<QString> twice_;
    QSet<QString> freeze_;
    QHash<QString, int> slow_;
    bool echoId_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: report_peer script.json log\n");
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "report_peer: cannot read %s\n", qPrintable(args[1]));
        return 2;
    }
    const QJsonObject script = QJsonDocument::fromJson(file.readAll()).object();
    Peer peer(script, args[2]);
    const QString service = script.value(QStringLiteral("service")).toString(QStringLiteral("VRN"));
    if (!peer.listen(ff::DdeServerName(service)))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
