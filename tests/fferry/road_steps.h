#pragma once
// The steps of the user's road that the whole-road tests take, in the program
// a person starts on a new user's drive root: the window built by the
// composition root, the appraisal program played by the report peer in a
// process of its own (one open report of form type DT3 with empty sales
// slots), a saved listing page handed over by the built page catcher, a
// click of the appraiser's on a label of the page, and the prompt dialog
// that click opens, answered as the appraiser answers it. Only message
// boxes and file dialogs are answered by the test (the dialogs stand-in);
// everything else is the program's own.
#include "fferry/compose_fferry.h"

#include "main_window_fixture.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"
#include "common/ini_file.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_session.h"
#include "mining/page_clicks.h"
#include "platform/controls/flex_grid.h"
#include "support/report_peer_process.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QListWidget>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

#include <functional>
#include <optional>

namespace ff::test {

class RoadTest : public MainWindowTest {
protected:
    // A passing road takes seconds; the bounds leave room for a busy machine.
    static constexpr int kWaitMs = 60000;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A new user's drive root: nothing but what the first start makes.
        for (const char* folder : {"Appraise", "Windows", "Fieldferry", "user"})
            QDir(root.file(QLatin1String(folder))).removeRecursively();
        ASSERT_FALSE(running.anotherIsRunning());
        peer = std::make_unique<ReportPeerProcess>(
            QJsonObject{{"reports", QJsonArray{QStringLiteral("/home/ann/Reports/Comps.zap")}},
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

    // The page tests/fixtures/fferry/`fixture`, saved to the user's
    // downloads, handed over by the built page catcher, then taken by
    // Fferry's timer, shown and walked (`walked` holds once its cells are in).
    void handOver(const QString& fixture, const std::function<bool()>& walked)
    {
        QFile saved(QStringLiteral(FF_FIXTURES_DIR "/fferry/") + fixture);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString page = root.write(QStringLiteral("Downloads/") + fixture, saved.readAll());
        QProcess pagelift;
        pagelift.setProcessChannelMode(QProcess::ForwardedChannels);
        pagelift.start(QStringLiteral(FF_BINARY_DIR "/pagelift"), {page});
        ASSERT_TRUE(pagelift.waitForFinished(kWaitMs));
        ASSERT_EQ(pagelift.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(pagelift.exitCode(), 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                return IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QString())
                           .isEmpty()
                       && walked() && !form->pageArrival().busy();
            },
            kWaitMs))
            << form->browserAddress().toStdString() << " cells " << gWebCells->Count() << " "
            << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }

    QWebEngineView* web() const { return find<QWebEngineView>(QStringLiteral("web")); }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }
    QToolButton* button(const char* name) const { return find<QToolButton>(QLatin1String(name)); }

    // Expert mode (Ctrl+Alt+Shift+X), then capture mode from the toolbar.
    void switchCaptureOn()
    {
        QTest::keyClick(form->windowHandle(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        ASSERT_TRUE(button("imaFieldferry_1")->isVisible());
        QTest::mouseClick(button("imaFieldferry_1"), Qt::LeftButton);
        ASSERT_TRUE(gCaptureMode);
    }

    // A click of the appraiser's on the page element (of the CSS
    // `selectors`) that shows `label` (the markup's white space read as the
    // page shows it), a second after the last click was handled: quicker
    // clicks are taken for a double click's second.
    void clickLabel(const QString& selectors, const QString& label)
    {
        const QString script = QStringLiteral(
            "(function (s, t) {"
            "  var all = document.querySelectorAll(s);"
            "  for (var i = 0; i < all.length; i++) {"
            "    if (all[i].textContent.replace(/\\s+/g, ' ').trim() !== t) continue;"
            "    var r = all[i].getBoundingClientRect();"
            "    return [r.left + r.width / 2, r.top + r.height / 2];"
            "  }"
            "  return null;"
            "})('%1', '%2')").arg(selectors, label);
        auto answer = std::make_shared<std::optional<QVariant>>();
        web()->page()->runJavaScript(script, [answer](const QVariant& v) { *answer = v; });
        WaitFor([answer] { return answer->has_value(); }, kWaitMs);
        const QVariantList xy = answer->value_or(QVariant()).toList();
        if (xy.size() != 2)
            return; // the page is being redrawn: the next try finds it
        const QDateTime done = QDateTime::fromString(gClickDoneTime, QStringLiteral("MM/dd/yyyy hh:mm:ss"));
        WaitFor([&] { return !done.isValid() || done.secsTo(QDateTime::currentDateTime()) >= 2; }, 5000);
        QWidget* proxy = web()->focusProxy();
        ASSERT_TRUE(proxy);
        QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier,
                          QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
    }

    // What the appraiser does in the prompt dialog a click on `label` opens:
    // the Databook field double-clicked in its list, the report field (by its
    // grid description; none: no report field) clicked in the report grid,
    // then Ok. Answers the value the dialog showed before.
    QString teach(const QString& selectors, const QString& label, const QString& databookField,
                  const QString& reportField = {})
    {
        SCOPED_TRACE(label.toStdString());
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
            QCoreApplication::processEvents(); // the page is laid out before it is clicked
            QListWidget* fields = ui.lstDatacellTargetField;
            const auto found = fields->findItems(databookField, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1) << databookField.toStdString();
            if (found.size() == 1) {
                fields->scrollToItem(found.front());
                QCoreApplication::processEvents();
                const QPoint at = fields->visualItemRect(found.front()).center();
                QTest::mouseClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                QTest::mouseDClick(fields->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                EXPECT_EQ(ui.lstDataCellNames->findItems(databookField, Qt::MatchExactly).size(), 1)
                    << "the double click named no data cell";
            }
            ui.TabTarget->setCurrentIndex(kAppraisalTab);
            QCoreApplication::processEvents();
            FlexGrid& grid = *ui.msfOrv;
            for (int row = 0; !reportField.isEmpty() && row < grid.rowCount(); ++row) {
                if (grid.TextMatrix(row, 0).trimmed() == reportField) {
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
        // switched on: a click before that is not taken, and the appraiser
        // clicks again.
        for (int tries = 0; tries < 5 && !opened; ++tries) {
            clickLabel(selectors, label);
            WaitFor([&] { return opened; }, 3000);
        }
        EXPECT_TRUE(WaitFor([&] { return opened && !QApplication::activeModalWidget(); }, kWaitMs))
            << dialogs.texts().join(QLatin1Char('|')).toStdString();
        return shown;
    }

    // The data cell of the loaded prompts whose target is `field`.
    std::shared_ptr<datacell> dataCell(const QString& field) const
    {
        for (const auto& prompt : *gPromptCells)
            for (const auto& cell : *prompt->datacells())
                if (QString(cell->Name).trimmed().compare(field, Qt::CaseInsensitive) == 0)
                    return cell;
        return nullptr;
    }

    ProgramInstance running;
    std::unique_ptr<ReportPeerProcess> peer;
};

} // namespace ff::test
