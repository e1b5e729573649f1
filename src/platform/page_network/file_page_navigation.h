#pragma once
// A page shown from a file stays shown. It is a saved copy of a listing that
// the program captures; nothing it does of its own accord or by a click on
// its links takes its place: not a link that goes on to the listing site or
// to a root-relative address (which from a file names a file at the root of
// the disk), a script during or after the load, a frame's `top.location`, a
// meta refresh, a form, whatever the address (file:, about:, data:, blob:,
// http:). Otherwise the window would show another document under the
// listing's address, and the program would capture that. A click on an
// in-page #fragment still scrolls (the engine does not ask about it), and
// the frames inside the page still load, under the page's request filter.
//
// What the user and the program open keeps working: a page or an address
// loaded or typed, back and forward, reload, and where a site's server sends
// such an address on. A site's own page keeps the engine's rules.
//
// Two guards keep the rule. Inside the page, its own navigations are
// cancelled as they are announced to it, before the engine starts them (a
// navigation once started stops the engine reading the page, and one to
// about:blank needs no request, so the engine asks the program nothing
// about it). The engine's question before each navigation refuses the rest
// (a sandboxed frame's move of the top, which the page cannot cancel); only
// a sandboxed frame's move of the top to about:blank passes both, and
// empties the window without reaching anything. The engine drops a page's
// move of the top to data: itself. Its own steps through the window's
// history (history.back(), go()...) are refused inside the page and its
// frames, where the methods that take them do nothing; and whatever frame or
// realm a step comes from (a frame the page made, reached by its number),
// the engine's question refuses every step through the history of a window
// that shows or would show a page from a file, unless the user or the
// program asked for it (StepThroughHistory, the page's own Back and Forward
// actions, the mouse's back and forward buttons over the window, which the
// page does not hear). What the user asks for is that one step: one that
// moves no document lets no later step through, nor does one to another
// entry. A step asked for reaches wherever it leads: from a page from a
// file back to a site's page, that page is asked of its site again.

#include <QUrl>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <functional>

namespace ff {

// Whether a navigation of the given kind to `target`, in the top document
// (`mainFrame`) or in a frame of it, is refused while the page shows the
// document at `shown`. `userTarget` is where the navigation the user or the
// program started last is going while it is under way (empty when none is):
// the engine reports a site's redirect of it, and a page's own client
// redirect, both as a RedirectNavigation, so one is let through only while
// an address on the web is being opened, and only to another.
// `historyStepAsked` tells that the user or the program asked for the step
// through the window's history that a BackForwardNavigation of the top
// document is; one it did not ask for is refused where the document left
// (`shown`) or the one gone to is a page from a file.
bool NavigationKeptFromFilePage(const QUrl& shown, const QUrl& target,
                                QWebEngineNavigationRequest::NavigationType kind, bool mainFrame,
                                const QUrl& userTarget = {}, bool historyStepAsked = false);

// Takes one step back (`step` QWebEnginePage::Back) or forward (Forward)
// through the window's history for the user or the program: the only steps
// a window held by KeepFilePagesInPlace takes. Nothing when there is no
// entry that way.
void StepThroughHistory(QWebEnginePage* page, QWebEnginePage::WebAction step);

// Whether `address` is where the step through the history that the user or
// the program asked for, and that was let go, now loads its document from
// (the entry's address, or where its site sends it), until it has loaded.
bool HistoryStepLoads(const QWebEnginePage* page, const QUrl& address);

// Holds the page to the rule above from now on. `fileOpening` is told of
// each page from a local file that the page is about to show.
void KeepFilePagesInPlace(QWebEnginePage* page, std::function<void(const QUrl&)> fileOpening);

} // namespace ff
