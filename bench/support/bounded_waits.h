#pragma once
// Every wait of a benchmark is bounded: a page that does not load, a
// renderer that has ended, a page that no longer answers or a message box
// that nobody answers ends that benchmark with an error
// (state.SkipWithError) instead of holding the whole run.

#include "platform/dialogs/dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWebEngineView;

namespace ff::bench {

// The bound of one wait: far above what a 100k-cell page takes to load or
// answer on a busy machine.
constexpr int kWaitMs = 120000;

// Runs `start` and waits, at most `ms`, for the page of `view` to finish
// loading (its page's own signal, so the view's may be held back); true
// when it loaded. A renderer that ends ends the wait at once.
bool LoadAndWait(QWebEngineView& view, const std::function<void()>& start, int ms = kWaitMs);

// Waits, at most `ms`, for the page's answer to an empty script: scripts
// run on the renderer's main thread after the work queued there before
// them (laying out and painting the page). False when none came.
bool PageAnswers(QWebEngineView& view, int ms = kWaitMs);

// Message boxes answered at once (Cancel, No or Abort, whichever the box
// has; input and file dialogs cancelled), their texts kept: a benchmark
// process has nobody to answer a box. Installed for every benchmark by the
// benchmarks' main.
class AnsweringDialogs final : public Dialogs {
public:
    void message(const QString& text, const QString& title) override;
    Answer ask(const QString& text, const QString& title, Buttons buttons,
               std::optional<Answer> defaultButton = std::nullopt) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> chooseFile(const FileDialogRequest& request) override;

    // The texts of the boxes shown since the last call, one a line; "" when
    // none was.
    QString takeTexts();

private:
    QStringList texts_;
};

// The installed one.
AnsweringDialogs& BenchDialogs();

} // namespace ff::bench
