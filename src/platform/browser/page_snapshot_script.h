#pragma once
// The scripts run in the page (in the application's own script world, out
// of the page's sight): one that returns the whole document as a compact
// JSON snapshot, and one that applies a batch of changes made to a snapshot.
//
// Snapshot JSON (one string, flat arrays: cheap to build in the page and to
// read back):
//   {"v":2,"url","title","base","bg","fg","tok","ms","n":[...],"g":[...],"s":[...]}
// ("base" null or missing: the same as "url"; "tok" the token under which
// the page-event script reports this document's clicks, null before it ran).
// "n" holds the nodes in document order, one after another:
//   element: 1, parent, uid, tagName, attributeCount, name, value, ...
//   text:    3, parent, data          comment: 8, parent, data
// Text nodes of indentation (white space holding a line break or a tab) are
// left out, as the document model the layouts were taught on had them.
// parent is the document-order index of the parent node (-1 for the top);
// uid numbers elements for the document's life.
// "g" holds geometry in groups of ten: node, offsetLeft, offsetTop,
// offsetWidth, offsetHeight, offsetParent node (-1 for none), boxLeft,
// boxTop, boxWidth, boxHeight (the box in page pixels, as whole 64ths of a
// pixel). Only DIV, TD, TH and BODY elements and the elements their
// offsetParent chains reach have it.
// "s" holds inline styles in groups of nine: node, color, backgroundColor,
// fontFamily, fontSize, fontWeight, textAlign, borderStyle, borderColor
// (only for elements with a style attribute). "ms" is the script's own
// running time.

#include <QString>
#include <QtGlobal>

namespace ff {

// `stamp` marks the snapshot in the page (a number no other snapshot of the
// program's run has), for PageUnchangedScript.
QString PageSnapshotScript(qint64 stamp);

// Answers true while the page still shows what the snapshot marked `stamp`
// read: the same document, no node added or removed, no text or attribute
// changed by the page since, and the same view size. The program's own
// changes (PageChangesScript: ids, highlights) do not count.
QString PageUnchangedScript(qint64 stamp);

// Applies ["attr", uid, name, value|null], ["style", uid, property, value]
// and ["keys", uid, ...] records in order (the JSON text of an array of
// them, PageDocument::takePendingChangesJson); answers the number of
// changes applied.
QString PageChangesScript(const QString& changesJson);

} // namespace ff
