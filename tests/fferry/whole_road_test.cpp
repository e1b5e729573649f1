// The whole road in the program a person starts, on a new user's drive root:
// the window built by the composition root, the appraisal program played by
// the report peer in a process of its own, a listing page handed over by
// the built page catcher. The appraiser teaches the site by clicking its
// labels in capture mode and picking targets in the prompt dialog, saves
// the layout and links it to the site; the next hand-over of the page is
// captured with that layout, saved into the Databook and sent to a
// comparable slot of the report. Only message boxes and file dialogs are
// answered by the test (the dialogs stand-in); everything else is the
// program's own.
#include "fferry/compose_fferry.h"

#include "main_window_fixture.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"
#include "common/ini_file.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_session.h"
#include "layouts/layout_link_table.h"
#include "layouts/page_road_globals.h"
#include "layouts/site_key.h"
#include "mining/page_clicks.h"
#include "platform/controls/flex_grid.h"
#include "support/report_peer_process.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QListWidget>
#include <QProcess>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

namespace ff::test {
namespace {

// A passing run takes some seconds; the bounds leave room for a busy machine.
constexpr int kWaitMs = 60000;

const QString kAddress = QStringLiteral("https://www.harborhomes.example/listing/88-harbor-view");

// One label the appraiser teaches: the text clicked, the value the default
// direction finds for it, the Databook field and the report field picked.
struct Taught {
    const char* label;
    const char* value;
    const char* databookField;
    const char* reportField; // the report grid's description
    const char* targetField; // the report field's name
};
const Taught kTaught[] = {
    {"Address:", "88 Harbor View Drive", "ADDRESS", "Address", "ADDRESS"},
    {"Price:", "$612,500", "SELLINGPR", "Sale Price", "SELLINGPR"},
    {"Living Area:", "2,140", "GLA", "Gross Living Area", "GLA"},
};

class WholeRoad : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A new user's drive root: nothing but what the first start makes.
        for (const char* folder : {"Appraise", "Windows", "Fieldferry", "user"})
            QDir(root.file(QLatin1String(folder))).removeRecursively();
        ASSERT_FALSE(running.anotherIsRunning());
        // The appraisal program with one open report of form type DT3 whose
        // comparable slots are empty.
        peer = std::make_unique<ReportPeerProcess>(
            QJsonObject{{"reports", QJsonArray{QStringLiteral("/home/ann/Reports/Harbor.zap")}},
                        {"forms", QJsonArray{QStringLiteral("DT3")}},
                        {"fields", QJsonObject{}},
                        {"macros", SlotMacros(3, [](const QString&) { return QString(); })}});
        ASSERT_TRUE(peer->started()) << peer->stderrText().toStdString();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        peer.reset();
    }

    void compose()
    {
        form = ComposeFferry();
        ASSERT_TRUE(form) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(WaitForStartUp(*form));
        form->resize(1280, 900);
    }

    // The built page catcher hands the saved page over, as the browser's
    // "view source" would start it.
    void handOver()
    {
        QFile saved(QStringLiteral(FF_FIXTURES_DIR "/fferry/harbor_view_listing.htm"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString page = root.write(QStringLiteral("Downloads/harbor_view_listing.htm"), saved.readAll());
        QProcess pagelift;
        pagelift.setProcessChannelMode(QProcess::ForwardedChannels);
        pagelift.start(QStringLiteral(FF_BINARY_DIR "/pagelift"), {page});
        ASSERT_TRUE(pagelift.waitForFinished(kWaitMs));
        ASSERT_EQ(pagelift.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(pagelift.exitCode(), 0);
        EXPECT_EQ(IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("Original Url"), QString()),
                  kAddress);
    }
    // Fferry's timer has taken the hand-over and the page is shown and walked.
    void waitForThePage()
    {
        ASSERT_TRUE(WaitFor(
            [&] {
                return IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QString())
                           .isEmpty()
                       && cellReading(QStringLiteral("Year Built:")) && !form->pageArrival().busy();
            },
            kWaitMs))
            << form->browserAddress().toStdString() << " cells " << gWebCells->Count() << " "
            << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }

    static std::shared_ptr<webcell> cellReading(const QString& text)
    {
        for (const auto& c : *gWebCells)
            if (c->Data.trimmed() == text)
                return c;
        return nullptr;
    }

    QWebEngineView* web() const { return find<QWebEngineView>(QStringLiteral("web")); }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }
    QToolButton* button(const char* name) const { return find<QToolButton>(QLatin1String(name)); }

    // The centre of the page element whose own text is `label`, in the
    // view's coordinates.
    QPoint centreOf(const QString& label)
    {
        const QString script =
            QStringLiteral("(function (t) {"
                           "  var all = document.getElementsByTagName('span');"
                           "  for (var i = 0; i < all.length; i++) {"
                           "    if (all[i].textContent.trim() !== t) continue;"
                           "    var r = all[i].getBoundingClientRect();"
                           "    return [r.left + r.width / 2, r.top + r.height / 2];"
                           "  }"
                           "  return document.location.href;"
                           "})('%1')")
                .arg(label);
        auto answer = std::make_shared<std::optional<QVariant>>();
        web()->page()->runJavaScript(script, [answer](const QVariant& v) { *answer = v; });
        WaitFor([answer] { return answer->has_value(); }, kWaitMs);
        const QVariantList xy = answer->value_or(QVariant()).toList();
        return xy.size() == 2 ? QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())) : QPoint(-1, -1);
    }

    // A click of the appraiser's on the page: a second after the last one
    // was handled (quicker clicks are taken for a double click's second).
    void clickOnPage(const QString& label)
    {
        const QPoint at = centreOf(label);
        if (at.x() < 0)
            return; // the page is being redrawn: the next try finds it
        const QDateTime done = QDateTime::fromString(gClickDoneTime, QStringLiteral("MM/dd/yyyy hh:mm:ss"));
        WaitFor([&] { return !done.isValid() || done.secsTo(QDateTime::currentDateTime()) >= 2; }, 5000);
        QWidget* proxy = web()->focusProxy();
        ASSERT_TRUE(proxy);
        QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, at);
    }

    // What the appraiser does in the prompt dialog the click opens: the
    // value the dialog shows, the Databook field double-clicked in its list,
    // the report field clicked in the report grid, then Ok.
    void teach(const Taught& t)
    {
        SCOPED_TRACE(t.label);
        bool done = false;
        QString shownValue;
        QStringList databookFields;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<frmPromptCellDialog*>(QApplication::activeModalWidget());
            if (!dialog || done)
                return;
            done = true;
            Ui::frmPromptCellDialog& ui = dialog->ui();
            shownValue = ui.lblDataCellData->text();
            ui.TabTarget->setCurrentIndex(kDatabookTab);
            QCoreApplication::processEvents(); // the page is laid out before it is clicked
            QListWidget* fields = ui.lstDatacellTargetField;
            for (int i = 0; i < fields->count(); ++i)
                databookFields << fields->item(i)->text();
            const auto found = fields->findItems(QLatin1String(t.databookField), Qt::MatchExactly);
            if (found.size() == 1) {
                fields->scrollToItem(found.front());
                QCoreApplication::processEvents();
                const QPoint at = fields->visualItemRect(found.front()).center();
                QTest::mouseClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                if (!dialog->ui().lstDataCellNames->findItems(QLatin1String(t.databookField), Qt::MatchExactly).size())
                    ADD_FAILURE() << "double click at " << at.x() << "," << at.y() << " on a list "
                                  << fields->isVisible() << " " << fields->viewport()->width() << "x"
                                  << fields->viewport()->height() << " named no data cell";
            }
            ui.TabTarget->setCurrentIndex(kAppraisalTab);
            QCoreApplication::processEvents();
            FlexGrid& grid = *ui.msfOrv;
            for (int row = 0; row < grid.rowCount(); ++row) {
                if (grid.TextMatrix(row, 0).trimmed() == QLatin1String(t.reportField)) {
                    const QModelIndex cell = grid.model()->index(row, 1);
                    grid.scrollTo(cell);
                    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
                    break;
                }
            }
            QTest::mouseClick(ui.imaOk, Qt::LeftButton);
        });
        watch.start(20);
        // The page starts reporting clicks shortly after capture mode is
        // switched on (later on a busy machine): a click before that is not
        // taken, and the appraiser clicks again, for as long as the bound.
        const QDeadlineTimer clicking(kWaitMs);
        while (!done && !clicking.hasExpired()) {
            clickOnPage(QString::fromLatin1(t.label));
            WaitFor([&] { return done; }, 3000);
        }
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kWaitMs))
            << dialogs.texts().join(QLatin1Char('|')).toStdString();
        watch.stop();
        EXPECT_EQ(shownValue.trimmed(), QLatin1String(t.value));
        EXPECT_TRUE(databookFields.contains(QLatin1String(t.databookField))) << databookFields.join(',').toStdString();
    }

    // The data and report cells of the loaded prompts by their target field.
    std::shared_ptr<datacell> dataCell(const QString& field) const
    {
        for (const auto& prompt : *gPromptCells)
            for (const auto& cell : *prompt->datacells())
                if (QString(cell->Name).trimmed().compare(field, Qt::CaseInsensitive) == 0)
                    return cell;
        return nullptr;
    }
    std::shared_ptr<orvcell> reportCell(const QString& field) const
    {
        for (const auto& prompt : *gPromptCells)
            for (const auto& cell : *prompt->Orvcells())
                if (QString(cell->TargetField).compare(field, Qt::CaseInsensitive) == 0)
                    return cell;
        return nullptr;
    }

    QStringList comps() const
    {
        DbConnection db;
        db.openFile(TargetDatabookPath());
        QSqlQuery q(db.database());
        q.exec(QStringLiteral("SELECT CENTRALKEY, ADDRESS, SELLINGPR, GLA FROM COMPS"));
        QStringList records;
        while (q.next())
            records << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(),
                                                         q.value(2).toString(), q.value(3).toString());
        return records;
    }

    ProgramInstance running;
    std::unique_ptr<ReportPeerProcess> peer;
};

TEST_F(WholeRoad, TeachASiteHandAPageOverSaveItAndSendItToTheReport)
{
    compose();
    ASSERT_EQ(form->report.txtFormType, QStringLiteral("DT3"));
    ASSERT_TRUE(tabs()->isTabEnabled(2)) << "no Databook on a new user's drive root";

    // A page of a site without a layout: shown with the address it was
    // handed over with, and walked into web cells without being asked.
    handOver();
    waitForThePage();
    EXPECT_EQ(find<QComboBox>(QStringLiteral("cboURL"))->currentText(), kAddress);

    // Expert mode (Ctrl+Alt+Shift+X), then capture mode from the toolbar.
    QTest::keyClick(form->windowHandle(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    ASSERT_TRUE(button("imaFieldferry_1")->isVisible());
    QTest::mouseClick(button("imaFieldferry_1"), Qt::LeftButton);
    ASSERT_TRUE(gCaptureMode);

    for (const Taught& t : kTaught)
        teach(t);
    for (const Taught& t : kTaught) {
        EXPECT_TRUE(dataCell(QLatin1String(t.databookField))) << t.databookField;
        EXPECT_TRUE(reportCell(QLatin1String(t.targetField))) << t.targetField;
    }

    // Save Layout, then Maintenance > Save Association(s) links the page's
    // site (not the local copy it is shown from) to the layout.
    const QString layout = root.file(QStringLiteral("Fieldferry/harborhomes.mdb"));
    dialogs.pickFile(layout);
    QTest::mouseClick(button("imaFieldferry_3"), Qt::LeftButton);
    ASSERT_GT(QFileInfo(layout).size(), 0) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    dialogs.answer(Answer::Yes); // the site is new to the link table: add it
    find<QAction>(QStringLiteral("MaintenaceMenuItem_9"))->trigger();
    {
        LayoutLinkTable table(root.file(QStringLiteral("Fieldferry/LayoutLink.mdb")));
        const auto record = table.first(WebSiteFromUrl(kAddress));
        ASSERT_TRUE(record) << WebSiteFromUrl(kAddress).toStdString();
        EXPECT_TRUE(record->layoutLinks.contains(layout, Qt::CaseInsensitive)) << record->layoutLinks.toStdString();
    }

    // The next day: the program started again, the same page handed over.
    // Only the link can name the layout now.
    closeWindow();
    ResetAll();
    compose();
    ASSERT_TRUE(gCurrentLayoutFile.isEmpty());
    handOver();
    waitForThePage();
    ASSERT_TRUE(WaitFor([&] { return dataCell(QStringLiteral("GLA")) && dataCell(QStringLiteral("GLA"))->found; },
                        kWaitMs));
    EXPECT_EQ(QFileInfo(gCurrentLayoutFile).canonicalFilePath(), QFileInfo(layout).canonicalFilePath());
    for (const Taught& t : kTaught) {
        const auto data = dataCell(QLatin1String(t.databookField));
        ASSERT_TRUE(data && data->found) << t.databookField;
        EXPECT_EQ(QString(data->Data).trimmed(), QLatin1String(t.value));
        const auto orv = reportCell(QLatin1String(t.targetField));
        ASSERT_TRUE(orv && orv->found) << t.targetField;
        EXPECT_EQ(QString(orv->Data).trimmed(), QLatin1String(t.value));
    }

    // Saved into the Databook: one new COMPS record with the three values.
    tabs()->setCurrentIndex(2);
    ASSERT_EQ(tabs()->currentIndex(), 2);
    EXPECT_TRUE(comps().isEmpty());
    QTest::mouseClick(button("imaDataWrite_1"), Qt::LeftButton);
    EXPECT_EQ(comps(), QStringList{QStringLiteral("88 HARBOR VIEW DRIVE|88 HARBOR VIEW DRIVE|612500|2140")})
        << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // Sent to the report's first sales slot, which is empty: no question.
    tabs()->setCurrentIndex(1);
    ASSERT_EQ(tabs()->currentIndex(), 1);
    peer->clearLog();
    QTest::mouseClick(button("ImaCompWrite_1"), Qt::LeftButton);
    const QString log = peer->log().join(QLatin1Char('\n'));
    // The report's text is upper-cased, as the settings' rule steps say.
    for (const char* value : {"= 88 HARBOR VIEW DRIVE -> ok", "= $612,500 -> ok", "= 2,140 -> ok"})
        EXPECT_TRUE(log.contains(QLatin1String(value))) << value << "\n" << log.toStdString();
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
} // namespace ff::test
