#pragma once
// Writing a layout file. The whole layout is written into a new file beside
// the chosen one (from the template, in one transaction) and renamed over it
// only when everything is written: a failed, refused or killed save leaves
// the previous file whole.

#include "cells/profile_cells.h"
#include "cells/prompt_cells.h"

#include <QString>
#include <functional>
#include <memory>

namespace ff {

struct LayoutContent {
    std::shared_ptr<PromptCells> prompts;
    std::shared_ptr<ProfileCells> promptProfiles;
    std::shared_ptr<ProfileCells> dataProfiles;
    bool containsFrames = false;
};

// Writes `content` to `path`. Throws AppError (75 when the folder cannot take
// the new file, the engine's errors otherwise); the file at `path` is then
// unchanged. `afterPrompt` (for tests) runs after each prompt's records are
// written, with the count written so far.
void SaveLayoutFile(const QString& path, const LayoutContent& content,
                    const std::function<void(int)>& afterPrompt = {});

// The extension of layout files, which File > Open A Layout File lists.
inline constexpr QLatin1StringView kLayoutFileExtension("mdb");

// The name a layout is saved under: a name typed without an extension gets
// the layout files' one, so the layout is listed where layouts are opened.
QString LayoutSaveName(const QString& chosen);

// Where the Save Layout dialog opens and the name it offers: the loaded
// layout's folder and name while a layout is loaded (saving it again is the
// usual step after an edit), else the user folder and no name.
struct LayoutSaveOffer {
    QString folder;
    QString fileName;
};
LayoutSaveOffer OfferedLayoutSave(const QString& userDir, const QString& currentLayoutFile);

// The Save Layout command: asks `chooseFile` for a path ("" ends the
// command), asks before replacing a present file (the only question about
// it: the file dialog itself does not ask), writes the current layout
// (gPromptCells, gPromptProfiles, gDataProfiles and the frames flag) and
// makes the file the current layout file. A file that cannot be written
// gives a message and the choice again. Returns whether a file was written.
bool FileSave(const std::function<QString()>& chooseFile, bool containsFrames);

} // namespace ff
