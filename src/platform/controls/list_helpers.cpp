/*
 * The named list helpers the forms call, written over ListControl so each one works on list boxes
 * and combo boxes alike. They fill a list from CR LF lines or comma text and write it back, search
 * by trimmed text with or without case, keep a history with the newest entry first, select and
 * delete, and move selected items up or down by swapping their texts. The lst* helpers and the two
 * LstSelectAll ones run inside guarded, so error 380 from the control ends them silently while
 * other errors propagate. Text comparisons go through equalText: TrimBlanks when case matters,
 * UTrim otherwise.
 */
#include "platform/controls/list_helpers.h"

#include "common/error_handling.h"
#include "common/text_utils.h"
#include "platform/controls/control_tag.h"
#include "platform/controls/control_values.h"

#include <QLineEdit>
#include <QStringList>

namespace ff {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The error convention of the named list helpers: 380 (the control refuses
// a value, as an index on an empty list) ends the helper quietly.
template <class Body>
bool guarded(const char* name, Body&& body)
{
    // guarded returns what the step returns; lstCountSelected gives 0 when it is false.
    ProcScope proc(name);
    return proc.step(std::forward<Body>(body), [](const AppError& e) {
        return e.number() == err::InvalidProperty ? ErrLeave : ErrRaise;
    });
}

bool equalText(const QString& a, const QString& b, bool matchCase)
{
    return matchCase ? TrimBlanks(a) == TrimBlanks(b) : UTrim(a) == UTrim(b);
}

void swapItems(ListControl& list, int a, int b)
{
    // Only the texts trade places; the callers move the selection themselves.
    const QString t = list.List(a);
    list.SetList(a, list.List(b));
    list.SetList(b, t);
}

} // namespace

void SelectAllText(QLineEdit* box) { box->setSelection(0, static_cast<int>(box->text().size())); }

void LstFillFromLines(ListControl list, const QString& text)
{
    list.Clear();
    // Splits on CR LF exactly; lines that are blank after TrimBlanks are dropped and the others
    // are added untrimmed. Example: "a\r\n\r\n b\r\n" adds "a" and " b".
    for (const QString& line : text.split(kCrLf)) {
        if (!TrimBlanks(line).isEmpty())
            list.AddItem(line);
    }
}

void LstFillFromCommaList(ListControl list, const QString& text, bool clearFirst)
{
    if (clearFirst)
        list.Clear();
    QString rest = text;
    while (!rest.isEmpty()) {
        // Checked before each item, so "x,NONE" adds only "x".
        if (UTrim(rest) == QLatin1String("NONE"))
            return;
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString item = comma >= 0 ? rest.left(comma) : rest;
        // Empty pieces such as those from ",," are skipped; pieces are not trimmed.
        if (!item.isEmpty())
            list.AddItem(item);
        if (comma < 0)
            return; // a last item without its comma ends the fill
        rest = rest.mid(comma + 1);
    }
}

QString LstToLines(ListControl list)
{
    QString text;
    for (int i = 0; i < list.ListCount(); ++i)
        text += list.List(i) + kCrLf;
    return text;
}

QString LstPairsToLines(ListControl list, ListControl second)
{
    QString text;
    for (int i = 0; i < list.ListCount(); ++i) {
        // When the second list is shorter, the right side is empty, giving "a|" and CR LF.
        const QString other = i < second.ListCount() ? second.List(i) : QString();
        text += list.List(i) + QLatin1Char('|') + other + kCrLf;
    }
    return text;
}

void lstCopy(ListControl source, ListControl target)
{
    guarded("lstCopy", [&] {
        if (source.ListCount() == 0) {
            target.Clear();
            return;
        }
        // Moves the source's current item to its first, a value change that can run a Click
        // handler tied with OnClick.
        source.SetListIndex(0);
        target.Clear();
        for (int i = 0; i < source.ListCount(); ++i)
            target.AddItem(source.List(i));
        target.Refresh();
    });
}

// Ignores case, because the comparison goes through UTrim.
bool LstContains(ListControl list, const QString& text) { return LstIndexOf(list, text, false) >= 0; }

int LstIndexOf(ListControl list, const QString& text, bool matchCase)
{
    for (int i = 0; i < list.ListCount(); ++i) {
        if (equalText(list.List(i), text, matchCase))
            return i;
    }
    return -1;
}

void LstAddItem(ListControl list, const QString& text) { list.AddItem(text); }

void LstAddUnique(ListControl list, const QString& text)
{
    // A blank text is never added, and neither is a text already present under the UTrim
    // comparison.
    if (TrimBlanks(text).isEmpty() || LstContains(list, text))
        return;
    list.AddItem(text);
}

void LstRemoveText(ListControl list, const QString& text)
{
    const int i = LstIndexOf(list, text, false);
    if (i >= 0)
        list.RemoveItem(i);
}

void LstReplaceText(ListControl list, const QString& oldText, const QString& newText)
{
    // Replacing matches with case (TrimBlanks), while removing ignores it.
    const int i = LstIndexOf(list, oldText, true);
    if (i >= 0)
        list.SetList(i, newText);
}

void LstMoveToTop(ListControl list, const QString& text)
{
    // An empty list takes the text as its first item: a history that
    // starts empty has to grow from its first entry.
    LstRemoveText(list, text);
    // Blank items are dropped while the list is rebuilt. Example: ["b", "a", ""] with text "a"
    // becomes ["a", "b"].
    QStringList kept;
    for (int i = 0; i < list.ListCount(); ++i) {
        if (!UTrim(list.List(i)).isEmpty())
            kept.append(list.List(i));
    }
    list.Clear();
    // A blank text is skipped by LstAddUnique, so the list is then only compacted.
    LstAddUnique(list, text);
    for (const QString& item : kept)
        list.AddItem(item);
}

void LstSelectAllEqualTo(ListControl list, const QString& text, bool matchCase)
{
    guarded("LstSelectAllEqualTo", [&] {
        // On an empty list SetListIndex(0) raises 380, which ends the helper quietly.
        list.SetListIndex(0);
        for (int i = 0; i < list.ListCount(); ++i) {
            // Matches are added to the selection, which is not cleared first; in a single-select
            // list each match replaces the one before, so the last match stays selected.
            if (equalText(list.List(i), text, matchCase))
                list.SetSelected(i, true);
        }
    });
}

void LstSelectAllContaining(ListControl list, const QString& text, bool matchCase)
{
    guarded("LstSelectAllContaining", [&] {
        list.SetListIndex(0);
        const QString wanted = matchCase ? TrimBlanks(text) : UTrim(text);
        for (int i = 0; i < list.ListCount(); ++i) {
            const QString item = matchCase ? TrimBlanks(list.List(i)) : UTrim(list.List(i));
            // An empty item holds nothing, not even the empty text: a
            // blank search picks the first item that is not blank.
            if (!item.isEmpty() && item.contains(wanted)) {
                list.SetSelected(i, true);
                // Only the first item that contains the text is selected.
                return;
            }
        }
    });
}

void lstSelectItem(ListControl list, int index)
{
    guarded("lstSelectItem", [&] {
        // Raises 380 itself, so an index outside the list ends the helper quietly instead of
        // escaping as the 381 that SetSelected would raise.
        if (index < 0 || index >= list.ListCount())
            RaiseError(err::InvalidProperty);
        list.SetSelected(index, true);
    });
}

void lstUnSelectAll(ListControl list)
{
    guarded("lstUnSelectAll", [&] {
        for (int i = 0; i < list.ListCount(); ++i)
            list.SetSelected(i, false);
    });
}

void lstDeleteSelected(ListControl list)
{
    guarded("lstDeleteSelected", [&] {
        // Walks from the end, so a removal does not shift the indices still to be checked.
        for (int i = list.ListCount() - 1; i >= 0; --i) {
            if (list.Selected(i))
                list.RemoveItem(i);
        }
    });
}

std::int16_t lstCountSelected(ListControl list)
{
    std::int16_t count = 0;
    if (!guarded("lstCountSelected", [&] {
            for (int i = list.ListCount() - 1; i >= 0; --i) {
                if (list.Selected(i))
                    ++count;
            }
        }))
        return 0;
    return count;
}

QString LstSelectedText(ListControl list)
{
    const int i = list.ListIndex();
    if (i >= 0)
        return list.List(i);
    // With no current item, a one-item list gives its only item; otherwise the result is "".
    return list.ListCount() == 1 ? list.List(0) : QString();
}

void LstSelectionToControl(ListControl list, QWidget* target)
{
    const int i = list.ListIndex();
    const QString text = i >= 0 ? list.List(i) : QString();
    const QString kind = ControlKind(target);
    // Controls of any other kind are left unchanged.
    if (kind == QLatin1String("TEXTBOX") || kind == QLatin1String("LABEL"))
        SetControlText(target, text);
}

void LstCopyIndex(ListControl list, ListControl second)
{
    // Copied only when the first list has a current item; an index the second list lacks raises
    // 380 to the caller.
    if (list.ListIndex() >= 0)
        second.SetListIndex(list.ListIndex());
}

void LstReselectAfterDelete(ListControl list, int index)
{
    const int n = list.ListCount();
    // Example with 5 items: index 2 reselects 2, and index 4 reselects 3.
    if (n == 0)
        list.SetListIndex(-1);
    else if (index < n - 1)
        list.SetListIndex(index);
    else
        list.SetListIndex(n - 2);
}

bool LstCanMoveUp(ListControl list)
{
    const int i = list.ListIndex();
    if (i == -1 || i == 0)
        return false;
    // A move needs exactly one selected item.
    return list.SelCount() == 1;
}

bool LstCanMoveDown(ListControl list)
{
    const int i = list.ListIndex();
    if (i == -1 || i == list.ListCount() - 1)
        return false;
    return list.SelCount() == 1;
}

void lstSwapUp(ListControl list)
{
    guarded("lstSwapUp", [&] {
        const int n = list.ListCount();
        if (n <= 1)
            return;
        // Item 0 cannot move up, so it is deselected first; if it was the only selected item,
        // nothing moves.
        if (list.Selected(0))
            list.SetSelected(0, false);
        if (list.SelCount() == 0)
            return;
        for (int i = 1; i < n; ++i) {
            // A selected item moves up only past an unselected neighbour. Example: selection {1,
            // 2} swaps 0 and 1 to give {0, 2}, then swaps 1 and 2 to give {0, 1}.
            if (list.Selected(i) && !list.Selected(i - 1)) {
                swapItems(list, i - 1, i);
                list.SetSelected(i, false);
                list.SetSelected(i - 1, true);
            }
        }
    });
}

void lstSwapDown(ListControl list)
{
    guarded("lstSwapDown", [&] {
        const int n = list.ListCount();
        if (n <= 1)
            return;
        if (list.Selected(n - 1))
            list.SetSelected(n - 1, false);
        if (list.SelCount() == 0)
            return;
        // The mirror of lstSwapUp, walking bottom-up, with the last item deselected first.
        for (int i = n - 2; i >= 0; --i) {
            if (list.Selected(i) && !list.Selected(i + 1)) {
                swapItems(list, i, i + 1);
                list.SetSelected(i, false);
                list.SetSelected(i + 1, true);
            }
        }
    });
}

} // namespace ff
