/*
 * Opens files, folders, web addresses and programs the way a shell launch did, and reports
 * failures with the old numbered codes. PlanShellRequest turns the caller's text into a
 * ShellRequest: a target, a kind, a folder and arguments, or a failure code. LaunchPlanned hands
 * that request to the current ShellLauncher, which is the desktop one unless another has been
 * installed. A result above 32 or below zero counts as success. Any other result is mapped by
 * ShellFailureFor to a number and a message, stored as the last shell error and shown to the user.
 */
#include "common/shell_launch.h"

#include "common/host_helpers.h"
#include "common/path_case.h"
#include "platform/dialogs/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <functional>

namespace ff {

namespace {

// These launch codes are all 32 or below, so ShellSucceeded treats each one as a failure.
constexpr std::int32_t kFileNotFound = 2;
constexpr std::int32_t kPathNotFound = 3;
constexpr std::int32_t kAccessDenied = 5;
constexpr std::int32_t kBadFormat = 11;
constexpr std::int32_t kNoAssociation = 31;
// What the launcher answers for a request carried out (any value above 32).
constexpr std::int32_t kStarted = 42;
// Error numbers of failures the runtime has no number of its own for.
constexpr std::int32_t kShellErrorBase = -2147220456;

// Holds the failure LaunchPlanned last recorded; a success leaves it unchanged.
ShellError gLastShellError;

// A web address, which the desktop opens in the user's browser.
bool IsAddress(const QString& text)
{
    // Only http and https count as addresses; PlanShellRequest has already turned a file: URL into
    // a local path before this check.
    const QString scheme = QUrl(text).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The file the text names, relative names taken in the working folder (or
// the current one), found without case; a bare program name is looked for
// on the search path as the shell did.
QString ResolvePath(const QString& text, const QString& folder)
{
    QString path = text;
    if (QFileInfo(path).isRelative())
        path = QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(path);
    path = FindPathNoCase(QDir::cleanPath(path));
    // Only a text with no slash is looked up on the search path, so "tools/run" never resolves to
    // some program found there.
    if (!QFileInfo::exists(path) && !text.contains(QLatin1Char('/'))) {
        const QString onPath = QStandardPaths::findExecutable(text);
        if (!onPath.isEmpty())
            return onPath;
    }
    // A missing name ending in .exe falls back to the same name without the extension, but only
    // when that is an executable file: with "setup.exe" missing and "setup" executable, the result
    // is "setup".
    if (!QFileInfo::exists(path) && path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        const QString bare = FindPathNoCase(path.chopped(4));
        const QFileInfo info(bare);
        if (info.isFile() && info.isExecutable())
            return bare;
    }
    // The path is returned even when it is missing, so the caller can tell a missing file from a
    // missing folder.
    return path;
}

class DesktopLauncher final : public ShellLauncher {
public:
    // A document the desktop cannot open gives kNoAssociation. A program that fails to start gives
    // kBadFormat when its file is readable, and kAccessDenied otherwise.
    std::int32_t launch(const ShellRequest& request) override
    {
        if (request.kind == ShellRequest::Kind::Document)
            return OpenDocument(request.target) ? kStarted : kNoAssociation;
        if (StartProgram(request.target, request.arguments, nullptr, request.folder))
            return kStarted;
        return QFileInfo(request.target).isReadable() ? kBadFormat : kAccessDenied;
    }
};

ShellLauncher* gInstalledLauncher = nullptr;

} // namespace

ShellLauncher& CurrentShellLauncher()
{
    static DesktopLauncher desktop;
    // An installed launcher, when there is one, takes precedence over the built-in desktop
    // launcher, which is made on first use.
    return gInstalledLauncher ? *gInstalledLauncher : desktop;
}

ShellLauncher* InstallShellLauncher(ShellLauncher* launcher)
{
    // Returns the launcher it replaces so the caller can put it back; passing nullptr restores the
    // desktop launcher.
    ShellLauncher* previous = gInstalledLauncher;
    gInstalledLauncher = launcher;
    return previous;
}

ShellRequest PlanShellRequest(const QString& file, std::int32_t showMode, const QString& parameters,
                              const QString& folder, const QString& verb)
{
    ShellRequest request;
    request.verb = verb;
    // A file text that contains ".EXE" in any case asks for kShowHidden. A call with neither
    // parameters nor folder then asks for kShowNormal instead.
    request.showMode = file.toUpper().contains(QLatin1String(".EXE")) ? kShowHidden : showMode;
    const bool bare = parameters.isEmpty() && folder.isEmpty();
    if (bare)
        request.showMode = kShowNormal;

    QString text = file.trimmed();
    if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        text = QUrl(text).toLocalFile();
    if (text.isEmpty()) {
        request.failure = kFileNotFound;
        return request;
    }
    if (IsAddress(text)) {
        request.target = text;
        return request;
    }
    // The working folder is checked before the file, so a bad folder gives kPathNotFound even when
    // the file exists.
    if (!folder.isEmpty() && !QFileInfo(FindPathNoCase(folder)).isDir()) {
        request.failure = kPathNotFound;
        return request;
    }
    request.folder = folder.isEmpty() ? QString() : FindPathNoCase(folder);
    const QString path = ResolvePath(text, request.folder);
    const QFileInfo info(path);
    if (!info.exists()) {
        // Gives kFileNotFound when the folder that would hold the name exists, and kPathNotFound
        // when that folder is missing too.
        request.failure = info.dir().exists() ? kFileNotFound : kPathNotFound;
        return request;
    }
    request.target = info.absoluteFilePath();
    // Only an executable regular file becomes a Program, with its parameters split the way a shell
    // would split them. Any other existing target keeps the kind the request was made with.
    if (info.isFile() && info.isExecutable()) {
        request.kind = ShellRequest::Kind::Program;
        request.arguments = QProcess::splitCommand(parameters);
    }
    return request;
}

ShellFailure ShellFailureFor(std::int32_t code)
{
    // Codes 0 and 8 mean out of memory. Codes the runtime has no number for, such as 11, 27 and
    // 31, get kShellErrorBase plus the code.
    switch (code) {
    case 0:
    case 8: return {7, QStringLiteral("Out of memory")};
    case 2: return {53, QStringLiteral("File not found")};
    case 3: return {76, QStringLiteral("Path not found")};
    case 5: return {75, QStringLiteral("Path/file access error")};
    case 11: return {code + kShellErrorBase, QStringLiteral("The executable file is invalid or corrupt")};
    case 26: return {75, QStringLiteral("A sharing violation occurred.")};
    case 27:
        return {code + kShellErrorBase,
                QStringLiteral("This file type does not have a valid file association.")};
    case 28:
        return {286, QStringLiteral("The file could not be opened due to time out. "
                                    "Please try again in a moment.")};
    case 29:
        return {285, QStringLiteral("The file could not be opened because the DDE transaction "
                                    "failed. Please try again in a moment.")};
    case 30:
        return {285, QStringLiteral("The file could not be opened because the target application "
                                    "is busy. Please try again in a moment.")};
    case 31:
        return {code + kShellErrorBase, QStringLiteral("No application is associated with this file type.")};
    case 32: return {48, QStringLiteral("The specified dynamic-link library was not found.")};
    default:
        // The wording is the old program's, kept as users know it.
        return {code + kShellErrorBase,
                QStringLiteral("An error occurred occurred whilst trying to open or print the selected file.")};
    }
}

// Negative codes count as success along with codes above 32; zero through 32 are failures.
bool ShellSucceeded(std::int32_t code) { return code > 32 || code < 0; }

const ShellError& LastShellError() { return gLastShellError; }

namespace {

// Carries out a planned request; a failure is reported as GShell reports it.
bool LaunchPlanned(const std::function<ShellRequest()>& plan)
{
    std::int32_t code = kFileNotFound;
    try {
        const ShellRequest request = plan();
        // A failure found while planning is reported without calling the launcher.
        code = request.failure ? *request.failure : CurrentShellLauncher().launch(request);
    } catch (...) {
        // Nothing a launch raises reaches the caller: it is reported below
        // as the general failure.
        code = 1;
    }
    if (ShellSucceeded(code))
        return true;

    const ShellFailure failure = ShellFailureFor(code);
    // The error's source is the executable's base name plus ".GShell", so a program file named
    // fferry records "fferry.GShell".
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    gLastShellError = {failure.number, program + QStringLiteral(".GShell"), failure.message};
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = DefaultTitle();
    // ReplaceAll changes the title in place, turning its underscores into spaces.
    CurrentDialogs().message(failure.message, ReplaceAll(title, QStringLiteral("_"), QStringLiteral(" ")));
    return false;
}

} // namespace

bool GShell(const QString& file, std::int32_t showMode, const QString& parameters,
            const QString& folder, const QString& verb, QWidget* owner)
{
    // The owner widget plays no part here; the message is shown through CurrentDialogs.
    Q_UNUSED(owner);
    // Planning runs inside LaunchPlanned, so any exception it raises is reported as the general
    // failure, code 1.
    return LaunchPlanned([&] { return PlanShellRequest(file, showMode, parameters, folder, verb); });
}

bool GShellArguments(const QString& program, const QStringList& arguments, std::int32_t showMode,
                     const QString& verb, QWidget* owner)
{
    Q_UNUSED(owner);
    return LaunchPlanned([&] {
        // The request is planned with no parameters and no folder, which resets the show mode, so
        // the caller's showMode is set again below.
        ShellRequest request = PlanShellRequest(program, showMode, QString(), QString(), verb);
        request.showMode = showMode;
        // Only an executable file can take an argument list; anything else that is found is
        // reported as file not found.
        if (!request.failure && request.kind != ShellRequest::Kind::Program)
            request.failure = kFileNotFound;
        // The given list is used as it stands, so arguments that contain spaces stay whole.
        request.arguments = arguments;
        return request;
    });
}

QString ReplaceAll(QString& text, const QString& find, const QString& replacement)
{
    // An empty search string would match at every position and never move forward, so the text is
    // returned as it is.
    if (find.isEmpty())
        return text;
    qsizetype at = text.indexOf(find);
    while (at >= 0) {
        text.replace(at, find.size(), replacement);
        // The search resumes after the inserted replacement, so a replacement that contains find
        // is not matched again: "a_b" with "_" replaced by "__" gives "a__b".
        at = text.indexOf(find, at + replacement.size());
    }
    return text;
}

} // namespace ff
