#include "platform/browser/page_loader.h"

#include "platform/page_network/page_settings.h"
#include "platform/browser/page_snapshot_script.h"
#include "platform/page_network/capture_moment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <ctime>

namespace ff {

namespace {
// QWebEnginePage::setHtml refuses content above 2 MB; larger pages go
// through a temporary file.
constexpr qsizetype kSetHtmlLimit = 1500 * 1024;

// Runs `loop` until it is quit or `timeoutMs` have passed.
//
// The engine hands its answers (script results, load ends) to this thread as
// posted events. A nested loop started while another posted event is being
// delivered - a queued slot, such as the page road's loadFinished handler -
// does not deliver posted events itself (only timers and sockets), so the
// answer would wait until the time limit ended the loop. A short timer sends
// the posted events while we wait.
void RunBounded(QEventLoop& loop, int timeoutMs)
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, &loop, [] { QCoreApplication::sendPostedEvents(); });
    limit.start(timeoutMs);
    pump.start(1);
    loop.exec();
}

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
} // namespace

PageLoader::PageLoader(QSize viewSize, QObject* parent)
    : QObject(parent), ownedView_(std::make_unique<QWebEngineView>())
{
    view_ = ownedView_.get();
    view_->setAttribute(Qt::WA_DontShowOnScreen);
    view_->resize(viewSize);
    watch();
}

PageLoader::PageLoader(QWebEngineView* view, QObject* parent) : QObject(parent), view_(view)
{
    watch();
}

PageLoader::~PageLoader() = default;

void PageLoader::watch()
{
    KeepLocalFilesPrivate(view_->page());
    connect(view_->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                crashed_ = true;
                lastError_ = QStringLiteral("The page's render process ended unexpectedly "
                                            "(status %1, exit code %2).")
                                 .arg(int(status))
                                 .arg(code);
            });
}

bool PageLoader::startAndWait(const std::function<void()>& start, const QString& what)
{
    lastError_.clear();
    crashed_ = false;
    QEventLoop loop;
    bool finished = false, ok = false;
    // Ready when the page may be captured: loaded, or a file page whose
    // markup is in and whose bound has passed (capture_moment.h).
    auto c1 = connect(CaptureMoment::of(view_->page()), &CaptureMoment::ready, &loop, [&](bool success) {
        finished = true;
        ok = success;
        loop.quit();
    });
    auto c2 = connect(view_->page(), &QWebEnginePage::renderProcessTerminated, &loop,
                      [&] { loop.quit(); });
    if (start)
        start();
    if (!finished && !crashed_)
        RunBounded(loop, timeoutMs_);
    disconnect(c1);
    disconnect(c2);
    if (crashed_)
        return false;
    if (!finished) {
        lastError_ = QStringLiteral("The page %1 did not finish loading within %2 seconds.")
                         .arg(what)
                         .arg(timeoutMs_ / 1000.0);
        return false;
    }
    if (!ok) {
        lastError_ = QStringLiteral("The page %1 could not be loaded.").arg(what);
        return false;
    }
    return true;
}

bool PageLoader::loadUrl(const QUrl& url)
{
    if (!url.isValid()) {
        lastError_ = QStringLiteral("The address %1 is not valid.").arg(url.toString());
        return false;
    }
    return startAndWait([&] { view_->load(url); }, url.toDisplayString());
}

bool PageLoader::loadFile(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isFile()) {
        lastError_ = QStringLiteral("The file %1 does not exist.").arg(path);
        return false;
    }
    return loadUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

bool PageLoader::loadHtml(const QString& html, const QUrl& baseUrl)
{
    if (html.size() > kSetHtmlLimit) {
        if (!tempDir_)
            tempDir_ = std::make_unique<QTemporaryDir>();
        const QString path = tempDir_->filePath(QStringLiteral("page.htm"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(html.toUtf8()) < 0) {
            lastError_ = QStringLiteral("The page could not be written to %1.").arg(path);
            return false;
        }
        f.close();
        return loadUrl(QUrl::fromLocalFile(path));
    }
    return startAndWait([&] { view_->setHtml(html, baseUrl); }, QStringLiteral("(HTML text)"));
}

bool PageLoader::waitForLoad() { return startAndWait(nullptr, view_->url().toDisplayString()); }

// A script's answer, once it came. The callback may come after the program
// gave up waiting (or never waited): it must not touch a frame that is gone.
struct PageLoader::Answer {
    bool done = false;
    QVariant value;
    QEventLoop loop;
};

std::shared_ptr<PageLoader::Answer> PageLoader::ask(const QString& script, quint32 worldId)
{
    auto answer = std::make_shared<Answer>();
    if (crashed_) {
        answer->done = true; // with no value
        return answer;
    }
    std::weak_ptr<Answer> weak = answer;
    view_->page()->runJavaScript(script, worldId, [weak](const QVariant& v) {
        if (auto a = weak.lock()) {
            a->done = true;
            a->value = v;
            a->loop.quit();
        }
    });
    return answer;
}

QVariant PageLoader::await(Answer& answer)
{
    auto c = connect(view_->page(), &QWebEnginePage::renderProcessTerminated, &answer.loop,
                     &QEventLoop::quit);
    if (!answer.done)
        RunBounded(answer.loop, timeoutMs_);
    disconnect(c);
    if (crashed_ && !answer.value.isValid()) {
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("The page's render process has ended; load the page again.");
        return QVariant();
    }
    if (!answer.done) {
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("The page did not answer a script within %1 seconds.")
                             .arg(timeoutMs_ / 1000.0);
        return QVariant();
    }
    return answer.value;
}

QVariant PageLoader::runScript(const QString& script, quint32 worldId)
{
    lastError_.clear();
    if (crashed_) {
        lastError_ = QStringLiteral("The page's render process has ended; load the page again.");
        return QVariant();
    }
    return await(*ask(script, worldId));
}

namespace {
// A snapshot script's own time, which its answer tells ahead of the nodes
// (a quote inside a text goes escaped, so the first unescaped one is it).
double ScriptMsOf(const QString& text)
{
    const QLatin1String key("\"ms\":");
    qsizetype at = text.indexOf(key);
    while (at > 0 && text[at - 1] == u'\\')
        at = text.indexOf(key, at + 1);
    if (at < 0)
        return 0;
    qsizetype end = at + key.size();
    while (end < text.size() && text[end] != u',' && text[end] != u'}')
        ++end;
    return QStringView(text).mid(at + key.size(), end - at - key.size()).toDouble();
}

// Runs a reading step, its time added to the document's build.
template <typename Read>
auto Timed(PageLoader::Timing& timing, Read&& read)
{
    QElapsedTimer build;
    build.start();
    const double cpu0 = ThreadCpuMs();
    auto result = read();
    timing.buildMs += double(build.nsecsElapsed()) / 1e6;
    timing.buildCpuMs += ThreadCpuMs() - cpu0;
    return result;
}
} // namespace

std::shared_ptr<PageDocument> PageLoader::snapshot()
{
    // Marks are unique over the program's run, whichever loader takes them.
    static qint64 lastStamp = 0;
    timing_ = {};
    lastError_.clear();
    qint64 stamp = ++lastStamp;
    Refused refused;
    std::shared_ptr<PageDocument> doc = takeMarkup(stamp, 0, refused);
    if (!doc && refused.changed) {
        // The page changed between the markup and its boxes: once more.
        const qint64 again = ++lastStamp;
        ++timing_.changedUnder;
        refused = {};
        doc = takeMarkup(again, stamp, refused);
        stamp = again;
    }
    if (!doc && (refused.notFaithful || refused.changed)) {
        const qint64 again = ++lastStamp;
        timing_.retaken = true;
        timing_.changedUnder += refused.changed;
        doc = take(PageSnapshotRetakeScript(again, stamp), again);
    }
    if (doc)
        stampedViewSize_ = view_->size();
    // Read: what waited for the capture goes on.
    CaptureMoment::of(view_->page())->captureTaken();
    return doc;
}

std::shared_ptr<PageDocument> PageLoader::takeMarkup(qint64 stamp, qint64 retakenStamp, Refused& refused)
{
    // Both scripts go at once: the page reads the boxes while this thread
    // reads the markup, which the page answers first (a large page reads
    // its boxes in the markup's script, ahead of the markup).
    QElapsedTimer round;
    round.start();
    const std::shared_ptr<Answer> markupAnswer =
        ask(PageMarkupSnapshotScript(stamp, retakenStamp, boxesWithMarkupFrom_));
    if (!scriptBetweenForTests_.isEmpty())
        ask(scriptBetweenForTests_, QWebEngineScript::MainWorld);
    const std::shared_ptr<Answer> boxesAnswer = ask(PageMarkupBoxesScript(stamp));
    const QVariant v = await(*markupAnswer);
    QString text;
    if (!snapshotText(v, double(round.nsecsElapsed()) / 1e6, text))
        return nullptr;
    // The markup script answers with the node walk's form for a document
    // that is not HTML (and the boxes script with nothing).
    if (!text.startsWith(QLatin1String("{\"v\":6,")))
        return readWalk(text, stamp);

    PageDocument::MarkupSnapshotRead read;
    const bool nodesRead = Timed(timing_, [&] { return read.readNodes(text); });
    QString boxes;
    if (read.boxesInHead()) {
        timing_.boxesWithMarkup = true;
        boxes = text.left(text.indexOf(u'\n'));
    } else {
        QElapsedTimer wait;
        wait.start();
        const QVariant b = await(*boxesAnswer);
        timing_.boxesWaitMs += double(wait.nsecsElapsed()) / 1e6;
        timing_.roundTripMs += double(wait.nsecsElapsed()) / 1e6;
        if (b.typeId() == QMetaType::QString && b.toString() == QLatin1String("changed")) {
            refused.changed = true;
            return nullptr;
        }
        if (!b.isValid() || b.typeId() != QMetaType::QString) {
            if (lastError_.isEmpty())
                lastError_ = QStringLiteral("The page gave no boxes for its snapshot.");
            return nullptr;
        }
        boxes = b.toString();
        timing_.scriptMs += ScriptMsOf(boxes);
    }
    if (!nodesRead) {
        lastError_ = read.error();
        if (!read.notFaithful())
            return nullptr;
        auto doc = joinIndentation(text, boxes, stamp);
        refused.notFaithful = !doc;
        return doc;
    }
    return readBoxes(read, boxes, stamp, refused);
}

std::shared_ptr<PageDocument> PageLoader::readBoxes(PageDocument::MarkupSnapshotRead& read, const QString& boxes,
                                                    qint64 stamp, Refused& refused)
{
    auto doc = Timed(timing_, [&] { return read.readBoxes(QStringView(boxes)); });
    if (!doc) {
        lastError_ = read.error();
        refused.notFaithful = read.notFaithful();
        return nullptr;
    }
    doc->setSnapshotStamp(stamp);
    timing_.form = 6;
    return doc;
}

std::shared_ptr<PageDocument> PageLoader::take(const QString& script, qint64 stamp)
{
    QElapsedTimer round;
    round.start();
    const QVariant v = runScript(script);
    QString text;
    if (!snapshotText(v, double(round.nsecsElapsed()) / 1e6, text))
        return nullptr;
    return readWalk(text, stamp);
}

bool PageLoader::snapshotText(const QVariant& answer, double roundMs, QString& text)
{
    timing_.roundTripMs += roundMs;
    if (!answer.isValid() || answer.typeId() != QMetaType::QString) {
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("The page gave no snapshot.");
        return false;
    }
    text = answer.toString();
    const double scriptMs = ScriptMsOf(text);
    timing_.scriptMs += scriptMs;
    timing_.handOverMs += roundMs - scriptMs;
    return true;
}

std::shared_ptr<PageDocument> PageLoader::readWalk(const QString& text, qint64 stamp)
{
    QString why;
    auto doc = Timed(timing_, [&] { return PageDocument::fromSnapshot(QStringView(text), &why); });
    if (!doc) {
        lastError_ = why;
        return nullptr;
    }
    doc->setSnapshotStamp(stamp);
    timing_.form = 5;
    return doc;
}

std::shared_ptr<PageDocument> PageLoader::joinIndentation(QString text, const QString& boxes, qint64 stamp)
{
    // The head's text count, lowered by the texts the markup joined.
    const qsizetype headEnd = text.indexOf(u'\n');
    const qsizetype at = text.indexOf(QLatin1String(",\"t\":"));
    if (text.isEmpty() || headEnd < 0 || at < 0 || at > headEnd)
        return nullptr;
    qsizetype end = at + 5;
    while (end < headEnd && text[end] != u',' && text[end] != u'}')
        ++end;
    bool counted = false;
    const qint64 texts = QStringView(text).mid(at + 5, end - at - 5).toLongLong(&counted);
    QElapsedTimer round;
    round.start();
    const QVariant v = runScript(PageJoinedIndentationScript(stamp));
    timing_.roundTripMs += double(round.nsecsElapsed()) / 1e6;
    timing_.handOverMs += double(round.nsecsElapsed()) / 1e6;
    bool ok = false;
    const qint64 joined = v.toLongLong(&ok);
    if (!counted || !ok || joined <= 0 || joined > texts)
        return nullptr;
    text.replace(at + 5, end - at - 5, QString::number(texts - joined));
    PageDocument::MarkupSnapshotRead read;
    if (!Timed(timing_, [&] { return read.readNodes(text); })) {
        lastError_ = read.error();
        return nullptr;
    }
    Refused refused;
    auto doc = readBoxes(read, boxes, stamp, refused);
    if (doc)
        timing_.joinedTexts = int(joined);
    return doc;
}

bool PageLoader::unchangedSince(const PageDocument& doc)
{
    // The page learns of a new view size only later: the view tells it now.
    if (doc.snapshotStamp() == 0 || crashed_ || view_->size() != stampedViewSize_)
        return false;
    const QVariant v = runScript(PageUnchangedScript(doc.snapshotStamp()));
    return v.typeId() == QMetaType::Bool && v.toBool();
}

void PageLoader::applyChanges(const QString& changesJson)
{
    if (changesJson.size() <= 2 || crashed_) // "[]": nothing to apply
        return;
    view_->page()->runJavaScript(PageChangesScript(changesJson), QWebEngineScript::ApplicationWorld);
}

} // namespace ff
