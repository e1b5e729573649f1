#pragma once
// The "Select A Layout File" dialog as the link lookup uses it: it shows
// the entries, lets the user delete some and pick one, and gives back the
// entries left and the one picked ("" for none; with nothing selected and
// exactly one entry left, that entry). Entries struck in a pick that was
// cancelled are not to be written back.

#include <QString>
#include <QStringList>

namespace ff {

struct LayoutPick {
    QStringList remaining;
    QString chosen;
    bool cancelled = false;
};

class LayoutPicker {
public:
    virtual ~LayoutPicker() = default;
    virtual LayoutPick pick(const QStringList& entries) = 0;
};

} // namespace ff
