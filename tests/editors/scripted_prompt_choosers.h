#pragma once
// The prompt choosers for tests: each showing answers from a script and is
// recorded; a showing nobody scripted fails the test. The hooks come back
// empty when the object goes.

#include "editors/prompt_choosers.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

namespace ff::test {

class ScriptedPromptChoosers {
public:
    ScriptedPromptChoosers()
    {
        gPickPrompt = [this](QWidget*, const QString& edited) { return next("frmPrompts", edited); };
        gPickTwoPrompts = [this](QWidget*, const QString& edited) { return next("frmPrompts3", edited); };
    }
    ~ScriptedPromptChoosers()
    {
        gPickPrompt = nullptr;
        gPickTwoPrompts = nullptr;
    }
    ScriptedPromptChoosers(const ScriptedPromptChoosers&) = delete;
    ScriptedPromptChoosers& operator=(const ScriptedPromptChoosers&) = delete;

    // The chooser closes with `name` (and `name2`) selected.
    ScriptedPromptChoosers& choose(const QString& name, const QString& name2 = {})
    {
        picks_.push_back({true, name, name2});
        return *this;
    }
    // The chooser closes with nothing selected.
    ScriptedPromptChoosers& chooseNone()
    {
        picks_.push_back({});
        return *this;
    }
    bool allAnswered() const { return picks_.empty(); }

    QStringList asked;        // the choosers shown, in order
    QString editedPromptName; // the prompt the last chooser left out

private:
    PromptPick next(const char* form, const QString& edited)
    {
        asked << QString::fromLatin1(form);
        editedPromptName = edited;
        if (picks_.empty()) {
            ADD_FAILURE() << form << " shown with no scripted pick";
            return {};
        }
        PromptPick pick = picks_.front();
        picks_.pop_front();
        return pick;
    }
    std::deque<PromptPick> picks_;
};

} // namespace ff::test
