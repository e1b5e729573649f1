/*
 * Puts the mining host onto the main form. A caption goes to the form's QLabel of that object
 * name, or to the base host when the form has no such label. The busy pointer is a single Qt
 * override cursor, tracked by cursorShown_ so that each set is matched by one restore. A browser
 * document comes from the page loader and is bound to the event bridge before it is returned. The
 * remaining calls forward to frmMain.
 */
#include "main_window/frm_main_mining_host.h"

#include "main_window/frm_main.h"
#include "mining/page_event_bridge.h"
#include "platform/browser/page_loader.h"

#include "ui_frm_main.h"

#include <QApplication>
#include <QLabel>

namespace ff {

FrmMainMiningHost::FrmMainMiningHost(frmMain& form, PageLoader& loader, PageEventBridge& bridge)
    : form_(form), loader_(loader), bridge_(bridge)
{
}

FrmMainMiningHost::~FrmMainMiningHost()
{
    // An hourglass still up when the host goes is taken down, so the application's override-cursor
    // stack is left as it was found.
    if (cursorShown_)
        QApplication::restoreOverrideCursor();
}

void FrmMainMiningHost::setCaption(const QString& label, const QString& caption)
{
    if (auto* shown = form_.findChild<QLabel*>(label))
        shown->setText(caption);
    else
        MiningHost::setCaption(label, caption);
}

QString FrmMainMiningHost::caption(const QString& label) const
{
    if (const auto* shown = form_.findChild<QLabel*>(label))
        return shown->text();
    return MiningHost::caption(label);
}

void FrmMainMiningHost::setBusyPointer(bool busy)
{
    MiningHost::setBusyPointer(busy);
    // One hourglass however often a pass asks for it: a pass that runs again
    // after itself asks twice and ends once.
    if (busy && !cursorShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorShown_ = true;
    } else if (!busy && cursorShown_) {
        QApplication::restoreOverrideCursor();
        cursorShown_ = false;
    }
}

void FrmMainMiningHost::yieldEvents(int n)
{
    for (int i = 0; i < n; ++i)
        QCoreApplication::processEvents();
}

void FrmMainMiningHost::showMainBrowser()
{
    form_.ui().web->show();
    form_.ui().webFrame->hide();
}

std::shared_ptr<PageDocument> FrmMainMiningHost::browserDocument()
{
    std::shared_ptr<PageDocument> doc = loader_.snapshot();
    if (doc)
        bridge_.bindDocument(*doc);
    return doc;
}

std::shared_ptr<PageDocument> FrmMainMiningHost::browserDocumentIfUnchanged(
    const std::shared_ptr<PageDocument>& taken)
{
    // A null document, or one the loader no longer reports as unchanged, gives nullptr and binds
    // nothing; the caller then needs a fresh one from browserDocument.
    if (!taken || !loader_.unchangedSince(*taken))
        return nullptr;
    bridge_.bindDocument(*taken);
    return taken;
}

void FrmMainMiningHost::displayCellCounts() { form_.showCellCounts(); }

void FrmMainMiningHost::promptDefinitionsChanged() { form_.showPageValuesAgain(); }

void FrmMainMiningHost::pageCaptured() { form_.showCapturedPage(); }

} // namespace ff
