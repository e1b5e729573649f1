#include "layouts/layout_links.h"

#include "common/clean_cell_name.h"
#include "common/error_handling.h"
#include "layouts/layout_link_table.h"
#include "layouts/layout_picker.h"
#include "layouts/non_empty_file.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Blanks only are trimmed, as the stored lists' line breaks must stay.
QString Upper(const QString& s) { return NameKey(s); }

QString BlankTrim(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}

// The stored list as the lookup reads it: trimmed, "" when two characters
// or fewer, ending in CR LF.
QString ReadList(const QString& stored)
{
    QString list = BlankTrim(stored);
    if (list.size() <= 2)
        return {};
    if (!list.endsWith(QLatin1Char('\n')))
        list += kCrLf;
    return list;
}

QStringList Entries(const QString& list)
{
    QStringList entries;
    for (const QString& line : list.split(kCrLf)) {
        if (!line.trimmed().isEmpty())
            entries << line;
    }
    return entries;
}

QString Lines(const QStringList& entries)
{
    QString text;
    for (const QString& e : entries)
        text += e + kCrLf;
    return text;
}

bool gLookupRunning = false;

} // namespace

QString FindLayoutLink(LayoutLinkTable& table, const QString& siteKey, const QString& currentLayout,
                       LayoutPicker& picker)
{
    ProcScope proc("FindLayoutLink");
    // Paths keep their case (the file system tells case apart); only keys
    // are upper-cased.
    const QString current = BlankTrim(currentLayout);
    const QString key = Upper(siteKey);
    if (key.isEmpty() || !table.isOpen())
        return {};
    if (gLookupRunning)
        return current;
    gLookupRunning = true;
    struct Done {
        ~Done() { gLookupRunning = false; }
    } done;

    QString result;
    const bool ok = proc.step(
        [&] {
            const auto record = table.first(key);
            if (!record)
                return;
            const QString list = ReadList(record->layoutLinks);
            const auto n = list.count(kCrLf);
            if (n == 0)
                return;
            if (n == 1) {
                const QString entry = QString(list).remove(kCrLf);
                if (!current.isEmpty() || IsNonEmptyFile(entry)) {
                    result = entry;
                    return;
                }
                // Listed but missing, with no layout current: the user sees
                // it (and may delete it); nothing is taken.
                const LayoutPick pick = picker.pick(Entries(list));
                if (!pick.cancelled && pick.remaining.isEmpty())
                    table.setLayoutLinks(record->rowId, QString());
                return;
            }
            const LayoutPick pick = picker.pick(Entries(list));
            if (!pick.cancelled)
                table.setLayoutLinks(record->rowId, Lines(pick.remaining));
            result = pick.chosen.isEmpty() ? current : pick.chosen;
        },
        [](const AppError& e) {
            // No current record or a null value: no layout.
            return (e.number() == err::NoCurrentRecord || e.number() == err::InvalidNull) ? ErrLeave
                                                                                         : ErrRaise;
        });
    return ok ? result : QString();
}

void AddLayoutLink(LayoutLinkTable& table, const QString& siteKeyGiven, const QString& layoutGiven,
                   QStringList& workingList)
{
    if (Upper(siteKeyGiven).isEmpty())
        return;
    const QString key = Upper(siteKeyGiven);
    const QString layout = BlankTrim(layoutGiven);

    if (table.count(key) == 1) {
        const auto record = table.first(key);
        const QString stored = BlankTrim(record->layoutLinks);
        const auto k = stored.count(kCrLf);
        QString next;
        if (stored.compare(layout + kCrLf, Qt::CaseInsensitive) == 0)
            return;
        if (k == 0) {
            // A single path stored without a line break is replaced unasked.
            workingList.clear();
            next = layout + kCrLf;
        } else if (k == 1) {
            const QString old = QString(stored).remove(kCrLf);
            const Answer a = CurrentDialogs().ask(QStringLiteral("Replace ") + old
                                                      + QStringLiteral(" with ") + layout,
                                                  QString(), Buttons::YesNo);
            next = a == Answer::Yes ? layout + kCrLf : stored + layout + kCrLf;
        } else {
            // Compared entry by entry: a path that merely ends another path
            // is a new entry.
            if (Entries(stored).contains(layout, Qt::CaseInsensitive))
                return;
            next = stored + layout + kCrLf;
        }
        workingList = Entries(next);
        table.setLayoutLinks(record->rowId, Lines(workingList));
        return;
    }

    // No record (or, against the design, several): offer to add the site.
    workingList.clear();
    if (CurrentDialogs().ask(QStringLiteral("The Web Address ") + key
                                 + QStringLiteral(" was not found.  Add it now?"),
                             QString(), Buttons::YesNo)
        != Answer::Yes)
        return;
    if (!layout.isEmpty())
        workingList << layout;
    table.add(key, Lines(workingList));
}

void AddLayoutLinkIfFound(LayoutLinkTable& table, const QString& siteKey, const QString& layoutFile,
                          QStringList& workingList)
{
    if (IsNonEmptyFile(layoutFile))
        AddLayoutLink(table, siteKey, layoutFile, workingList);
}

QString ReadPageBreak(LayoutLinkTable& table, const QString& siteKey)
{
    const QString key = Upper(siteKey);
    if (key.isEmpty() || !table.isOpen())
        return {};
    try {
        const auto record = table.first(key);
        return record ? Upper(record->pageBreak) : QString();
    } catch (const AppError&) {
        return {};
    }
}

} // namespace ff
