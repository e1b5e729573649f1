#include "platform/page_network/capture_moment.h"

#include "platform/page_network/part_fetcher.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace ff {

namespace {

// How often a page whose bound has passed is looked at again until its
// markup has been read: a look is a small script, answered at once.
constexpr int kLookAgainMs = 100;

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
    connect(page, &QWebEnginePage::loadFinished, this, &CaptureMoment::finished);
}

void CaptureMoment::started(const QUrl& address)
{
    ++load_;
    address_ = address;
    toldEarly_ = false;
    over_ = false;
    if (!address.isLocalFile())
        return;
    QTimer::singleShot(kCaptureBoundMs, this, [this, load = load_] {
        if (load == load_)
            look();
    });
}

void CaptureMoment::finished(bool ok)
{
    over_ = true;
    if (std::exchange(toldEarly_, false))
        return;
    emit ready(ok);
}

void CaptureMoment::look()
{
    if (over_)
        return;
    QPointer<CaptureMoment> self(this);
    const quint64 load = load_;
    page_->runJavaScript(
        QStringLiteral("[location.href, document.readyState]"), QWebEngineScript::ApplicationWorld,
        [self, load](const QVariant& answer) {
            if (!self || load != self->load_ || self->over_)
                return;
            const QVariantList seen = answer.toList();
            const bool thisDocument = seen.size() == 2 && SameDocument(QUrl(seen[0].toString()), self->address_);
            const bool markupRead = thisDocument && seen[1].toString() != QLatin1String("loading");
            if (markupRead) {
                self->over_ = true;
                self->toldEarly_ = true;
                emit self->ready(true);
                return;
            }
            // Also the parts asked for since the last look (an imported
            // style sheet, a script a script wrote).
            if (thisDocument)
                GiveUpRenderingPartsWaitingForNames(self->address_);
            QTimer::singleShot(kLookAgainMs, self, [self, load] {
                if (self && load == self->load_)
                    self->look();
            });
        });
}

} // namespace ff
