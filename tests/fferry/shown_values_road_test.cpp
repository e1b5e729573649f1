// The whole road on a listing page written the way real sites send theirs:
// each value on a source line of its own, indented to its tag's depth after
// "<strong>Address: </strong><br />", table cells holding a line break and
// deep indentation around the value, labels written over two source lines,
// remarks shown with their line breaks by a style sheet's pre-line, terms
// in a pre block. What the appraiser reads on the page is what the prompt
// dialog shows, what the grids hold, what the Databook record stores (a
// number field as a number) and what the report slot receives; the labels
// clicked over two lines become one-line prompt names and match again on
// the next hand-over.
#include "fferry/compose_fferry.h"

#include "main_window_fixture.h"

#include "appraisal_link/databook_grid.h"
#include "appraisal_link/report_grid.h"
#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"
#include "common/ini_file.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_session.h"
#include "layouts/page_road_globals.h"
#include "mining/page_clicks.h"
#include "platform/controls/flex_grid.h"
#include "support/report_peer_process.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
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

constexpr int kWaitMs = 60000; // a passing run takes seconds; room for a busy machine

const QString kAddress = QStringLiteral("https://www.pinecrestrealty.example/homes/350-n-forest-20");

// A label the appraiser clicks (as the page shows it), the value the prompt
// dialog then shows, the Databook field double-clicked and the report
// field clicked (none: the label goes to the Databook alone).
struct Label {
    const char* text;
    const char* value;
    const char* databookField;
    const char* reportField;
};
const Label kLabels[] = {
    {"Address:", "350 N Forest #20", "ADDRESS", "Address"},
    {"List Price:", "$289,000", "SELLINGPR", "Sale Price"},
    {"Year Built:", "1997", "YEARBUILT", "Year Built"},
    {"Remarks", "Quiet street near the park.\nNew roof in 2019.", "NOTES", nullptr},
    {"Terms", "Cash\n  Conventional\n  VA", "SALETYPE", nullptr},
};

class ShownValuesRoad : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const char* folder : {"Appraise", "Windows", "Fieldferry", "user"})
            QDir(root.file(QLatin1String(folder))).removeRecursively();
        ASSERT_FALSE(running.anotherIsRunning());
        // An open report of form type DT3 whose sales slots are empty.
        peer = std::make_unique<ReportPeerProcess>(
            QJsonObject{{"reports", QJsonArray{QStringLiteral("/home/ann/Reports/Forest.zap")}},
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

    void startProgram()
    {
        form = ComposeFferry();
        ASSERT_TRUE(form) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(WaitForStartUp(*form));
        form->resize(1280, 900);
    }

    // The saved page handed over by the built page catcher, then taken by
    // Fferry's timer, shown and walked.
    void handOverThePage()
    {
        QFile saved(QStringLiteral(FF_FIXTURES_DIR "/fferry/pinecrest_listing.htm"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString page = root.write(QStringLiteral("Downloads/350 N Forest.htm"), saved.readAll());
        QProcess pagelift;
        pagelift.setProcessChannelMode(QProcess::ForwardedChannels);
        pagelift.start(QStringLiteral(FF_BINARY_DIR "/pagelift"), {page});
        ASSERT_TRUE(pagelift.waitForFinished(kWaitMs));
        ASSERT_EQ(pagelift.exitCode(), 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                return IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QString())
                           .isEmpty()
                       && cellHolding(QStringLiteral("Year Built:")) && !form->pageArrival().busy();
            },
            kWaitMs))
            << form->browserAddress().toStdString() << " cells " << gWebCells->Count();
    }

    static std::shared_ptr<webcell> cellHolding(const QString& text)
    {
        for (const auto& c : *gWebCells)
            if (c->Data == text)
                return c;
        return nullptr;
    }

    QWebEngineView* web() const { return find<QWebEngineView>(QStringLiteral("web")); }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }
    QToolButton* button(const char* name) const { return find<QToolButton>(QLatin1String(name)); }

    // A click of the appraiser's on the label the page shows as `label` (the
    // markup's line breaks read as blanks), a second after the last click
    // was handled: quicker ones are taken for a double click's second.
    void clickLabel(const QString& label)
    {
        const QString script = QStringLiteral(
            "(function (t) {"
            "  var all = document.querySelectorAll('strong, td');"
            "  for (var i = 0; i < all.length; i++) {"
            "    if (all[i].textContent.replace(/\\s+/g, ' ').trim() !== t) continue;"
            "    var r = all[i].getBoundingClientRect();"
            "    return [r.left + r.width / 2, r.top + r.height / 2];"
            "  }"
            "  return null;"
            "})('%1')").arg(label);
        auto answer = std::make_shared<std::optional<QVariant>>();
        web()->page()->runJavaScript(script, [answer](const QVariant& v) { *answer = v; });
        WaitFor([answer] { return answer->has_value(); }, kWaitMs);
        const QVariantList xy = answer->value_or(QVariant()).toList();
        if (xy.size() != 2)
            return; // the page is being redrawn: the next try finds it
        const QDateTime done = QDateTime::fromString(gClickDoneTime, QStringLiteral("MM/dd/yyyy hh:mm:ss"));
        WaitFor([&] { return !done.isValid() || done.secsTo(QDateTime::currentDateTime()) >= 2; }, 5000);
        QTest::mouseClick(web()->focusProxy(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
    }

    // The prompt dialog the click opens: the value it shows is read, the
    // Databook field double-clicked, the report field clicked, then Ok.
    void teach(const Label& label)
    {
        SCOPED_TRACE(label.text);
        bool opened = false;
        QString shown;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<frmPromptCellDialog*>(QApplication::activeModalWidget());
            if (!dialog || opened)
                return;
            opened = true;
            Ui::frmPromptCellDialog& ui = dialog->ui();
            shown = ui.lblDataCellData->text();
            ui.TabTarget->setCurrentIndex(kDatabookTab);
            QCoreApplication::processEvents();
            QListWidget* fields = ui.lstDatacellTargetField;
            const auto found = fields->findItems(QLatin1String(label.databookField), Qt::MatchExactly);
            if (found.size() == 1) {
                fields->scrollToItem(found.front());
                QCoreApplication::processEvents();
                const QPoint at = fields->visualItemRect(found.front()).center();
                QTest::mouseClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }
            ui.TabTarget->setCurrentIndex(kAppraisalTab);
            QCoreApplication::processEvents();
            FlexGrid& grid = *ui.msfOrv;
            for (int row = 0; label.reportField && row < grid.rowCount(); ++row) {
                if (grid.TextMatrix(row, 0).trimmed() == QLatin1String(label.reportField)) {
                    const QModelIndex cell = grid.model()->index(row, 1);
                    grid.scrollTo(cell);
                    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
                    break;
                }
            }
            QTest::mouseClick(ui.imaOk, Qt::LeftButton);
        });
        watch.start(20);
        // The page reports clicks a little after capture mode is switched
        // on: the appraiser clicks again.
        for (int tries = 0; tries < 5 && !opened; ++tries) {
            clickLabel(QString::fromLatin1(label.text));
            WaitFor([&] { return opened; }, 3000);
        }
        ASSERT_TRUE(WaitFor([&] { return opened && !QApplication::activeModalWidget(); }, kWaitMs))
            << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown, QString::fromLatin1(label.value)); // the preview, not the markup's layout
    }

    std::shared_ptr<datacell> dataCell(const QString& field) const
    {
        for (const auto& prompt : *gPromptCells)
            for (const auto& cell : *prompt->datacells())
                if (QString(cell->Name).trimmed().compare(field, Qt::CaseInsensitive) == 0)
                    return cell;
        return nullptr;
    }

    // The grid's text in `column` of the row whose column `keyColumn` reads `key`.
    static QString gridText(FlexGrid& grid, int keyColumn, const QString& key, int column)
    {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.TextMatrix(row, keyColumn).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                return grid.TextMatrix(row, column);
        return QStringLiteral("(no row %1)").arg(key);
    }

    ProgramInstance running;
    std::unique_ptr<ReportPeerProcess> peer;
};

TEST_F(ShownValuesRoad, ValuesReachEveryReaderAsThePageShowsThem)
{
    startProgram();
    ASSERT_TRUE(tabs()->isTabEnabled(2)) << "no Databook on a new user's drive root";
    handOverThePage();

    // Teach the site: expert mode, capture mode, a click on each label.
    QTest::keyClick(form->windowHandle(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QTest::mouseClick(button("imaFieldferry_1"), Qt::LeftButton);
    ASSERT_TRUE(gCaptureMode);
    for (const Label& label : kLabels)
        teach(label);
    // The labels written over two source lines are one-line prompt names.
    QStringList names;
    for (const auto& prompt : *gPromptCells)
        names << QString(prompt->Name);
    EXPECT_TRUE(names.contains(QStringLiteral("LISTPRICE"))) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("YEARBUILT"))) << names.join(u'|').toStdString();
    for (const QString& name : names)
        EXPECT_FALSE(name.contains(u'\n') || name.contains(u'\t') || name.contains(u' ')) << name.toStdString();

    // Save Layout, link the site, and start again the next day: the same
    // page handed over is captured through the link alone.
    const QString layout = root.file(QStringLiteral("Fieldferry/pinecrest.mdb"));
    dialogs.pickFile(layout);
    QTest::mouseClick(button("imaFieldferry_3"), Qt::LeftButton);
    ASSERT_GT(QFileInfo(layout).size(), 0) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    dialogs.answer(Answer::Yes); // the site is new to the link table
    find<QAction>(QStringLiteral("MaintenaceMenuItem_9"))->trigger();
    closeWindow();
    ResetAll();
    startProgram();
    handOverThePage();
    ASSERT_TRUE(WaitFor([&] { return dataCell(QStringLiteral("SALETYPE")) && dataCell(QStringLiteral("SALETYPE"))->found; },
                        kWaitMs));
    EXPECT_EQ(QFileInfo(gCurrentLayoutFile).canonicalFilePath(), QFileInfo(layout).canonicalFilePath());
    for (const Label& label : kLabels) {
        const auto data = dataCell(QLatin1String(label.databookField));
        ASSERT_TRUE(data && data->found) << label.databookField;
        EXPECT_EQ(data->Data, QString::fromLatin1(label.value));
    }

    // The Databook grid shows the page's values as the ones to save, W
    // stores them: the key and the address as shown, the year and the price
    // as numbers, the remarks and terms with their line breaks.
    tabs()->setCurrentIndex(2);
    FlexGrid& book = form->msfDatabook();
    const QString address = QStringLiteral("350 N FOREST #20");
    for (const int column : {kDatabookPageColumn, kDatabookValueColumn}) {
        EXPECT_EQ(gridText(book, kDatabookFieldColumn, QStringLiteral("ADDRESS"), column), address);
        EXPECT_EQ(gridText(book, kDatabookFieldColumn, QStringLiteral("YEARBUILT"), column), "1997");
        EXPECT_EQ(gridText(book, kDatabookFieldColumn, QStringLiteral("SELLINGPR"), column), "$289,000");
    }
    QTest::mouseClick(button("imaDataWrite_1"), Qt::LeftButton);
    {
        DbConnection db;
        db.openFile(TargetDatabookPath());
        QSqlQuery q(db.database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT CENTRALKEY, ADDRESS, SELLINGPR, typeof(SELLINGPR), YEARBUILT, "
                                          "typeof(YEARBUILT), NOTES, SALETYPE FROM COMPS")));
        ASSERT_TRUE(q.next()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(q.value(0).toString(), address);
        EXPECT_EQ(q.value(1).toString(), address);
        EXPECT_EQ(q.value(2).toDouble(), 289000.0);
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("real"));
        EXPECT_EQ(q.value(4).toLongLong(), 1997);
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("integer"));
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("QUIET STREET NEAR THE PARK.\nNEW ROOF IN 2019."));
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("CASH\n  CONVENTIONAL\n  VA"));
        EXPECT_FALSE(q.next());
    }

    // The report grid shows them, and the first sales slot receives them.
    tabs()->setCurrentIndex(1);
    FlexGrid& report = form->msfOrv();
    EXPECT_EQ(gridText(report, kOrvDescriptionColumn, QStringLiteral("Address"), kOrvPageColumn), address);
    EXPECT_EQ(gridText(report, kOrvDescriptionColumn, QStringLiteral("Year Built"), kOrvPageColumn), "1997");
    peer->clearLog();
    QTest::mouseClick(button("ImaCompWrite_1"), Qt::LeftButton);
    const QStringList log = peer->log();
    for (const char* sent : {"= 350 N FOREST #20 -> ok", "= $289,000 -> ok", "= 1997 -> ok"})
        EXPECT_TRUE(log.join(u'\n').contains(QLatin1String(sent))) << sent << "\n" << log.join(u'\n').toStdString();
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QLatin1String("\\n"))) << line.toStdString(); // the peer writes a line break so
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
} // namespace ff::test
