// A layout taught by clicks on indented listing pages, saved and loaded
// again, finds every label it found before saving, with the same values.
#include "layouts/layout_load.h"
#include "layouts/layout_save.h"
#include "mining/indented_pages.h"
#include "mining/page_clicks.h"
#include "mining/page_walk.h"
#include "mining/prompt_dialog.h"
#include "mining/recapture.h"

#include <QMap>
#include <QTemporaryDir>

namespace ff {
namespace {

using test::IndentedPages;

TEST_F(IndentedPages, ALayoutTaughtByClicksFindsItsLabelsAfterSaveAndLoad)
{
    // The teacher clicks each label; the dialog keeps the prompt with one
    // target in the next cell of page order.
    struct Teacher final : PromptDefinitionDialog {
        std::int16_t exec() override
        {
            if (gPromptCell->datacells()->Count() == 0) {
                auto value = gPromptCell->datacells()->Add(QStringLiteral("VALUE"));
                value->Direction = direction::INDEX;
                value->TargetField = QStringLiteral("VALUE");
            }
            return kPromptDialogOk;
        }
    } teacher;
    PromptDialogScope installedDialog{teacher};
    QTemporaryDir dir;

    struct Page {
        const char* file;
        std::vector<const char*> labels; // the elements the teacher clicks, by their text
    };
    const Page pages[] = {
        {"label_value_table.html", {"List Price:", "Status:", "Beds:", "Year Built:", "Garage:"}},
        {"label_above_value.html", {"Land size", "Bedrooms", "Price guide"}},
        {"flex_rows.html", {"Erf Size", "Rates and Taxes", "Pets Allowed"}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.file);
        test::ResetPassGlobals();
        ResetClickGlobals();
        load(QString::fromLatin1(page.file));
        Capture();
        SetCaptureMode(true);
        for (const char* label : page.labels) {
            const auto cell = cellReading(QString::fromUtf8(label));
            ASSERT_TRUE(cell) << label;
            PageNode* clicked = CurrentPage().doc->getElementById(cell->id);
            ASSERT_TRUE(clicked) << label;
            gClickDoneTime.clear(); // each click in a second of its own
            gdoc_onclick(clicked);
        }
        SetCaptureMode(false);
        ASSERT_EQ(gPromptCells->Count(), int(page.labels.size()));

        ReCapture();
        QMap<QString, QString> before;
        for (const auto& p : *gPromptCells) {
            EXPECT_TRUE(p->found) << QString(p->Name).toStdString();
            before[QString(p->Name)] = p->datacells()->Item(QStringLiteral("VALUE"))->Data;
        }

        const QString file = dir.filePath(QString::fromLatin1(page.file) + QStringLiteral(".mdb"));
        SaveLayoutFile(file, LayoutContent{gPromptCells.get(), std::make_shared<ProfileCells>(),
                                           std::make_shared<ProfileCells>(), false});
        std::shared_ptr<PromptCells> loaded;
        LayoutFile2PromptCells2(loaded, file);
        gPromptCells = loaded;
        ReCapture();
        QMap<QString, QString> after;
        for (const auto& p : *gPromptCells) {
            EXPECT_TRUE(p->found) << QString(p->Name).toStdString();
            after[QString(p->Name)] = p->datacells()->Item(QStringLiteral("VALUE"))->Data;
        }
        EXPECT_EQ(after, before);
        for (const QString& value : before)
            EXPECT_FALSE(value.trimmed().isEmpty());
    }
}

} // namespace
} // namespace ff
