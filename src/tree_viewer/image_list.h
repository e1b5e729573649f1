#pragma once
// A set of small pictures looked up by key, as the trees of the cell tree
// viewer name their node images.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>

namespace ff {

class ImageList {
public:
    ImageList() = default;
    ImageList(const QStringList& keys, const QHash<QString, QIcon>& icons);

    bool contains(const QString& key) const { return icons_.contains(key); }
    // The keys in list order; position 1 is the first.
    const QStringList& keys() const { return keys_; }
    // The key at a position from 1; empty outside the list.
    QString keyAt(int position) const;
    // The picture of a node: image, and selectedImage while it is selected
    // (image again when that is empty). A null icon when image is not in
    // the list. Icons are made once per pair and then shared.
    QIcon icon(const QString& image, const QString& selectedImage = {}) const;

private:
    QStringList keys_;
    QHash<QString, QIcon> icons_;
    mutable QHash<QString, QIcon> pairs_;
};

// imLFieldferry16, the images of both trees of the viewer: "FIELDFERRY",
// "WEB", "PROMPT", "DATA", "PROMPTPROFILE", "DATAPROFILE", "PROMPTRULE",
// "DATARULE", "ORVRULE", "VRN", in that order.
const ImageList& FieldferryImages16();

} // namespace ff
