#pragma once
// A small tmpfs of its own on a folder, for tests of a full disk or of
// read-only storage (root ignores file permissions, but not a file system
// mounted read-only or out of room). Mounting needs root and the right to
// mount; mounted() says whether it worked, so a test can skip where the
// machine does not allow it. Unmounted when the object goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>

namespace ff::test {

class MountedFolder {
public:
    // `size` like "64k"; the folder is made when missing.
    MountedFolder(const QString& path, const char* size) : path_(QFile::encodeName(path))
    {
        QDir().mkpath(path);
        const QByteArray options = QByteArray("size=") + size + ",mode=0755";
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~MountedFolder()
    {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
    }
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    bool mounted() const { return mounted_; }

    // Makes the file system read-only: what it holds stays readable.
    bool makeReadOnly()
    {
        return mounted_
            && ::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

    // Fills the free room with one file, so the next write runs out of it.
    void fill(const QString& name = QStringLiteral("ballast")) const
    {
        QFile f(QFile::decodeName(path_) + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
    }

private:
    QByteArray path_;
    bool mounted_ = false;
};

// A small disk of its own: a MountedFolder in a temporary folder of its own,
// for a test of a disk that fills.
class SmallDisk {
public:
    explicit SmallDisk(const char* size) : disk_(base_.filePath(QStringLiteral("disk")), size) {}

    bool mounted() const { return disk_.mounted(); }
    QString path() const { return base_.filePath(QStringLiteral("disk")); }
    // Fills the free room, so the next write runs out of it.
    void fill() const { disk_.fill(); }

private:
    QTemporaryDir base_;
    MountedFolder disk_;
};

} // namespace ff::test
