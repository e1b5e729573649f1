#pragma once
// A machine where another local user got to this user's socket folder
// first: no runtime folder (XDG_RUNTIME_DIR unset), a temporary folder open
// to everyone as /tmp is ($TMPDIR), in which the other user has made
// fieldferry-<this user's id> open to everyone, and a home folder of this
// user's own ($HOME). All for the object's life; needs the other user
// (check OtherUser::unavailableReason() first).

#include "support/other_user.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace ff::test {

class TakenSocketFolder {
public:
    TakenSocketFolder()
    {
        ::chmod(QFile::encodeName(shared_.path()).constData(), 01777);
        QDir().mkdir(taken());
        OtherUser::give(taken());
        ::chmod(QFile::encodeName(taken()).constData(), 0777);
    }

    // The folder the other user made under this user's name.
    QString taken() const { return shared_.path() + QStringLiteral("/fieldferry-") + QString::number(::geteuid()); }
    // Whether it is the other user's and holds nothing.
    bool takenAndEmpty() const
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(taken()).constData(), &info) == 0 && info.st_uid == OtherUser::uid()
            && QDir(taken()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QString home() const { return home_.path(); }

private:
    QTemporaryDir shared_;
    QTemporaryDir home_;
    ScopedEnv noRuntime_{"XDG_RUNTIME_DIR", QByteArray()};
    ScopedEnv tmp_{"TMPDIR", shared_.path().toUtf8()};
    ScopedEnv homeEnv_{"HOME", home_.path().toUtf8()};
};

} // namespace ff::test
