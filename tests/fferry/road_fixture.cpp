/*
 * Drives the running program the way a user would and reads back what it did. SetUp clears the
 * user folders of the drive root and, when the appraisal program is meant to run, starts the
 * report peer; startProgram builds the window, and every other helper needs that window. Pages
 * reach the program through the external pagelift binary, and the helpers then wait on the
 * program's own counters (handOversTaken, handledPages) and on its settings. Modal dialogs are
 * worked by a 20 ms QTimer, started before the action that opens them, which acts once on the
 * active modal widget. Results are read back from the global prompt and web cell lists, the
 * Databook grid and the COMPS table.
 */
#include "road_fixture.h"

#include "fferry/compose_fferry.h"

#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "editors/frm_prompt_edit.h"
#include "editors/frm_translate.h"
#include "editors/prompt_editor_session.h"
#include "mining/page_clicks.h"
#include "platform/controls/flex_grid.h"
#include "settings/frm_setup.h"
#include "support/form_child.h"
#include "ui_frm_prompt_edit.h"
#include "ui_frm_setup.h"
#include "ui_frm_translate.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include <optional>

namespace ff::test {

void RoadTest::SetUp()
{
    MainWindowTest::SetUp();
    // A new user's drive root: nothing but what the first start makes.
    for (const char* folder : {"Appraise", "Windows", "Fieldferry", "user"})
        QDir(root.file(QLatin1String(folder))).removeRecursively();
    // A failing assertion here ends SetUp before any peer is made, so peer stays null.
    ASSERT_FALSE(running.anotherIsRunning()); // the page catcher wakes this one
    // With the appraisal program not running, no report peer exists and peer stays null, so such
    // tests must not touch peer.
    if (appraisal_ == Appraisal::NotRunning)
        return;
    // The peer is given a single report, the one form type DT3, no fields, and the macros
    // SlotMacros builds for 3 with a function that returns an empty text.
    peer = std::make_unique<ReportPeerProcess>(
        QJsonObject{{"reports", QJsonArray{QStringLiteral("/home/ann/Reports/Comps.zap")}},
                    {"forms", QJsonArray{QStringLiteral("DT3")}},
                    {"fields", QJsonObject{}},
                    {"macros", SlotMacros(3, [](const QString&) { return QString(); })}});
    // On failure the peer's stderr is printed.
    ASSERT_TRUE(peer->started()) << peer->stderrText().toStdString();
}

void RoadTest::TearDown()
{
    // The window is torn down while the report peer is still alive; the peer is released only
    // after that.
    MainWindowTest::TearDown();
    peer.reset();
}

void RoadTest::startProgram()
{
    // When ComposeFferry yields nothing, the texts of the dialogs shown so far are printed to tell
    // why.
    form = ComposeFferry();
    ASSERT_TRUE(form) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    // Watching begins before WaitForStartUp, so whatever the road reports during start-up is
    // already counted.
    watchTheRoad();
    ASSERT_TRUE(WaitForStartUp(*form));
    form->resize(1280, 900);
}

void RoadTest::restart()
{
    // The order matters: the old window is closed and the globals are reset before a new window is
    // composed.
    closeWindow();
    ResetAll();
    startProgram();
}

void RoadTest::handOver(const QString& fixture, const std::function<bool()>& walked)
{
    QFile saved(QStringLiteral(FF_FIXTURES_DIR "/fferry/") + fixture);
    // An ASSERT in this helper returns only from the helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    handOverPage(fixture, saved.readAll(), walked);
}

void RoadTest::liftPage(const QString& name, const QByteArray& markup)
{
    // root.write answers the full path of the written file, and that path is what pagelift is
    // given.
    const QString page = root.write(QStringLiteral("Downloads/") + name, markup);
    QProcess pagelift;
    pagelift.setProcessChannelMode(QProcess::ForwardedChannels);
    pagelift.start(QStringLiteral(FF_BINARY_DIR "/pagelift"), {page});
    // The running program goes on meanwhile, as it does for the user.
    ASSERT_TRUE(WaitFor([&] { return pagelift.state() == QProcess::NotRunning; }, kRoadWaitMs));
    // The page catcher counts as successful only on a normal exit with code 0. A crash or a
    // nonzero code fails here.
    ASSERT_EQ(pagelift.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(pagelift.exitCode(), 0);
}

void RoadTest::liftFixture(const QString& fixture)
{
    QFile saved(QStringLiteral(FF_FIXTURES_DIR "/fferry/") + fixture);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    liftPage(fixture, saved.readAll());
}

void RoadTest::handOverPage(const QString& name, const QByteArray& markup, const std::function<bool()>& walked)
{
    // These are snapshots taken before lifting, so the wait below counts only the hand-overs and
    // handled pages that come after them.
    const int taken = handOversTaken;
    const qsizetype handled = handledPages.size();
    ASSERT_NO_FATAL_FAILURE(liftPage(name, markup));
    // The road tells when its timer took the hand-over and when it handled
    // the taken page once that had completed; the hand-over is cleared from
    // the settings and the taken page is still the one shown.
    const auto takenPageHandled = [&] {
        // Only entries added since the snapshot are scanned. A taken page handled earlier does not
        // count.
        for (qsizetype i = handled; i < handledPages.size(); ++i)
            if (handledPages[i].endsWith(QStringLiteral("/Taken/ViewSource.Htm")))
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            // Every condition must hold in the same poll: taken, handled, the ViewSource setting
            // empty, the Taken page shown, walked, and arrival idle. On a timeout the message
            // prints each piece.
            return handOversTaken > taken && takenPageHandled()
                   && IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QString())
                          .isEmpty()
                   && form->browserAddress().contains(QLatin1String("Taken")) && walked()
                   && !form->pageArrival().busy();
        },
        kRoadWaitMs))
        << form->browserAddress().toStdString() << " hand-overs taken " << handOversTaken - taken << " handled "
        << handledPages.mid(handled).join(QLatin1Char('|')).toStdString() << " cells " << gWebCells->Count() << " "
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

void RoadTest::saveSheetOf(const QString& page, const QString& sheet)
{
    QFile saved(QStringLiteral(FF_FIXTURES_DIR "/fferry/") + sheet);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // For example, "birch_lane_listing.htm" gives "birch_lane_listing", so the sheet is written to
    // Downloads/birch_lane_listing_files/site.css.
    const QString name = QFileInfo(page).completeBaseName();
    root.write(QStringLiteral("Downloads/") + name + QStringLiteral("_files/site.css"), saved.readAll());
}

void RoadTest::handOverSaved(const QString& page, const QString& sheet, const std::function<bool()>& walked)
{
    // The sheet is written before the page is handed over, so it is already there when the page is
    // taken.
    ASSERT_NO_FATAL_FAILURE(saveSheetOf(page, sheet));
    handOver(page, walked);
}

void RoadTest::liftSaved(const QString& page, const QString& sheet)
{
    ASSERT_NO_FATAL_FAILURE(saveSheetOf(page, sheet));
    liftFixture(page);
}

QString RoadTest::saveComplete(const QString& page)
{
    // For example, "x.htm" gives the folder name "x_files", read from the fixtures and written
    // under Downloads.
    const QString name = QFileInfo(page).completeBaseName() + QStringLiteral("_files");
    const QDir parts(QStringLiteral(FF_FIXTURES_DIR "/fferry/") + name);
    // Only plain files are copied; subfolders of the _files folder are not walked.
    for (const QString& file : parts.entryList(QDir::Files)) {
        QFile part(parts.filePath(file));
        // EXPECT rather than ASSERT, so one unreadable part does not stop the others from being
        // copied.
        EXPECT_TRUE(part.open(QIODevice::ReadOnly)) << file.toStdString();
        root.write(QStringLiteral("Downloads/%1/%2").arg(name, file), part.readAll());
    }
    // When the system font is missing, the expectation fails and an empty display-bold.ttf is
    // still written.
    QFile font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf"));
    EXPECT_TRUE(font.open(QIODevice::ReadOnly));
    root.write(QStringLiteral("Downloads/%1/display-bold.ttf").arg(name), font.readAll());
    // Only the _files folder and the font are written here; the answered path is where handOver
    // later saves the page.
    return root.file(QStringLiteral("Downloads/") + page);
}

void RoadTest::liftRecordPages(const QString& page, const QString& sheet, const QString& firstKey)
{
    const qsizetype handled = handledPages.size();
    ASSERT_NO_FATAL_FAILURE(liftSaved(page, sheet));
    ASSERT_TRUE(WaitFor(
        [&] {
            // Both must have happened since the snapshot: PAGE1.htm handled and CENTRALKEY
            // captured with the expected start. A missing data cell reads "(no data cell)".
            return handledPages.mid(handled).join(u' ').contains(QLatin1String("/PAGE1.htm"))
                   && captured(QStringLiteral("CENTRALKEY")).startsWith(firstKey) && !form->pageArrival().busy();
        },
        kRoadWaitMs))
        << handledPages.mid(handled).join(u' ').toStdString() << " " << dialogs.texts().join(u'|').toStdString();
}

void RoadTest::setPageBreak(const QString& site, const QString& pageBreak)
{
    // done makes the timer act on the setup dialog only once, even though it keeps firing while
    // the dialog is open.
    bool done = false;
    QString problem;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* setup = qobject_cast<frmSetup*>(QApplication::activeModalWidget());
        if (!setup || done)
            return;
        done = true;
        Ui::frmSetup& ui = setup->ui();
        ui.TabSetup->setCurrentWidget(ui.tabLayoutLinks);
        QTableView* grid = ui.grdlayoutlink;
        QAbstractItemModel* links = grid->model();
        int siteColumn = -1;
        // The WebSite column is found by a case-insensitive match on its header. When headers
        // repeat, the last one wins; -1 means none was found.
        for (int c = 0; links && c < links->columnCount(); ++c)
            if (links->headerData(c, Qt::Horizontal).toString().compare(u"WebSite", Qt::CaseInsensitive) == 0)
                siteColumn = c;
        QModelIndex line;
        // The last row whose WebSite text equals site exactly is chosen.
        for (int r = 0; siteColumn >= 0 && r < links->rowCount(); ++r)
            if (links->index(r, siteColumn).data().toString() == site)
                line = links->index(r, siteColumn);
        if (!line.isValid()) {
            problem = QStringLiteral("no line for the site");
        } else {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(line).center());
            // The click must select that site's line; otherwise the page break would be typed into
            // another link.
            if (ui.lblWebSite->text() != site)
                problem = QStringLiteral("the line clicked shows ") + ui.lblWebSite->text();
            // Select-all before typing replaces any page break already there rather than appending
            // to it.
            ui.txtPageBreak->selectAll();
            QTest::keyClicks(ui.txtPageBreak, pageBreak);
            QTest::keyClick(ui.txtPageBreak, Qt::Key_Return);
        }
        // Ok is pressed even after a problem, so the dialog closes and trigger() below returns. It
        // is skipped when the dialog is no longer shown.
        if (setup->isVisible())
            ui.cmdOk->click();
    });
    // The timer starts before trigger(), because trigger() does not return while the setup dialog
    // is open.
    watch.start(20);
    find<QAction>(QStringLiteral("SetupMenuItem_1"))->trigger();
    watch.stop();
    // done stays false when no frmSetup ever became the active modal widget.
    ASSERT_TRUE(done);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
}

void RoadTest::handOverTheListing()
{
    handOver(kHarborViewPage, [] { return bool(cellReading(QStringLiteral("Year Built:"))); });
    // The page catcher must record the listing address the page was saved from.
    EXPECT_EQ(IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("Original Url"), QString()),
              kListingAddress);
}

void RoadTest::switchCaptureOn()
{
    // The key goes to the window handle; capture's toolbar button is checked for visibility only
    // after this.
    QTest::keyClick(form->windowHandle(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QToolButton* capture = button("imaFieldferry_1");
    ASSERT_TRUE(capture && capture->isVisible());
    QTest::mouseClick(capture, Qt::LeftButton);
    ASSERT_TRUE(gCaptureMode);
}

QVariant RoadTest::inPage(const QString& script, quint32 world)
{
    // The answer lives in a shared_ptr, so a callback that arrives after the wait has timed out
    // still writes to live memory.
    auto answer = std::make_shared<std::optional<QVariant>>();
    web()->page()->runJavaScript(script, world, [answer](const QVariant& v) { *answer = v; });
    WaitFor([answer] { return answer->has_value(); }, kRoadWaitMs);
    // On a timeout the result is an invalid QVariant.
    return answer->value_or(QVariant());
}

QString RoadTest::Finding(const QString& selectors, const QString& label)
{
    // Selectors and label are JSON-encoded as a JS array literal, so quotes or backslashes in them
    // cannot break the script; "Homes for sale" with "a" becomes ["a","Homes for sale"].
    const QString quoted =
        QString::fromUtf8(QJsonDocument(QJsonArray{selectors, label}).toJson(QJsonDocument::Compact));
    // Runs of white space collapse to one space and the ends are trimmed before the exact
    // comparison; the first match in document order wins.
    return QStringLiteral("var q = %1, all = document.querySelectorAll(q[0]), e = null;"
                          "for (var i = 0; i < all.length && !e; i++)"
                          "  if (all[i].textContent.replace(/\\s+/g, ' ').trim() === q[1]) e = all[i];")
        .arg(quoted);
}

bool RoadTest::clickLabel(const QString& selectors, const QString& label)
{
    // The script answers the element's centre in viewport coordinates, the same frame the focus
    // proxy's click point uses.
    const QVariantList xy =
        inPage(QStringLiteral("(function () {") + Finding(selectors, label)
               + QStringLiteral("if (!e) return null; var r = e.getBoundingClientRect();"
                                // Scrolled to, as the appraiser does, when the
                                // window does not show it.
                                "if (r.top < 0 || r.bottom > innerHeight) {"
                                "  e.scrollIntoView({block: 'center'}); r = e.getBoundingClientRect(); }"
                                "return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
            .toList();
    // A null answer or an invalid one converts to an empty list, so a missing label returns false
    // and nothing is clicked.
    if (xy.size() != 2)
        return false;
    const QDateTime done = QDateTime::fromString(gClickDoneTime, QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    // Waits up to 5 s until secsTo counts at least 2 whole seconds since the last handled click;
    // an empty or unparsable time skips the wait.
    WaitFor([&] { return !done.isValid() || done.secsTo(QDateTime::currentDateTime()) >= 2; }, 5000);
    QWidget* proxy = web()->focusProxy();
    EXPECT_TRUE(proxy);
    if (!proxy)
        return false;
    QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
    return true;
}

void RoadTest::waitUntilThePageTakesClicks()
{
    // The page cancels its clicks exactly when the program told it its own
    // token: capture mode on and this document the one bound. The page is
    // asked again whenever its last answer came back no.
    struct Look {
        // asking keeps a second query from being sent while one is still unanswered.
        bool asking = false;
        bool takes = false;
    };
    // Shared so that a late callback, after WaitFor gives up, does not touch a dead stack object.
    const auto look = std::make_shared<Look>();
    const bool takes = WaitFor(
        [&] {
            // A new query is sent only when none is pending and the last answer was no.
            if (!look->takes && !look->asking) {
                look->asking = true;
                // The check runs in ApplicationWorld, where the program's token variables are
                // read.
                web()->page()->runJavaScript(
                    QStringLiteral("!!window.__ffToken && window.__ffCancelClicks === window.__ffToken"),
                    QWebEngineScript::ApplicationWorld, [look](const QVariant& v) {
                        look->takes = v.toBool();
                        look->asking = false;
                    });
            }
            return look->takes;
        },
        kRoadWaitMs);
    ASSERT_TRUE(takes) << "the page does not take clicks in capture mode";
}

void RoadTest::inPromptDialog(const QString& selectors, const QString& label,
                              const std::function<void(frmPromptCellDialog&)>& user)
{
    SCOPED_TRACE(label.toStdString());
    ASSERT_NO_FATAL_FAILURE(waitUntilThePageTakesClicks());
    bool opened = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<frmPromptCellDialog*>(modal);
        if (!dialog) {
            // In the not-running case, any other modal QDialog (the report's form list) is
            // rejected so that the prompt dialog can follow.
            if (auto* formList = qobject_cast<QDialog*>(modal); formList && appraisal_ == Appraisal::NotRunning)
                formList->reject();
            return;
        }
        // user runs only once; later ticks are ignored while the prompt dialog stays open.
        if (opened)
            return;
        opened = true;
        user(*dialog);
    });
    watch.start(20);
    // When the label is not found, a failure is recorded and no dialog is waited for; the timer
    // stops when it goes out of scope.
    if (!clickLabel(selectors, label)) {
        ADD_FAILURE() << "no " << label.toStdString() << " on the page";
        return;
    }
    // user must close the dialog: the wait needs it opened and no modal widget left.
    ASSERT_TRUE(WaitFor([&] { return opened && !QApplication::activeModalWidget(); }, kRoadWaitMs))
        << (opened ? "the prompt dialog stayed open " : "no prompt dialog opened ")
        << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

void RoadTest::pickDatabookField(frmPromptCellDialog& dialog, const QString& field)
{
    Ui::frmPromptCellDialog& ui = dialog.ui();
    ui.TabTarget->setCurrentIndex(kDatabookTab);
    // Switching tabs needs processed events before item rectangles are valid.
    QCoreApplication::processEvents(); // the page is laid out before it is clicked
    QListWidget* fields = ui.lstDatacellTargetField;
    const auto found = fields->findItems(field, Qt::MatchExactly);
    // Exactly one list entry of that name is required; zero or duplicate entries fail and print
    // the whole list.
    if (found.size() != 1) {
        QStringList listed;
        for (int i = 0; i < fields->count(); ++i)
            listed << fields->item(i)->text();
        ADD_FAILURE() << found.size() << " Databook fields " << field.toStdString() << " in "
                      << listed.join(QLatin1Char(',')).toStdString();
        return;
    }
    fields->scrollToItem(found.front());
    QCoreApplication::processEvents();
    const QPoint at = fields->visualItemRect(found.front()).center();
    // A single click selects the entry, and the double click then adds the field as a data cell.
    QTest::mouseClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // The double click must leave exactly one data cell of that name; a repeated pick that added a
    // duplicate would fail here.
    EXPECT_EQ(ui.lstDataCellNames->findItems(field, Qt::MatchExactly).size(), 1)
        << "the double click at " << at.x() << "," << at.y() << " on a list " << fields->isVisible() << " "
        << fields->viewport()->width() << "x" << fields->viewport()->height() << " did not name one data cell";
}

void RoadTest::pickReportField(frmPromptCellDialog& dialog, const QString& description)
{
    Ui::frmPromptCellDialog& ui = dialog.ui();
    ui.TabTarget->setCurrentIndex(kAppraisalTab);
    QCoreApplication::processEvents();
    FlexGrid& grid = *ui.msfOrv;
    // An empty description skips the loop, so only the tab switch happens; a description that
    // matches nothing also clicks nothing, silently.
    for (int row = 0; !description.isEmpty() && row < grid.rowCount(); ++row) {
        // The trimmed description in column 0 is matched, and the click goes to column 1 of the
        // first matching row.
        if (grid.TextMatrix(row, 0).trimmed() == description) {
            const QModelIndex cell = grid.model()->index(row, 1);
            grid.scrollTo(cell);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
            return;
        }
    }
}

namespace {

void ClickItem(QListWidget* list, const QString& name)
{
    const auto found = list->findItems(name, Qt::MatchExactly);
    // The same rule as pickDatabookField: exactly one item, or a failure that lists the items.
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " items " << name.toStdString() << " in "
                      << Items(list).join(QLatin1Char(',')).toStdString();
        return;
    }
    list->scrollToItem(found.front());
    QCoreApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.front()).center());
}

} // namespace

void RoadTest::chooseDataCell(frmPromptCellDialog& dialog, const QString& name)
{
    // The tab is switched first so the list is shown and its item rectangles are real.
    dialog.ui().TabTarget->setCurrentIndex(kDatabookTab);
    ClickItem(dialog.ui().lstDataCellNames, name);
}

void RoadTest::chooseReportCell(frmPromptCellDialog& dialog, const QString& name)
{
    dialog.ui().TabTarget->setCurrentIndex(kAppraisalTab);
    ClickItem(dialog.ui().lstOrvCellNames, name);
}

void RoadTest::pickRule(frmPromptCellDialog& dialog, RuleKind kind, int category, const QString& rule,
                        const std::optional<QString>& answer)
{
    // Only data rules switch to the Databook tab; other kinds use whatever tab is current.
    if (kind == RuleKind::Data)
        dialog.ui().TabTarget->setCurrentIndex(kDatabookTab);
    const frmPromptCellDialog::RulePickerWidgets& picker = dialog.rulePickerWidgets(kind);
    // Clicking the category image shows that category's list of rules.
    QTest::mouseClick(picker.images[category], Qt::LeftButton);
    QListWidget* list = picker.lists[category];
    const auto found = list->findItems(rule, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << rule.toStdString() << " in " << Items(list).join(QLatin1Char(',')).toStdString();
    list->scrollToItem(found.front());
    QCoreApplication::processEvents();
    // The answer is queued before the click, because the click opens its input box at once.
    if (answer)
        dialogs.typeIn(*answer);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.front()).center());
}

void RoadTest::addRule(frmPromptCellDialog& dialog, RuleKind kind, int category, const QString& rule,
                       const QString& answer)
{
    // The single-text form simply forwards the answer to pickRule.
    pickRule(dialog, kind, category, rule, answer);
}

void RoadTest::addRule(frmPromptCellDialog& dialog, RuleKind kind, int category, const QString& rule,
                       const QString& find, const QString& put)
{
    // typed makes the translate form get its two texts only once.
    bool typed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* form = qobject_cast<frmTranslate*>(QApplication::activeModalWidget());
        if (!form || typed)
            return;
        typed = true;
        QTest::keyClicks(form->ui().txtSource, find);
        QTest::keyClicks(form->ui().txtTarget, put);
        QTest::mouseClick(form->ui().CmdOK, Qt::LeftButton);
    });
    watch.start(20);
    pickRule(dialog, kind, category, rule, std::nullopt);
    // typed stays false when no frmTranslate became modal while the rule was picked.
    EXPECT_TRUE(typed) << rule.toStdString() << " asked for no two texts";
}

void RoadTest::editLastPrompt(const QString& text)
{
    find<QAction>(QStringLiteral("MaintenaceMenuItem_5"))->trigger();
    QPointer<frmPromptEdit> editor;
    // The editor is looked up again on each poll; QPointer turns null if the editor is deleted.
    ASSERT_TRUE(WaitFor([&] { return (editor = form->findChild<frmPromptEdit*>()) && editor->isVisible(); },
                        kRoadWaitMs));
    Ui::frmPromptEdit& ui = editor->ui();
    // The same text replaces both Name and Data.
    for (QLineEdit* box : {ui.txtName, ui.txtData}) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    QTest::mouseClick(ui.cmdOk, Qt::LeftButton);
    // Passes when the editor is deleted or only hidden after Ok.
    EXPECT_TRUE(!editor || !editor->isVisible()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

bool RoadTest::captureAgain(const QString& field)
{
    // Every data cell's found flag is cleared, so the wait sees a new find and not one left from
    // before.
    for (const auto& prompt : *gPromptCells)
        for (const auto& cell : *prompt->datacells())
            cell->found = false;
    QTest::keyClick(form->windowHandle(), Qt::Key_C, Qt::AltModifier);
    return waitForDataCell(field);
}

QString RoadTest::teach(const QString& selectors, const Taught& t)
{
    QString shown;
    inPromptDialog(selectors, QLatin1String(t.label), [&](frmPromptCellDialog& dialog) {
        // Read as the dialog opens, before any field is picked, so it is the clicked label's own
        // value.
        shown = dialog.ui().lblDataCellData->text();
        pickDatabookField(dialog, QLatin1String(t.databookField));
        // nullptr skips the report side; "" still switches to the Appraisal tab but clicks nothing
        // there.
        if (t.reportField)
            pickReportField(dialog, QLatin1String(t.reportField));
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    return shown;
}

QString RoadTest::teachNextCell(const QString& selectors, const QString& label, const QString& field,
                               const std::function<void(frmPromptCellDialog&)>& more)
{
    QString shown;
    inPromptDialog(selectors, label, [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, field);
        // The INDEX image makes the data cell read the field after the label.
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        // The data cell is chosen only when there are rules to give; the value shown then has
        // those rules applied.
        if (more) {
            chooseDataCell(dialog, field);
            more(dialog);
        }
        shown = dialog.ui().lblDataCellApply->text().trimmed();
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    return shown;
}

void RoadTest::saveLayout(const QString& file)
{
    // The file name is queued for the file dialog before the Save button opens it.
    dialogs.pickFile(file);
    QTest::mouseClick(button("imaFieldferry_3"), Qt::LeftButton);
    ASSERT_GT(QFileInfo(file).size(), 0) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

void RoadTest::linkTheNewSite()
{
    // Queued before the menu item, whose question comes while trigger() runs.
    dialogs.answer(Answer::Yes); // the site is new to the link table: add it
    find<QAction>(QStringLiteral("MaintenaceMenuItem_9"))->trigger();
}

void RoadTest::saveAndLink(const QString& layout, const QString& field)
{
    ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/") + layout)));
    linkTheNewSite();
    // This toolbar button must turn capture mode off, as the assertion below checks.
    QTest::mouseClick(button("imaFieldferry_0"), Qt::LeftButton);
    ASSERT_FALSE(gCaptureMode);
    ASSERT_TRUE(captureAgain(field));
    // Dialog texts are cleared so that later checks see only what follows.
    dialogs.clear();
}

std::shared_ptr<webcell> RoadTest::cellReading(const QString& text)
{
    // The first web cell whose trimmed text equals text exactly; nullptr when none does.
    for (const auto& c : *gWebCells)
        if (c->Data.trimmed() == text)
            return c;
    return nullptr;
}

std::shared_ptr<datacell> RoadTest::dataCell(const QString& field)
{
    // The first data cell across all prompts whose trimmed Name matches field, ignoring case.
    for (const auto& prompt : *gPromptCells)
        for (const auto& cell : *prompt->datacells())
            if (QString(cell->Name).trimmed().compare(field, Qt::CaseInsensitive) == 0)
                return cell;
    return nullptr;
}

std::shared_ptr<orvcell> RoadTest::reportCell(const QString& field)
{
    // Matches TargetField ignoring case but without trimming, unlike dataCell.
    for (const auto& prompt : *gPromptCells)
        for (const auto& cell : *prompt->Orvcells())
            if (QString(cell->TargetField).compare(field, Qt::CaseInsensitive) == 0)
                return cell;
    return nullptr;
}

bool RoadTest::waitForDataCell(const QString& field)
{
    return WaitFor(
        [&] {
            // The cell is looked up again on each poll, since the prompts' cells may be replaced
            // meanwhile.
            const auto cell = dataCell(field);
            return cell && cell->found;
        },
        kRoadWaitMs);
}

QString RoadTest::captured(const QString& field)
{
    const auto cell = dataCell(field);
    // A missing cell gives a visible marker text instead of an empty string.
    return cell ? QString(cell->DataRulesApplied).trimmed() : QStringLiteral("(no data cell)");
}

void RoadTest::writeDatabook()
{
    // Index 2 must be the Databook tab; the assertion catches a tab that would not switch.
    tabs()->setCurrentIndex(2);
    ASSERT_EQ(tabs()->currentIndex(), 2);
    QTest::mouseClick(button("imaDataWrite_1"), Qt::LeftButton);
}

QStringList RoadTest::bookColumn(int column) const
{
    const FlexGrid& book = form->msfDatabook();
    QStringList cells;
    // Every row is checked, row 0 included; a cell blank after trimming is left out, giving
    // entries such as "ADDRESS=14 BIRCH LANE".
    for (int row = 0; row < book.Rows(); ++row)
        if (!book.TextMatrix(row, column).trimmed().isEmpty())
            cells << book.TextMatrix(row, 0) + QLatin1Char('=') + book.TextMatrix(row, column);
    return cells;
}

QList<QVariantList> RoadTest::compsRecords(const QStringList& columns)
{
    // The Databook the program saves into, a file or a server's database:
    // a server's names are upper case and quoted, as the program spells them.
    DbConnection db;
    db.openDataSource(TargetDatabookPath());
    // Only plain identifiers are upper-cased and quoted: "address" becomes quoted ADDRESS, while
    // an expression such as "COUNT(*)" passes unchanged.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList selected;
    for (const QString& column : columns)
        selected << (plainName.match(column).hasMatch() ? DbConnection::quoted(column.toUpper()) : column);
    QSqlQuery q(db.database());
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2")
                    .arg(selected.join(QStringLiteral(", ")), DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS")))))) {
        // A failing query records the database's error and answers no records.
        ADD_FAILURE() << q.lastError().text().toStdString();
        return {};
    }
    QList<QVariantList> records;
    while (q.next()) {
        QVariantList values;
        // Values are taken by position, so each record follows the order of columns.
        for (int i = 0; i < columns.size(); ++i)
            values << q.value(i);
        records << values;
    }
    return records;
}

QStringList RoadTest::comps(const QStringList& fields)
{
    QStringList records;
    for (const QVariantList& values : compsRecords(fields)) {
        QStringList texts;
        for (const QVariant& value : values)
            texts << value.toString();
        // For example, the values "14 BIRCH LANE" and "415000" become "14 BIRCH LANE|415000".
        records << texts.join(QLatin1Char('|'));
    }
    return records;
}

} // namespace ff::test
