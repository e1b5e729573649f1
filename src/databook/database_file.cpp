/*
 * Decides from a file's first bytes whether it is an SQLite database before anything opens it.
 * IsSqliteFile only answers yes or no. CheckDatabaseFile throws AppError for a missing path, a
 * folder, an unreadable file or a foreign header, and its message names the file through
 * ShownDataSource. An Access file is told apart by its magic text at byte 4.
 */
#include "databook/database_file.h"

#include "databook/db_errors.h"
#include "databook/shown_data_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ff {

namespace {
// All 16 bytes must match, the closing zero included, so text that only begins the same way is not
// taken for the header.
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// The first bytes of an Access (Jet) file: 00 01 00 00 "Standard Jet DB" or "Standard ACE DB".
constexpr char kJetMagic[] = "Standard Jet DB";
constexpr char kAceMagic[] = "Standard ACE DB";
} // namespace

bool IsSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(sizeof kSqliteHeader);
    // A file shorter than the header reads short and fails the size test, so an empty file gives
    // false.
    return head.size() == static_cast<qsizetype>(sizeof kSqliteHeader)
        && head == QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

void CheckDatabaseFile(const QString& path)
{
    // A connection text typed where a folder belongs shows without its
    // password.
    const QString shown = QDir::toNativeSeparators(ShownDataSource(path));
    const QFileInfo info(path);
    // A blank or all-space path is refused before any open is tried.
    if (path.trimmed().isEmpty() || !info.exists() || info.isDir())
        throw AppError(dberr::FileNotFound,
                       QStringLiteral("Could not find file '%1'.").arg(shown));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(dberr::UnrecognizedFormat,
                       QStringLiteral("The file '%1' could not be read.").arg(shown));
    // 32 bytes cover the 16-byte header and the 15-byte Access magic, which runs from byte 4
    // through byte 18.
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArray(kSqliteHeader, sizeof kSqliteHeader)))
        return;
    // A head shorter than 19 bytes matches neither magic and gets the general message.
    const bool access = head.mid(4).startsWith(kJetMagic) || head.mid(4).startsWith(kAceMagic);
    throw AppError(dberr::UnrecognizedFormat,
                   access ? QStringLiteral("The file '%1' is a Microsoft Access database. This "
                                           "program reads its own database files only; the file "
                                           "was left unchanged.").arg(shown)
                          : QStringLiteral("The file '%1' is not a database this program can "
                                           "read; the file was left unchanged.").arg(shown));
}

} // namespace ff
