#pragma once
// Message boxes, questions and input boxes go through one interface so that
// the program shows Qt dialogs while tests script the answers.

#include <QString>
#include <optional>

namespace ff {

enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNo, YesNoCancel, RetryCancel };

// What a file dialog shows: title, the folder it opens in, the file name it
// offers and the filter ("Databooks (*.mdb)"). An Open dialog that accepts a
// name that does not exist yet (the old common dialog without flags).
struct FileDialogRequest {
    QString title;
    QString folder;
    QString fileName;
    QString filter;
    bool save = false; // a file to write (the dialog's Save mode); its caller asks before replacing one
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain message box with an OK button.
    virtual void message(const QString& text, const QString& title = {}) = 0;
    // A question; returns the button pressed. `defaultButton` is the one
    // Return presses; without it, the box's first (Yes, Ok, Abort, Retry).
    // A question whose first button throws the user's work away names
    // another.
    virtual Answer ask(const QString& text, const QString& title, Buttons buttons,
                       std::optional<Answer> defaultButton = std::nullopt) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText = {}) = 0;
    // A file dialog; nullopt when cancelled.
    virtual std::optional<QString> chooseFile(const FileDialogRequest& request) = 0;
};

// The program's title, used where a box names no title of its own.
QString DefaultTitle();

// The dialogs in use: Qt's unless a test installed its own.
Dialogs& CurrentDialogs();
// Installs d (not owned) and returns the previous one; nullptr restores Qt's.
Dialogs* InstallDialogs(Dialogs* d);

// Shows Qt message boxes.
class QtDialogs final : public Dialogs {
public:
    void message(const QString& text, const QString& title) override;
    Answer ask(const QString& text, const QString& title, Buttons buttons,
               std::optional<Answer> defaultButton = std::nullopt) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> chooseFile(const FileDialogRequest& request) override;
};

} // namespace ff
