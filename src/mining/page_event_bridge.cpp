#include "mining/page_event_bridge.h"

#include "common/error_handling.h"
#include "mining/page_clicks.h"
#include "mining/page_highlighting.h"
#include "mining/recapture.h"
#include "platform/browser/current_page.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <algorithm>
#include <vector>

namespace ff {

namespace {

// How soon a click on an element the program has not read looks again
// whether the pass under way has ended.
constexpr int kReadAgainRetryMs = 100;

// Clicks are listened for from the start; one that comes before the channel
// is up is sent once it is. Whether a click is cancelled is decided in the
// page, at once, from what the program last told it (__ffCancelClicks).
const char* const kEventsScript = R"JS((function () {
  if (window.__ffEvents) return;
  window.__ffEvents = true;
  var token = Math.random().toString(36).slice(2) + Date.now().toString(36);
  window.__ffToken = token;
  var bridge = null, early = [], last = null;
  // Only the user's own clicks and pointer moves are reported: a page's
  // scripts can fire these events too (element.click(), dispatchEvent), and
  // would then teach the program prompts nobody chose. In capture mode any
  // click is still cancelled, whoever fired it.
  function onClick(e) {
    var n = e.target, uid = (n && n.__ffUid) || 0;
    if (window.__ffCancelClicks === token) e.preventDefault();
    if (!e.isTrusted) return;
    last = n;
    if (bridge) bridge.click(uid, token); else early.push(uid);
  }
  function onMouseOver(e) {
    var n = e.target;
    if (e.isTrusted && bridge && n && n.__ffUid) bridge.mouseOver(n.__ffUid, token);
  }
  // A page whose script writes itself anew (document.open) loses every
  // listener of its document; the listeners come back as its new root goes
  // in. Adding a listener that is there already changes nothing.
  function listen() {
    document.addEventListener('click', onClick, true);
    document.addEventListener('mouseover', onMouseOver, true);
  }
  listen();
  new MutationObserver(listen).observe(document, { childList: true });
  // An element the page's own scripts made (or made again) after the
  // program read the page has no number, or one the program's document does
  // not know: the program reads the page again, which numbers it, and then
  // asks for the click once more.
  window.__ffClickAgain = function () {
    var n = last;
    last = null;
    if (bridge) bridge.clickAfterReading((n && n.__ffUid) || 0, token);
  };
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.ffPageEvents;
    bridge.documentReady(token);
    for (var i = 0; i < early.length; i++) bridge.click(early[i], token);
    early = [];
  });
})();)JS";

QWebEngineScript Script(const QString& name, const QString& source, QWebEngineScript::InjectionPoint at)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(at);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

PageNode* BoundNode(double uniqueNumber)
{
    const std::shared_ptr<PageDocument> doc = CurrentPage().doc;
    if (!doc || uniqueNumber <= 0)
        return nullptr;
    return doc->nodeByUniqueNumber(static_cast<qint64>(uniqueNumber));
}

std::vector<PageEventBridge*>& Bridges()
{
    static std::vector<PageEventBridge*> bridges;
    return bridges;
}

} // namespace

PageEventBridge::PageEventBridge(QWebEnginePage* page, QObject* parent)
    : QObject(parent), page_(page), channel_(new QWebChannel(this))
{
    Bridges().push_back(this);
    SetCaptureModeWatcher(&PageEventBridge::CaptureModeChanged);
    channel_->registerObject(QStringLiteral("ffPageEvents"), this);
    page->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);
    QFile api(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    api.open(QIODevice::ReadOnly);
    page->scripts().insert(Script(QStringLiteral("ff-webchannel"), QString::fromUtf8(api.readAll()),
                                  QWebEngineScript::DocumentCreation));
    page->scripts().insert(Script(QStringLiteral("ff-page-events"), QString::fromUtf8(kEventsScript),
                                  QWebEngineScript::DocumentReady));
}

PageEventBridge::~PageEventBridge()
{
    auto& all = Bridges();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void PageEventBridge::bindDocument(const PageDocument& doc)
{
    if (!doc.eventToken().isEmpty()) {
        bindNext_ = false;
        bind(doc.eventToken());
        return;
    }
    bindNext_ = latestToken_.isEmpty();
    bind(latestToken_);
}

void PageEventBridge::bind(const QString& token)
{
    boundToken_ = token;
    sendClickCancelling();
}

void PageEventBridge::CaptureModeChanged()
{
    for (PageEventBridge* bridge : Bridges())
        bridge->sendClickCancelling();
}

void PageEventBridge::sendClickCancelling()
{
    // The page compares the token with its own: a page shown since the
    // binding (or one not bound at all) keeps its clicks.
    const QString token = gCaptureMode ? boundToken_ : QString();
    const QByteArray quoted = QJsonDocument(QJsonArray{token}).toJson(QJsonDocument::Compact);
    page_->runJavaScript(QStringLiteral("window.__ffCancelClicks = %1[0];").arg(QString::fromUtf8(quoted)),
                         QWebEngineScript::ApplicationWorld);
}

void PageEventBridge::documentReady(const QString& token)
{
    latestToken_ = token;
    if (bindNext_) {
        bindNext_ = false;
        bind(token);
    }
}

bool PageEventBridge::accepts(const QString& token) const
{
    return !token.isEmpty() && token == boundToken_;
}

void PageEventBridge::click(double uniqueNumber, const QString& token) { takeLater(uniqueNumber, token, true); }

void PageEventBridge::clickAfterReading(double uniqueNumber, const QString& token)
{
    // No reading again now: an element the page's scripts keep replacing
    // would be read without end.
    takeLater(uniqueNumber, token, false);
}

void PageEventBridge::takeLater(double uniqueNumber, const QString& token, bool mayReadAgain)
{
    if (!accepts(token))
        return;
    // Taken from the program's own event loop, not inside the engine's
    // delivery of this message: until that delivery ends the page answers no
    // script, and what the click may wait for needs the page's answers (the
    // page read again, a page the page road mines while the prompt dialog
    // is open).
    QTimer::singleShot(0, this, [this, uniqueNumber, token, mayReadAgain] {
        take(uniqueNumber, token, mayReadAgain);
    });
}

void PageEventBridge::take(double uniqueNumber, const QString& token, bool mayReadAgain)
{
    if (!accepts(token))
        return; // another page was bound meanwhile
    PageNode* node = BoundNode(uniqueNumber);
    if (!node && mayReadAgain && gCaptureMode) {
        readAgainForClick();
        return; // taken when the page reports it once more
    }
    if (node)
        RunEvent("gdoc_onclick", [&] { gdoc_onclick(node); });
    emit clickHandled();
}

void PageEventBridge::readAgainForClick()
{
    // A pass under way may have read the page before it changed: the page is
    // read once more when it has ended (a page unchanged since takes no new
    // snapshot).
    if (ReCaptureRunning()) {
        QTimer::singleShot(kReadAgainRetryMs, this, [this] { readAgainForClick(); });
        return;
    }
    RunEvent("ReCapture", [] { ReCapture(); });
    // Runs after the changes the pass sent, which number the page's elements.
    page_->runJavaScript(QStringLiteral("window.__ffClickAgain && window.__ffClickAgain();"),
                         QWebEngineScript::ApplicationWorld);
}

void PageEventBridge::mouseOver(double uniqueNumber, const QString& token)
{
    if (!accepts(token))
        return;
    if (PageNode* node = BoundNode(uniqueNumber))
        RunEvent("gdoc_onmouseover", [&] {
            gdoc_onmouseover(node);
            CurrentPage().flushChanges();
        });
}

} // namespace ff
