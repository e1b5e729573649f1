#include "platform/page_network/capture_moment.h"

#include "platform/page_network/part_fetcher.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace ff {

namespace {

// How often a page whose bound has passed is looked at again until its
// markup has been read: a look is a small script, answered at once.
constexpr int kLookAgainMs = 25;
// How long past its bound a load is looked at for its document at all: a
// navigation that never shows a document (refused, failed) is told by its
// load's end, if ever.
constexpr int kLookAtMostMs = 30000;

// Tells the document shown: its address, whether its markup has been read,
// and what tells it from another document at the same address.
const char kLookScript[] = "[location.href, document.readyState, location.href + ' ' + performance.timeOrigin]";

struct Look {
    QUrl address;
    bool markupRead = false;
    QString document; // empty when the page gave no answer
};

Look LookFrom(const QVariant& answer)
{
    const QVariantList seen = answer.toList();
    if (seen.size() != 3)
        return {};
    return {QUrl(seen[0].toString()), seen[1].toString() != QLatin1String("loading"), seen[2].toString()};
}

bool SameDocument(const QUrl& one, const QUrl& other)
{
    return one.adjusted(QUrl::RemoveFragment) == other.adjusted(QUrl::RemoveFragment);
}

} // namespace

CaptureMoment* CaptureMoment::of(QWebEnginePage* page)
{
    if (auto* moment = page->findChild<CaptureMoment*>(QString(), Qt::FindDirectChildrenOnly))
        return moment;
    return new CaptureMoment(page);
}

CaptureMoment::CaptureMoment(QWebEnginePage* page) : QObject(page), page_(page)
{
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            started(info.url());
    });
    // A navigation while a load told early is still open starts no load of
    // its own for the engine: it continues the open one, whose end comes
    // once. It is watched from here.
    connect(page, &QWebEnginePage::navigationRequested, this, [this](QWebEngineNavigationRequest& request) {
        if (request.isMainFrame() && !toldEarly_.isEmpty())
            started(request.url());
    });
    connect(page, &QWebEnginePage::loadFinished, this, &CaptureMoment::finished);
}

void CaptureMoment::started(const QUrl& address)
{
    ++load_;
    address_ = address;
    over_ = false;
    if (!address.isLocalFile())
        return;
    QTimer::singleShot(kCaptureBoundMs, this, [this, load = load_] {
        if (load == load_)
            look(kLookAtMostMs / kLookAgainMs);
    });
}

void CaptureMoment::finished(bool ok)
{
    over_ = true;
    const QString toldEarly = std::exchange(toldEarly_, QString());
    if (toldEarly.isEmpty())
        return emit ready(ok);
    // The document told early ends its load: nothing new to tell, unless
    // the load ended on another document.
    QPointer<CaptureMoment> self(this);
    page_->runJavaScript(QLatin1String(kLookScript), QWebEngineScript::ApplicationWorld,
                         [self, toldEarly, ok](const QVariant& answer) {
                             if (self && LookFrom(answer).document != toldEarly)
                                 emit self->ready(ok);
                         });
}

void CaptureMoment::look(int looksLeft)
{
    if (over_ || looksLeft <= 0)
        return;
    QPointer<CaptureMoment> self(this);
    const quint64 load = load_;
    page_->runJavaScript(QLatin1String(kLookScript), QWebEngineScript::ApplicationWorld,
                         [self, load, looksLeft](const QVariant& answer) {
                             if (!self || load != self->load_ || self->over_)
                                 return;
                             const Look seen = LookFrom(answer);
                             const bool thisDocument = SameDocument(seen.address, self->address_);
                             if (thisDocument && seen.markupRead) {
                                 self->over_ = true;
                                 if (seen.document == self->toldEarly_)
                                     return; // told already (a navigation that was refused)
                                 self->toldEarly_ = seen.document;
                                 emit self->ready(true);
                                 return;
                             }
                             // Again each look: a style sheet or script may have been
                             // asked for since the last (an import, a written script).
                             if (thisDocument)
                                 GiveUpRenderingPartsWaitingForNames(self->address_);
                             QTimer::singleShot(kLookAgainMs, self, [self, load, looksLeft] {
                                 if (self && load == self->load_)
                                     self->look(looksLeft - 1);
                             });
                         });
}

} // namespace ff
