/*
 * FileImport asks chooseFile for a path and checks that it is a non-empty file ending in MDB. It
 * then reads the file's prompt definitions through LayoutFile2PromptCells2 into
 * gImportPromptCells, with the busy cursor shown meanwhile.
 */
#include "layouts/layout_import.h"

#include "common/error_handling.h"
#include "layouts/layout_globals.h"
#include "layouts/layout_load.h"
#include "platform/dialogs/busy_cursor.h"
#include "platform/dialogs/dialogs.h"

#include <QFileInfo>

namespace ff {

bool FileHasExtension(const QString& file, const QString& extension)
{
    // Only the last characters are compared, so both "layout.MDB" and "xmdb" match "MDB".
    return file.trimmed().right(extension.size()).compare(extension, Qt::CaseInsensitive) == 0;
}

void FileImport(const std::function<QString()>& chooseFile)
{
    ProcScope proc("FileImport");
    const QString chosen = chooseFile ? chooseFile() : QString();
    if (chosen.isEmpty())
        return;
    BusyCursor busy;
    // Upper-casing is for comparing only: the file is opened by its own name.
    const QString file = chosen.trimmed();
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || info.size() == 0)
        return;
    if (!FileHasExtension(file, QStringLiteral("MDB"))) {
        CurrentDialogs().message(QStringLiteral("Extension appears to be invalid.  Extension should be .mdb"));
        return;
    }
    std::shared_ptr<PromptCells> imported = gImportPromptCells.get();
    proc.step([&] { LayoutFile2PromptCells2(imported, file); });
    // The global is assigned after the step, because LayoutFile2PromptCells2 replaces the pointer
    // it is given with a fresh collection.
    gImportPromptCells = imported;
}

} // namespace ff
