#include "platform/page_network/file_page_navigation.h"

#include "platform/page_network/document_script.h"
#include "platform/page_network/file_page_document.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace ff {

namespace {

using Nav = QWebEngineNavigationRequest;

// The step through the window's history that the user or the program asked
// for and the engine has not yet asked about: the entry it goes to, and how
// many entries the history held (a QPoint). The engine's first question
// about a step of the top document answers for it, whether it is that step
// or another; and only a step to that very entry, in that very history, is
// taken for it. A step that moves no document (over an entry the page
// pushed) is never asked about: its mark is left naming the entry the
// window then shows, which no step to another document can go to.
const char kHistoryStepAsked[] = "fieldferryHistoryStepAsked";
// The mark while the engine takes the step asked for: whatever step it asks
// about then is that one.
const QPoint kStepUnderWay(-1, -1);
// Where a step that was asked for and let go loads its document from the
// network, until that has loaded: its request is the user's, not the page's
// it leaves (page_settings.h refuses a page from a file every document of
// its own from the network).
const char kHistoryStepLoading[] = "fieldferryHistoryStepLoading";
// Set on a page held by KeepFilePagesInPlace.
const char kHistoryHeld[] = "fieldferryHistoryHeld";

// The page of the view `watched` is, or lies in, when it is held.
QWebEnginePage* HeldPageOf(QObject* watched)
{
    for (QObject* at = watched; at; at = at->parent()) {
        if (auto* view = qobject_cast<QWebEngineView*>(at)) {
            QWebEnginePage* page = view->page();
            return page && page->property(kHistoryHeld).toBool() ? page : nullptr;
        }
    }
    return nullptr;
}

// The mouse's back and forward buttons over a held window are the user's
// steps, taken as the page's Back and Forward actions take them. Left to the
// engine, the button's release goes to the page first, which may cancel the
// step and take one of its own in its place, or let it go some time later.
// So the page hears neither the press nor the release of those buttons.
class UsersHistoryButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::BackButton && button != Qt::ForwardButton)
            return false;
        QWebEnginePage* page = HeldPageOf(watched);
        if (!page)
            return false;
        if (type == QEvent::MouseButtonRelease)
            StepThroughHistory(page, button == Qt::BackButton ? QWebEnginePage::Back : QWebEnginePage::Forward);
        return true;
    }
};

void HearUsersHistoryButtons()
{
    static bool listening = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (listening || !application)
        return;
    listening = true;
    application->installEventFilter(new UsersHistoryButtons(application));
}

// Whether the step the engine asks about, to the entry it names as the
// history's current one, is the one asked for; the mark is gone either way.
bool TakeAskedStep(QWebEnginePage* page)
{
    const QVariant asked = page->property(kHistoryStepAsked);
    page->setProperty(kHistoryStepAsked, QVariant());
    const QWebEngineHistory* history = page->history();
    return asked.isValid() && (asked.toPoint() == kStepUnderWay ||
                               asked.toPoint() == QPoint(history->currentItemIndex(), history->count()));
}

bool IsUsersNavigation(Nav::NavigationType kind)
{
    return kind == Nav::TypedNavigation || kind == Nav::BackForwardNavigation || kind == Nav::ReloadNavigation;
}

bool OnTheWeb(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Cancels, inside a page shown from a file, the navigations of its top
// document that it or its frames start, before the engine starts them: once
// started, a navigation stops the engine reading the page (a script in its
// head that sends it elsewhere would leave it without its body, even though
// the program then refuses the navigation), and the engine starts a move to
// about: without asking the program at all. It runs in a world of its own,
// so the page's scripts cannot change what it calls, and before them, so
// its listener is the first to hear. A same-document move (an in-page
// #fragment), reload and back and forward are let be; the user's and the
// program's own navigations are not announced to the page. What the page
// cannot cancel (a sandboxed frame's move of the top, another origin's) the
// program refuses when the engine asks.
const char kStaysSource[] = R"JS((function () {
    'use strict';
    if (location.protocol !== 'file:' || !window.navigation)
        return;
    navigation.addEventListener('navigate', function (event) {
        if (!event.destination.sameDocument && event.navigationType !== 'reload' &&
            event.navigationType !== 'traverse')
            event.preventDefault();
    });
})();)JS";

// Refuses, inside a page shown from a file and the frames in it, the page's
// own steps through the window's history (history.back(), go(), forward()
// and the navigation interface's back, forward and traverseTo): the engine
// starts a step back without a question the page could cancel, and it would
// show the page before again, or a site's page left long ago. The methods
// are replaced in the page's own world, before its scripts run, where they
// cannot be put back; every frame gets it, so that a frame's own history
// (which steps the window's) is no way round, and so does the empty
// document of a frame the page makes as the page reaches its window. A
// window reached by its number (window[0]) or a javascript: frame's is not
// held here: the engine's question refuses the step it takes. The user's
// back and forward are the browser's, not the page's, and still go.
const char kHistoryStaysSource[] = R"JS((function () {
    'use strict';
    var ancestors = location.ancestorOrigins;
    var topOrigin = ancestors && ancestors.length ? ancestors[ancestors.length - 1] : location.origin;
    if (topOrigin !== 'file://')
        return;
    function stay(proto, names, refused) {
        if (!proto)
            return;
        names.forEach(function (name) {
            try {
                Object.defineProperty(proto, name, {value: refused, writable: false, configurable: false});
            } catch (e) {
            }
        });
    }
    function holdWindow(win) {
        try {
            stay(win.History && win.History.prototype, ['back', 'forward', 'go'], function () {});
            stay(win.Navigation && win.Navigation.prototype, ['back', 'forward', 'traverseTo'], function () {
                var never = new Promise(function () {});
                return {committed: never, finished: never};
            });
        } catch (e) {
        }
    }
    holdWindow(window);
    // A frame the page makes keeps its first, empty document, which gets no
    // script of the program's: its window is held as the page reaches it.
    ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'].forEach(function (name) {
        var proto = window[name] && window[name].prototype;
        ['contentWindow', 'contentDocument'].forEach(function (property) {
            var own = proto && Object.getOwnPropertyDescriptor(proto, property);
            if (!own || !own.get)
                return;
            Object.defineProperty(proto, property, {
                configurable: false,
                enumerable: own.enumerable,
                get: function () {
                    var reached = own.get.call(this);
                    if (reached)
                        holdWindow(property === 'contentWindow' ? reached : reached.defaultView);
                    return reached;
                }
            });
        });
    });
})();)JS";

} // namespace

bool NavigationKeptFromFilePage(const QUrl& shown, const QUrl& target, Nav::NavigationType kind, bool mainFrame,
                                const QUrl& userTarget, bool historyStepAsked)
{
    // The engine takes a step through the history for any frame of the
    // page, in any realm, without a question the page could cancel; it
    // tells the program only that it is one. Only one the program asked for
    // goes, to or from a page from a file.
    if (kind == Nav::BackForwardNavigation && mainFrame)
        return !historyStepAsked && (IsFilePageDocument(shown) || IsFilePageDocument(target));
    if (!IsFilePageDocument(shown) || IsUsersNavigation(kind))
        return false;
    // A frame's own document stays inside the page, under its request
    // filter; one from the network is kept off before the filter would
    // leave an error in the frame.
    if (!mainFrame)
        return !target.isLocalFile() && !target.host().isEmpty();
    return !(kind == Nav::RedirectNavigation && OnTheWeb(userTarget) && OnTheWeb(target));
}

void StepThroughHistory(QWebEnginePage* page, QWebEnginePage::WebAction step)
{
    const QWebEngineHistory* history = page->history();
    const bool there = step == QWebEnginePage::Back      ? history->canGoBack()
                       : step == QWebEnginePage::Forward ? history->canGoForward()
                                                         : false;
    if (!there)
        return;
    // The engine sets the entry it goes to as it takes the step, and may ask
    // about it before it returns: asked then for whatever entry it names,
    // since nothing else runs meanwhile. Once it has returned, only a step to
    // that entry is this one (the engine's Back passes over entries a page
    // added unasked, so the entry is not always the next one).
    const int from = history->currentItemIndex();
    page->setProperty(kHistoryStepAsked, kStepUnderWay);
    page->triggerAction(step);
    if (!page->property(kHistoryStepAsked).isValid())
        return;
    const int to = history->currentItemIndex();
    page->setProperty(kHistoryStepAsked, to == from ? QVariant() : QVariant(QPoint(to, history->count())));
}

bool HistoryStepLoads(const QWebEnginePage* page, const QUrl& address)
{
    const QUrl loading = page->property(kHistoryStepLoading).toUrl();
    return !loading.isEmpty() && loading == address;
}

void KeepFilePagesInPlace(QWebEnginePage* page, std::function<void(const QUrl&)> fileOpening)
{
    // The page's own Back and Forward (its context menu's) are the user's:
    // they step through StepThroughHistory; so are the mouse's buttons.
    page->setProperty(kHistoryHeld, true);
    HearUsersHistoryButtons();
    for (const QWebEnginePage::WebAction step : {QWebEnginePage::Back, QWebEnginePage::Forward}) {
        QAction* action = page->action(step);
        QObject::disconnect(action, &QAction::triggered, page, nullptr);
        QObject::connect(action, &QAction::triggered, page, [page, step] { StepThroughHistory(page, step); });
    }
    page->scripts().insert(DocumentCreationScript(QStringLiteral("fieldferry-file-page-stays"),
                                                  QWebEngineScript::ApplicationWorld, false,
                                                  QString::fromLatin1(kStaysSource)));
    page->scripts().insert(DocumentCreationScript(QStringLiteral("fieldferry-file-page-history-stays"),
                                                  QWebEngineScript::MainWorld, true,
                                                  QString::fromLatin1(kHistoryStaysSource)));
    // Where the navigation the user or the program started last is going,
    // until the page it opens has loaded.
    auto userTarget = std::make_shared<QUrl>();
    QObject::connect(page, &QWebEnginePage::navigationRequested, page,
                     [page, userTarget, fileOpening = std::move(fileOpening)](Nav& request) {
                         // The document shown is the last one committed (the
                         // entry being gone to, during back and forward,
                         // where the page's address is still the one left).
                         const bool historyStep =
                             request.navigationType() == Nav::BackForwardNavigation && request.isMainFrame();
                         QUrl shown = page->history()->currentItem().url();
                         if (historyStep && IsFilePageDocument(page->url()))
                             shown = page->url();
                         const bool asked = historyStep && TakeAskedStep(page);
                         const bool redirect = request.navigationType() == Nav::RedirectNavigation;
                         const bool stepLoading = !page->property(kHistoryStepLoading).toUrl().isEmpty();
                         if (request.isMainFrame() && !redirect)
                             page->setProperty(kHistoryStepLoading, QVariant());
                         if (NavigationKeptFromFilePage(shown, request.url(), request.navigationType(),
                                                        request.isMainFrame(), *userTarget, asked))
                             return request.reject();
                         if (!request.isMainFrame())
                             return;
                         // The step's document, or where its site sends it.
                         if (asked || (redirect && stepLoading))
                             page->setProperty(kHistoryStepLoading, request.url());
                         if (IsUsersNavigation(request.navigationType()))
                             *userTarget = request.url();
                         if (request.url().isLocalFile() && fileOpening)
                             fileOpening(request.url());
                     });
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [page, userTarget] {
        *userTarget = QUrl();
        page->setProperty(kHistoryStepAsked, QVariant());
        page->setProperty(kHistoryStepLoading, QVariant());
    });
    // A step that needed no navigation of its own (to another #fragment of
    // the same page) lets none through later.
    QObject::connect(page, &QWebEnginePage::urlChanged, page,
                     [page] { page->setProperty(kHistoryStepAsked, QVariant()); });
}

} // namespace ff
