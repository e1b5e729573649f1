// A listing page whose own scripts change it after it has loaded, handed over
// by the built page catcher to the program a person starts, on a new user's
// drive root. Its consent manager adds a style sheet, a settings script and a
// layer to the body on load and again a little later, and the site's own
// script draws the facts table anew each time (new elements that read the
// same). In capture mode a click on a label the page shows opens the prompt
// dialog as on any page, with no layout saved first, however late the page
// changed; no web cell or prompt is made of a style sheet's or a script's
// text; and what was taught on one site never reaches the next site's
// layout. Only message boxes and file dialogs are answered by the test.
#include "fferry/compose_fferry.h"

#include "main_window_fixture.h"

#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"
#include "common/ini_file.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "layouts/layout_load.h"
#include "mining/page_clicks.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <optional>

namespace ff::test {
namespace {

// A passing run takes some seconds; the bounds leave room for a busy machine.
constexpr int kWaitMs = 60000;
// A click's dialog comes within a second or two, the page read again first.
constexpr int kClickWaitMs = 20000;

const QString kChangingPage = QStringLiteral("via_saragozza_listing.htm");
const QString kOtherSitePage = QStringLiteral("harbor_view_listing.htm");

class ChangingPage : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A new user's drive root: nothing but what the first start makes.
        for (const char* folder : {"Appraise", "Windows", "Fieldferry", "user"})
            QDir(root.file(QLatin1String(folder))).removeRecursively();
        ASSERT_FALSE(running.anotherIsRunning()); // the page catcher wakes this one
        form = ComposeFferry();
        ASSERT_TRUE(form) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(WaitForStartUp(*form));
        form->resize(1280, 900);
    }

    // The built page catcher hands the saved page over; the program's timer
    // takes it, shows it and walks it.
    void handOver(const QString& fixture, const QString& shownLabel)
    {
        QFile saved(QStringLiteral(FF_FIXTURES_DIR "/fferry/") + fixture);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString page = root.write(QStringLiteral("Downloads/") + fixture, saved.readAll());
        QProcess pagelift;
        pagelift.setProcessChannelMode(QProcess::ForwardedChannels);
        pagelift.start(QStringLiteral(FF_BINARY_DIR "/pagelift"), {page});
        ASSERT_TRUE(WaitFor([&] { return pagelift.state() == QProcess::NotRunning; }, kWaitMs));
        ASSERT_EQ(pagelift.exitCode(), 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                return IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QString())
                           .isEmpty()
                       && form->browserAddress().contains(QLatin1String("Taken")) && cellReading(shownLabel)
                       && !form->pageArrival().busy();
            },
            kWaitMs))
            << form->browserAddress().toStdString() << " " << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }

    static bool cellReading(const QString& text)
    {
        for (const auto& c : *gWebCells)
            if (c->Data.trimmed() == text)
                return true;
        return false;
    }

    // Expert mode (Ctrl+Alt+Shift+X), then capture mode from the toolbar.
    void captureMode()
    {
        QTest::keyClick(form->windowHandle(), Qt::Key_X, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        auto* capture = find<QToolButton>(QStringLiteral("imaFieldferry_1"));
        ASSERT_TRUE(capture && capture->isVisible());
        QTest::mouseClick(capture, Qt::LeftButton);
        ASSERT_TRUE(gCaptureMode);
    }

    QWebEngineView* web() const { return find<QWebEngineView>(QStringLiteral("web")); }

    // The value of a script run in the page: in the page's own world, as the
    // page's scripts see it, unless another world is named.
    QVariant inPage(const QString& script, quint32 world = QWebEngineScript::MainWorld)
    {
        auto answer = std::make_shared<std::optional<QVariant>>();
        web()->page()->runJavaScript(script, world, [answer](const QVariant& v) { *answer = v; });
        WaitFor([answer] { return answer->has_value(); }, kWaitMs);
        return answer->value_or(QVariant());
    }

    // The script text that finds the shown element of `tag` whose text is
    // `label`, as `e`.
    static QString Finding(const QString& tag, const QString& label)
    {
        const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{tag, label}).toJson(QJsonDocument::Compact));
        return QStringLiteral("var q = %1, all = document.getElementsByTagName(q[0]), e = null;"
                              "for (var i = 0; i < all.length && !e; i++)"
                              "  if (all[i].textContent.trim() === q[1]) e = all[i];")
            .arg(quoted);
    }

    // The appraiser clicks the label on the page and, in the prompt dialog
    // the click opens, presses Ok. Answers the text of the web cell the
    // dialog was opened for ("" when none opened). The report's form list,
    // which the dialog shows first when no appraisal program runs, is closed.
    QString clickAndTeach(const QString& tag, const QString& label)
    {
        const QVariantList xy =
            inPage(QStringLiteral("(function () {") + Finding(tag, label)
                   + QStringLiteral("if (!e) return null; var r = e.getBoundingClientRect();"
                                    "return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
                .toList();
        if (xy.size() != 2) {
            ADD_FAILURE() << "no " << label.toStdString() << " on the page";
            return {};
        }
        std::optional<QString> shown;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<frmPromptCellDialog*>(modal);
            if (!dialog) {
                if (auto* other = qobject_cast<QDialog*>(modal))
                    other->reject();
                return;
            }
            if (shown)
                return;
            shown = gWebCell.peek() ? QString(gWebCell.peek()->Data) : QString();
            QTest::mouseClick(dialog->ui().imaOk, Qt::LeftButton);
        });
        watch.start(20);
        // A second after the last handled click: quicker ones are taken for
        // a double click's second.
        const QDateTime done = QDateTime::fromString(gClickDoneTime, QStringLiteral("MM/dd/yyyy hh:mm:ss"));
        WaitFor([&] { return !done.isValid() || done.secsTo(QDateTime::currentDateTime()) >= 2; }, 5000);
        QTest::mouseClick(web()->focusProxy(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
        WaitFor([&] { return shown && !QApplication::activeModalWidget(); }, kClickWaitMs);
        return shown.value_or(QString());
    }

    // The prompts in memory by their text.
    static QStringList promptTexts()
    {
        QStringList texts;
        for (const auto& prompt : *gPromptCells)
            texts << QString(prompt->Data).trimmed();
        return texts;
    }

    ProgramInstance running;
};

TEST_F(ChangingPage, AClickOnALabelTheScriptsDrewAgainOpensThePromptDialog)
{
    handOver(kChangingPage, QStringLiteral("Superficie"));
    captureMode();
    // The page's own late round has run (it draws the table anew), and the
    // site's script draws it once more now that capture mode is on: the
    // labels shown are elements made after the program last read the page.
    ASSERT_TRUE(WaitFor(
        [&] { return inPage(QStringLiteral("document.body.dataset.cmpRound")) == QVariant(QStringLiteral("2")); },
        kWaitMs));
    inPage(QStringLiteral("window.casePiu.render(); 1"));
    const QString labelNumber = QStringLiteral("(function () {")
                                + Finding(QStringLiteral("td"), QStringLiteral("Superficie"))
                                + QStringLiteral("return e ? String(e.__ffUid) : 'none'; })()");
    ASSERT_EQ(inPage(labelNumber, QWebEngineScript::ApplicationWorld), QVariant(QStringLiteral("undefined")));

    EXPECT_EQ(clickAndTeach(QStringLiteral("td"), QStringLiteral("Superficie")), QStringLiteral("Superficie"));
    EXPECT_EQ(clickAndTeach(QStringLiteral("td"), QStringLiteral("92 m²")), QStringLiteral("92 m²"));

    // The page writes itself anew (document.open): every element is new, and
    // the page's document has lost the listeners it had.
    inPage(QStringLiteral("window.casePiu.rewrite(); 1"));
    EXPECT_EQ(clickAndTeach(QStringLiteral("td"), QStringLiteral("Locali")), QStringLiteral("Locali"));
    EXPECT_EQ(promptTexts(),
              (QStringList{QStringLiteral("Superficie"), QStringLiteral("92 m²"), QStringLiteral("Locali")}))
        << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // No web cell holds the text of a style sheet, a script or what shows
    // only without scripts, those the page brought nor those its scripts
    // added since.
    const QStringList hidden =
        inPage(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('style, script, noscript'),"
                              " function (e) { return e.textContent.trim(); })"))
            .toStringList();
    ASSERT_GE(hidden.size(), 6);
    for (const auto& cell : *gWebCells)
        EXPECT_FALSE(hidden.contains(cell->Data.trimmed())) << cell->Data.left(80).toStdString();
    EXPECT_TRUE(cellReading(QStringLiteral("Usiamo cookie per misurare le visite."))); // the layer's own text
}

TEST_F(ChangingPage, WhatWasTaughtOnOneSiteStaysOutOfTheNextSitesLayout)
{
    handOver(kChangingPage, QStringLiteral("Superficie"));
    captureMode();
    EXPECT_EQ(clickAndTeach(QStringLiteral("td"), QStringLiteral("Locali")), QStringLiteral("Locali"));
    ASSERT_EQ(promptTexts(), QStringList{QStringLiteral("Locali")});

    // Another site's page, without a layout, in capture mode still: the
    // prompts in memory were taught for the first site, never saved, so the
    // user is asked before they go.
    dialogs.answer(Answer::Yes);
    handOver(kOtherSitePage, QStringLiteral("Year Built:"));
    EXPECT_TRUE(dialogs.texts().contains(
        QStringLiteral("Clear the prompt definitions layout (1 definitions)!  Are you sure?")))
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
    EXPECT_EQ(clickAndTeach(QStringLiteral("span"), QStringLiteral("Price:")), QStringLiteral("Price:"));

    const QString layout = root.file(QStringLiteral("Fieldferry/harborhomes.mdb"));
    dialogs.pickFile(layout);
    QTest::mouseClick(find<QToolButton>(QStringLiteral("imaFieldferry_3")), Qt::LeftButton);
    ASSERT_GT(QFileInfo(layout).size(), 0) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    auto saved = std::make_shared<PromptCells>();
    LayoutFile2PromptCells2(saved, layout);
    QStringList names;
    for (const auto& prompt : *saved)
        names << QString(prompt->Name);
    EXPECT_EQ(names, QStringList{QStringLiteral("PRICE")});
}

} // namespace
} // namespace ff::test
