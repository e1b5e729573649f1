#include "pagelift/page_catcher.h"

#include "common/app_error.h"
#include "common/files.h"
#include "common/folder_settings.h"
#include "common/ini_document.h"
#include "common/ini_file.h"
#include "common/path_case.h"
#include "common/program_instance.h"
#include "common/settings_files.h"
#include "common/shell_launch.h"
#include "common/system_folders.h"
#include "common/text_utils.h"
#include "pagelift/handed_over_parts.h"
#include "pagelift/page_address_marks.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace ff::pagelift {

QString gSettingsDir;
QString gFoundAppraiseDir;
QString gUserDir;
std::chrono::milliseconds gHandoverWait = std::chrono::seconds(90);

namespace {

const QString kSection = QStringLiteral("Fieldferry");
const QString kPageName = QStringLiteral("ViewSource.Htm");

QString Title() { return QCoreApplication::applicationName(); }

void Tell(const QString& text) { CurrentDialogs().message(text, Title()); }

QString OwnFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    CkRSlash(folder);
    return folder;
}

QString ViewSourcePath()
{
    QString folder = gUserDir;
    CkRSlash(folder);
    return folder + kPageName;
}

// A page waits for Fferry as Fferry sees one: the sign set, the page there
// and its address given. Anything less Fferry never takes: it is replaced.
bool HandoverWaiting(const IniDocument& doc)
{
    const auto key = [&](const char* name) {
        return doc.value(kSection, QLatin1String(name)).value_or(QString()).trimmed();
    };
    return !key("ViewSource").isEmpty() && !key("Original Url").isEmpty() && QFileInfo(ViewSourcePath()).isFile();
}

// Waits for the next change of the settings file (it is replaced through a
// rename, so its folder is watched), or a second at most, as a watch can miss
// a change; false once the whole time has passed. Only a change of the
// file's text ends the wait: the folder also changes whenever a lock file
// comes and goes there, this program's own included, and answering those
// would keep the file locked nearly all the time, so that Fferry could not
// write its settings.
class SettingsChangeWait {
public:
    SettingsChangeWait(const QString& settingsFile, std::chrono::milliseconds total)
        : file_(settingsFile), deadline_(total)
    {
        watcher_.addPath(QFileInfo(settingsFile).absolutePath());
        QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &loop_, [this] {
            if (text() != seen_)
                loop_.quit();
        });
        tick_.setSingleShot(true);
        QObject::connect(&tick_, &QTimer::timeout, &loop_, &QEventLoop::quit);
    }
    bool next()
    {
        if (deadline_.hasExpired())
            return false;
        seen_ = text();
        tick_.start(static_cast<int>(std::min<qint64>(1000, deadline_.remainingTime())));
        loop_.exec();
        tick_.stop();
        return true;
    }

private:
    QByteArray text() const
    {
        QFile in(FindPathNoCase(file_));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QString file_;
    QDeadlineTimer deadline_;
    QFileSystemWatcher watcher_;
    QEventLoop loop_;
    QTimer tick_;
    QByteArray seen_;
};

} // namespace

QString RemoveChar(QString& text, const QString& character)
{
    if (!character.isEmpty())
        text.remove(character);
    return text;
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--url") && i + 1 < arguments.size())
            line.address = arguments[++i];
        else if (a.startsWith(QLatin1String("--url=")))
            line.address = a.mid(6);
        else
            rest << a;
    }
    QString path = rest.join(QLatin1Char(' '));
    RemoveChar(path, QStringLiteral("\""));
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    line.pageFile = path;
    return line;
}

QString GetWindowsDir()
{
    QString folder = KmbGetWinDir();
    CkRSlash(folder);
    return folder;
}

QString FindAppraiseDir()
{
    QString candidate = WinDirDrive();
    CkRSlash(candidate);
    candidate = FindPathNoCase(candidate + QStringLiteral("APPRAISE"));
    CkRSlash(candidate);
    QString result;
    if (QFileInfo(candidate).isDir()) {
        result = candidate;
        gFoundAppraiseDir = candidate;
    } else {
        result = GetWindowsDir();
        gFoundAppraiseDir.clear();
    }
    if (result.trimmed().isEmpty() || result.trimmed() == QLatin1String("/"))
        result = OwnFolder();
    return result;
}

QString ChooseSettingsDir()
{
    const QString found = FindAppraiseDir();
    WindowsVersionName();
    QString folder;
    if (!gFoundAppraiseDir.isEmpty()) {
        // The main program reads the Appraise folder's settings file when it
        // is there, else the Windows folder's: a hand-over written anywhere
        // else would never be taken.
        const QString windows = GetWindowsDir();
        const bool appraiseHasOne = Fileexists(FindPathNoCase(gFoundAppraiseDir + QStringLiteral("fferry.ini")));
        const bool windowsHasOne = Fileexists(FindPathNoCase(windows + QStringLiteral("fferry.ini")));
        folder = !appraiseHasOne && windowsHasOne ? windows : gFoundAppraiseDir;
    } else if (IsVista()) {
        folder = found;
        CkRSlash(folder);
        CurrentDialogs().message(
            QStringLiteral("Reinstall this program to correct INI placement and avoid potential configuration errors."),
            QStringLiteral("NON-STANDARD INI FILE PLACEMENT"));
    } else {
        folder = GetWindowsDir();
    }
    if (folder.trimmed().isEmpty())
        folder = OwnFolder();
    return folder;
}

QString GetWinDir() { return ChooseSettingsDir(); }

QString PageAddress(const QString& given, const QString& pageFile)
{
    if (!given.trimmed().isEmpty()) {
        // The command line is held to what a typed answer is held to; it is
        // not asked again, as nobody may be there to answer.
        const QString address = WebAddress(given);
        if (address.isEmpty())
            Tell(QStringLiteral("The address %1 given with --url is no web address: Fieldferry takes a page only "
                                "with one that starts with http:// or https://. Nothing was handed over.")
                     .arg(QuotedInMessage(given.trimmed())));
        return address;
    }
    QFile page(pageFile);
    if (page.open(QIODevice::ReadOnly)) {
        const QString address = AddressInPage(page.readAll());
        if (!address.isEmpty())
            return address;
    }
    QString prompt = QStringLiteral("The page %1 does not say where it came from.\n"
                                    "Type or paste its web address (https://...):")
                         .arg(QFileInfo(pageFile).fileName());
    for (;;) {
        const std::optional<QString> typed = CurrentDialogs().input(prompt, Title());
        if (!typed)
            return {};
        // Only a web address names a site: any other text (a script's
        // address, a file's, a word) would become a site of its own.
        const QString address = WebAddress(*typed);
        if (!address.isEmpty())
            return address;
        prompt = QStringLiteral("Fieldferry takes a page only with its web address, one that starts with "
                                "http:// or https://.\nType or paste the web address of %1:")
                     .arg(QFileInfo(pageFile).fileName());
    }
}

bool fIsAppRunning(const QString& strAppName, bool fActivate)
{
    Q_UNUSED(fActivate); // a woken program always comes forward
    // The main program is known by its title; its running copy listens
    // under its program name.
    const QString program =
        UTrim(strAppName) == QLatin1String("FIELDFERRY") ? QStringLiteral("Fferry") : strAppName.trimmed();
    try {
        return WakeRunningInstance(program);
    } catch (...) {
        return false;
    }
}

QString MainProgramPath()
{
    QString appDir = IniRead(gSettingsIniPath, QStringLiteral("Directories"), QStringLiteral("AppDir"), QString());
    CkRSlash(appDir);
    const QString configured = appDir + QStringLiteral("Fferry.exe");
    const ShellRequest plan = PlanShellRequest(configured, kShowMaximized, {}, {}, QStringLiteral("OPEN"));
    if (!plan.failure && plan.kind == ShellRequest::Kind::Program)
        return configured;
    // Both programs are installed side by side.
    const QFileInfo beside(OwnFolder() + QStringLiteral("Fferry"));
    if (beside.isFile() && beside.isExecutable())
        return beside.filePath();
    return configured;
}

void ActivateOrStartMain()
{
    if (!fIsAppRunning(QStringLiteral("Fieldferry"), true))
        GShell(MainProgramPath(), kShowMaximized, {}, {}, QStringLiteral("OPEN"));
}

int RunPagelift(const QStringList& arguments)
{
    const CommandLine line = ParseCommandLine(arguments);
    const QString source = line.pageFile;
    gSettingsDir = GetWinDir();
    gSettingsIniPath = gSettingsDir + QStringLiteral("Fferry.ini");

    if (source.trimmed().isEmpty() || !QFileInfo(source).isFile()) {
        Tell(source.trimmed().isEmpty()
                 ? QStringLiteral("No page was named: open a saved page with pagelift. Nothing was handed over.")
                 : QStringLiteral("The page %1 was not found. Nothing was handed over.").arg(source));
        return kNoPage;
    }
    // Read as Fferry reads it, so that both programs agree on the folder: a
    // blank setting stands for the drive root's own user folder.
    gUserDir = ReadFolderSetting(gSettingsIniPath, QStringLiteral("UserDir"));
    if (!QFileInfo(FindPathNoCase(gUserDir)).isDir()) {
        Tell(QStringLiteral("The user folder %1 does not exist. Nothing was handed over.").arg(gUserDir));
        return kNotCopied;
    }
    gUserDir = FindPathNoCase(gUserDir);
    CkRSlash(gUserDir);

    const QString address = PageAddress(line.address, source);
    if (address.isEmpty())
        return kNoAddress;

    // The page's own files are copied before the settings file is locked,
    // which Fferry waits for meanwhile.
    std::optional<HandedOverParts> parts;
    try {
        parts.emplace(source, ViewSourcePath());
    } catch (const AppError& e) {
        Tell(e.description() + QStringLiteral(" Nothing was handed over."));
        return kNotCopied;
    }

    // A page that waits for Fferry is never replaced: Fferry is woken to take
    // it, and this page follows once it has.
    SettingsChangeWait wait(gSettingsIniPath, gHandoverWait);
    bool wokenForTheWaitingPage = false;
    for (;;) {
        bool waiting = false;
        try {
            IniUpdate(gSettingsIniPath, [&](IniDocument& doc) {
                waiting = HandoverWaiting(doc);
                if (waiting)
                    return false;
                parts->handOver();
                doc.setValue(kSection, QStringLiteral("Original Source"), source);
                doc.setValue(kSection, QStringLiteral("Original Url"), address);
                doc.setValue(kSection, QStringLiteral("ViewSource"), ViewSourcePath());
                return true;
            });
        } catch (const AppError& e) {
            Tell(e.description() + QStringLiteral(" Nothing was handed over."));
            return kNotCopied;
        }
        if (!waiting)
            break;
        if (!wokenForTheWaitingPage) {
            ActivateOrStartMain();
            wokenForTheWaitingPage = true;
        }
        if (!wait.next()) {
            Tell(QStringLiteral("Fieldferry has not yet taken the page handed over before, so %1 was not "
                                "handed over.  Open it again once Fieldferry shows the earlier page.")
                     .arg(source));
            return kStillWaiting;
        }
    }
    ActivateOrStartMain();
    return kHandedOver;
}

} // namespace ff::pagelift
