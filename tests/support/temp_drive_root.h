#pragma once
// A temporary drive root for one test: FFERRY_ROOT points at a fresh folder
// (with Windows/, Windows/System32/ and Appraise/ made) for the object's life.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

namespace ff::test {

class TempDriveRoot {
public:
    explicit TempDriveRoot(bool makeFolders = true)
        : previous_(qgetenv("FFERRY_ROOT")), hadPrevious_(qEnvironmentVariableIsSet("FFERRY_ROOT"))
    {
        qputenv("FFERRY_ROOT", dir_.path().toUtf8());
        if (makeFolders) {
            QDir(dir_.path()).mkpath(QStringLiteral("Windows/System32"));
            QDir(dir_.path()).mkpath(QStringLiteral("Appraise"));
        }
    }
    ~TempDriveRoot()
    {
        if (hadPrevious_)
            qputenv("FFERRY_ROOT", previous_);
        else
            qunsetenv("FFERRY_ROOT");
    }
    TempDriveRoot(const TempDriveRoot&) = delete;
    TempDriveRoot& operator=(const TempDriveRoot&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    // Writes `bytes` to a file under the root, making its folders.
    QString write(const QString& relative, const QByteArray& bytes) const
    {
        const QString p = file(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return p;
    }

    QByteArray read(const QString& relative) const
    {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

} // namespace ff::test
