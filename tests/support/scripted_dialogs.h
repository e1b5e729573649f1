#pragma once
// Dialogs for tests: records every box shown and answers questions from a
// script. A question with no scripted answer fails the test. Installed for
// the life of the object.

#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace ff::test {

struct ShownBox {
    enum Kind { Message, Question, Input } kind;
    QString title;
    QString text;
    // The button Return presses, where a question names one.
    std::optional<Answer> defaultButton = std::nullopt;
};

class ScriptedDialogs final : public Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queue the answers of the next questions, in order.
    ScriptedDialogs& answer(Answer a) { answers_.push_back(a); return *this; }
    // A question of exactly this text is always answered so, and counted
    // apart (not in shown()): for a question a whole suite does not test.
    ScriptedDialogs& alwaysAnswer(const QString& question, Answer a)
    {
        standing_.insert(question, {a, 0});
        return *this;
    }
    // How often a question with a standing answer was asked.
    int timesAsked(const QString& question) const { return standing_.value(question).second; }
    // `user` runs while the next scripted question is open, before its
    // answer: what goes on in the program while its box waits for the user
    // (its event loop runs meanwhile as a box's would, if `user` lets it).
    ScriptedDialogs& whileAsking(std::function<void()> user)
    {
        whileAsking_ = std::move(user);
        return *this;
    }
    ScriptedDialogs& typeIn(std::optional<QString> text) { inputs_.push_back(std::move(text)); return *this; }
    // The next file dialogs' choices (nullopt: cancelled).
    ScriptedDialogs& pickFile(std::optional<QString> path) { files_.push_back(std::move(path)); return *this; }

    void message(const QString& text, const QString& title) override;
    Answer ask(const QString& text, const QString& title, Buttons buttons,
               std::optional<Answer> defaultButton = std::nullopt) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> chooseFile(const FileDialogRequest& request) override;
    // The requests of the file dialogs shown, in order.
    const QList<FileDialogRequest>& fileRequests() const { return fileRequests_; }

    const QList<ShownBox>& shown() const { return shown_; }
    QStringList texts() const;
    QStringList messages() const; // texts of plain message boxes only
    void clear() { shown_.clear(); }
    bool allAnswered() const { return answers_.empty() && inputs_.empty() && files_.empty(); }

private:
    QList<ShownBox> shown_;
    std::deque<Answer> answers_;
    std::function<void()> whileAsking_;
    QHash<QString, std::pair<Answer, int>> standing_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<std::optional<QString>> files_;
    QList<FileDialogRequest> fileRequests_;
    Dialogs* previous_ = nullptr;
};

} // namespace ff::test
