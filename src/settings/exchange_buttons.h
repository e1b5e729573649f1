#pragma once
// The settings form's "Send/Receive" buttons and the page-source tool's
// help button: each starts an outside program through the shell launcher.
//
// The exchange programs are get.exe and put.exe in the program folder
// (found without case, and without ".exe" for programs built here); they
// receive the customer number and a file as separate arguments, exactly as
// typed, so a number holding blanks or quotes cannot change the command.
// A missing program, a blank customer number, a missing layout file or page
// gives a message saying what to set up; nothing is started then.

#include <QString>

class QWidget;

namespace ff {

enum class ExchangeCommand {
    Get,           // "&Get": get <code>
    Put,           // "&Put": put <code>
    PutLayout,     // "&Send Layout": put <code> <current layout file>
    SendViewSource // "&Send View Source": put <code> <copy of the handed-over page>
};

// What an exchange button needs besides its customer number.
struct ExchangeFolders {
    QString programFolder; // where get.exe and put.exe lie
    QString userFolder;    // where the page catcher leaves ViewSource.htm
    QString layoutFile;    // the current layout file
};

// The exchange program's path ("get.exe" or "put.exe" in the program
// folder, or the same name without ".exe"); "" when none of them is a
// non-empty file there.
QString ExchangeProgram(const QString& programFolder, const QString& name);

// Runs one exchange button; true when the program was started. "Send View
// Source" sends a fresh copy of the user folder's ViewSource.htm, named by
// eight digits, from the user folder's "Sent" folder, so the page catcher
// can hand over the next page while the program still reads this one.
bool RunExchange(ExchangeCommand command, const QString& customerCode, const ExchangeFolders& folders,
                 QWidget* owner = nullptr);

// The page-source tool's help program in `toolFolder`'s help folder.
inline constexpr const char* kSrcbindHelpProgram = "frmMain 8 - How To Srcbind The User Interface.Exe";

// Starts the page-source tool's help program from the help folder of the
// folder the settings file's [Directories] Appdir names, maximised.
bool RunSrcbindHelp(const QString& settingsIniPath, QWidget* owner = nullptr);

} // namespace ff
