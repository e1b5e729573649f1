/*
 * Implements the Dialogs interface with Qt's modal boxes and chooses which Dialogs the program
 * uses. CurrentDialogs returns the instance a test installed through InstallDialogs, or a static
 * QtDialogs. The toQt and fromQt helpers translate the program's Buttons and Answer enums to
 * QMessageBox buttons and back. Each box runs with exec, is parented to the active window, and
 * takes DefaultTitle when given an empty title.
 */
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace ff {

namespace {
Dialogs* gInstalled = nullptr;

QMessageBox::StandardButtons toQt(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum; such a box gets a single Ok button.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toQt(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    // An Answer outside the enum maps to NoButton.
    return QMessageBox::NoButton;
}

Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Ignore: return Answer::Ignore;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Ok and every value not listed, whatever exec returns, become Answer::Ok.
    default: return Answer::Ok;
    }
}

// Only an empty title is replaced; a title of spaces is kept as given.
QString titleOr(const QString& title) { return title.isEmpty() ? DefaultTitle() : title; }
} // namespace

QString DefaultTitle() { return QStringLiteral("Fferry"); }

Dialogs& CurrentDialogs()
{
    static QtDialogs qtDialogs;
    // The QtDialogs instance is built on the first call, even when a test has installed its own.
    return gInstalled ? *gInstalled : qtDialogs;
}

Dialogs* InstallDialogs(Dialogs* d)
{
    // Installations do not stack: a caller restores the earlier one by passing back the pointer
    // returned here.
    Dialogs* previous = gInstalled;
    gInstalled = d;
    return previous;
}

// Messages and questions quote pages, layouts and settings: every box shows
// its text as written (plain text), so a quoted "<hr>" or "<b>" is never
// taken for markup that would hide it.
void QtDialogs::message(const QString& text, const QString& title)
{
    // activeWindow is null when no window of the program is active, and the box then has no
    // parent.
    QMessageBox box(QMessageBox::Information, titleOr(title), text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Answer QtDialogs::ask(const QString& text, const QString& title, Buttons buttons,
                      std::optional<Answer> defaultButton)
{
    QMessageBox box(QMessageBox::Question, titleOr(title), text, toQt(buttons),
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    if (defaultButton)
        box.setDefaultButton(toQt(*defaultButton));
    // exec returns the StandardButton pressed, mapped back through fromQt.
    return fromQt(box.exec());
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title,
                                        const QString& defaultText)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // The dialog's labels are found after the label text is set, so the prompt is shown plain as
    // well.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::chooseFile(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), titleOr(request.title), request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The command that saves asks before it replaces a file, in its own
    // words: a second question here would ask the same thing twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // AnyFile lets an Open dialog accept a name that does not exist yet, as the request's rules
    // require.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // An accepted dialog with no file selected counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Only the first selected file is returned.
    return dialog.selectedFiles().constFirst();
}

} // namespace ff
