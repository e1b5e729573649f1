/*
 * Holds the helpers that reach outside the program. The address readers are tried in turn, and the
 * first non-blank answer wins. Names are made from random eight-digit numbers checked against the
 * disk. Programs are started detached, and documents are opened through the desktop service.
 */
#include "common/host_helpers.h"

#include "common/error_handling.h"
#include "common/files.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace ff {

namespace {
constexpr std::int32_t kNoManagementService = 429; // "ActiveX component can't create object"
}

// Each reader starts at the browser's frame window; with none found, every
// path ends empty.
QString GetIE6Address() { return QString(); }
QString GetIE7Address() { return QString(); }
QString GetIEBandAddress() { return QString(); }

QString GetIEAddress()
{
    // The readers are asked in this order, and the first answer that is not blank is returned. If
    // every answer is blank, the result is "".
    for (QString (*reader)() : {&GetIE6Address, &GetIE7Address, &GetIEBandAddress}) {
        const QString address = reader();
        if (!address.trimmed().isEmpty())
            return address;
    }
    return QString();
}

bool FindOutsideWindow(const QString&) { return false; }

std::int32_t KillProcessByName(const QString& programName)
{
    // A blank name is refused with 3 before anything else is tried.
    if (programName.trimmed().isEmpty())
        return 3;
    return kNoManagementService;
}

QString findunique(const QString& folder, const QString& extension)
{
    ProcScope proc("findunique");
    QString dir = folder;
    CkRSlash(dir);
    QString candidate;
    proc.step([&] {
        do {
            // bounded gives 0 to 99999999, padded to eight digits: a draw of 42 with extension
            // "tmp" gives "00000042.tmp". A new number is drawn for as long as Fileexists reports
            // the candidate.
            const quint32 n = QRandomGenerator::global()->bounded(100000000u);
            candidate = dir + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + QLatin1Char('.') + extension;
        } while (Fileexists(candidate));
    });
    return candidate;
}

QString OsUserName()
{
    // The effective user's password entry comes first. USER is read only when that lookup gives no
    // name.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool StartProgram(const QString& program, const QStringList& arguments, QString* error,
                  const QString& folder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // With an empty folder, the process keeps starting in this program's working directory.
    process.setWorkingDirectory(folder);
    if (process.startDetached())
        return true;
    if (error)
        *error = QStringLiteral("%1 could not be started: %2").arg(program, process.errorString());
    return false;
}

bool OpenDocument(const QString& pathOrAddress)
{
    const QString text = pathOrAddress.trimmed();
    if (text.isEmpty())
        return false;
    // Only the http, https and file schemes are opened as addresses. Any other text, such as a
    // relative "notes.txt", is made an absolute path from the current directory and opened as a
    // local file.
    QUrl url(text);
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
        url.scheme() == QLatin1String("file"))
        return QDesktopServices::openUrl(url);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()));
}

} // namespace ff
