/*
 * Keeps two parts of the status bar's text, an arrival note and a capture note, and rebuilds the
 * bar from both whenever either changes. pageReady sets the arrival note and clears the capture
 * note, pageReadyAgain replaces only the arrival note, and pageCaptured replaces only the capture
 * note. show joins whichever parts are non-empty with two blanks, or hides the bar when both are
 * empty.
 */
#include "main_window/status_words.h"

#include "common/text_utils.h"
#include "mining/found_without_value.h"

#include <QMainWindow>
#include <QStatusBar>

namespace ff {

namespace {

// Each name goes through QuotedInMessage and the results are joined with ", ". An empty list gives
// an empty text.
QString Quoted(const QStringList& parts)
{
    QStringList named;
    for (const QString& part : parts)
        named << QuotedInMessage(part);
    return named.join(QLatin1String(", "));
}

} // namespace

void StatusWords::pageReady(const QStringList& missing)
{
    // An empty `missing` leaves no arrival note, so a page that came whole says nothing about its
    // arrival.
    arrival_ =
        missing.isEmpty() ? QString() : QStringLiteral("Captured before these had come: %1").arg(Quoted(missing));
    capture_.clear();
    show();
}

void StatusWords::pageReadyAgain(const QStringList& missing)
{
    arrival_ = QStringLiteral("Captured again now that the page's text has come");
    if (!missing.isEmpty())
        arrival_ += QStringLiteral("; still not come: %1").arg(Quoted(missing));
    show();
}

void StatusWords::pageCaptured(const PromptCells& prompts)
{
    // A label found counts as a hit while its values read nothing: the user
    // is told which, rather than left with an empty grid.
    QStringList labels;
    for (const PromptWithoutValue& found : FoundPromptsWithoutValue(prompts))
        labels
            << QStringLiteral("\"%1\" (%2)").arg(QuotedInMessage(found.prompt), found.fields.join(QLatin1String(", ")));
    capture_ = labels.isEmpty()
                   ? QString()
                   : QStringLiteral("Labels found without a value: %1").arg(labels.join(QLatin1String("; ")));
    show();
}

void StatusWords::show()
{
    QStringList words;
    for (const QString& part : {arrival_, capture_})
        if (!part.isEmpty())
            words << part;
    if (words.isEmpty()) {
        // findChild is asked instead of statusBar(), because statusBar() would create a bar only
        // to hide it. With no bar yet there is nothing to hide.
        if (auto* bar = window_.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
            bar->hide();
        return;
    }
    window_.statusBar()->show();
    window_.statusBar()->showMessage(words.join(QLatin1String("  ")));
}

} // namespace ff
