/*
 * Keeps one installed host pointer, starting at a static plain host. Each scope swaps in its host
 * and restores the previous one when destroyed, so nested scopes must end in reverse order.
 */
#include "editors/prompt_editor_host.h"

#include "common/drive_root.h"

namespace ff {

namespace {

PromptEditorHost*& Installed()
{
    static PromptEditorHost plain;
    static PromptEditorHost* host = &plain;
    return host;
}

} // namespace

QString PromptEditorHost::appDir() const
{
    return appDir_.isEmpty() ? DriveRoot() + QStringLiteral("/Fieldferry/") : appDir_;
}

PromptEditorHost& CurrentPromptEditorHost() { return *Installed(); }

PromptEditorHostScope::PromptEditorHostScope(PromptEditorHost& host) : previous_(Installed())
{
    Installed() = &host;
}

PromptEditorHostScope::~PromptEditorHostScope() { Installed() = previous_; }

} // namespace ff
