#pragma once
// A script the program puts into every new document of a page as it is
// made, before the page's own scripts run: the guards of a page shown from
// a file and the capture's watch on its style sheets.

#include <QString>
#include <QWebEngineScript>

namespace ff {

// In `world` (the page's own, where what the page may call is changed, or
// the program's, which the page cannot reach), in the top document and, with
// `subFrames`, in its frames' documents too.
QWebEngineScript DocumentCreationScript(const QString& name, QWebEngineScript::ScriptWorldId world, bool subFrames,
                                        const QString& source);

} // namespace ff
