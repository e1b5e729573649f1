#pragma once
// The scripts run in the page (in the application's own script world, out
// of the page's sight): one that returns the whole document as a compact
// JSON snapshot, and one that applies a batch of changes made to a snapshot.
//
// Snapshot JSON: {"v":1,"url","title","base","bg","fg","ms", "n":[node...]}
// with the nodes in document order, each an array:
//   element: [1, parent, uid, tagName, [attr, value, ...],
//             offsetLeft, offsetTop, offsetWidth, offsetHeight, offsetParentUid,
//             boxLeft, boxTop, boxWidth, boxHeight, style?]
//   text:    [3, parent, data]      comment: [8, parent, data]
// parent is the index of the parent's record (-1 for the top), uid numbers
// elements for the document's life. Offsets and box are read only for DIV,
// TD, TH and BODY elements and the elements their offsetParent chains reach
// (zeros, or a shorter record, elsewhere). style (only for elements with a
// style attribute) is [color, backgroundColor, fontFamily, fontSize,
// fontWeight, textAlign, borderStyle, borderColor]. "ms" is the script's own
// running time.

#include <QJsonArray>
#include <QString>

namespace ff {

QString PageSnapshotScript();

// Applies ["attr", uid, name, value|null] and ["style", uid, property, value]
// records in order; answers the number applied.
QString PageChangesScript(const QJsonArray& changes);

} // namespace ff
