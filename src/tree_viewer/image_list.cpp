/*
 * Looks up pictures by key and makes, then caches, one icon for each pair of normal and selected
 * image.
 */
#include "tree_viewer/image_list.h"

#include <QPixmap>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the call sits in this file-level function.
static void InitTreeImages() { Q_INIT_RESOURCE(tree_images); }

namespace ff {

ImageList::ImageList(const QStringList& keys, const QHash<QString, QIcon>& icons)
    : keys_(keys), icons_(icons)
{
}

QString ImageList::keyAt(int position) const
{
    // The position counts from 1: with ten keys, 1 gives "FIELDFERRY" and both 0 and 11 give an
    // empty string.
    return position >= 1 && position <= keys_.size() ? keys_.at(position - 1) : QString();
}

QIcon ImageList::icon(const QString& image, const QString& selectedImage) const
{
    const auto normal = icons_.constFind(image);
    if (normal == icons_.constEnd())
        return QIcon();
    const auto selected = icons_.constFind(selectedImage);
    // Falls back to the plain icon when there is no distinct selected image that the list holds.
    if (selectedImage.isEmpty() || selectedImage == image || selected == icons_.constEnd())
        return *normal;
    // The newline joins the two names into one cache key, for example "WEB\nPROMPT".
    const QString pair = image + u'\n' + selectedImage;
    auto made = pairs_.constFind(pair);
    if (made == pairs_.constEnd()) {
        QIcon both;
        // Both states are added at 16 and 32 pixels.
        for (const int size : {16, 32}) {
            both.addPixmap(normal->pixmap(size, size), QIcon::Normal);
            both.addPixmap(selected->pixmap(size, size), QIcon::Selected);
        }
        made = pairs_.insert(pair, both);
    }
    return *made;
}

const ImageList& FieldferryImages16()
{
    // Built once, on first call.
    static const ImageList list = [] {
        InitTreeImages();
        const QStringList keys = {"FIELDFERRY", "WEB",      "PROMPT",  "DATA", "PROMPTPROFILE",
                                  "DATAPROFILE", "PROMPTRULE", "DATARULE", "ORVRULE", "VRN"};
        QHash<QString, QIcon> icons;
        for (const QString& key : keys)
            icons.insert(key, QIcon(QStringLiteral(":/tree_images/") + key.toLower() + QStringLiteral(".svg")));
        return ImageList(keys, icons);
    }();
    return list;
}

} // namespace ff
