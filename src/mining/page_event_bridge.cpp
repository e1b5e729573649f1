#include "mining/page_event_bridge.h"

#include "common/error_handling.h"
#include "mining/page_clicks.h"
#include "mining/page_highlighting.h"
#include "platform/browser/current_page.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace ff {

namespace {

const char* const kEventsScript = R"JS((function () {
  if (window.__ffEvents) return;
  window.__ffEvents = true;
  var token = Math.random().toString(36).slice(2) + Date.now().toString(36);
  new QWebChannel(qt.webChannelTransport, function (channel) {
    var bridge = channel.objects.ffPageEvents;
    bridge.documentReady(token);
    document.addEventListener('click', function (e) {
      var n = e.target;
      bridge.click((n && n.__ffUid) || 0, token);
      e.preventDefault();
    }, true);
    document.addEventListener('mouseover', function (e) {
      var n = e.target;
      if (n && n.__ffUid) bridge.mouseOver(n.__ffUid, token);
    }, true);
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

} // namespace

PageEventBridge::PageEventBridge(QWebEnginePage* page, QObject* parent)
    : QObject(parent), channel_(new QWebChannel(this))
{
    channel_->registerObject(QStringLiteral("ffPageEvents"), this);
    page->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);
    QFile api(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    api.open(QIODevice::ReadOnly);
    page->scripts().insert(Script(QStringLiteral("ff-webchannel"), QString::fromUtf8(api.readAll()),
                                  QWebEngineScript::DocumentCreation));
    page->scripts().insert(Script(QStringLiteral("ff-page-events"), QString::fromUtf8(kEventsScript),
                                  QWebEngineScript::DocumentReady));
}

PageEventBridge::~PageEventBridge() = default;

void PageEventBridge::bindDocument()
{
    boundToken_ = latestToken_;
    bindNext_ = latestToken_.isEmpty();
}

void PageEventBridge::documentReady(const QString& token)
{
    latestToken_ = token;
    if (bindNext_) {
        boundToken_ = token;
        bindNext_ = false;
    }
}

bool PageEventBridge::accepts(const QString& token) const
{
    return !token.isEmpty() && token == boundToken_;
}

void PageEventBridge::click(double uniqueNumber, const QString& token)
{
    if (!accepts(token))
        return;
    if (PageNode* node = BoundNode(uniqueNumber))
        RunEvent("gdoc_onclick", [&] { gdoc_onclick(node); });
    emit clickHandled();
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
