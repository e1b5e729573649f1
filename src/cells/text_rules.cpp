// Text, list and translation rules.

#include "cells/text_rules.h"
#include "common/list_text.h"

#include "cells/regex_replace.h"
#include "cells/rule_dispatch.h"
#include "common/parse_delimited.h"
#include "common/text_utils.h"
#include "databook/sql_text.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QStringList>

namespace ff {

// Becomes true when the user cancels the InputCharacterPair prompt; that function never sets it
// back to false.
bool gInputCancelled = false;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The lines of a CRLF list (no book-end).
// A layout's lists are the same on every cell, so each is cut once.
QStringList ListLines(const QString& list)
{
    // Maps a list's text to its lines; it is emptied whole once it holds more than 256 lists, so
    // it stays at 257 entries at most.
    static QHash<QString, QStringList> cut;
    if (list.isEmpty())
        return {};
    if (auto it = cut.constFind(list); it != cut.constEnd())
        return *it;
    QStringList lines;
    const std::shared_ptr<Sections> pieces = ParseDelimited(list, kCrLf, QString());
    lines.reserve(pieces->Count());
    for (const auto& section : *pieces)
        lines << section->Text;
    if (cut.size() > 256)
        cut.clear();
    cut.insert(list, lines);
    return lines;
}

// The first word: the text before the first blank (all of it without one).
QString FirstWord(const QString& text) { return SplitLR(text, QStringLiteral("L"), QStringLiteral(" ")); }

// Wrapping the text marks the rule as handled; a handler that returns nullopt instead lets later
// tests and the pattern fall-back run.
std::optional<QString> Result(QString s) { return std::optional<QString>(std::move(s)); }

} // namespace

QString RemoveListItems(const QString& text, const QString& list)
{
    QString out = text;
    for (const QString& line : ListLines(list)) {
        // The test is made against the current result plus CRLF, so a line that ends in a line
        // break can still match at the end of the text, and each line sees what earlier lines
        // left.
        if (!(out + kCrLf).contains(line))
            continue;
        // Line breaks are stripped before the removal, and a line made only of breaks removes
        // nothing.
        QString item = line;
        item.remove(u'\r');
        item.remove(u'\n');
        if (item.isEmpty())
            continue;
        // Only the first occurrence goes: the line "ab" on "xabab" gives "xab".
        const qsizetype at = out.indexOf(item);
        if (at >= 0)
            out.remove(at, item.size());
    }
    return out;
}

QString TranslateFromList(const QString& text, const QString& list)
{
    QString out = text;
    for (const QString& line : ListLines(list)) {
        // Splits at the first bar only, so "a|b|c" finds "a" and puts in "b|c".
        const qsizetype bar = line.indexOf(u'|');
        const QString find = bar < 0 ? line : line.left(bar);
        const QString replacement = bar < 0 ? line : line.mid(bar + 1);
        // Only blanks make a find text empty: a tab or a line break is
        // something to translate.
        if (TrimBlanks(find).isEmpty() || !text.contains(find))
            continue;
        out = ReplaceChar(out, find, replacement);
    }
    return out;
}

// Each line is a find|replacement pair for TranslateFromList; "Electric| " maps its find to a
// single blank.
QString StandardHeatAirTable()
{
    return QStringLiteral("Natural Gas|GFWA\r\n"
                          "Elec baseboard|EBB\r\n"
                          "Oil|OFWA\r\n"
                          "No Heat-none|None\r\n"
                          "AC Window Unit|WAC\r\n"
                          "Gas Pack|GFWA CAC\r\n"
                          "Central|CAC\r\n"
                          "Electric| \r\n"
                          "Heat Pump|EHP\r\n"
                          "AC Cenral Electric|ECAC\r\n");
}

QString InputCharacterPair(const QString& text)
{
    const std::optional<QString> entry =
        CurrentDialogs().input(QStringLiteral("Type in the characters"), QString(), QString());
    // Only a cancel gives "" and sets the flag; an empty entry still returns the text followed by
    // "|".
    if (!entry) {
        gInputCancelled = true;
        return QString();
    }
    return text + u'|' + *entry;
}

void RegisterTextRules()
{
    // These two return P1 whatever the text is.
    RegisterTextRule("PROMPT IS EQUAL TO", [](RuleCall& c) { return Result(c.P1); });
    RegisterTextRule("MATCH FIELD NUMBER", [](RuleCall& c) { return Result(c.P1); });
    RegisterTextRule("REMOVE ANY OF THE ITEMS WITHIN THIS LIST",
                 [](RuleCall& c) { return Result(RemoveListItems(c.text, c.memo)); });
    // An empty result still counts as handled, so ApplyRule returns "" without trying the pattern
    // fall-back.
    RegisterTextRule("CLEAR RESULTS", [](RuleCall&) { return Result(QString()); });
    RegisterTextRule("USE ALIAS", [](RuleCall&) { return Result(QString()); });
    RegisterTextRule("STANDARD HEAT AIR TRANSLATION TABLE", [](RuleCall& c) {
        static const QString table = StandardHeatAirTable();
        return Result(TranslateFromList(c.text, table));
    });
    RegisterTextRule("TRANSLATE CHARACTERS FROM A LIST",
                 [](RuleCall& c) { return Result(TranslateFromList(c.text, c.memo)); });
    RegisterTextRule("PROPERCASE", [](RuleCall& c) { return Result(ProperCase(c.text)); });
    // "L" keeps what lies left of P1, the same cut FirstWord makes at a blank; the next rule uses
    // "R" for the other side.
    RegisterTextRule("REMOVE RIGHT OF CHARACTER(S)",
                 [](RuleCall& c) { return Result(SplitLR(c.text, QStringLiteral("L"), c.P1)); });
    RegisterTextRule("REMOVE LEFT OF CHARACTER(S)",
                 [](RuleCall& c) { return Result(SplitLR(c.text, QStringLiteral("R"), c.P1)); });
    // A first word that is not mostly numeric gives an empty result, not the text unchanged.
    RegisterTextRule("REMOVE ADDRESS NUMBER", [](RuleCall& c) {
        if (!IsMostlyNumeric(FirstWord(c.text)))
            return Result(QString());
        return Result(SplitLR(c.text, QStringLiteral("R"), QStringLiteral(" ")));
    });
    // Returns the first word only when it is mostly numeric, else an empty text.
    RegisterTextRule("REMOVE ADDRESS NAME", [](RuleCall& c) {
        const QString word = FirstWord(c.text);
        return Result(IsMostlyNumeric(word) ? word : QString());
    });
    // Takes what follows P1 and then what precedes P2 within that, so P2 is only looked for after
    // P1.
    RegisterTextRule("EXTRACT BETWEEN TWO WORDS", [](RuleCall& c) {
        const QString after = SplitLR(c.text, QStringLiteral("R"), c.P1);
        return Result(SplitLR(after, QStringLiteral("L"), c.P2));
    });
    // Upper case goes through UCaseText, while lower case uses QString::toLower directly.
    RegisterTextRule("UPPERCASE", [](RuleCall& c) { return Result(UCaseText(c.text)); });
    RegisterTextRule("LOWERCASE", [](RuleCall& c) { return Result(c.text.toLower()); });
    RegisterTextRule("APPEND CHARACTER(S)", [](RuleCall& c) { return Result(c.text + c.P1); });
    RegisterTextRule("PREFIX CHARACTER(S)", [](RuleCall& c) { return Result(c.P1 + c.text); });
}

} // namespace ff
