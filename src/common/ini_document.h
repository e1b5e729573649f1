#pragma once
// One INI file's text, kept line by line so that a change touches only the
// line it must: comments, blank lines and lines that are neither a section
// nor an entry stay as they were.
//
// Section and key names match without case; blanks around keys and values
// are not part of them. Where a file repeats a section or a key, the first
// one is read and written.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace ff {

class IniDocument {
public:
    IniDocument() = default;
    // Parses text with "\r\n" or "\n" line ends.
    static IniDocument fromText(const QString& text);

    // The stored value, or nullopt when the section or the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Gives an existing entry the new value, else adds the entry at the end
    // of its section, adding the section at the end of the file when missing.
    // Line breaks in the value become blanks: they would split the entry.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes the first section of that name with all its lines; false when
    // there was none.
    bool removeSection(const QString& section);
    // Gives the section exactly these entries, in place of all it held (at
    // its old place, or at the end when new). No entries removes it.
    void replaceSection(const QString& section, const QList<std::pair<QString, QString>>& entries);
    // Replaces only the section's keys that `isReplaced` names with these
    // entries (added at the end of the section), keeping its other keys and
    // lines where they stand. A section left without a line is removed.
    void replaceKeys(const QString& section, const std::function<bool(const QString& key)>& isReplaced,
                     const QList<std::pair<QString, QString>>& entries);

    // The file's text, lines ending as the parsed text's did ("\n" for a new one).
    QString toText() const;

private:
    struct SectionSpan {
        qsizetype header = -1; // line of "[name]"
        qsizetype end = -1;    // one past its last line
    };
    SectionSpan findSection(const QString& section) const;
    qsizetype findKey(const SectionSpan& span, const QString& key) const;

    QStringList lines_;
    QString lineEnd_ = QStringLiteral("\n");
};

} // namespace ff
