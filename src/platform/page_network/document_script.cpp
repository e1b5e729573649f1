/*
 * Builds a named script that the engine injects as each document is created, in the given world,
 * in subframe documents too when `subFrames` is set.
 */
#include "platform/page_network/document_script.h"

namespace ff {

QWebEngineScript DocumentCreationScript(const QString& name, QWebEngineScript::ScriptWorldId world, bool subFrames,
                                        const QString& source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(subFrames);
    script.setSourceCode(source);
    return script;
}

} // namespace ff
