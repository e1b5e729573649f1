#pragma once
// pagelift's run in the test process over a drive root whose settings file
// names a user folder and a program folder with a stand-in "Fferry" to
// start (the recording launcher starts nothing); the saved page a run
// hands over is the user's downloaded listing.
#include "pagelift/page_catcher.h"

#include "common/ini_file.h"
#include "common/settings_files.h"
#include "support/recording_launcher.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace ff::test {

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PageliftRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = root.write(QStringLiteral("Appraise/fferry.ini"),
                         QStringLiteral("[DIRECTORIES]\nAppDir=%1\nUserDir=%2\n")
                             .arg(root.file(QStringLiteral("Fieldferry")), root.file(QStringLiteral("User")))
                             .toUtf8());
        QDir().mkpath(root.file(QStringLiteral("User")));
        const QString program = root.write(QStringLiteral("Fieldferry/Fferry"), "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        source = root.write(QStringLiteral("Downloads/12 Elm Street.htm"),
                            ReadFile(QStringLiteral(FF_FIXTURES_DIR "/pagelift/listing_12_elm.htm")));
    }
    void TearDown() override { ResetSettingsFileGlobals(); }

    QString key(const char* name) const
    {
        return IniRead(ini, QStringLiteral("Fieldferry"), QString::fromLatin1(name), QStringLiteral("<absent>"));
    }
    QString page() const { return root.file(QStringLiteral("User/ViewSource.Htm")); }

    TempDriveRoot root;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    QString ini, source;
};

} // namespace ff::test
