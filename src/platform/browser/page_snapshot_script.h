#pragma once
// The scripts run in the page (in the application's own script world, out
// of the page's sight): one that returns the whole document as a compact
// JSON snapshot, and one that applies a batch of changes made to a snapshot.
//
// Snapshot JSON (one string, flat arrays: cheap to build in the page and to
// read back; numbers that repeat or grow by steps go as small differences,
// as the text crossing out of the page costs by its length):
//   {"v":5,"url","title","base","bg","fg","tok","ms","n":[...],"g":[...],"s":[...]}
// ("base" null or missing: the same as "url"; "tok" the token under which
// the page-event script reports this document's clicks, null before it ran).
// "n" holds the nodes in document order, one after another, each opened by
// head = 4 * up + kind:
//   kind 0: element: head, tag, count, name, value, ...
//   kind 1: element: head, uid, tag, count, name, value, ...
//   kind 2: text: head, data               kind 3: comment: head, data
// up counts the open elements that close before the node: open are the
// previous node's element ancestors and the previous node itself if it is
// an element; the node's parent is the innermost one still open (none when
// all closed). uid numbers elements for the document's life; kind 0 is an
// element whose uid is the last element's plus one (the first's: 1).
// count is twice the number of name, value pairs that follow, plus 1 when
// the element's last attribute is an id holding its own key
// (PageNode::uniqueKey), the id a captured page gives every element, which
// then goes no further. A tag or attribute name goes as text the first
// time, then as the number of its first use (tags and attribute names
// counted apart, from 0). A value 0 in place of an attribute's text is the
// element's own key as an id elsewhere in the list.
// Text nodes of indentation (white space holding a line break or a tab) are
// left out, as the document model the layouts were taught on had them; so
// are blanks alone between two elements whose parent holds no running text
// (no text child of its own beyond white space).
// Nodes are counted in document order from 0 (indexes below).
// "g" holds geometry in groups of six: node, offsetLeft, offsetTop,
// offsetWidth, offsetHeight, offsetParent node (-1 for none), where node,
// offsetTop and offsetParent go less the same number of the row before (of
// 0 for the first row) and the rest as they are. Only DIV, TD, TH and BODY
// elements and the elements their offsetParent chains reach have it.
// "s" holds inline styles in groups of nine: node, color, backgroundColor,
// fontFamily, fontSize, fontWeight, textAlign, borderStyle, borderColor
// (only for elements with a style attribute). "w" holds pairs: node, mode,
// for the elements where the page's computed white-space turns (mode 0:
// normal, 1: pre-line, 2: pre, pre-wrap or break-spaces; see
// PageDocument::whiteSpaceTurns). "ms" is the script's own running time.
//
// Markup snapshot: two scripts sent together, so that the page reads the
// boxes while the program reads the markup. PageMarkupSnapshotScript
// answers one string, a JSON head on the first line (JSON text holds no raw
// line break), "\n", then the root element's outerHTML (empty without a
// root):
//   {"v":6,"url","title","base","bg","fg","tok","ms","uid0","e","t","c","f"}
// url .. ms as above. The page hands out no element numbers: "uid0" is the
// first of the block of e numbers this snapshot sets aside (the reader gives
// an element the number its id spells when that id is its own key below
// uid0, else the next fresh one from uid0 on). Counts the reader checks the
// markup against: "e" elements, "t" text nodes and "c" comments below the
// root (empty and adjacent texts each counted), "f" elements outside the
// HTML namespace.
// PageMarkupBoxesScript, run right after it, answers
//   {"ms","nc","ns","g":[...],"s":[...],"w":[...]}
// "ms" its own running time, "nc" the containers (the HTML DIV, TD, TH and
// BODY elements, in document order), "ns" the elements with a style
// attribute. "g" holds geometry in plain groups of six: who, offsetLeft,
// offsetTop, offsetWidth, offsetHeight, up. who >= 0 is the who-th
// container; who < 0 the element -who levels above the element of the row
// before (an offsetParent that is no container, right after the first row
// under it). up is how many levels above the row's element its
// offsetParent is (0: none, or no ancestor). The numbers are those of the
// JSON form. "s" holds inline styles in groups of nine as above, but the
// first of each is the element's place among the elements with a style
// attribute in document order (only HTML elements have a group). "w" as
// above, but the first of each pair is the element's place among all
// elements in document order (the root's is 0).
// It answers "changed" instead when the page changed its nodes, texts or
// attributes, or its view size, since the markup was taken (the markup's
// counts then hold no more), and null when the snapshot `stamp` took no
// markup. A large page's markup snapshot holds the boxes' members in its
// head (read in the same script, ahead of the markup), and the boxes script
// then answers null.
// A document that is not HTML (XML serialises otherwise), and one whose
// markup snapshot was once refused as not faithful (PageSnapshotRetakeScript
// marks it), get the JSON form from PageMarkupSnapshotScript ("v":5, no
// markup).

#include <QString>
#include <QtGlobal>

namespace ff {

// `stamp` marks the snapshot in the page (a number no other snapshot of the
// program's run has), for PageUnchangedScript.
QString PageSnapshotScript(qint64 stamp);
// The markup snapshot (above); it also keeps the page's list of elements as
// they stood for the "bind" record of PageChangesScript. `retakenStamp`
// names the markup snapshot this one takes again after the page changed
// under it (0: none): the numbers that one set aside go back first.
// A page of `boxesWithMarkupFrom` elements or more reads its boxes in
// this script too, ahead of its markup: the head then holds the boxes'
// members, and PageMarkupBoxesScript answers null.
constexpr int kBoxesWithMarkupFrom = 50000;
QString PageMarkupSnapshotScript(qint64 stamp, qint64 retakenStamp = 0,
                                 int boxesWithMarkupFrom = kBoxesWithMarkupFrom);
// The boxes and inline styles of the markup snapshot `stamp` (above).
QString PageMarkupBoxesScript(qint64 stamp);
// After the markup snapshot `stamp` was refused: how many of the page's text
// nodes stand right after another text node where both are indentation
// (white space holding a line break or a tab), which the markup reads as
// one text that both forms leave out; -1 when any other texts stand side
// by side or the page changed since the snapshot. The markup snapshot with
// its text count lowered by that many then reads faithfully, unless
// something else kept it from it.
QString PageJoinedIndentationScript(qint64 stamp);
// PageSnapshotScript(stamp) taken after the markup snapshot `markupStamp`
// could not be read faithfully: the numbers that one set aside go back
// first, so elements are numbered as by the JSON form alone, and the
// document's later markup snapshots walk its nodes at once.
QString PageSnapshotRetakeScript(qint64 stamp, qint64 markupStamp);

// Answers true while the page still shows what the snapshot marked `stamp`
// read: the same document, no node added or removed, no text or attribute
// changed by the page since, and the same view size. The program's own
// changes (PageChangesScript: ids, highlights) do not count.
QString PageUnchangedScript(qint64 stamp);

// Applies ["bind", stamp, nextUid, listIndex, uid, length, ...],
// ["attr", uid, name, value|null], ["style", uid, property, value]
// and ["keys", uid, ...] records in order (the JSON text of an array of
// them, PageDocument::takePendingChangesJson); answers the number of
// changes applied.
QString PageChangesScript(const QString& changesJson);

} // namespace ff
