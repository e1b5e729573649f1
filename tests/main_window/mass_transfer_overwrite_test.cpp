// The mass transfer's overwrite question waits with nothing held (its batch
// commits first), so another program may save, change or remove the record
// while it waits. The user's answer holds only for the record as they were
// asked about it: another version is asked about again, as the walk asks
// when it writes a lost batch again (a "to all" answer holds without
// asking), and a record removed leaves nothing to overwrite: the page's
// record is added.
#include "played_pages.h"

#include "common/dialog_results.h"
#include "databook/databook_engines.h"
#include "databook/databook_save.h"

using namespace ff;
using namespace ff::test;

namespace {

class MassTransferOverwrite : public OnEachEngine {
protected:
    void SetUp() override
    {
        OnEachEngine::SetUp();
        if (IsSkipped())
            return;
        ResetCellGlobals();
        for (int i = 1; i <= 15; ++i)
            pages.append({QStringLiteral("%1 Elm St").arg(i), QStringLiteral("Dover")});
    }
    void TearDown() override
    {
        ResetCellGlobals();
        OnEachEngine::TearDown();
    }

    // The records of pages from..to as the walk stores them.
    QString walked(int from, int to) const
    {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << pages[i - 1].key + QStringLiteral("=Dover");
        return out.join(QLatin1Char('|'));
    }

    QList<Page> pages;
};

INSTANTIATE_TEST_SUITE_P(Engines, MassTransferOverwrite, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         EngineName);

// Page 10's key is stored (its city "Old"); while "Overwrite 10 Elm St?"
// waits, another program's W saves it (city "Colleague"), a tool changes its
// price, or a tool removes it.
TEST_P(MassTransferOverwrite, ARecordSavedChangedOrRemovedWhileTheQuestionWaitsIsAskedAboutAgain)
{
    const QString ours = QStringLiteral("10 Elm St=Dover");
    const QString theirs = QStringLiteral("10 ELM ST=Colleague");
    const QString changed = QStringLiteral("10 ELM ST=Old");
    const QString again = QStringLiteral("Another program saved or changed the record of 10 Elm St since you were "
                                         "asked.\nOverwrite 10 Elm St?");
    enum Meanwhile { SavedByW, Changed, Removed };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        QList<std::int16_t> answers;
        QString tenth; // the record of page 10's key at the end
        int added, overwritten, skipped;
    } cases[] = {
        {"another program's W saved it, Yes again", SavedByW, {kYesNoYes, kYesNoYes}, ours, 14, 1, 0},
        {"another program's W saved it, No", SavedByW, {kYesNoYes, kYesNoNo}, theirs, 14, 0, 1},
        {"another program's W saved it, Yes To All", SavedByW, {kYesNoYesToAll}, ours, 14, 1, 0},
        {"another program's W saved it, Cancel", SavedByW, {kYesNoYes, kYesNoCancel}, theirs, 9, 0, 0},
        {"a tool changed it, No To All", Changed, {kYesNoYes, kYesNoNoToAll}, changed, 14, 0, 1},
        {"a tool removed it", Removed, {kYesNoYes}, ours, 15, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        const QString book = newDatabook();
        DataControl dc;
        connect(dc, book);
        ASSERT_TRUE(SaveCompRecord(dc, FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Old")}}),
                                   QStringLiteral("10 ELM ST"), false));
        PlayedPages played(pages);
        played.answers = c.answers;
        played.onQuestion = [&] {
            if (played.asked.size() > 1)
                return;
            if (c.meanwhile == SavedByW) {
                DataControl another;
                connect(another, book);
                ASSERT_TRUE(SaveCompRecord(another,
                                           FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Colleague")}}),
                                           QStringLiteral("10 ELM ST"), true));
                return;
            }
            DbConnection tool;
            tool.openDataSource(book);
            tool.exec(c.meanwhile == Changed
                          ? QStringLiteral("UPDATE \"COMPS\" SET \"SELLINGPR\" = 1 WHERE \"CENTRALKEY\" = ?")
                          : QStringLiteral("DELETE FROM \"COMPS\" WHERE \"CENTRALKEY\" = ?"),
                      {QStringLiteral("10 ELM ST")});
        };
        MassTransferResult result;
        EXPECT_NO_THROW(result = MassFieldferry(played, dc));
        dc.Close();

        QStringList asked{QStringLiteral("Overwrite 10 Elm St?")};
        if (c.answers.size() > 1)
            asked << again;
        EXPECT_EQ(played.asked, asked);
        const bool cancelled = c.answers.last() == kYesNoCancel;
        EXPECT_EQ(KeysAndCities(book), walked(1, 9) + u'|' + c.tenth + (cancelled ? QString() : u'|' + walked(11, 15)));
        EXPECT_EQ(result.added, c.added);
        EXPECT_EQ(result.overwritten, c.overwritten);
        EXPECT_EQ(result.skipped, c.skipped);
        EXPECT_EQ(result.cancelled, cancelled);
        EXPECT_FALSE(result.failed);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
