// "Select A Layout File": what its callers read after the user struck
// entries, picked one, cancelled or closed it.
#include "main_window/frm_select_layout.h"
#include "support/scripted_dialogs.h"
#include "ui_frm_select_layout.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

const QStringList kLayouts = {QStringLiteral("/L/ONE.MDB"), QStringLiteral("/L/TWO.MDB"), QStringLiteral("/L/THREE.MDB")};

TEST(FrmSelectLayout, DeleteAsksAndStrikesOnlyTheSelectedEntry)
{
    test::ScriptedDialogs boxes;
    // Answers are used in order: the first click asks nothing, so No goes to the second click and
    // Yes to the third.
    boxes.answer(Answer::No).answer(Answer::Yes);
    frmSelectLayout form;
    form.fill(kLayouts);
    form.ui().imaDelete->click(); // nothing selected: nothing asked
    form.ui().lstLayout->setCurrentRow(1);
    form.ui().imaDelete->click();
    // After No, the list still has all three entries.
    EXPECT_EQ(form.ui().lstLayout->count(), 3);
    form.ui().imaDelete->click();
    // Both questions name TWO.MDB because the No left row 1 selected.
    EXPECT_EQ(boxes.texts(), (QStringList{"Delete /L/TWO.MDB.  Are you sure?", "Delete /L/TWO.MDB.  Are you sure?"}));
    form.ui().imaOk->click();
    const LayoutPick pick = form.result();
    // Only the entry struck on Yes is gone, and the order of the others is kept.
    EXPECT_EQ(pick.remaining, (QStringList{"/L/ONE.MDB", "/L/THREE.MDB"}));
    EXPECT_FALSE(pick.cancelled);
}

TEST(FrmSelectLayout, EachWayOfLeavingGivesItsPick)
{
    struct Case {
        const char* how;
        QStringList entries;
        const char* chosen;
        bool cancelled;
    } cases[] = {
        {"select, Ok", kLayouts, "/L/THREE.MDB", false},
        {"double-click", kLayouts, "/L/THREE.MDB", false},
        {"select, Cancel", kLayouts, "", true},
        {"select, Cancel", {"/L/ONE.MDB"}, "/L/ONE.MDB", true},
        {"close box", kLayouts, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        frmSelectLayout form;
        form.fill(c.entries);
        QListWidget* list = form.ui().lstLayout;
        // Selects the last row, which is THREE.MDB for kLayouts and ONE.MDB for the single-entry
        // list.
        list->setCurrentRow(list->count() - 1);
        const QString how = QString::fromLatin1(c.how);
        if (how == QLatin1String("select, Ok"))
            form.ui().imaOk->click();
        else if (how == QLatin1String("double-click"))
            emit list->itemDoubleClicked(list->item(list->count() - 1));
        else if (how == QLatin1String("select, Cancel"))
            form.ui().imaCancel->click();
        else
            form.reject();
        // The pick is read after each way of leaving, whichever branch ran.
        const LayoutPick pick = form.result();
        EXPECT_EQ(pick.chosen, QString::fromLatin1(c.chosen));
        EXPECT_EQ(pick.cancelled, c.cancelled);
        // Nothing is deleted in these cases, so every remaining list equals its filled entries.
        EXPECT_EQ(pick.remaining, c.entries);
    }
}

} // namespace
} // namespace ff
