#pragma once
// A page's text as the browser shows it. The markup's own layout (a value on
// a line of its own, indented to the depth of its tag) is no part of what
// the reader sees: white space at both ends goes, and inside, how runs of
// white space read depends on the text's white-space style. Captured values,
// labels and prompt names are this text, so what the appraiser sees on the
// page is what matches, what is stored and what is sent.

#include <QString>
#include <cstdint>

namespace ff {

// How a page lays out the white space of a text (its CSS white-space).
enum class TextWhiteSpace : std::uint8_t {
    Normal,  // normal, nowrap: a run holding a line break or a tab reads as one blank
    PreLine, // pre-line: line breaks stay, the blanks and tabs around them go, other runs read as one blank
    Pre,     // pre, pre-wrap, break-spaces: kept as written
};

// The text as shown: blanks, tabs, CR, LF and FF at both ends removed, the
// runs inside as `whiteSpace` reads them. A run of blanks alone stays as it
// is under Normal (stored values were never closed up there). The
// non-breaking space is no white space here: it is the non-printable rule
// step's to remove. The text itself comes back (shared, not copied) when
// nothing changes.
QString ShownText(const QString& text, TextWhiteSpace whiteSpace = TextWhiteSpace::Normal);

// The text on one line, however the page showed it: a text holding a line
// break, tab or form feed as ShownText gives it under Normal, any other text
// as it stands (its blanks are its own, and rules may read them). A label
// compared with a prompt, or made a prompt's name, reads so whether or not
// its page showed it preformatted, and a label stored with the markup's line
// breaks and indentation reads as the page shows it.
QString OneLineText(const QString& text);

} // namespace ff
