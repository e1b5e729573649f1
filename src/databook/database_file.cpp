#include "databook/database_file.h"

#include "databook/db_errors.h"
#include "databook/shown_data_source.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sqlite3.h>

namespace ff {

namespace {
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// The first bytes of an Access (Jet) file: 00 01 00 00 "Standard Jet DB" or "Standard ACE DB".
constexpr char kJetMagic[] = "Standard Jet DB";
constexpr char kAceMagic[] = "Standard ACE DB";
constexpr int kHeadBytes = 32;

// The first bytes of the file the engine has open on `engine`, read through
// its own descriptor (bytes past the end read as zeros); nothing when it
// cannot be read.
std::optional<QByteArray> HeadThrough(sqlite3* engine)
{
    sqlite3_file* file = nullptr;
    if (!engine || sqlite3_file_control(engine, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return std::nullopt;
    QByteArray head(kHeadBytes, '\0');
    const int read = file->pMethods->xRead(file, head.data(), kHeadBytes, 0);
    if (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ)
        return std::nullopt;
    return head;
}

// A connection of the engine's own on the file, for reading its first
// bytes: the engine opens the file at once and reads nothing until asked.
class EngineReader {
public:
    explicit EngineReader(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &engine_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(engine_);
            engine_ = nullptr;
        }
    }
    ~EngineReader() { sqlite3_close(engine_); }
    EngineReader(const EngineReader&) = delete;
    EngineReader& operator=(const EngineReader&) = delete;
    sqlite3* engine() const { return engine_; }

private:
    sqlite3* engine_ = nullptr;
};

QString Shown(const QString& path)
{
    // A connection text typed where a folder belongs shows without its
    // password.
    return QDir::toNativeSeparators(ShownDataSource(path));
}

bool IsSqliteHead(const QByteArray& head)
{
    return head.startsWith(QByteArray(kSqliteHeader, sizeof kSqliteHeader));
}

void CheckHead(const QString& path, const std::optional<QByteArray>& head)
{
    const QString shown = Shown(path);
    if (!head)
        throw AppError(dberr::UnrecognizedFormat, QStringLiteral("The file '%1' could not be read.").arg(shown));
    if (IsSqliteHead(*head))
        return;
    const bool access = head->mid(4).startsWith(kJetMagic) || head->mid(4).startsWith(kAceMagic);
    throw AppError(dberr::UnrecognizedFormat,
                   access ? QStringLiteral("The file '%1' is a Microsoft Access database. This "
                                           "program reads its own database files only; the file "
                                           "was left unchanged.").arg(shown)
                          : QStringLiteral("The file '%1' is not a database this program can "
                                           "read; the file was left unchanged.").arg(shown));
}

} // namespace

bool IsSqliteFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const EngineReader reader(path);
    const std::optional<QByteArray> head = HeadThrough(reader.engine());
    return head && IsSqliteHead(*head);
}

void CheckDatabaseFileKind(const QString& path)
{
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists() || info.isDir())
        throw AppError(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(Shown(path)));
    if (!info.isFile())
        throw AppError(dberr::UnrecognizedFormat,
                       QStringLiteral("The file '%1' is not a database this program can read; the file was left "
                                      "unchanged.").arg(Shown(path)));
}

void CheckDatabaseFile(const QString& path)
{
    CheckDatabaseFileKind(path);
    const EngineReader reader(path);
    CheckHead(path, HeadThrough(reader.engine()));
}

void CheckDatabaseFile(const QString& path, sqlite3* engine)
{
    CheckHead(path, HeadThrough(engine));
}

} // namespace ff
