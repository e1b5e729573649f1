/*
 * Reads a workbook by running a separate reader program on it with its address space capped and
 * core dumps off, collecting its standard output up to a byte limit within a time limit, then
 * handing that answer to ReadXlsSheetAnswer. The limits, and optionally the program's path, come
 * from one process-wide XlsReaderLimits.
 */
#include "layouts/xls_reader_process.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

namespace ff {

namespace {

constexpr const char* kReaderName = "fferry-xls-reader";

// The configured program comes first, then an executable reader beside the application, then the
// one under FF_PROGRAM_DIR, which is not checked.
QString ReaderProgram()
{
    const QString configured = CurrentXlsReaderLimits().program;
    if (!configured.isEmpty())
        return configured;
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kReaderName);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(FF_PROGRAM_DIR "/") + QLatin1String(kReaderName);
}

} // namespace

XlsReaderLimits& CurrentXlsReaderLimits()
{
    static XlsReaderLimits limits;
    return limits;
}

bool ReadXlsSheet(const QString& path, XlsSheet& sheet, QString& error)
{
    // A copy, so one read keeps the same limits throughout.
    const XlsReaderLimits limits = CurrentXlsReaderLimits();
    const QString program = ReaderProgram();
    QProcess child;
    child.setProgram(program);
    child.setArguments({path});
    child.setStandardInputFile(QProcess::nullDevice());
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
#ifndef FF_SANITIZED
    const rlim_t memory = rlim_t(limits.memoryBytes);
#else
    const rlim_t memory = RLIM_INFINITY;
#endif
    // The modifier runs in the forked child before the reader starts, so the limits bind only the
    // reader.
    child.setChildProcessModifier([memory] {
        // Runs in the child before it starts the reader: only plain calls.
        const rlimit space{memory, memory};
        setrlimit(RLIMIT_AS, &space);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    });
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted()) {
        error = QStringLiteral("the program that reads Excel files (%1) could not be started").arg(program);
        return false;
    }
    // The answer is read as it comes, so a large sheet never fills the pipe
    // while we wait for the end, and no further than the limit: a child that
    // says more is ended.
    QByteArray answer;
    bool tooLong = false;
    const auto take = [&] {
        if (tooLong)
            return;
        // At most one byte past the limit is read, enough to tell it was passed: with answerBytes
        // 10 and 8 held, up to 3 bytes come, and 11 held marks the answer too long.
        answer += child.read(limits.answerBytes + 1 - answer.size());
        if (answer.size() > limits.answerBytes) {
            tooLong = true;
            answer.clear();
            child.kill();
        }
    };
    QObject::connect(&child, &QProcess::readyReadStandardOutput, &child, take);
    const bool finished = child.waitForFinished(int(limits.time.count()));
    // A too-long answer already killed the child, so it gets its own message below instead.
    if (!finished && !tooLong) {
        child.kill();
        child.waitForFinished();
        error = QStringLiteral("reading it took longer than %1 seconds").arg(limits.time.count() / 1000.0);
        return false;
    }
    // Picks up output still buffered when the child ended.
    take();
    if (tooLong) {
        child.waitForFinished();
        error = QStringLiteral("it holds more than the %1 MB of cells an import takes")
                    .arg(double(limits.answerBytes) / (1 << 20));
        return false;
    }
    if (child.exitStatus() != QProcess::NormalExit) {
        error = QStringLiteral("it is damaged or not an Excel workbook (its reader failed on it)");
        return false;
    }
    return ReadXlsSheetAnswer(answer, sheet, error, limits.sheet);
}

} // namespace ff
