/*
 * Stands in for the program's dialogs while installed: every message, question and input box is
 * recorded in `shown_`, and each question, input box and file dialog takes its result from a queue
 * the test filled beforehand, oldest first. A question with an empty queue fails the test and gets
 * Cancel; an empty input or file queue returns nullopt.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

#include <utility>

namespace ff::test {

// Keeps the dialogs installed before, and the destructor puts them back, so nested instances
// unwind in reverse order.
ScriptedDialogs::ScriptedDialogs() { previous_ = InstallDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { InstallDialogs(previous_); }

void ScriptedDialogs::message(const QString& text, const QString& title)
{
    shown_.append({ShownBox::Message, title, text});
}

Answer ScriptedDialogs::ask(const QString& text, const QString& title, Buttons,
                            std::optional<Answer> defaultButton)
{
    // Checked before recording, so questions with standing answers never appear in `shown()` and
    // use no queued answer.
    if (const auto it = standing_.find(text); it != standing_.end()) {
        ++it->second;
        return it->first;
    }
    shown_.append({ShownBox::Question, title, text, defaultButton});
    // `std::exchange` empties `whileAsking_` before it runs, so it runs once, and a question asked
    // from inside `user` does not rerun it.
    if (auto user = std::exchange(whileAsking_, {}))
        user();
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return Answer::Cancel;
    }
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString&)
{
    shown_.append({ShownBox::Input, title, prompt});
    if (inputs_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    auto t = inputs_.front();
    inputs_.pop_front();
    return t;
}

std::optional<QString> ScriptedDialogs::chooseFile(const FileDialogRequest& request)
{
    fileRequests_.append(request);
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
        return std::nullopt;
    }
    auto f = files_.front();
    files_.pop_front();
    return f;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    // File dialogs are never in `shown_`, so only messages, questions and input prompts appear, in
    // the order shown.
    for (const auto& b : shown_)
        out << b.text;
    return out;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const auto& b : shown_)
        if (b.kind == ShownBox::Message)
            out << b.text;
    return out;
}

} // namespace ff::test
