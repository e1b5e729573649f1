#pragma once
// Dialogs for the test programs that run as child processes: every message
// or question is printed to standard output as "MESSAGE <text>", for the
// test to read, and questions take one fixed answer, so nothing ever waits
// for a user.

#include "platform/dialogs/dialogs.h"

#include <cstdio>

namespace ff::test {

class PrintedDialogs final : public Dialogs {
public:
    explicit PrintedDialogs(Answer answer) : answer_(answer) {}

    void message(const QString& text, const QString&) override { Print(text); }
    Answer ask(const QString& text, const QString&, Buttons, std::optional<Answer> = std::nullopt) override
    {
        Print(text);
        return answer_;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        Print(prompt);
        return std::nullopt;
    }
    std::optional<QString> chooseFile(const FileDialogRequest& request) override
    {
        Print(request.title);
        return std::nullopt;
    }

    static void Print(const QString& text)
    {
        std::printf("MESSAGE %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }

private:
    Answer answer_;
};

} // namespace ff::test
