#include "layouts/record_page_files.h"

#include "common/app_error.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        RaiseError(err::DeviceIO, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void RemoveRecordPagesAbove(const QString& userDir, qint64 n)
{
    QDir dir(userDir.trimmed());
    const auto names = dir.entryList({QStringLiteral("*.htm")}, QDir::Files | QDir::Hidden,
                                     QDir::NoSort);
    for (const QString& name : names) {
        if (RecordPageNumber(name) > n)
            dir.remove(name);
    }
}

} // namespace ff
