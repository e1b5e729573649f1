#include "main_window/toolbar_icons.h"

// The icons live in the static library, whose resources register only when asked.
static void InitToolbarIcons() { Q_INIT_RESOURCE(main_window_icons); }

namespace ff {

namespace {

struct ToolbarPicture {
    const char* file;      // ours, under :/toolbar/
    const char* themeName; // the freedesktop name, null when none fits
};

// Capturing, idle and mining have no freedesktop counterpart.
constexpr ToolbarPicture kPictures[] = {
    {"toolbar_capture.svg", nullptr},           {"toolbar_idle.svg", nullptr},
    {"toolbar_mine.svg", nullptr},              {"toolbar_save.svg", "document-save"},
    {"toolbar_open.svg", "document-open"},      {"toolbar_refresh.svg", "view-refresh"},
    {"toolbar_browse.svg", "folder-open"},      {"toolbar_import.svg", "document-import"},
    {"toolbar_help.svg", "help-contents"},
};

} // namespace

QIcon ToolbarIcon(int index)
{
    static const bool registered = (InitToolbarIcons(), true);
    Q_UNUSED(registered);
    if (index < 0 || index >= int(std::size(kPictures)))
        return {};
    const ToolbarPicture& picture = kPictures[index];
    const QIcon own(QStringLiteral(":/toolbar/") + QLatin1String(picture.file));
    return picture.themeName ? QIcon::fromTheme(QLatin1String(picture.themeName), own) : own;
}

} // namespace ff
