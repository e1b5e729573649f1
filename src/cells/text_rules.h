#pragma once
// Rules that rewrite the text from the text and the rule's parameters alone:
// constant results, cuts at a separator, case, added characters, and the
// list rules that remove or translate the lines of the rule's memo.

#include <QString>

namespace ff {

// Removes from the text, line by line, the first occurrence of each line of
// the CRLF list (case-sensitive); each line works on what the earlier left.
QString RemoveListItems(const QString& text, const QString& list);

// Applies each "find|replacement" line of the CRLF list whose find (not
// blank) occurs in the text as given; a line never acts on what an earlier
// line put in. A line without "|" is its own find and replacement.
QString TranslateFromList(const QString& text, const QString& list);

// The built-in heat and air translation table (CRLF lines).
QString StandardHeatAirTable();

// Asks for the characters of a rule: text & "|" & the entry, or "" when the
// user cancels (gInputCancelled then becomes true).
QString InputCharacterPair(const QString& text);
extern bool gInputCancelled;

void RegisterTextRules();

} // namespace ff
