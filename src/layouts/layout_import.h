#pragma once
// Reading the prompt definitions of another layout beside the current one.

#include <QString>
#include <functional>

namespace ff {

// Whether the name ends in the extension (last characters, any case, no
// dot needed).
bool FileHasExtension(const QString& file, const QString& extension);

// The "Read Import File" command: `chooseFile` gives the path ("" ends the
// command). A present ".mdb" file is read into gImportPromptCells; another
// extension gives "Extension appears to be invalid.  Extension should be
// .mdb". gPromptCells and the current layout file are not touched.
void FileImport(const std::function<QString()>& chooseFile);

} // namespace ff
