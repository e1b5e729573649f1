#pragma once
// The folders named in section [DIRECTORIES] of the settings file (APPDIR,
// DATADIR, UserDir, ImportDir). A blank setting never means the folder the
// program was started from: it stands for the shipped default under the
// drive root, which is made when missing. A relative setting lies under the
// drive root for the same reason.

#include <QString>

namespace ff {

// The folder of `key` in the settings file at `iniPath`, trimmed, absolute
// and with one trailing "/".
QString ReadFolderSetting(const QString& iniPath, const QString& key);

// The folder the text `typed` of setting `key` stands for, by the same rule
// (the settings form's boxes hold the text as typed).
QString FolderSettingValue(const QString& key, const QString& typed);

// The folder a blank setting of `key` stands for (with its trailing "/"),
// made when missing; "" for a key the shipped settings do not name.
QString DefaultFolder(const QString& key);

} // namespace ff
