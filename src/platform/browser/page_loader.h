#pragma once
// Loads a page into an embedded browser view and snapshots it. The view is
// resized but never shown (a bare page would lay out at 0x0); every wait is
// bounded, and a failed load or a crashed render process ends it with a
// clear error (lastError()) instead of a hang.

#include "platform/browser/live_page.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_snapshot_script.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEngineScript>
#include <memory>

class QTemporaryDir;
class QWebEngineView;

namespace ff {

class PageLoader : public QObject, public LivePage {
    Q_OBJECT
public:
    // With its own hidden view of the given size.
    explicit PageLoader(QSize viewSize = QSize(1024, 768), QObject* parent = nullptr);
    // Over a view someone else owns and shows (the main window's browser).
    explicit PageLoader(QWebEngineView* view, QObject* parent = nullptr);
    ~PageLoader() override;

    QWebEngineView* view() const { return view_; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // Each returns true once the page is ready to be captured: it has
    // finished loading, or it is shown from a file, its markup is read and
    // it has had its time (capture_moment.h) while its pictures still come.
    bool loadUrl(const QUrl& url);
    bool loadFile(const QString& path);
    bool loadHtml(const QString& html, const QUrl& baseUrl = QUrl());
    // Waits for the load that the view is already doing (a navigation started
    // elsewhere).
    bool waitForLoad();

    // The whole document as it stands now; null (and lastError()) on failure.
    // Read from the page's markup, or, when the markup may not be a faithful
    // copy of the page's nodes, from the node walk (one more round trip).
    // A document read from the markup sends its elements' numbers to the
    // page with its first batch of changes: until then the page's events
    // name none of its elements.
    std::shared_ptr<PageDocument> snapshot();
    // True while the page still shows what `doc`'s snapshot read: the same
    // document, none of its nodes, texts or attributes changed by the page
    // since (the program's own ids and highlights aside), the same view size. False for
    // a document of another loader or built otherwise, and when the page
    // does not answer.
    bool unchangedSince(const PageDocument& doc);

    // Runs a script and waits for its value (bounded); an invalid QVariant
    // and lastError() on a time-out.
    QVariant runScript(const QString& script,
                       quint32 worldId = QWebEngineScript::ApplicationWorld);

    // Sends a batch of snapshot changes to the page (in the application's
    // script world). Scripts run in order, so a later snapshot or script sees
    // them.
    void applyChanges(const QString& changesJson) override;

    const QString& lastError() const { return lastError_; }

    // Tests: a script run in the page's own world between the markup
    // snapshot's two scripts, where a page's own timer may run.
    void setScriptBetweenSnapshotScriptsForTests(const QString& script) { scriptBetweenForTests_ = script; }
    // Tests: from how many elements on a page reads its boxes in the
    // markup's script (PageMarkupSnapshotScript).
    void setBoxesWithMarkupFromForTests(int elements) { boxesWithMarkupFrom_ = elements; }

    // How long the last snapshot took. scriptMs: the snapshot scripts' own
    // times inside the page (the markup's and the boxes', which the page
    // reads while this thread reads the markup; any fallback's too).
    // roundTripMs: this thread's waits for the page's answers: from sending
    // the scripts to the first answer in hand, then for the boxes once the
    // nodes were read (boxesWaitMs: that wait alone, 0 when the boxes came
    // while the nodes were read), plus any fallback's round trips; so
    // roundTripMs + buildMs is the snapshot's whole time. handOverMs: what
    // of the waits for answers sent with their scripts (the markup's, a
    // fallback's) was no script's own time: mostly the text crossing to
    // this process. buildMs: reading the documents (also as this thread's
    // CPU time, which a busy machine does not inflate). form is the
    // snapshot form the document was read from (6: the markup, 5: the node
    // walk; 0: none), retaken whether the markup was tried first in vain;
    // changedUnder counts the markups taken again because the page changed
    // before its boxes were read; boxesWithMarkup tells a large page's
    // markup script read the boxes itself; a markup read again with texts
    // joined counts its look at the page too.
    struct Timing {
        double scriptMs = 0, roundTripMs = 0, buildMs = 0, buildCpuMs = 0;
        double handOverMs = 0, boxesWaitMs = 0;
        int form = 0;
        bool retaken = false, boxesWithMarkup = false;
        int changedUnder = 0;
        // Indentation texts the page holds side by side that a markup
        // document read as one (0: none; PageJoinedIndentationScript).
        int joinedTexts = 0;
    };
    const Timing& lastTiming() const { return timing_; }

private:
    void watch();
    struct Answer;
    // Sends a script; its answer comes into the Answer (await waits for it).
    std::shared_ptr<Answer> ask(const QString& script,
                                quint32 worldId = QWebEngineScript::ApplicationWorld);
    // The answer (bounded); an invalid QVariant and lastError() on a
    // time-out or a crash.
    QVariant await(Answer& answer);
    // Why the markup snapshot gave no document.
    struct Refused {
        bool notFaithful = false; // the markup may not hold the page's nodes
        bool changed = false;     // the page changed before its boxes were read
    };
    // The markup snapshot `stamp` (taking again `retakenStamp`, 0: none),
    // its times added to timing_; or the node walk's document for a page
    // the markup script walks.
    std::shared_ptr<PageDocument> takeMarkup(qint64 stamp, qint64 retakenStamp, Refused& refused);
    // The boxes' answer read into the document whose nodes `read` holds.
    std::shared_ptr<PageDocument> readBoxes(PageDocument::MarkupSnapshotRead& read, const QString& boxes,
                                            qint64 stamp, Refused& refused);
    // The node walk's snapshot taken by `script`, times added to timing_.
    std::shared_ptr<PageDocument> take(const QString& script, qint64 stamp);
    // The text of a snapshot script's answer that came `roundMs` after the
    // script went (its times added to timing_); false (lastError()) when
    // there is none.
    bool snapshotText(const QVariant& answer, double roundMs, QString& text);
    // A node walk's answer read into a document (times added to timing_).
    std::shared_ptr<PageDocument> readWalk(const QString& text, qint64 stamp);
    // A refused markup snapshot (`text`, stamp `stamp`, its `boxes`) read
    // again when all it missed was indentation texts side by side; null
    // when that was not it.
    std::shared_ptr<PageDocument> joinIndentation(QString text, const QString& boxes, qint64 stamp);
    bool startAndWait(const std::function<void()>& start, const QString& what);

    QWebEngineView* view_ = nullptr;
    std::unique_ptr<QWebEngineView> ownedView_;
    std::unique_ptr<QTemporaryDir> tempDir_;
    int timeoutMs_ = 30000;
    bool crashed_ = false;
    QString lastError_;
    Timing timing_;
    QSize stampedViewSize_; // the view's size at the latest snapshot
    QString scriptBetweenForTests_;
    int boxesWithMarkupFrom_ = kBoxesWithMarkupFrom;
};

} // namespace ff
