#include "layouts/record_page_files.h"

#include "common/app_error.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ff {

QString RecordPagePath(const QString& userDir, qint64 n)
{
    return QDir(userDir.trimmed()).filePath(QStringLiteral("PAGE%1.htm").arg(n));
}

qint64 RecordPageNumber(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^page([0-9]{1,18})\\.htm$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(fileName);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

void WritePageAtomically(const QString& path, const QByteArray& content)
{
    // A new file renamed over the old one, as QSaveFile does, but without
    // its sync to disk: the pages are rebuilt from their source at every
    // conversion, so they need no durability, and a sync per page made a
    // large import take minutes.
    const QString part = path + QStringLiteral(".part");
    QFile file(part);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
              && file.write(content) == content.size() && file.flush();
    QString why = file.errorString();
    file.close();
    if (ok && std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        why = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) {
        QFile::remove(part);
        RaiseError(err::DeviceIO, QStringLiteral("Cannot write %1: %2").arg(path, why));
    }
}

void RemoveRecordPagesAbove(const QString& userDir, qint64 n)
{
    // Walked, not listed: a folder of many thousand pages is never held in
    // memory at once.
    QDir dir(userDir.trimmed());
    QDirIterator it(dir.path(), {QStringLiteral("*.htm")}, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (RecordPageNumber(it.fileName()) > n)
            dir.remove(it.fileName());
    }
}

} // namespace ff
