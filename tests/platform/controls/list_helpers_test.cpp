/*
 * Tests the list and combo helpers on real Qt widgets built inside each test. The file-local
 * helpers turn a QListWidget into values that can be compared: items() gives its texts, and
 * selection() gives one mark per row, x for selected and . for not. fill() takes the same marks to
 * set up a multi-selection list. Most tests run a table of cases in a loop, each on a fresh
 * widget, and tag each failure with the case's input.
 */
#include "platform/controls/control_values.h"
#include "platform/controls/form_helpers.h"
#include "platform/controls/list_helpers.h"
#include "support/scripted_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

QStringList items(QListWidget& l)
{
    QStringList out;
    for (int i = 0; i < l.count(); ++i)
        out << l.item(i)->text();
    return out;
}

QString selection(QListWidget& l)
{
    QString s;
    for (int i = 0; i < l.count(); ++i)
        s += l.item(i)->isSelected() ? QLatin1Char('x') : QLatin1Char('.');
    return s;
}

// A multi-choice list with `marks` ("x" selected, "." not) over the items.
void fill(QListWidget& l, const QStringList& texts, const QString& marks)
{
    l.clear();
    l.setSelectionMode(QAbstractItemView::MultiSelection);
    l.addItems(texts);
    for (int i = 0; i < marks.size(); ++i)
        l.item(i)->setSelected(marks[i] == QLatin1Char('x'));
}

} // namespace

TEST(ListSwap, MovesSelectedItemsAndTheirSelection)
{
    struct Case {
        bool up;
        const char* marks;
        QStringList after;
        const char* marksAfter;
    } cases[] = {
        {true, ".x.", {"B", "A", "C"}, "x.."},
        {true, ".xx", {"B", "C", "A"}, "xx."},
        {true, "xx.", {"B", "A", "C"}, "x.."}, // A cannot move and loses its selection
        {true, "...", {"A", "B", "C"}, "..."},
        {false, ".x.", {"A", "C", "B"}, "..x"},
        {false, "xx.", {"C", "A", "B"}, ".xx"},
        {false, "..x", {"A", "B", "C"}, "..."},
    };
    // Reading the table: up with .xx moves B and C one place each, past A, and keeps them
    // selected. With xx. A is already at the top, so only B moves and A ends unselected. Down with
    // ..x leaves C in place but unselected.
    for (const Case& c : cases) {
        QListWidget l;
        fill(l, {"A", "B", "C"}, c.marks);
        c.up ? lstSwapUp(&l) : lstSwapDown(&l);
        EXPECT_EQ(items(l), c.after) << (c.up ? "up " : "down ") << c.marks;
        EXPECT_EQ(selection(l), c.marksAfter) << (c.up ? "up " : "down ") << c.marks;
    }
    QListWidget one;
    fill(one, {"A"}, "x");
    lstSwapUp(&one);
    EXPECT_EQ(selection(one), "x") << "a list of one item is left alone";
}

TEST(ListSwap, CanMoveNeedsOneSelectedItemAwayFromTheEdge)
{
    QListWidget l;
    fill(l, {"A", "B", "C"}, "...");
    ListControl list(&l);
    list.SetListIndex(0);
    list.SetSelected(0, true);
    EXPECT_FALSE(LstCanMoveUp(&l));
    EXPECT_TRUE(LstCanMoveDown(&l));
    list.SetListIndex(2);
    list.SetSelected(0, false);
    list.SetSelected(2, true);
    EXPECT_TRUE(LstCanMoveUp(&l));
    EXPECT_FALSE(LstCanMoveDown(&l));
    list.SetListIndex(1);
    list.SetSelected(1, true);
    // With B and C both selected, neither move is allowed, even though either item alone could
    // move up.
    EXPECT_FALSE(LstCanMoveUp(&l)) << "two selected";
    EXPECT_FALSE(LstCanMoveDown(&l));
}

TEST(ListReselectAfterDelete, KeepsTheIndexInsideTheList)
{
    struct Case {
        int count, index, current;
    } cases[] = {{4, 1, 1}, {4, 3, 2}, {4, 4, 2}, {1, 0, -1}, {0, 0, -1}};
    // Expected rows: index 1 of 4 stays 1; index 3 or 4 of 4 both land on 2; a list of one item,
    // or none, ends with no current row.
    for (const Case& c : cases) {
        QListWidget l;
        for (int i = 0; i < c.count; ++i)
            l.addItem(QString::number(i));
        LstReselectAfterDelete(&l, c.index);
        EXPECT_EQ(l.currentRow(), c.current) << c.count << " " << c.index;
    }
}

TEST(ListFill, CommaListsAndLineLists)
{
    struct Case {
        const char* text;
        QStringList items;
    } cases[] = {
        {"A,B,", {"A", "B"}},
        {"A,,B,", {"A", "B"}},
        {"NONE", {}},
        {"A,NONE", {"A"}},
        {"none,A,", {"none", "A"}},
        {"A,B", {"A", "B"}},
        {" A ,", {" A "}},
    };
    // Each list starts with an old item that no expected result keeps, so passing true replaces
    // the list. Empty entries and a trailing comma add nothing, and an exact NONE adds nothing. A
    // lower-case none is kept, and so are the blanks around a name.
    for (const Case& c : cases) {
        QListWidget l;
        l.addItem("old");
        LstFillFromCommaList(&l, c.text, true);
        EXPECT_EQ(items(l), c.items) << c.text;
    }
    QListWidget l;
    // Blank and whitespace-only lines are dropped, but the leading blank in a kept line is not.
    // LstToLines ends every line with CRLF, the last one included. LstPairsToLines pairs rows by
    // index and leaves the right side empty where the right list runs out.
    LstFillFromLines(&l, "Ann\r\n\r\n   \r\n Bob\r\nCy");
    EXPECT_EQ(items(l), QStringList({"Ann", " Bob", "Cy"}));
    EXPECT_EQ(LstToLines(&l), "Ann\r\n Bob\r\nCy\r\n");
    QListWidget right;
    right.addItems({"1", "2"});
    EXPECT_EQ(LstPairsToLines(&l, &right), "Ann|1\r\n Bob|2\r\nCy|\r\n");
}

TEST(ListMembership, AddRemoveAndMoveToTop)
{
    QComboBox address;
    LstMoveToTop(&address, "  ");
    EXPECT_EQ(address.count(), 0) << "a blank text is no entry";
    LstMoveToTop(&address, "a.com");
    ASSERT_EQ(address.count(), 1) << "an empty list grows from its first entry";
    EXPECT_EQ(address.itemText(0), "a.com");
    address.addItems({" ", "b.com", "c.com", "B.COM"});
    // The expected result puts the text first exactly as passed, blanks included. It drops the
    // blank entry and b.com but keeps B.COM.
    LstMoveToTop(&address, " b.com ");
    QStringList got;
    for (int i = 0; i < address.count(); ++i)
        got << address.itemText(i);
    EXPECT_EQ(got, QStringList({" b.com ", "a.com", "c.com", "B.COM"}));

    QListWidget l;
    LstAddUnique(&l, "X");
    LstAddUnique(&l, " x ");
    LstAddUnique(&l, "  ");
    EXPECT_EQ(items(l), QStringList{"X"});
    // With false, " x" finds X. With true, case must match, though blanks around the text are
    // still ignored, as " X " shows.
    EXPECT_EQ(LstIndexOf(&l, " x", false), 0);
    EXPECT_EQ(LstIndexOf(&l, " x", true), -1);
    EXPECT_EQ(LstIndexOf(&l, " X ", true), 0);
    LstRemoveText(&l, "x");
    EXPECT_EQ(l.count(), 0);
}

TEST(ListSelect, ContainingStopsAtTheFirstAndEqualSelectsAll)
{
    QListWidget l;
    fill(l, {"White", "Light Green", "Green", "green"}, "....");
    // " GREEN" selects both Green and green but not Light Green: equality ignores case and
    // surrounding blanks, and every match is selected.
    LstSelectAllEqualTo(&l, " GREEN", false);
    EXPECT_EQ(selection(l), "..xx");
    fill(l, {"White", "Light Green", "Green"}, "...");
    LstSelectAllContaining(&l, "green", false);
    EXPECT_EQ(selection(l), ".x.");
    int clicks = 0;
    QListWidget single;
    single.addItems({"White", "Blue"});
    LstSelectAllContaining(&single, "red", false);
    EXPECT_EQ(single.currentRow(), 0) << "no match: the first item stays current";
    fill(l, {"", "  ", "Blue", "Green"}, "....");
    LstSelectAllContaining(&l, " ", false);
    EXPECT_EQ(selection(l), "..x.") << "a blank search: the first item that is not blank";

    // Click is wired only now, so the earlier calls on this list are not counted; moving from row
    // 0 to row 1 is the one change.
    OnClick(&single, [&] { ++clicks; });
    LstSelectAllEqualTo(&single, "blue", false);
    EXPECT_EQ(single.currentRow(), 1);
    EXPECT_EQ(clicks, 1) << "a change of selection by code runs Click";

    ScriptedDialogs dialogs; // an empty list ends quietly
    QListWidget empty;
    LstSelectAllContaining(&empty, "x", false);
    LstSelectAllEqualTo(&empty, "x", false);
    lstCopy(&empty, &l);
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(lstCountSelected(&empty), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(ListSelect, SelectionReadersAndCopies)
{
    QListWidget l;
    l.addItem("only");
    // A lone item counts as the selection even with no current row. With two items, nothing is
    // selected until a current row is set.
    EXPECT_EQ(LstSelectedText(&l), "only");
    l.addItem("two");
    EXPECT_EQ(LstSelectedText(&l), "");
    l.setCurrentRow(1);
    EXPECT_EQ(LstSelectedText(&l), "two");
    QLabel label;
    QLineEdit box;
    LstSelectionToControl(&l, &label);
    LstSelectionToControl(&l, &box);
    EXPECT_EQ(label.text(), "two");
    EXPECT_EQ(box.text(), "two");

    QListWidget copy;
    lstCopy(&l, &copy);
    EXPECT_EQ(items(copy), items(l));
    EXPECT_EQ(l.currentRow(), 0) << "the source's first item becomes current";
    LstCopyIndex(&l, &copy);
    EXPECT_EQ(copy.currentRow(), 0);

    fill(l, {"A", "B", "C"}, "x.x");
    EXPECT_EQ(lstCountSelected(&l), 2);
    lstDeleteSelected(&l);
    EXPECT_EQ(items(l), QStringList{"B"});
    fill(l, {"A", "B"}, "xx");
    lstUnSelectAll(&l);
    EXPECT_EQ(selection(l), "..");
}

TEST(PairLists, EachLineSplitsAtItsFirstBar)
{
    const struct {
        const char* text;
        QStringList left;
        QStringList right;
    } cases[] = {
        {"Natural Gas|GFWA\r\nOil", {"Natural Gas", "Oil"}, {"GFWA", "Oil"}},
        {"a|b|c\r\n\r\nElectric| \r\n", {"a", "", "Electric"}, {"b|c", "", " "}},
        {"", {""}, {""}},
    };
    QListWidget left, right;
    left.addItem("old");
    // The same two lists are reused, so each case replaces what the one before left behind. A line
    // without a bar goes whole to both sides, a blank line gives an empty item on each side, and
    // empty text still gives one empty item each.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FillPairLists(&left, &right, QString::fromUtf8(c.text));
        EXPECT_EQ(items(left), c.left);
        EXPECT_EQ(items(right), c.right);
    }
}
