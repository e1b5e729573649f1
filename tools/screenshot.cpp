// Starts the main window offscreen over a throw-away drive root and saves a
// picture of it, so a person can look at the window's layout without a
// screen:
//   fferry_screenshot OUT.png [WIDTHxHEIGHT] [TAB] [expert] [prompt|raw]
// TAB is 0 (browser), 1 (appraisal) or 2 (Databook); "expert" shows the
#include "fferry/compose_fferry.h"
// expert toolbar. "prompt" takes the prompt definition dialog instead (on
// the tab TAB, 0 Appraisal or 1 Databook), opened on a clicked "List
// Price:", and "raw" the raw prompt editor on that prompt. A window is taken
// at the size it opens with unless a size is given. Message boxes are
// answered No and printed.
#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/frm_prompt_edit.h"
#include "editors/prompt_editor_host.h"
#include "mining/cell_copies.h"
#include "main_window/frm_main.h"
#include "platform/browser/browser_environment.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

class PrintedDialogs final : public ff::Dialogs {
public:
    void message(const QString& text, const QString&) override { print(text); }
    ff::Answer ask(const QString& text, const QString&, ff::Buttons, std::optional<ff::Answer> = std::nullopt) override
    {
        print(text);
        return ff::Answer::No;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        print(prompt);
        return std::nullopt;
    }
    std::optional<QString> chooseFile(const ff::FileDialogRequest& request) override
    {
        print(request.title);
        return std::nullopt;
    }

private:
    static void print(const QString& text) { QTextStream(stderr) << "box: " << text << '\n'; }
};

void Settle(int passes)
{
    for (int i = 0; i < passes; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What a click on a page's "List Price:" leaves for the prompt editors.
void ClickListPrice()
{
    const std::shared_ptr<ff::webcell> cell = ff::gWebCells->Add(QStringLiteral("LISTPRICE"));
    cell->id = cell->uniqueid = QStringLiteral("C1");
    cell->Data = cell->BreakText = QStringLiteral("List Price:");
    cell->setCelltype(QStringLiteral("TD"));
    ff::gWebCell = cell;
    ff::gPromptCell = ff::AddOrEditPromptCellByRules(*ff::gPromptCells, *cell);
}

// Saves a picture of the dialog as it opens (or at `size` when one is given).
bool SaveDialog(QWidget& dialog, const QSize& size, const QString& out)
{
    dialog.show();
    if (size.isValid())
        dialog.resize(size);
    Settle(20);
    const bool saved = dialog.grab().save(out);
    QTextStream(stderr) << (saved ? "saved " : "could not save ") << out << ' ' << dialog.width() << 'x'
                        << dialog.height() << '\n';
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: fferry_screenshot OUT.png [WIDTHxHEIGHT] [TAB] [expert]\n";
        return 2;
    }
    QSize size;
    int tab = 0;
    bool expert = false;
    QString dialogName;
    for (const QString& arg : args.mid(1)) {
        if (arg == QLatin1String("expert"))
            expert = true;
        else if (arg == QLatin1String("prompt") || arg == QLatin1String("raw"))
            dialogName = arg;
        else if (arg.contains(QLatin1Char('x')))
            size = QSize(arg.section(QLatin1Char('x'), 0, 0).toInt(), arg.section(QLatin1Char('x'), 1).toInt());
        else
            tab = arg.toInt();
    }

    // A fresh drive root: the window as a new user's first start shows it.
    QTemporaryDir root;
    qputenv("FFERRY_ROOT", root.path().toUtf8());

    PrintedDialogs dialogs;
    ff::InstallDialogs(&dialogs);
    std::unique_ptr<ff::frmMain> form = ff::ComposeFferry();
    if (!form)
        return 1;
    if (!dialogName.isEmpty()) {
        // A report of form type DT3 is open: the dialog asks for no form.
        ff::PromptEditorHost host;
        host.setFormType(QStringLiteral("DT3"));
        const ff::PromptEditorHostScope hostScope(host);
        ClickListPrice();
        bool saved = false;
        if (dialogName == QLatin1String("prompt")) {
            ff::frmPromptCellDialog dialog(form.get());
            dialog.Form_Load();
            dialog.findChild<QTabWidget*>(QStringLiteral("TabTarget"))->setCurrentIndex(tab);
            saved = SaveDialog(dialog, size, args.first());
            dialog.reject();
        } else {
            ff::frmPromptEdit dialog(form.get());
            dialog.Form_Load();
            saved = SaveDialog(dialog, size, args.first());
            dialog.reject();
        }
        form.reset();
        ff::InstallDialogs(nullptr);
        return saved ? 0 : 1;
    }
    // The window as its user finds it once started: the report looked for,
    // the grids filled.
    QElapsedTimer startUp;
    startUp.start();
    while (!form->isStarted() && startUp.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    form->ExpertModeOn(expert);
    // The appraisal tab as a report of form type DT3 shows it (the built-in
    // field map's rows); without a report the tab stays closed.
    if (tab == 1) {
        form->report.txtFormType = QStringLiteral("DT3");
        form->SetTabCaptions();
    }
    QTabWidget* tabs = form->findChild<QTabWidget*>(QStringLiteral("TabFieldferry"));
    if (!tabs->isTabEnabled(tab))
        QTextStream(stderr) << "tab " << tab << " is disabled; shown all the same\n";
    tabs->setTabEnabled(tab, true);
    tabs->setCurrentIndex(tab);
    if (size.isValid())
        form->resize(size.expandedTo(form->minimumSize()));
    Settle(20);
    const bool saved = form->grab().save(args.first());
    // The caption is the window frame's, which a grab leaves out.
    QTextStream(stderr) << "caption: " << form->windowTitle() << '\n';
    QTextStream(stderr) << (saved ? "saved " : "could not save ") << args.first() << ' ' << form->width() << 'x'
                        << form->height() << '\n';
    form.reset();
    ff::InstallDialogs(nullptr);
    return saved ? 0 : 1;
}
