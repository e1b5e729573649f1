#pragma once
// The type names the old browser control's object model reported for each
// kind of node, upper-cased. Layouts and the page tree store these names, so
// they must not follow the names of the engine we actually run.

#include <QString>

namespace ff {

inline const QString kTextNodeTypeName = QStringLiteral("DISPHTMLDOMTEXTNODE");
inline const QString kCommentNodeTypeName = QStringLiteral("DISPHTMLCOMMENTELEMENT");

// The type name of an element by its tag name (any case): "HTMLBODY" for
// BODY, "HTMLTABLECELL" for TD and TH, "HTMLPHRASEELEMENT" for B, I, EM...
QString ElementTypeName(const QString& tagName);

} // namespace ff
