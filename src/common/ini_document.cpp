/*
 * Holds an INI file as a list of its lines. Each query scans that list afresh; nothing is cached.
 * findSection gives the span of lines from the first matching header up to the next header of any
 * name. findKey searches only inside that span. Every change edits or inserts whole lines, and
 * toText joins them again with the line end the text came with.
 */
#include "common/ini_document.h"

namespace ff {

namespace {

// The name of a section line ("[name]"), or nullopt for any other line.
std::optional<QString> sectionName(const QString& line)
{
    // "[ Main ]" gives "Main". A header with no "]" takes the rest of the line, so "[Main" also
    // gives "Main". Text after "]" is ignored.
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// Only ";" marks a comment. A comment line that holds "=" is still never taken as an entry.
bool isComment(const QString& trimmed) { return trimmed.startsWith(QLatin1Char(';')); }

} // namespace

IniDocument IniDocument::fromText(const QString& text)
{
    IniDocument doc;
    QString body = text;
    // The byte-order mark is dropped so that a section header on the first line is still
    // recognised. A single "\r\n" anywhere makes toText end every line with "\r\n".
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    if (body.contains(QLatin1String("\r\n")))
        doc.lineEnd_ = QStringLiteral("\r\n");
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    doc.lines_ = body.split(QLatin1Char('\n'));
    // "a\n" splits into "a" and "", and dropping the empty last item lets toText give back exactly
    // "a\n".
    if (!doc.lines_.isEmpty() && doc.lines_.back().isEmpty())
        doc.lines_.removeLast(); // the last line's end
    return doc;
}

IniDocument::SectionSpan IniDocument::findSection(const QString& section) const
{
    SectionSpan span;
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name)
            continue;
        // This test comes before the name test, so any later header closes the span, including a
        // second header of the same name. That keeps every lookup on the first copy of a section.
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (name->compare(wanted, Qt::CaseInsensitive) == 0)
            span.header = i;
    }
    if (span.header >= 0)
        span.end = lines_.size();
    return span;
}

qsizetype IniDocument::findKey(const SectionSpan& span, const QString& key) const
{
    const QString wanted = key.trimmed();
    // A line without "=" is skipped. The key is the text left of the first "=", trimmed.
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const QString& line = lines_[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || isComment(line.trimmed()))
            continue;
        if (line.left(eq).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const SectionSpan span = findSection(section);
    if (span.header < 0)
        return std::nullopt;
    const qsizetype line = findKey(span, key);
    if (line < 0)
        return std::nullopt;
    const QString& text = lines_[line];
    // The value is everything after the first "=", so "path=a=b" reads as "a=b".
    return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    QString clean = value;
    clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));

    const SectionSpan span = findSection(section);
    if (span.header < 0) {
        // A new section is appended right after the last line, with no blank line in front of it.
        lines_.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        lines_.append(key.trimmed() + QLatin1Char('=') + clean);
        return;
    }
    const qsizetype line = findKey(span, key);
    if (line >= 0) {
        // Keep the key as the file spells it.
        const QString& old = lines_[line];
        // Blanks around the key and around the old value are dropped in the rewritten line.
        lines_[line] = old.left(old.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + clean;
        return;
    }
    // After the section's last non-blank line, so blank lines that part it
    // from the next section stay between them.
    qsizetype at = span.end;
    // Example: header at 0, "a=1" at 1, a blank at 2, and the next header at 3, so end is 3. The
    // loop stops at 2, and the new entry goes in at 2, above the blank.
    while (at > span.header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, key.trimmed() + QLatin1Char('=') + clean);
}

bool IniDocument::removeSection(const QString& section)
{
    const SectionSpan span = findSection(section);
    if (span.header < 0)
        return false;
    // The removed span includes the section's trailing blank lines, up to the next header.
    lines_.remove(span.header, span.end - span.header);
    return true;
}

void IniDocument::replaceSection(const QString& section,
                                 const QList<std::pair<QString, QString>>& entries)
{
    const SectionSpan span = findSection(section);
    qsizetype at = lines_.size();
    QString header = QLatin1Char('[') + section.trimmed() + QLatin1Char(']');
    if (span.header >= 0) {
        at = span.header;
        // The old header line is reused as written, so "[Main]" keeps its spelling even when
        // "main" was asked for.
        header = lines_[span.header];
        // Blank lines that part it from the next section stay.
        qsizetype end = span.end;
        while (end > span.header + 1 && lines_[end - 1].trimmed().isEmpty())
            --end;
        lines_.remove(span.header, end - span.header);
    }
    // With no entries, the old section, header included, is already gone, and nothing is put back.
    if (entries.isEmpty())
        return;
    QStringList block{header};
    for (const auto& [key, value] : entries) {
        QString clean = value;
        clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
        clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
        clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
        block.append(key.trimmed() + QLatin1Char('=') + clean);
    }
    // The block goes in at the old header's place, or at the end of the file when the section is
    // new, in the order of `entries`.
    for (qsizetype i = 0; i < block.size(); ++i)
        lines_.insert(at + i, block[i]);
}

void IniDocument::replaceKeys(const QString& section,
                              const std::function<bool(const QString& key)>& isReplaced,
                              const QList<std::pair<QString, QString>>& entries)
{
    SectionSpan span = findSection(section);
    if (span.header >= 0) {
        // Walking backwards means that removing a line never shifts the lines still to be visited.
        for (qsizetype i = span.end - 1; i > span.header; --i) {
            const QString& line = lines_[i];
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0 || isComment(line.trimmed()) || !isReplaced(line.left(eq).trimmed()))
                continue;
            lines_.remove(i);
            --span.end;
        }
    }
    // Each entry goes through setValue, which appends it to the section and creates the section
    // when the removals or the file left none.
    for (const auto& [key, value] : entries)
        setValue(section, key, value);
    span = findSection(section);
    if (span.header < 0)
        return;
    // Any non-blank line, a comment included, keeps the section. A header followed only by blank
    // lines is removed, together with those blanks.
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        if (!lines_[i].trimmed().isEmpty())
            return;
    }
    removeSection(section);
}

QString IniDocument::toText() const
{
    QString text;
    // The last line also gets a line end, so the text always ends with one.
    for (const QString& line : lines_)
        text += line + lineEnd_;
    return text;
}

} // namespace ff
