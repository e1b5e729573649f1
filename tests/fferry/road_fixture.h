#pragma once
// The one fixture of the tests that walk the user's road in the program a
// person starts, on a new user's drive root: the window built by the
// composition root, the appraisal program (when it runs) played by the
// report peer in a process of its own, a saved listing page handed over by
// the built page catcher, the appraiser's real clicks on the page's labels
// and in the prompt dialog they open, and what reaches the Databook. Only
// message boxes and file dialogs are answered by the test (the dialogs
// stand-in); everything else is the program's own.
#include "main_window_fixture.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"
#include "common/program_instance.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/rules_catalogue.h"
#include "layouts/page_road_globals.h"
#include "support/report_peer_process.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVariant>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>

namespace ff::test {

// A passing road takes seconds; the bounds leave room for a busy machine.
inline constexpr int kRoadWaitMs = 60000;

// The saved listing of a site the tests teach, and the address the page
// catcher finds in it.
inline const QString kHarborViewPage = QStringLiteral("harbor_view_listing.htm");
inline const QString kListingAddress = QStringLiteral("https://www.harborhomes.example/listing/88-harbor-view");

// One label the appraiser teaches: the text clicked, the value the prompt
// dialog shows for it, the Databook field double-clicked and the report
// field (the report grid's description) clicked, and that report field's
// name. A report field of nullptr: the appraiser never opens the report
// side; "": opens it and picks nothing there (leaving the Databook side
// hands the data cell's rules to the report cell).
struct Taught {
    const char* label;
    const char* value;
    const char* databookField;
    const char* reportField;
    const char* targetField = nullptr;
};

// The rule pickers' categories: Append, Remove, Replace, Extract, ...
inline constexpr int kRemoveCategory = 1;
inline constexpr int kReplaceCategory = 2;
inline constexpr int kExtractCategory = 3;
// The compass images of directions SAMECELL ("Same cell") and INDEX ("Next
// cell").
inline constexpr int kSameCellImage = 4;
inline constexpr int kIndexImage = 5;

// Whether the appraisal program runs beside Fferry.
enum class Appraisal {
    // One open report of form type DT3 whose comparable slots are empty.
    Running,
    // Not running: Fferry's start is told No when it offers to launch it,
    // and the report's form list, which the prompt dialog shows first then,
    // is closed.
    NotRunning,
};

class RoadTest : public MainWindowTest {
protected:
    explicit RoadTest(Appraisal appraisal = Appraisal::Running) : appraisal_(appraisal) {}

    void SetUp() override;
    void TearDown() override;

    // The window as main() starts it, watched (handOversTaken,
    // handledPages) and given the size of the user's screen.
    void startProgram();
    // The next day: the program started again, with nothing of this run.
    void restart();

    // The page tests/fixtures/fferry/`fixture`, saved to the user's
    // downloads, handed over by the built page catcher, then taken by
    // Fferry's timer, shown and walked (`walked` holds once its cells are in).
    void handOver(const QString& fixture, const std::function<bool()>& walked);
    // Only the page catcher's part of it: the page saved to the user's
    // downloads and handed over, not yet taken.
    void liftPage(const QString& name, const QByteArray& markup);
    void liftFixture(const QString& fixture);
    // The same for a page the test wrote, saved as `name`.
    void handOverPage(const QString& name, const QByteArray& markup, const std::function<bool()>& walked);
    // A page as a browser saves it whole, NAME.htm beside NAME_files
    // holding its style sheet: the fixture `page`, with the fixture
    // `sheet` as NAME_files/site.css, handed over.
    void handOverSaved(const QString& page, const QString& sheet, const std::function<bool()>& walked);
    // Only the page catcher's part of that: the page saved whole and handed
    // over, not yet taken.
    void liftSaved(const QString& page, const QString& sheet);
    // The folder of the fixture `page` saved "complete" (NAME_files, beside
    // it in tests/fixtures/fferry) copied whole to the user's downloads,
    // and the font its sheet names, display-bold.ttf, taken from the
    // system's fonts (the fixtures keep none); handOver(page) then hands
    // the page over as the browser saved it. The saved page's path.
    QString saveComplete(const QString& page);
    // A site's results page saved whole (as liftSaved) and split into record
    // pages by its link's page break: waits until the first record page is
    // taken and captured, its key starting `firstKey`.
    void liftRecordPages(const QString& page, const QString& sheet, const QString& firstKey);
    // The link of `site` (the link table's WebSite) splits the site's pages
    // into record pages at `pageBreak`, typed as an appraiser does: Setup >
    // Configuration, Layout Links, the site's line, "Page break:", Return, Ok.
    void setPageBreak(const QString& site, const QString& pageBreak);
    // The harbor-view listing handed over and walked (its "Year Built:" is a
    // web cell), with the address it was saved from.
    void handOverTheListing();

    QWebEngineView* web() const { return find<QWebEngineView>(QStringLiteral("web")); }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }
    QToolButton* button(const char* name) const { return find<QToolButton>(QLatin1String(name)); }

    // Expert mode (Ctrl+Alt+Shift+X), then capture mode from the toolbar.
    void switchCaptureOn();

    // The value of a script run in the shown page: in the page's own world,
    // as the page's scripts see it, unless another world is named.
    QVariant inPage(const QString& script, quint32 world = QWebEngineScript::MainWorld);
    // The script text that finds, as `e`, the first element of the CSS
    // `selectors` that shows `label` (its white space read as the page
    // shows it); `e` is null when there is none.
    static QString Finding(const QString& selectors, const QString& label);
    // A real click of the appraiser's on that element, through the view's
    // focus proxy, a second after the last click was handled (quicker ones
    // are taken for a double click's second), the page scrolled to it first
    // when the window does not show it. False when the page does not show
    // the label (it may be being drawn anew).
    bool clickLabel(const QString& selectors, const QString& label);

    // Waits until the shown page takes clicks in capture mode: its event
    // script runs, the program has bound the page and told it that capture
    // mode is on. A click before that is the page's own (or not reported).
    void waitUntilThePageTakesClicks();
    // One click on `label` in capture mode opens the prompt dialog; `user`
    // does what the appraiser does in it and closes it.
    void inPromptDialog(const QString& selectors, const QString& label,
                        const std::function<void(frmPromptCellDialog&)>& user);
    // A double click on a field of the Databook tab's field list.
    static void pickDatabookField(frmPromptCellDialog& dialog, const QString& field);
    // The Appraisal tab, and a click on the report field of that description
    // in its grid (none for "").
    static void pickReportField(frmPromptCellDialog& dialog, const QString& description);
    // A click on a name in the list of the prompt's data cells (Databook
    // tab) or report cells (Appraisal tab): that cell is the one shown and
    // edited.
    static void chooseDataCell(frmPromptCellDialog& dialog, const QString& name);
    static void chooseReportCell(frmPromptCellDialog& dialog, const QString& name);
    // A rule picker (the prompt's, or the data cell's on the Databook tab):
    // the category's image, then the rule's line; its question is answered
    // `answer`.
    void addRule(frmPromptCellDialog& dialog, RuleKind kind, int category, const QString& rule,
                 const QString& answer);
    // The same for a rule that asks for two texts in its own form (what to
    // find and what to put in its place): `find` and `put` typed there, Ok.
    void addRule(frmPromptCellDialog& dialog, RuleKind kind, int category, const QString& rule, const QString& find,
                 const QString& put);
    // Maintenance > Edit Prompt Cell(s), which opens on the prompt last
    // taught: `text` typed into its Name: and its Data:, Ok.
    void editLastPrompt(const QString& text);
    // A click on `label` (CSS `selectors`), its Databook field `field`
    // picked, "Next cell" (the field after the label), and `more` (rules)
    // given to the field's data cell, clicked in the list of the prompt's
    // data cells: the value the dialog then shows, its rules applied.
    QString teachNextCell(const QString& selectors, const QString& label, const QString& field,
                          const std::function<void(frmPromptCellDialog&)>& more = {});
    // What the appraiser does in the prompt dialog a click on `t.label`
    // opens: the Databook field double-clicked, the report field (if any)
    // clicked, then Ok. Answers the value the dialog showed.
    QString teach(const QString& selectors, const Taught& t);

    // Alt+C: the page captured again with the prompts as they stand; true
    // once the data cell of `field` has found its value.
    bool captureAgain(const QString& field);

    // Save Layout into `file`, which the file dialog is given.
    void saveLayout(const QString& file);
    // Maintenance > Save Association(s): the shown page's site, new to the
    // link table, is added to it with the current layout.
    void linkTheNewSite();
    // The layout taught saved as Fieldferry/`layout`, the shown page's site
    // linked to it, capture mode off and the page captured again with it
    // (until the data cell of `field` has its value); the dialogs shown so
    // far forgotten.
    void saveAndLink(const QString& layout, const QString& field);

    // The web cell whose text reads `text`.
    static std::shared_ptr<webcell> cellReading(const QString& text);
    // The data and report cells of the loaded prompts by their target field.
    static std::shared_ptr<datacell> dataCell(const QString& field);
    static std::shared_ptr<orvcell> reportCell(const QString& field);
    // Lets the road run until the data cell of `field` has found its value,
    // at most the road's bound; true when it has.
    static bool waitForDataCell(const QString& field);

    // The captured value of the data cell of `field`, its rules applied.
    static QString captured(const QString& field);
    // W (Write Databook) on the Databook tab.
    void writeDatabook();
    // The Databook grid's column (2 the page's values, 3 the values W saves)
    // as "FIELD=value" of its non-blank cells.
    QStringList bookColumn(int column) const;

    // The Databook's COMPS records, each the values of `columns` (fields or
    // expressions over them) in order.
    static QList<QVariantList> compsRecords(const QStringList& columns);
    // The same, each record as its values joined by "|".
    static QStringList comps(const QStringList& fields);

    ProgramInstance running;
    std::unique_ptr<ReportPeerProcess> peer;

private:
    // The rule's line clicked in its picker, `answer` typed into the input
    // box it opens (none for a rule that asks in a form of its own).
    void pickRule(frmPromptCellDialog& dialog, RuleKind kind, int category, const QString& rule,
                  const std::optional<QString>& answer);
    // The fixture `sheet` saved as the style sheet of the page `page`
    // (NAME_files/site.css in the user's downloads).
    void saveSheetOf(const QString& page, const QString& sheet);

    Appraisal appraisal_;
};

} // namespace ff::test
