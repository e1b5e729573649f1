#pragma once
// The prompt choosers through which a rule names other prompts of the
// layout: frmPrompts (one prompt) and frmPrompts3 (two). They are forms of
// the settings subsystem, which lies above the editors, so the program
// fills these hooks at start-up and tests fill them with their own. An
// empty hook chooses nothing.

#include <QString>
#include <functional>

class QWidget;

namespace ff {

// A chooser's answer as its callers read it when it closes.
struct PromptPick {
    bool selected = false; // the (first) list has a selected entry
    QString name;          // lblPromptName
    QString name2;         // lblPromptName2 (frmPrompts3)
};

// Shows the chooser over every prompt but the one being edited.
using PromptChooser = std::function<PromptPick(QWidget* parent, const QString& editedPromptName)>;
extern PromptChooser gPickPrompt;
extern PromptChooser gPickTwoPrompts;

} // namespace ff
