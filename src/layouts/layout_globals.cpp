/*
 * Holds the imported prompts and the template path, which only its setter and getter reach;
 * ResetLayoutGlobals clears both.
 */
#include "layouts/layout_globals.h"

namespace ff {

AutoNew<PromptCells> gImportPromptCells;

namespace {
QString gTemplatePath;
}

void SetLayoutTemplatePath(const QString& path)
{
    gTemplatePath = path;
}

QString LayoutTemplatePath()
{
    return gTemplatePath;
}

void ResetLayoutGlobals()
{
    gImportPromptCells = nullptr;
    gTemplatePath.clear();
}

} // namespace ff
