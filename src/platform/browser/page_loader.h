#pragma once
// Loads a page into an embedded browser view and snapshots it. The view is
// resized but never shown (a bare page would lay out at 0x0); every wait is
// bounded, and a failed load or a crashed render process ends it with a
// clear error (lastError()) instead of a hang.

#include "platform/browser/live_page.h"
#include "platform/browser/page_document.h"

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

    // Each returns true once the page has finished loading.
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

    // How long the last snapshot took: the script itself inside the page,
    // the whole round trip, and building the PageDocument in C++ (also as
    // this thread's CPU time, which a busy machine does not inflate); when
    // the markup was not used, both scripts, round trips and builds. form
    // is the snapshot form the document was read from (6: the markup, 5:
    // the node walk; 0: none), retaken whether the markup was tried first
    // in vain; a markup read again with texts joined counts its look at
    // the page too.
    struct Timing {
        double scriptMs = 0, roundTripMs = 0, buildMs = 0, buildCpuMs = 0;
        int form = 0;
        bool retaken = false;
        // Indentation texts the page holds side by side that a markup
        // document read as one (0: none; PageJoinedIndentationScript).
        int joinedTexts = 0;
    };
    const Timing& lastTiming() const { return timing_; }

private:
    void watch();
    // One snapshot script's answer read into a document, its times added to
    // timing_; *notFaithful set when a markup snapshot could not be used.
    std::shared_ptr<PageDocument> take(const QString& script, qint64 stamp, bool* notFaithful,
                                       QString* text = nullptr);
    // A refused markup snapshot (`text`, stamp `stamp`) read again when all
    // it missed was indentation texts side by side; null when that was not it.
    std::shared_ptr<PageDocument> joinIndentation(QString text, qint64 stamp);
    // The markup text read into a document (times added to timing_).
    std::shared_ptr<PageDocument> build(const QString& text, bool markup, qint64 stamp, bool* notFaithful);
    bool startAndWait(const std::function<void()>& start, const QString& what);

    QWebEngineView* view_ = nullptr;
    std::unique_ptr<QWebEngineView> ownedView_;
    std::unique_ptr<QTemporaryDir> tempDir_;
    int timeoutMs_ = 30000;
    bool crashed_ = false;
    QString lastError_;
    Timing timing_;
    QSize stampedViewSize_; // the view's size at the latest snapshot
};

} // namespace ff
