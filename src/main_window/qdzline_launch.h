#pragma once
// The Fieldferry menu's "Launch Qdzline": the sibling comparables program is
// handed the Databook the main window shows. Its settings file qdz.ini (in
// the Appraise folder) learns the Databook's folder and file, and the
// program, found in the folder qdz.ini names (key "appdir"), is started
// with "/F" and the Databook's path as two arguments.

#include <QString>
#include <QStringList>
#include <optional>

namespace ff {

// The Databook path the main window's caption shows: the text after
// "Data Source:" up to the next "]", trimmed ("" when there is none).
QString DatabookPathFromTitle(const QString& title);

struct QdzlineLaunch {
    QString program;       // the program file to start ("" when not configured)
    QStringList arguments; // "/F" and the Databook's path
    QString problem;       // why it cannot be started; "" when it can
};

// Writes [DIRECTORIES] CURRDATADIR (the Databook's folder with its trailing
// "/") and CURRDATABOOK (its file name) into `appraiseDir`/qdz.ini, case
// kept (the sibling opens the file by them), and plans the start. Nothing
// (and nothing written) when the caption names no Databook file that is
// there.
std::optional<QdzlineLaunch> PrepareQdzlineLaunch(const QString& title, const QString& appraiseDir);

} // namespace ff
