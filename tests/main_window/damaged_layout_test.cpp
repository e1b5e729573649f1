// A layout file damaged on disk (noise over its pages) and linked to a file
// the user opens from the toolbar: the command loads the layout, and so does
// the arrival of the first record page it shows; the user is told once.
#include "main_window_fixture.h"

#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "layouts/layout_link_table.h"
#include "layouts/layout_save.h"
#include "support/wait_for.h"

#include <QFile>
#include <QToolButton>
#include <QWebEngineView>

using namespace ff;

namespace {

class DamagedLayoutOpen : public test::StartedMainWindow {
protected:
    void SetUp() override
    {
        StartedMainWindow::SetUp();
        LayoutContent content;
        content.prompts = std::make_shared<PromptCells>();
        for (int k = 1; k <= 40; ++k) {
            auto prompt = content.prompts->Add(QStringLiteral("FIELD%1").arg(k));
            prompt->Data = QStringLiteral("Field %1:").arg(k);
            prompt->datacells()->Add(QStringLiteral("FIELD%1").arg(k));
        }
        SaveLayoutFile(damaged, content);
        QByteArray bytes = root.read(QStringLiteral("Fieldferry/damaged.mdb"));
        for (qsizetype i = 4096; i < bytes.size(); i += 7)
            bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
        root.write(QStringLiteral("Fieldferry/damaged.mdb"), bytes);

        // Every mining pass after the first record page has loaded: the
        // arrival's pass comes after its look for the layout.
        auto* web = form->findChild<QWebEngineView*>(QStringLiteral("web"));
        QObject::connect(web, &QWebEngineView::loadFinished, form.get(), [this, web](bool) {
            pageLoaded = web->url().fileName().compare(QStringLiteral("PAGE1.htm"), Qt::CaseInsensitive) == 0;
        });
        form->services.reCapture = [this, mine = form->services.reCapture] {
            mine();
            minedAfterLoad = minedAfterLoad || pageLoaded;
        };
    }

    QStringList damagedMessages() const
    {
        return dialogs.messages().filter(QStringLiteral(" is damaged and could not be read"));
    }

    const QString damaged = root.file(QStringLiteral("Fieldferry/damaged.mdb"));
    bool pageLoaded = false;
    bool minedAfterLoad = false;
};

TEST_F(DamagedLayoutOpen, ImportOrBrowseReportsTheLayoutOnce)
{
    const QString csv = root.write(QStringLiteral("Fieldferry/Import/list.csv"),
                                   "Address,City,Price,Beds,Baths\r\n12 Elm St,Dover,150000,3,2\r\n"
                                   "14 Elm St,Dover,160000,3,2\r\n");
    const QString xls = root.file(QStringLiteral("Fieldferry/Import/listings.xls"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FF_FIXTURES_DIR "/layouts/listings.xls"), xls));
    const struct {
        const char* name;
        const char* button;
        QString file;
        QStringList keys; // the link table's keys for the file
    } cases[] = {
        {"Import of a comma file", "imaFieldferry_7", csv, {QStringLiteral("FILE:///") + csv.toUpper()}},
        // Browse looks a workbook's layout up itself, under its path, and
        // the toolbar after it under its address.
        {"Browse of a workbook", "imaFieldferry_6", xls, {xls.toUpper(), QStringLiteral("FILE:///") + xls.toUpper()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            LayoutLinkTable table(root.file(QStringLiteral("Fieldferry/LayoutLink.mdb")));
            for (const QString& key : c.keys)
                table.add(key, damaged + QStringLiteral("\r\n"));
        }
        dialogs.clear();
        pageLoaded = minedAfterLoad = false;
        form->services.fileDialog = [&](bool, const QString&, const QStringList&, const QString&) { return c.file; };

        form->findChild<QToolButton*>(QString::fromLatin1(c.button))->click();

        ASSERT_TRUE(test::WaitFor([&] { return minedAfterLoad; })) << "the first record page was not mined";
        EXPECT_EQ(damagedMessages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(damagedMessages().value(0).startsWith(QStringLiteral("The layout file %1 is").arg(damaged)));
    }
}

} // namespace
