#pragma once
// The road of a listing page through the program a person starts, on a new
// user's drive root: the window built by the composition root, the
// appraisal program played by the report peer in a process of its own, the
// saved listing page handed over by the built page catcher, and the
// appraiser's clicks on the page and in the prompt dialog they open. Only
// message boxes and file dialogs are answered by the test (the dialogs
// stand-in); everything else is the program's own.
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
#include "layouts/page_road_globals.h"
#include "mining/page_clicks.h"
#include "platform/controls/flex_grid.h"
#include "support/report_peer_process.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QListWidget>
#include <QProcess>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <functional>
#include <optional>

namespace ff::test {

// A passing run takes some seconds; the bounds leave room for a busy machine.
inline constexpr int kRoadWaitMs = 60000;

inline const QString kListingAddress = QStringLiteral("https://www.harborhomes.example/listing/88-harbor-view");

// One label the appraiser teaches: the text clicked, the value the default
// direction finds for it, the Databook field and the report field picked.
struct Taught {
    const char* label;
    const char* value;
    const char* databookField;
    const char* reportField; // the report grid's description; nullptr: none picked
    const char* targetField; // the report field's name
};

class ListingRoad : public MainWindowTest {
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

    // The next day: the program started again, with nothing of this run.
    void restart()
    {
        closeWindow();
        ResetAll();
        compose();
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
        ASSERT_TRUE(pagelift.waitForFinished(kRoadWaitMs));
        ASSERT_EQ(pagelift.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(pagelift.exitCode(), 0);
        EXPECT_EQ(IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("Original Url"), QString()),
                  kListingAddress);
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
            kRoadWaitMs))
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

    // Expert mode (Ctrl+Alt+Shift+X), then capture mode from the toolbar.
    void startCapture()
    {
        QTest::keyClick(form->windowHandle(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        ASSERT_TRUE(button("imaFieldferry_1")->isVisible());
        QTest::mouseClick(button("imaFieldferry_1"), Qt::LeftButton);
        ASSERT_TRUE(gCaptureMode);
    }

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
        WaitFor([answer] { return answer->has_value(); }, kRoadWaitMs);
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

    // A click on `label` in capture mode opens the prompt dialog; `user`
    // does what the appraiser does in it and closes it.
    void inPromptDialog(const QString& label, const std::function<void(frmPromptCellDialog&)>& user)
    {
        SCOPED_TRACE(label.toStdString());
        bool done = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<frmPromptCellDialog*>(QApplication::activeModalWidget());
            if (!dialog || done)
                return;
            done = true;
            user(*dialog);
        });
        watch.start(20);
        // The page starts reporting clicks shortly after capture mode is
        // switched on (later on a busy machine): a click before that is not
        // taken, and the appraiser clicks again, for as long as the bound.
        const QDeadlineTimer clicking(kRoadWaitMs);
        while (!done && !clicking.hasExpired()) {
            clickOnPage(label);
            WaitFor([&] { return done; }, 3000);
        }
        ASSERT_TRUE(WaitFor([&] { return done && !QApplication::activeModalWidget(); }, kRoadWaitMs))
            << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }

    // A double click on a field of the Databook tab's field list.
    static void pickDatabookField(frmPromptCellDialog& dialog, const QString& field)
    {
        Ui::frmPromptCellDialog& ui = dialog.ui();
        ui.TabTarget->setCurrentIndex(kDatabookTab);
        QCoreApplication::processEvents(); // the page is laid out before it is clicked
        QListWidget* fields = ui.lstDatacellTargetField;
        const auto found = fields->findItems(field, Qt::MatchExactly);
        if (found.size() != 1) {
            ADD_FAILURE() << "no Databook field " << field.toStdString();
            return;
        }
        fields->scrollToItem(found.front());
        QCoreApplication::processEvents();
        const QPoint at = fields->visualItemRect(found.front()).center();
        QTest::mouseClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (ui.lstDataCellNames->findItems(field, Qt::MatchExactly).isEmpty())
            ADD_FAILURE() << "double click at " << at.x() << "," << at.y() << " on a list " << fields->isVisible()
                          << " " << fields->viewport()->width() << "x" << fields->viewport()->height()
                          << " named no data cell";
    }

    // A click on the report field of that description in the Appraisal tab's grid.
    static void pickReportField(frmPromptCellDialog& dialog, const QString& description)
    {
        Ui::frmPromptCellDialog& ui = dialog.ui();
        ui.TabTarget->setCurrentIndex(kAppraisalTab);
        QCoreApplication::processEvents();
        FlexGrid& grid = *ui.msfOrv;
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (grid.TextMatrix(row, 0).trimmed() == description) {
                const QModelIndex cell = grid.model()->index(row, 1);
                grid.scrollTo(cell);
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
                return;
            }
        }
    }

    // What the appraiser does in the prompt dialog the click opens: the
    // value the dialog shows, the Databook field double-clicked in its list,
    // the report field clicked in the report grid, then Ok.
    void teach(const Taught& t)
    {
        QString shownValue;
        QStringList databookFields;
        inPromptDialog(QString::fromLatin1(t.label), [&](frmPromptCellDialog& dialog) {
            shownValue = dialog.ui().lblDataCellData->text();
            const QListWidget* fields = dialog.ui().lstDatacellTargetField;
            for (int i = 0; i < fields->count(); ++i)
                databookFields << fields->item(i)->text();
            pickDatabookField(dialog, QLatin1String(t.databookField));
            if (t.reportField)
                pickReportField(dialog, QLatin1String(t.reportField));
            QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
        });
        EXPECT_EQ(shownValue.trimmed(), QLatin1String(t.value)) << t.label;
        EXPECT_TRUE(databookFields.contains(QLatin1String(t.databookField))) << databookFields.join(',').toStdString();
    }

    // The data and report cells of the loaded prompts by their target field.
    static std::shared_ptr<datacell> dataCell(const QString& field)
    {
        for (const auto& prompt : *gPromptCells)
            for (const auto& cell : *prompt->datacells())
                if (QString(cell->Name).trimmed().compare(field, Qt::CaseInsensitive) == 0)
                    return cell;
        return nullptr;
    }
    static std::shared_ptr<orvcell> reportCell(const QString& field)
    {
        for (const auto& prompt : *gPromptCells)
            for (const auto& cell : *prompt->Orvcells())
                if (QString(cell->TargetField).compare(field, Qt::CaseInsensitive) == 0)
                    return cell;
        return nullptr;
    }

    // The Databook's COMPS records, each as its fields' values joined by "|".
    static QStringList comps(const QStringList& fields)
    {
        DbConnection db;
        db.openFile(TargetDatabookPath());
        QSqlQuery q(db.database());
        q.exec(QStringLiteral("SELECT %1 FROM COMPS").arg(fields.join(QStringLiteral(", "))));
        QStringList records;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < fields.size(); ++i)
                values << q.value(i).toString();
            records << values.join(QLatin1Char('|'));
        }
        return records;
    }

    ProgramInstance running;
    std::unique_ptr<ReportPeerProcess> peer;
};

} // namespace ff::test
