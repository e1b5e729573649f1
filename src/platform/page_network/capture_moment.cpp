#include "platform/page_network/capture_moment.h"

#include "platform/page_network/document_script.h"
#include "platform/page_network/host_lookup.h"
#include "platform/page_network/part_fetcher.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <memory>

namespace ff {

namespace {

// How often a showing that is not ready yet is looked at: often at first,
// when most pages become ready, then less (a look is a small script,
// answered at once unless the page's own scripts keep it busy).
int LookAgainMs(qint64 waited) { return waited < 500 ? 5 : waited < 1000 ? 25 : waited < 5000 ? 100 : 250; }
// How long a look may go unanswered before the moment goes on without it
// (a page whose renderer has gone, an error page that runs no script).
constexpr int kMostAnswerMs = 1000;
// How long past the outer bound a showing is looked at for its document at
// all: a navigation that never shows a document (refused, failed) is told
// by its load's end, if ever.
constexpr int kLookAtMostMs = kCaptureOuterBoundMs + 5000;

// Notes, in the document, the style sheets whose loads have ended (loaded
// or failed) and what each was at its end: its kind and address, so that a
// preloaded sheet the page then applies is waited for again. Notes too what
// tells this document from any other: the address it was made at and the
// moment its load began, which the page's own scripts cannot change (they
// may move its address with a hash, replaceState or pushState). Runs before
// the page's own scripts, in the program's world, where they cannot reach.
const char kSheetsEndedSource[] = R"JS((function () {
    'use strict';
    if (window.fieldferrySheetsEnded)
        return;
    var ended = new WeakMap();
    function note(event) {
        var node = event.target;
        if (node && (node.localName === 'link' || node.localName === 'style'))
            ended.set(node, node.localName === 'link' ? node.rel + ' ' + node.href : 'style');
    }
    document.addEventListener('load', note, true);
    document.addEventListener('error', note, true);
    window.fieldferrySheetsEnded = ended;
    window.fieldferryDocument = [location.href, location.href + ' ' + performance.timeOrigin];
})();)JS";

// Tells the document shown: the address it was made at, whether its markup
// has been read, what tells it from another document at the same address,
// and the style sheets that apply to it and have not come yet (the
// addresses of linked ones, preloaded ones the page will apply, and those a
// style element imports). Only the document's own sheets count, those the
// engine loads: a link or style of another namespace (inside an inline svg)
// is none; one element the look cannot read costs it nothing else.
const char kLookSource[] = R"JS((function () {
    var html = 'http://www.w3.org/1999/xhtml';
    if (!window.fieldferryDocument)
        window.fieldferryDocument = [location.href, location.href + ' ' + performance.timeOrigin];
    var ended = window.fieldferrySheetsEnded;
    var waiting = [];
    var links = document.querySelectorAll('link[href]');
    for (var i = 0; i < links.length; ++i) {
        try {
            var link = links[i];
            if (link.namespaceURI !== html)
                continue;
            var rel = ' ' + link.rel.toLowerCase().replace(/\s+/g, ' ') + ' ';
            var sheet = rel.indexOf(' stylesheet ') >= 0 && rel.indexOf(' alternate ') < 0;
            var preload = rel.indexOf(' preload ') >= 0 && String(link.as).toLowerCase() === 'style';
            if ((!sheet && !preload) || link.disabled || !link.getAttribute('href').trim())
                continue;
            if (link.type && link.type.toLowerCase() !== 'text/css')
                continue;
            if (link.media && !window.matchMedia(link.media).matches)
                continue;
            if (ended ? ended.get(link) === link.rel + ' ' + link.href : sheet && link.sheet)
                continue;
            waiting.push(link.href);
        } catch (e) {
        }
    }
    var styles = document.querySelectorAll('style');
    for (var j = 0; j < styles.length; ++j) {
        try {
            if (styles[j].namespaceURI !== html)
                continue;
            var imported = /@import\s+(?:url\()?\s*['"]?([^'")\s;]+)/i.exec(styles[j].textContent);
            if (imported && !(ended ? ended.has(styles[j]) : styles[j].sheet))
                waiting.push(new URL(imported[1], document.baseURI).href);
        } catch (e) {
        }
    }
    return [window.fieldferryDocument[0], document.readyState, window.fieldferryDocument[1], waiting];
})())JS";

bool SameDocument(const QUrl& one, const QUrl& other)
{
    return one.adjusted(QUrl::RemoveFragment) == other.adjusted(QUrl::RemoveFragment);
}

// Every page's moment, for what is held back for a capture (the window's
// thread only).
QList<CaptureMoment*>& Moments()
{
    static QList<CaptureMoment*> moments;
    return moments;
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
    Moments().append(this);
    const QString sheetsEnded = QStringLiteral("fieldferry-sheets-ended");
    if (page->scripts().find(sheetsEnded).isEmpty())
        page->scripts().insert(DocumentCreationScript(sheetsEnded, QWebEngineScript::ApplicationWorld, false,
                                                      QString::fromLatin1(kSheetsEndedSource)));
    // The outer bound is a timer of its own on the window's thread: the
    // looks alone would not keep it, since a page too busy to answer them
    // (or a machine too busy to run it) answers none in time.
    bound_.setSingleShot(true);
    bound_.setTimerType(Qt::PreciseTimer);
    connect(&bound_, &QTimer::timeout, this, [this] { boundReached(); });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            started(info.url());
    });
    // A navigation while a load is still open starts no load of its own for
    // the engine: it continues the open one, whose end comes once. It is
    // watched from here. (A page's own moves of its address within its
    // document, a hash or the history's replaceState and pushState, come
    // by no request.)
    connect(page, &QWebEnginePage::navigationRequested, this, [this](QWebEngineNavigationRequest& request) {
        if (request.isMainFrame() && loading_)
            started(request.url());
    });
    connect(page, &QWebEnginePage::loadFinished, this, &CaptureMoment::finished);
}

CaptureMoment::~CaptureMoment() { Moments().removeOne(this); }

void CaptureMoment::started(const QUrl& address)
{
    ++showing_;
    address_ = address;
    told_ = false;
    unread_ = false;
    loading_ = true;
    replaced_ = shown_;
    seen_ = {};
    lastSeen_.clear();
    since_.start();
    releaseHeld();
    awaitsCapture_ = address.isLocalFile();
    if (address.isLocalFile()) {
        bound_.start(kCaptureOuterBoundMs);
        lookAgain();
    } else {
        bound_.stop();
    }
}

void CaptureMoment::captureTaken()
{
    awaitsCapture_ = false;
    releaseHeld();
}

void CaptureMoment::releaseHeld()
{
    for (const auto& release : std::exchange(held_, {}))
        release();
}

void HoldUntilCaptured(const QUrl& page, QObject* context, std::function<void()> release)
{
    QPointer<QObject> alive(context);
    auto once = [alive, release = std::move(release)] {
        if (alive)
            release();
    };
    for (CaptureMoment* moment : Moments()) {
        if (moment->awaitsCapture_ && SameDocument(moment->address_, page))
            return moment->held_.append(std::move(once));
    }
    once();
}

void CaptureMoment::finished(bool ok)
{
    loading_ = false;
    // A showing told already is not told again: the document its load
    // ended on is the one told, or one its own script went on to. Told
    // before its markup was read, though, it has been read now.
    if (told_) {
        if (unread_) {
            ask(
                [this, showing = showing_](const Look& seen) {
                    if (showing == showing_ && unread_ && (seen.document.isEmpty() || seen.document != replaced_))
                        tellRead(seen.document);
                },
                endedOn());
        }
        return;
    }
    // A first showing not told yet is told at its load's end at once, and
    // its document learnt after, so that the next showing knows it.
    if (replaced_.isEmpty()) {
        tell({}, ok);
        return ask(
            [this, showing = showing_](const Look& seen) {
                if (showing == showing_ && shown_.isEmpty())
                    shown_ = seen.document;
            },
            endedOn());
    }
    // Otherwise the document the load ended on is told, unless it is the
    // one this showing was to replace (its navigation was refused). A page
    // that gives no answer (its renderer gone, the page itself going with
    // its window) is told all the same: an answer that names no document is
    // no sign of another one.
    // An end that comes while this showing's markup is still being read is
    // not its own but that of the load it took over (whose pictures, held
    // for a capture and let go as this showing started, ended it just
    // after): told now, the capture would read half the page, or only its
    // head. This showing is told once its markup has been read, by a look.
    ask(
        [this, ok, showing = showing_](const Look& seen) {
            if (showing != showing_ || told_)
                return;
            if (ofThisShowing(seen) && !seen.markupRead) {
                if (!address_.isLocalFile()) // a page of the network has no looks of its own
                    lookAgain();
                return;
            }
            if (seen.document.isEmpty() || seen.document != replaced_)
                tell(seen.document, ok);
        },
        endedOn());
}

std::function<void(const CaptureMoment::Look&)> CaptureMoment::endedOn()
{
    // The showing went on without the page's answer; when it comes, it
    // still names the document the load ended on. Unknown, the next showing
    // at the same address would take that document for its own new one
    // while it still shows (a page handed over again, captured with the
    // values of the one before).
    return [this, showing = showing_](const Look& seen) {
        if (showing == showing_ && !seen.document.isEmpty() && seen.document != replaced_)
            shown_ = seen.document;
    };
}

void CaptureMoment::lookAgain()
{
    QTimer::singleShot(LookAgainMs(since_.elapsed()), this, [this, showing = showing_] {
        if (showing == showing_ && (!told_ || unread_))
            look();
    });
}

void CaptureMoment::look()
{
    ask([this, showing = showing_](const Look& seen) {
        if (showing == showing_ && (!told_ || unread_))
            lookedAt(seen);
    });
}

bool CaptureMoment::ofThisShowing(const Look& seen) const
{
    // Until the new document replaces it, the page still shows the one
    // before, which may be at the same address.
    return !seen.document.isEmpty() && seen.document != replaced_ && SameDocument(seen.address, address_);
}

void CaptureMoment::lookedAt(const Look& seen)
{
    const qint64 waited = since_.elapsed();
    const bool thisShowing = ofThisShowing(seen);
    if (thisShowing)
        seen_ = seen;
    if (!seen.document.isEmpty())
        lastSeen_ = seen.document;
    if (told_) {
        // Told before its markup was read: told again once it has been. Its
        // document is learnt meanwhile, so that the next showing knows it.
        if (thisShowing)
            shown_ = seen.document;
        if (thisShowing && seen.markupRead)
            return tellRead(seen.document);
        return lookAgain();
    }
    if (thisShowing && seen.markupRead && seen.sheetsWaiting.isEmpty())
        return tell(seen.document, true);
    if (waited >= kCaptureOuterBoundMs)
        return boundReached();
    // Again each look: a style sheet or script may have been asked for
    // since the last (an import, a written script). A time in which the
    // resolver answered nothing at all does not count: a network just
    // joined answers every name after a while, as the engine's own network
    // would wait for it.
    if (thisShowing && waited - ResolverSilentMs(waited) >= kCaptureBoundMs)
        GiveUpRenderingPartsWaitingForNames(address_);
    if (waited < kLookAtMostMs)
        lookAgain();
}

void CaptureMoment::boundReached()
{
    if (told_)
        return;
    // A navigation that was refused shows no document of its own: the page
    // still answers with the one it was to replace. Its load's end tells it
    // if a document of its own comes after all.
    // What it held for the capture goes on all the same.
    if (seen_.document.isEmpty() && !replaced_.isEmpty() && lastSeen_ == replaced_) {
        captureTaken();
        if (since_.elapsed() < kLookAtMostMs)
            lookAgain();
        return;
    }
    // As it is shown now, by what the last look of this showing saw: a page
    // that never answered in time has not been seen to read its markup.
    QStringList missing = seen_.sheetsWaiting;
    if (!seen_.markupRead)
        missing.prepend(QStringLiteral("the page's text"));
    unread_ = !seen_.markupRead;
    tell(seen_.document, true, missing);
    if (unread_)
        lookAgain();
}

void CaptureMoment::ask(std::function<void(const Look&)> answer, std::function<void(const Look&)> late)
{
    // Answered once: by the page, or empty once it has taken too long.
    auto once = std::make_shared<std::function<void(const Look&)>>(std::move(answer));
    QPointer<CaptureMoment> self(this);
    QTimer::singleShot(kMostAnswerMs, this, [once] {
        if (*once)
            std::exchange(*once, nullptr)(Look{});
    });
    page_->runJavaScript(QLatin1String(kLookSource), QWebEngineScript::ApplicationWorld,
                         [self, once, late = std::move(late)](const QVariant& answer) {
                             if (!self || (!*once && !late))
                                 return;
                             const QVariantList seen = answer.toList();
                             Look look;
                             if (seen.size() == 4) {
                                 look.address = QUrl(seen[0].toString());
                                 look.markupRead = seen[1].toString() != QLatin1String("loading");
                                 look.document = seen[2].toString();
                                 look.sheetsWaiting = seen[3].toStringList();
                             }
                             if (*once)
                                 std::exchange(*once, nullptr)(look);
                             else
                                 late(look);
                         });
}

void CaptureMoment::tell(const QString& document, bool ok, QStringList missing)
{
    told_ = true;
    bound_.stop();
    // The same document is not told twice (a navigation that never showed
    // another).
    if (!document.isEmpty() && document == shown_)
        return;
    // A showing told before the page answered keeps the last document
    // known until its own is learnt.
    if (!document.isEmpty())
        shown_ = document;
    missing_ = std::move(missing);
    holdNoLonger();
    emit ready(ok);
}

void CaptureMoment::tellRead(const QString& document)
{
    unread_ = false;
    if (!document.isEmpty())
        shown_ = document;
    missing_.removeAll(QStringLiteral("the page's text"));
    emit readyAgain();
}

void CaptureMoment::holdNoLonger()
{
    // A page told but never read (no layout reads it) holds nothing long.
    if (awaitsCapture_) {
        QTimer::singleShot(kHoldForCaptureMs, this, [this, showing = showing_] {
            if (showing == showing_)
                captureTaken();
        });
    }
}

} // namespace ff
