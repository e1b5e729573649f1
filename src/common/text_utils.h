#pragma once
// Small text operations through which names, keys and captured values are
// compared, cut and cleaned. Positions are counted the way stored layouts
// count them (1-based where a position is visible); "blank" means the space
// character alone, so trimming leaves tabs and line breaks in place.

#include <QString>
#include <cstdint>

namespace ff {

// Trimming of spaces only (tabs, line breaks and non-breaking spaces stay).
QString TrimBlanks(const QString& text);
QString LTrimBlanks(const QString& text);
QString RTrimBlanks(const QString& text);

// Upper case character by character, so the length never changes ("ß"
// stays one character), as keys must keep their positions.
QString UCaseText(const QString& text);

// The text without its accents ("février" gives "fevrier", "März" "Marz"):
// words of several languages compared as their writers vary them.
QString WithoutAccents(const QString& text);

// The normal form of names, keys and words: trimmed and upper-cased.
QString UTrim(const QString& text);

// Character tests and filters.
bool IsDigitOrDash(const QString& text); // "0" <= text <= "9" as text, or "-"
QString KeepNumberChars(const QString& text); // digits, "-" and "."
QString KeepDigitsAndDash(const QString& text);
QString StripToDigitsAndDash(const QString& text);
QString NonPrintablesToSpaces(const QString& text); // codes < 32 or > 126 -> " "
bool StartsPrintable(const QString& text);           // error 5 on empty text
bool StartsWithLetter(const QString& text);

// Cutting and assembling.
// Cuts at the first `separator`; side "L..." gives the text before, "R..."
// the text after, any other side "". A separator that does not occur gives
// the whole text whatever the side.
QString SplitLR(const QString& text, const QString& side, const QString& separator);
QString CityOfCityState(const QString& text);
QString StateOfCityState(const QString& text);
// The trimmed text left-filled with the first character of `fill` and cut to
// its last `width` characters (width 2 turns "2009" into "09"). An empty fill
// or a negative width raises error 5.
QString PadLeft(const QString& text, int width, const QString& fill);
QString RemoveAll(const QString& text, const QString& part);
// "" for a blank text; else the trimmed text with `ending` appended unless
// its last character already is `ending`.
QString CkRChar(const QString& text, const QString& ending);
// Trims the caller's path in place and removes one trailing folder separator
// ("\" as stored paths write it, or "/"); returns the new value.
QString StripRChar(QString& path);
// The upper-cased value between "[<key>?" and the next "]" of the text
// ("[Name=abc12] x" with key "Name" gives "ABC12").
QString TaggedValue(const QString& text, const QString& key);

// Outside text (a page's, a file's, another program's) as a message quotes
// it: cut to its first kQuotedTextLimit characters, "..." marking the cut, so
// a name thousands of characters long cannot fill the screen with its box.
inline constexpr qsizetype kQuotedTextLimit = 100;
QString QuotedInMessage(const QString& outside);

// Truth values.
// True for "TRUE" in any case and blanks, or a text whose leading number
// (read as Val reads it) is not zero.
bool CStr2Boolean(const QString& text);
// True unless the flag holds the platform's true (-1).
bool NotTrue(std::int16_t flag);

} // namespace ff
