#include "support/bounded_waits.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <memory>

namespace ff::bench {

namespace {

// Runs `loop` until it is quit, the page's renderer ends or `ms` have passed.
void RunBounded(QEventLoop& loop, QWebEnginePage& page, int ms)
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto ended = QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    limit.start(ms);
    loop.exec();
    // Dropped so that a later renderer end cannot quit this loop once the wait is over; the
    // timer's link ends with the timer.
    QObject::disconnect(ended);
}

} // namespace

bool LoadAndWait(QWebEngineView& view, const std::function<void()>& start, int ms)
{
    QEventLoop loop;
    bool finished = false, ok = false;
    const auto c = QObject::connect(view.page(), &QWebEnginePage::loadFinished, &loop, [&](bool success) {
        finished = true;
        ok = success;
        loop.quit();
    });
    start();
    // start() may already have emitted loadFinished; quitting a loop before exec has no effect, so
    // running it then would wait the whole bound.
    if (!finished)
        RunBounded(loop, *view.page(), ms);
    QObject::disconnect(c);
    return finished && ok;
}

bool PageAnswers(QWebEngineView& view, int ms)
{
    // Shared with the callback, which may come after the wait has given up.
    struct Wait {
        QEventLoop loop;
        bool answered = false;
    };
    auto wait = std::make_shared<Wait>();
    // The script's value is ignored: only the callback's arrival counts. The shared pointer keeps
    // the Wait alive for a callback that comes late.
    view.page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [wait](const QVariant&) {
        wait->answered = true;
        wait->loop.quit();
    });
    if (!wait->answered)
        RunBounded(wait->loop, *view.page(), ms);
    return wait->answered;
}

void AnsweringDialogs::message(const QString& text, const QString&) { texts_ << text; }

Answer AnsweringDialogs::ask(const QString& text, const QString&, Buttons buttons, std::optional<Answer>)
{
    texts_ << text;
    // A box that offers several answers gets the declining one, e.g. YesNoCancel gives Cancel.
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

std::optional<QString> AnsweringDialogs::input(const QString& prompt, const QString&, const QString&)
{
    texts_ << prompt;
    return std::nullopt;
}

std::optional<QString> AnsweringDialogs::chooseFile(const FileDialogRequest& request)
{
    texts_ << request.title;
    return std::nullopt;
}

QString AnsweringDialogs::takeTexts()
{
    // Cleared after joining, so the next call returns only newer texts.
    const QString all = texts_.join(QLatin1Char('\n'));
    texts_.clear();
    return all;
}

AnsweringDialogs& BenchDialogs()
{
    // One instance for the process, made on the first call.
    static AnsweringDialogs dialogs;
    return dialogs;
}

} // namespace ff::bench
