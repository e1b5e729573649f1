// The prompt definition dialog opened by clicks on a listing page in the
// real browser: teaching a site through the form's own controls, the
// dialog's outcomes as the click road sees them, the tab it reopens on, and
// a loaded layout that opening and cancelling leaves as it was.
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_fixture.h"
#include "layouts/layout_load.h"
#include "layouts/layout_save.h"
#include "mining/mining_host.h"
#include "mining/page_clicks.h"
#include "mining/page_walk.h"
#include "mining/prompt_dialog.h"
#include "mining/recapture.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"
#include "support/temp_drive_root.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

namespace ff {
namespace {

// Fixture for the dialog opened through the page's own click handler, as the browser would open
// it. One page loader serves the whole suite. Each test reloads the listing fixture into it,
// snapshots it, captures it and turns capture mode on, so every test starts on the same captured
// page.
class PromptDialogOnAPage : public ::testing::Test {
protected:
    // The loader is created once per suite with a 1280 by 900 view and is deleted only in
    // TearDownTestSuite.
    static void SetUpTestSuite() { loader = new PageLoader(QSize(1280, 900)); }
    static void TearDownTestSuite()
    {
        // Globals are reset before the loader is deleted, because SetUp stores the loader in
        // CurrentPage().live.
        test::ResetPassAndPageGlobals();
        delete loader;
        loader = nullptr;
    }
    void SetUp() override
    {
        test::ResetPassAndPageGlobals();
        host.setDatabookFields(test::kDatabookFields, test::kDatabookTypes);
        host.setFormType(QStringLiteral("DT3"));
        gFieldMapConnection = test::SeedFieldMapConnection();
        // If the fixture page fails to load, the test stops here and the loader's own error text
        // is reported.
        ASSERT_TRUE(loader->loadFile(QStringLiteral(FF_FIXTURES_DIR "/editors/listing.html")))
            << loader->lastError().toStdString();
        // The loader is made the live page before capture() runs, and capture mode is switched on
        // only after that first capture.
        CurrentPage().live = loader;
        capture();
        gCaptureMode = true;
    }
    void TearDown() override
    {
        test::ResetPassAndPageGlobals();
        gFieldMapConnection.clear();
    }

    static void capture()
    {
        // capture() takes a fresh snapshot as the current document and then runs Capture on it.
        // click() later searches gWebCells by label, so it depends on this step.
        CurrentPage().doc = loader->snapshot();
        Capture();
    }

    // Clicks the page element that shows `label`; `user` acts in the dialog.
    void click(const QString& label, const std::function<void(frmPromptCellDialog&)>& user)
    {
        // The loop looks for the web cell whose trimmed text equals the label. If several cells
        // match, the last one wins, because each match overwrites the one before.
        std::shared_ptr<webcell> cell;
        for (const auto& c : *gWebCells)
            if (c->Data.trimmed() == label)
                cell = c;
        ASSERT_TRUE(cell) << label.toStdString();
        // The element is looked up by the cell's id in the snapshot document, which is the same
        // document gdoc_onclick will act on.
        PageNode* element = CurrentPage().doc->getElementById(cell->id);
        ASSERT_TRUE(element) << label.toStdString();
        // The runner stands in for the real dialog and counts how many times it opens. The scope
        // installs it only for the length of this call, so later clicks need their own runner.
        int opened = 0;
        PromptCellDialogRunner runner([&](frmPromptCellDialog& form) {
            ++opened;
            user(form);
        });
        PromptDialogScope installed(runner);
        gClickDoneTime.clear(); // each click in a second of its own
        // The click goes through the same path as a click on the page. Asserting exactly one
        // opening catches both a click that opened nothing and one that opened the dialog twice.
        gdoc_onclick(element);
        ASSERT_EQ(opened, 1) << label.toStdString();
    }

    static QStringList items(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    static void doubleClickField(frmPromptCellDialog& form, const QString& field)
    {
        // An exact match is required, so "PRICEFLD" cannot also pick "PRICEFLD2". An ASSERT inside
        // this void helper only returns from the helper; the calling test goes on.
        QListWidget* fields = form.ui().lstDatacellTargetField;
        const auto found = fields->findItems(field, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << field.toStdString();
        // Emitting the signal runs the form's own double-click handler, just as a real double
        // click would.
        emit fields->itemDoubleClicked(found.front());
    }

    // Every call hands the mining code a new snapshot of the loaded page, so it reads what the
    // loader shows now.
    struct LoaderHost final : MiningHost {
        std::shared_ptr<PageDocument> browserDocument() override { return loader->snapshot(); }
    } miningHost;
    // Members are built in the order they are declared, so miningHost exists before its scope
    // installs it. Destruction runs in reverse, so the scope is removed first.
    MiningHostScope installedMiningHost{miningHost};
    // This temporary root holds the INI file that the tab test reads back later in the test.
    test::TempDriveRoot root;
    PromptEditorHost host;
    PromptEditorHostScope installedHost{host};
    test::ScriptedDialogs boxes;
    test::ScriptedEditorForms forms;
    static inline PageLoader* loader = nullptr;
};

TEST_F(PromptDialogOnAPage, TeachingASiteThroughTheDialog)
{
    // "List Price:" has no prompt yet, so the click creates LISTPRICE with DEFAULT placeholders.
    // The first opening starts on the appraisal tab.
    click(QStringLiteral("List Price:"), [](frmPromptCellDialog& form) {
        Ui::frmPromptCellDialog& ui = form.ui();
        EXPECT_EQ(ui.lblPromptCellName->text(), QStringLiteral("LISTPRICE"));
        EXPECT_EQ(items(ui.lstDataCellNames), QStringList{QStringLiteral("DEFAULT")});
        EXPECT_EQ(items(ui.lstOrvCellNames), QStringList{QStringLiteral("DEFAULT")});
        EXPECT_EQ(ui.TabTarget->currentIndex(), kAppraisalTab);
        form.dataCompass()[0]->click(); // EAST
        EXPECT_EQ(ui.lblDataCellData->text(), QStringLiteral("$250,000"));
        EXPECT_TRUE(form.dataCompass()[0]->isChecked());
        // Switching to the Databook tab here is what makes the next opening start on kDatabookTab.
        ui.TabTarget->setCurrentIndex(kDatabookTab);
        doubleClickField(form, QStringLiteral("PRICEFLD"));
        // Choosing PRICEFLD also adds SELLINGPR. The name box shows the companion SELLINGPR.
        EXPECT_EQ(items(ui.lstDataCellNames), (QStringList{QStringLiteral("PRICEFLD"), QStringLiteral("SELLINGPR")}));
        EXPECT_EQ(ui.txtdataCellname->text(), QStringLiteral("SELLINGPR"));
        ui.imaOk->click();
    });
    EXPECT_EQ(gPromptDialogResult, kPromptDialogOk);
    const auto listPrice = gPromptCells->Item(QStringLiteral("LISTPRICE"));
    ASSERT_TRUE(listPrice);
    // Both price targets hold the value found to the right of the label.
    EXPECT_EQ(listPrice->datacells()->Item(QStringLiteral("PRICEFLD"))->Data, QStringLiteral("$250,000"));
    EXPECT_EQ(listPrice->datacells()->Item(QStringLiteral("SELLINGPR"))->Data, QStringLiteral("$250,000"));

    // The tab last shown is where the next opening starts.
    click(QStringLiteral("Address:"), [](frmPromptCellDialog& form) {
        Ui::frmPromptCellDialog& ui = form.ui();
        EXPECT_EQ(ui.TabTarget->currentIndex(), kDatabookTab);
        form.dataCompass()[0]->click();
        EXPECT_EQ(ui.lblDataCellData->text(), QStringLiteral("12 Oak St"));
        // Choosing ADDRESS produces the key target CENTRALKEY with one rule. The Apply label shows
        // its result: "12 Oak St" becomes "12 OAK ST".
        doubleClickField(form, QStringLiteral("ADDRESS"));
        EXPECT_EQ(ui.txtdataCellname->text(), QStringLiteral("CENTRALKEY"));
        EXPECT_EQ(ui.lblDataCellApply->text(), QStringLiteral("12 OAK ST"));
        EXPECT_EQ(ui.lstDataRules->count(), 1);
        ui.imaOk->click();
    });
    const auto centralKey = gPromptCells->Item(QStringLiteral("ADDRESS"))->datacells()->Item(QStringLiteral("CENTRALKEY"));
    ASSERT_TRUE(centralKey);
    EXPECT_TRUE(centralKey->Key);
    // itemnumber counts from 1, so this reads the only rule.
    EXPECT_EQ(centralKey->rules()->itemnumber(1)->Description, QStringLiteral("UPPERCASE"));
    // The last tab shown is written to SETTINGS/TAB in the INI file under the temporary root, and
    // it reads back as "1".
    EXPECT_EQ(QSettings(root.file(QStringLiteral("Windows/FIELDFERRY.INI")), QSettings::IniFormat)
                  .value(QStringLiteral("SETTINGS/TAB"))
                  .toString(),
              QStringLiteral("1"));

    // A field another prompt has is refused; Cancel keeps the new prompt.
    click(QStringLiteral("Year Built:"), [](frmPromptCellDialog& form) {
        // PRICEFLD already belongs to LISTPRICE, so it is refused, and the message names
        // LISTPRICE.
        doubleClickField(form, QStringLiteral("PRICEFLD"));
        form.ui().imaCancel->click();
    });
    EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("PRICEFLD is already referenced in LISTPRICE")});
    EXPECT_EQ(gPromptDialogResult, kPromptDialogCancel);
    // The click creates YEARBUILT before the dialog opens, so Cancel leaves it in place with its
    // DEFAULT placeholder.
    ASSERT_TRUE(gPromptCells->Item(QStringLiteral("YEARBUILT")));
    EXPECT_TRUE(gPromptCells->Item(QStringLiteral("YEARBUILT"))->datacells()->Item(QStringLiteral("DEFAULT")));

    // Delete, confirmed; then a dialog closed by its close box leaves the
    // result of the last one.
    boxes.answer(Answer::Yes);
    // This click uses the single scripted Yes, which confirms the delete.
    click(QStringLiteral("Bedrooms:"), [](frmPromptCellDialog& form) { form.ui().imaDelete->click(); });
    EXPECT_EQ(gPromptDialogResult, kPromptDialogDelete);
    EXPECT_FALSE(gPromptCells->Item(QStringLiteral("BEDROOMS")));
    // The label is clicked again after its prompt was deleted, and the dialog still opens once, as
    // click() asserts.
    click(QStringLiteral("Bedrooms:"), [](frmPromptCellDialog& form) { form.close(); });
    EXPECT_EQ(gPromptDialogResult, kPromptDialogDelete);
    // Every scripted answer was used, so no box was left unasked.
    EXPECT_TRUE(boxes.allAnswered());
}

TEST_F(PromptDialogOnAPage, OpeningAndCancellingLeavesALoadedLayoutAsItWas)
{
    // Each label is taught through both compasses with image 0 (EAST) and then confirmed with OK.
    for (const QString& label : {QStringLiteral("List Price:"), QStringLiteral("Address:")}) {
        click(label, [](frmPromptCellDialog& form) {
            form.dataCompass()[0]->click();
            form.orvCompass()[0]->click();
            form.ui().imaOk->click();
        });
    }
    QTemporaryDir dir;
    // The layout is written from gPromptCells plus two empty profile collections, and the file's
    // bytes are returned. If the file cannot be opened, the failure is recorded and empty bytes
    // are returned.
    const auto save = [&](const QString& name) {
        const QString file = dir.filePath(name);
        SaveLayoutFile(file, LayoutContent{gPromptCells.get(), std::make_shared<ProfileCells>(),
                                           std::make_shared<ProfileCells>(), false});
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    // This is a round trip. The taught prompts are saved, loaded into a new collection, installed
    // as the global, and bound to the page again by ReCapture.
    save(QStringLiteral("taught.mdb"));
    std::shared_ptr<PromptCells> loaded;
    LayoutFile2PromptCells2(loaded, dir.filePath(QStringLiteral("taught.mdb")));
    gPromptCells = loaded;
    ReCapture();
    // The default is changed after loading. If an opening wrote gDefaultDirection into the loaded
    // targets, the after bytes would differ from the before bytes.
    gDefaultDirection = direction::SOUTH; // left by work on another site
    const QByteArray before = save(QStringLiteral("before.mdb"));

    for (const QString& label : {QStringLiteral("List Price:"), QStringLiteral("Address:")})
        click(label, [](frmPromptCellDialog& form) { form.ui().imaCancel->click(); });
    const QByteArray after = save(QStringLiteral("after.mdb"));
    // Identical bytes show that opening and cancelling on each label changed nothing the layout
    // file stores.
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace ff
