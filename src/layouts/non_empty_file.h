#pragma once
// Whether a layout file is there to be read: a plain file with something
// in it. A zero-byte file counts as none: there is nothing to load from it,
// and a save replaces it without asking.

#include <QFileInfo>
#include <QString>

namespace ff {

inline bool IsNonEmptyFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

} // namespace ff
