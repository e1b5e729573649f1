#pragma once
// A helper program of the tests (tests/programs) run as a child process that
// talks in lines: it prints what it does, a line each, and waits for a line
// on its standard input wherever the test decides when it goes on. A child
// still running when the test ends is killed.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace ff::test {

class TalkingChild {
public:
    // `program` is the name of a helper program built in tests/.
    TalkingChild(const QString& program, const QStringList& arguments)
    {
        process_.setProgram(QStringLiteral(FF_BINARY_DIR "/tests/") + program);
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
    }
    ~TalkingChild()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    TalkingChild(const TalkingChild&) = delete;
    TalkingChild& operator=(const TalkingChild&) = delete;

    // True once the child has printed this whole line.
    bool said(const QString& line)
    {
        out_ += QString::fromUtf8(process_.readAllStandardOutput());
        return out_.split(QLatin1Char('\n')).contains(line);
    }
    // Lets it go on.
    void go() { process_.write("go\n"); }
    bool finished() { return process_.state() == QProcess::NotRunning || process_.waitForFinished(0); }
    // The status it ended with; -1 while it runs or when a signal ended it.
    int exitCode()
    {
        if (!finished() || process_.exitStatus() != QProcess::NormalExit)
            return -1;
        return process_.exitCode();
    }
    // What it printed, without its last line break.
    QStringList lines()
    {
        said(QString());
        QStringList l = out_.split(QLatin1Char('\n'));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    // The lines that start so, without that start.
    QStringList linesStarting(const QString& start)
    {
        QStringList out;
        for (const QString& l : lines())
            if (l.startsWith(start))
                out << l.mid(start.size());
        return out;
    }

private:
    QProcess process_;
    QString out_;
};

} // namespace ff::test
