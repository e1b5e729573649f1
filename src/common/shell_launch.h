#pragma once
// Starting other programs and opening documents and addresses: the one
// routine both programs go through (GShell), the launcher behind it, and
// the failure table that turns a launch's result into the user's message.
//
// A request is planned first, without starting anything: a program (an
// executable file) is started detached with an argument list made from the
// parameters (never through a shell line); any other file, a folder or a
// web address (http, https) is opened with the desktop's program for it. A
// file that is not there fails with the codes the table knows (2 "File not
// found", 3 "Path not found"). A program named with ".exe" that is not
// there under that name is found under the name without it, so settings
// written for the old program names ("Fferry.exe") still start ours
// ("Fferry").
//
// Result codes are the shell's: above 32 (or negative) is success, 0 to 32
// a failure of the table. GShell never throws: a failure shows its message
// and returns false.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QWidget;

namespace ff {

// Window states asked of a launch.
inline constexpr std::int32_t kShowHidden = 0;
inline constexpr std::int32_t kShowNormal = 1;
inline constexpr std::int32_t kShowMaximized = 3;
inline constexpr std::int32_t kShowDefault = 10;

// A launch as planned: what to start or open, how.
struct ShellRequest {
    enum class Kind { Program, Document };
    Kind kind = Kind::Document;
    QString target;         // the program's or document's path, or an address
    QStringList arguments;  // a program's arguments
    QString folder;         // working folder of a program; "" for none
    std::int32_t showMode = kShowNormal;
    QString verb;
    // Set when the request cannot be carried out; the shell's code.
    std::optional<std::int32_t> failure;
};

// Carries out planned requests. The program's launcher starts processes
// and asks the desktop to open documents; tests install one that records.
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    // The shell's result code for the request (see above).
    virtual std::int32_t launch(const ShellRequest& request) = 0;
};

// The launcher in use: the desktop's unless a test installed its own.
ShellLauncher& CurrentShellLauncher();
// Installs `launcher` (not owned) and returns the previous one; nullptr
// restores the desktop's.
ShellLauncher* InstallShellLauncher(ShellLauncher* launcher);

// The request GShell hands the launcher for these arguments. Applies the
// window-state rules: a file text holding ".EXE" (any case) asks for a
// hidden window, but without parameters and folder the window is normal
// whatever was asked.
ShellRequest PlanShellRequest(const QString& file, std::int32_t showMode, const QString& parameters,
                              const QString& folder, const QString& verb);

// One row of the failure table.
struct ShellFailure {
    std::int32_t number = 0;
    QString message;
};
// The error number and message for a failed launch's code (0 to 32).
ShellFailure ShellFailureFor(std::int32_t code);
// True when the code means the launch succeeded.
bool ShellSucceeded(std::int32_t code);

// The last launch failure, kept as the program's last error (nothing
// reads it but tests and a curious developer).
struct ShellError {
    std::int32_t number = 0;
    QString source;      // the executable's name, ".GShell"
    QString description; // the message shown
};
const ShellError& LastShellError();

// Opens `file` (a document, program or address) with the parameters and
// working folder given; true when it was started or opened. A failure
// shows its message, titled with the program's title ("_" shown as
// blanks), and gives false; nothing is thrown. `owner` is the window the
// message belongs to and may be null.
bool GShell(const QString& file, std::int32_t showMode, const QString& parameters,
            const QString& folder, const QString& verb, QWidget* owner = nullptr);

// As GShell for a program started with an argument vector: each argument
// reaches the program as it stands, blanks and quotes included, so text the
// user typed never changes which program runs or how its arguments split.
// A file that is not an executable program fails as "File not found"
// would, with the table's message.
bool GShellArguments(const QString& program, const QStringList& arguments, std::int32_t showMode,
                     const QString& verb, QWidget* owner = nullptr);

// Replaces every occurrence of `find` in `text`, left to right, never
// searching the inserted text again; the variable is rewritten and its new
// value returned. An empty `find` leaves the text as it is.
QString ReplaceAll(QString& text, const QString& find, const QString& replacement);

} // namespace ff
