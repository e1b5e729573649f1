/*
 * Decides whether the page shown is read with prompts loaded from another page's layout. It also
 * words the refusal and the question about that, naming the file and the layout by their bare file
 * names.
 */
#include "main_window/borrowed_layout.h"

#include "layouts/page_address.h"

#include <QFileInfo>

namespace ff {

namespace {

// The file's name as the user knows it: the import writes "FILE:///" and
// the path into the address box.
QString FileName(const QString& pageAddress)
{
    QString path = pageAddress.trimmed();
    const qsizetype at = path.indexOf(QStringLiteral("///"));
    if (at >= 0)
        path = path.mid(at + 2);
    return QFileInfo(path).fileName();
}

QString LayoutName(const QString& layout) { return QFileInfo(layout.trimmed()).fileName(); }

} // namespace

QString BorrowedLayout(const PageLayoutState& state)
{
    // A file address with no current layout and some prompts gives the prompts' layout. That
    // layout is empty when the prompts were taught rather than loaded.
    if (!IsFileAddress(state.pageAddress) || !state.currentLayout.trimmed().isEmpty() || state.promptCount <= 0)
        return {};
    return state.promptsLayout.trimmed();
}

QString BorrowedLayoutRefusal(const QString& layout, const QString& pageAddress)
{
    return QStringLiteral("No record was stored: no layout is linked to %1, and the prompts loaded are those of "
                          "the layout %2, made for another kind of page.  Teach the record page, save the layout "
                          "and link it (Maintenance, Save Association(s)), then transfer again.")
        .arg(FileName(pageAddress), LayoutName(layout));
}

QString BorrowedLayoutQuestion(const QString& layout, const QString& pageAddress)
{
    return QStringLiteral("No layout is linked to %1: the page's values were read with the layout %2, made for "
                          "another kind of page.  Save them into the Databook anyway?")
        .arg(FileName(pageAddress), LayoutName(layout));
}

} // namespace ff
