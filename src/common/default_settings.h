#pragma once
// The settings shipped with the program (data/fferry.ini, compiled in): the
// defaults a first start writes, and the folders that stand in for a blank
// folder setting. The shipped text names the drive root as ${DRIVE_ROOT};
// every function here gives it with the drive root of the moment filled in.

#include <QString>

namespace ff {

// The settings file as a first start writes it: the shipped text without its
// ";;" lines, with the drive root filled in.
QString DefaultSettingsText();

// A key's value in the shipped settings ("" when it has none).
QString DefaultSetting(const QString& section, const QString& key);

// The comparables program's settings file as Fieldferry ships it
// (data/zolt700.ini) for a machine without that program: it names the
// Databook in the data folder. The text a first start writes, and a key of
// its [DIRECTORIES] section ("" when it has none).
QString DefaultZolt700Text();
QString DefaultZolt700Setting(const QString& key);

} // namespace ff
