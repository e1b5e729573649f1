#include "common/ini_file.h"

#include "common/app_error.h"
#include "common/ini_document.h"
#include "common/line_decoding.h"
#include "common/path_case.h"
#include "common/system_folders.h"
#include "common/whole_write.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <functional>

namespace ff {

namespace {

constexpr int kLockWaitMs = 10000;

bool namesNoFile(const QString& file) { return file.trimmed().isEmpty(); }

// Line by line: one line in an 8-bit code page does not make the whole file
// read as one, which the next write would then save with every other
// value's letters garbled.
QString decode(const QByteArray& bytes) { return DecodeTextLines(bytes); }

[[noreturn]] void writeFailed(std::int32_t number, const QString& path, const QString& why)
{
    RaiseError(number, QStringLiteral("Could not write the settings file %1: %2").arg(path, why));
}

// Removes what a write of `path` that was killed before it ended may have
// left beside it: the saver's temporary copies, named after the file and six
// letters or digits. Only called under the file's lock, when no write of it
// is under way.
void removeKilledWrites(const QString& path)
{
    const QFileInfo info(path);
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    QDirIterator it(info.absolutePath(), {info.fileName() + QStringLiteral(".??????")},
                    QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    while (it.hasNext()) {
        it.next();
        if (suffix.match(it.fileName().mid(info.fileName().size())).hasMatch())
            QFile::remove(it.filePath());
    }
}

// Reads, changes and rewrites one file under its lock. `change` returns
// false when it changed nothing; a missing file is then not created.
void updateIni(const QString& file, const std::function<bool(IniDocument&)>& change)
{
    if (namesNoFile(file))
        return;
    QString path = IniFilePath(file);
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        writeFailed(err::PathNotFound, path, QStringLiteral("the folder %1 does not exist.").arg(folder));
    if (info.isDir())
        writeFailed(err::PathFileAccess, path, QStringLiteral("a folder of that name is in the way."));

    QLockFile lock(folder + QStringLiteral("/.") + info.fileName().toLower() + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        if (lock.error() == QLockFile::LockFailedError)
            writeFailed(err::PathFileAccess, path, QStringLiteral("another program keeps it locked."));
        writeFailed(err::PermissionDenied, path, QStringLiteral("its folder cannot be written."));
    }
    // Another program may have created the file meanwhile, in its own spelling.
    path = FindPathNoCase(path);

    QByteArray old;
    bool existed = false;
    {
        QFile in(path);
        if (in.exists()) {
            existed = true;
            if (!in.open(QIODevice::ReadOnly))
                writeFailed(err::PermissionDenied, path, QStringLiteral("it cannot be read (%1).").arg(in.errorString()));
            old = in.readAll();
        }
    }
    IniDocument doc = IniDocument::fromText(decode(old));
    if (!change(doc) && !existed)
        return;
    const QByteArray text = doc.toText().toUtf8();
    if (existed && text == old)
        return;

    removeKilledWrites(path);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        writeFailed(err::PermissionDenied, path, out.errorString() + QLatin1Char('.'));
    if (!WriteWhole(out, text) || !out.commit()) {
        const bool full = WriteFailedForRoom(out);
        const QString why = WriteFailureReason(out);
        out.cancelWriting();
        writeFailed(full ? err::DiskFull : err::PathFileAccess, path, why + QLatin1Char('.'));
    }
}

// Whether the file as it stands already is what `change` makes of it: the
// write can be left out, lock and all. Files are replaced whole (rename),
// so the unlocked read sees one complete version.
bool alreadyHolds(const QString& file, const std::function<bool(IniDocument&)>& change)
{
    QFile in(IniFilePath(file));
    if (!QFileInfo(in.fileName()).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray old = in.readAll();
    IniDocument doc = IniDocument::fromText(decode(old));
    change(doc);
    return doc.toText().toUtf8() == old;
}

} // namespace

QString IniFilePath(const QString& file)
{
    if (namesNoFile(file))
        return QString();
    QString path = file;
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')))
        path = KmbGetWinDir() + path;
    return FindPathNoCase(path);
}

QString IniRead(const QString& file, const QString& section, const QString& key,
                const QString& defaultValue)
{
    return IniReadAll(file, {IniEntry{section, key, defaultValue}}).constFirst();
}

QStringList IniReadAll(const QString& file, const QList<IniEntry>& keysAndDefaults)
{
    IniDocument doc;
    if (!namesNoFile(file)) {
        QFile in(IniFilePath(file));
        // A missing, unreadable or non-file path reads as a file without entries.
        if (QFileInfo(in.fileName()).isFile() && in.open(QIODevice::ReadOnly))
            doc = IniDocument::fromText(decode(in.readAll()));
    }
    QStringList values;
    for (const IniEntry& e : keysAndDefaults)
        values << doc.value(e.section, e.key).value_or(e.value);
    return values;
}

void IniWrite(const QString& file, const QString& section, const QString& key,
              const QString& value)
{
    IniWriteAll(file, {IniEntry{section, key, value}});
}

void IniWriteAll(const QString& file, const QList<IniEntry>& entries)
{
    const auto write = [&entries](IniDocument& doc) {
        for (const IniEntry& e : entries)
            doc.setValue(e.section, e.key, e.value);
        return true;
    };
    if (namesNoFile(file) || alreadyHolds(file, write))
        return;
    updateIni(file, write);
}

void IniUpdate(const QString& file, const std::function<bool(IniDocument&)>& change) { updateIni(file, change); }

void IniDeleteSection(const QString& file, const QString& section)
{
    updateIni(file, [&](IniDocument& doc) { return doc.removeSection(section); });
}

} // namespace ff

namespace ff {

void IniReplaceSection(const QString& file, const QString& section,
                       const QList<std::pair<QString, QString>>& entries)
{
    updateIni(file, [&](IniDocument& doc) {
        doc.replaceSection(section, entries);
        return !entries.isEmpty();
    });
}

} // namespace ff
