#include "common/whole_write.h"

#include "common/app_error.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

namespace ff {

bool WriteWhole(QFileDevice& file, const QByteArray& data)
{
    qint64 done = 0;
    while (done < data.size()) {
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return file.flush();
}

bool WriteFailedForRoom(const QFileDevice& file, const QString& path)
{
    // Qt names "no space left on device" a resource error when a write
    // fails outright; a write that was only cut short leaves no error, and
    // then the disk itself is asked.
    if (file.error() == QFileDevice::ResourceError)
        return true;
    const QFileInfo info(path.isEmpty() ? file.fileName() : path);
    const QStorageInfo disk(info.absolutePath());
    return disk.isValid() && disk.isReady() && disk.bytesAvailable() < 4096;
}

QString WriteFailureReason(const QFileDevice& file, const QString& path)
{
    if (WriteFailedForRoom(file, path))
        return QStringLiteral("the disk is full");
    const QString why = file.errorString();
    return file.error() == QFileDevice::NoError || why.isEmpty() ? QStringLiteral("it could not be written whole")
                                                                  : why;
}

void RaiseWriteFailure(const QFileDevice& file, const QString& path, std::int32_t number)
{
    const bool full = WriteFailedForRoom(file, path);
    RaiseError(full ? err::DiskFull : number,
               QStringLiteral("Cannot write %1: %2").arg(path, WriteFailureReason(file, path)));
}

} // namespace ff
