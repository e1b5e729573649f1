#include "editors/editor_icons.h"

// The icons live in the static library, whose resources register only when asked.
static void InitEditorIcons() { Q_INIT_RESOURCE(editors_icons); }

namespace ff {

QIcon EditorIcon(const char* file, const char* themeName)
{
    static const bool registered = (InitEditorIcons(), true);
    Q_UNUSED(registered);
    const QIcon own(QStringLiteral(":/icons/") + QLatin1String(file));
    return themeName ? QIcon::fromTheme(QLatin1String(themeName), own) : own;
}

} // namespace ff
