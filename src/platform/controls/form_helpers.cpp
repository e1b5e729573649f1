/*
 * Free helpers the forms call on widgets: placing windows, finding a loaded form by name, clearing
 * and focusing input controls, colouring a message label, stepping focus, and setting up a
 * QFileDialog from a "description|pattern" filter string. SetTop and DisplayMsg run their work as
 * a step of a ProcScope named after the function. OpenDialog records a cancel in the shared
 * gDialogCancelled, which BrowseForSource reads straight after. FillPairLists cuts text with the
 * same ParseDelimited call the list rules use.
 */
#include "platform/controls/form_helpers.h"

#include "common/error_handling.h"
#include "common/files.h"
#include "common/parse_delimited.h"
#include "common/text_utils.h"
#include "platform/controls/list_control.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ff {

void SetTop(QWidget* form)
{
    ProcScope proc("SetTop");
    proc.step([&] {
        form->move(form->x(), 0);
        form->move(0, 0);
    });
}

bool IsFormLoaded(const QString& name)
{
    // The wanted name and each objectName both pass through UTrim, so they compare in the same
    // form; the first match ends the search.
    const QString wanted = UTrim(name);
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (UTrim(w->objectName()) == wanted)
            return true;
    }
    return false;
}

void ClearAndFocus(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->clear();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        e->clear();
    else if (auto* e = qobject_cast<QTextEdit*>(control))
        e->clear();
    else if (auto* c = qobject_cast<QComboBox*>(control))
        ListControl(c).Clear();
    else if (auto* l = qobject_cast<QListWidget*>(control))
        l->clear();
    // Focus is set for every widget, including one that no branch cleared.
    control->setFocus();
}

void AlignTopLeft(const QWidget* source, QWidget* target) { target->move(source->x(), source->y()); }

void PlaceRightOf(const QWidget* source, QWidget* target)
{
    target->move(source->x() + source->width(), source->y());
}

void DisplayMsg(QLabel* label, const QString& text, std::uint32_t vbColor)
{
    ProcScope proc("DisplayMsg");
    proc.step([&] {
        QPalette p = label->palette();
        // Same byte order as the grid colours, red in the lowest byte. Example: 0x00FF00 gives
        // green.
        p.setColor(QPalette::WindowText, QColor(vbColor & 0xFF, (vbColor >> 8) & 0xFF, (vbColor >> 16) & 0xFF));
        label->setPalette(p);
        // Messages quote names as written.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
    });
}

void SendTab()
{
    if (QWidget* focus = QApplication::focusWidget()) {
        // Does nothing when no widget of the application has focus.
        if (QWidget* next = focus->nextInFocusChain())
            next->setFocus(Qt::TabFocusReason);
    }
}

void OpenDialog(QFileDialog& dialog, const QString& title, const QString& initialFolder,
                const QString& defaultExtension, const QString& filter)
{
    // Reset first, so a cancel left over from an earlier dialog is not read as this one's.
    gDialogCancelled = false;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(title);
    dialog.setDefaultSuffix(NormalizeExt(defaultExtension));
    // "Description|pattern|Description|pattern" -> Qt's "Description (pattern)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs are taken two at a time, and a final description without a pattern is dropped.
    // Example: "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
    // With an empty filter string the dialog keeps its own filters.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.first());
    }
    dialog.setDirectory(initialFolder);
    dialog.selectFile(QStringLiteral("*.") + NormalizeExt(defaultExtension));
    if (dialog.exec() != QDialog::Accepted)
        gDialogCancelled = true;
}

bool BrowseForSource(QFileDialog& dialog, const QString& defaultExtension, const QString& filter,
                     const QString& initialFolder)
{
    OpenDialog(dialog, QStringLiteral("Open Source: "), initialFolder, defaultExtension, filter);
    // Reads the flag that OpenDialog has just set.
    return !gDialogCancelled;
}

void FillPairLists(ListControl left, ListControl right, const QString& text)
{
    left.Clear();
    right.Clear();
    // Cut as the list rules cut their lists, so the editor shows the pairs
    // a rule will apply (an empty text is one empty pair).
    const std::shared_ptr<Sections> lines = ParseDelimited(text, QStringLiteral("\r\n"), QString());
    for (const auto& section : *lines) {
        const QString& line = section->Text;
        // Only the first "|" splits: "a|b|c" gives "a" on the left and "b|c" on the right.
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        left.AddItem(bar >= 0 ? line.left(bar) : line);
        right.AddItem(bar >= 0 ? line.mid(bar + 1) : line);
    }
}

} // namespace ff
