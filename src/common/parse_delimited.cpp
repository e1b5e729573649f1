/*
 * Cuts a text into numbered sections. ParseDelimited expands tokens in the delimiter and book-end,
 * makes sure the text ends with the delimiter, then takes pieces off the front at each separator
 * until nothing is left. Each piece becomes a section keyed by the count before it and carries the
 * expanded delimiter and book-end.
 */
#include "common/parse_delimited.h"

#include "common/text_utils.h"

namespace ff {

namespace {

bool QuotesPieces(const QString& bookEnd)
{
    return !(bookEnd.isEmpty() || bookEnd == QString(QChar(0)) || bookEnd == QLatin1String("\t") ||
             bookEnd == QLatin1String(","));
}

} // namespace

QString ReplaceFirst(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return text;
    const qsizetype at = text.indexOf(search);
    if (at < 0)
        return text;
    QString out = text;
    out.replace(at, search.size(), replacement);
    return out;
}

QString ExpandCharTokens(const QString& text)
{
    if (!text.contains(QLatin1Char('<')))
        return text;
    static const struct {
        const char* token;
        QString chars;
    } tokens[] = {
        {"<TAB>", QStringLiteral("\t")},  {"<CR>", QStringLiteral("\r")},
        {"<LF>", QStringLiteral("\n")},   {"<NULL>", QString(QChar(0))},
        {"<CRLF>", QStringLiteral("\r\n")}, {"<ESC>", QString(QChar(27))},
    };
    QString out = text;
    for (const auto& t : tokens) {
        const QString token = QString::fromLatin1(t.token);
        if (text.contains(token)) // tested on the text as given
            out = ReplaceFirst(out, token, t.chars);
    }
    return out;
}

QString StripBookEnd(const QString& piece, const QString& bookEnd)
{
    const QString trimmed = TrimBlanks(piece);
    if (trimmed.left(1) != bookEnd)
        return trimmed;
    const QString rest = trimmed.mid(1);
    if (bookEnd.isEmpty())
        return rest;
    const qsizetype close = rest.indexOf(bookEnd);
    // A missing closing book-end keeps everything after the opening one.
    return close < 0 ? rest : rest.left(close);
}

std::shared_ptr<Sections> ParseDelimited(const QString& text, const QString& delimiter,
                                         const QString& bookEnd)
{
    const QString delim = ExpandCharTokens(delimiter);
    const QString quote = ExpandCharTokens(bookEnd);

    // Does the text end with the delimiter? The tail is padded with blanks
    // in front when the text is shorter than the delimiter.
    QString rest = text;
    QString tail = rest.right(delim.size());
    // Example: delimiter "<CRLF>" (two characters) and text "a": the tail "a" becomes " a", which
    // differs, so the delimiter is added.
    if (tail.size() < delim.size())
        tail = QString(delim.size() - tail.size(), QLatin1Char(' ')) + tail;
    if (tail != delim)
        rest += delim;

    const bool quoted = QuotesPieces(quote);
    // Quoted pieces end at book-end + delimiter, so a delimiter not preceded by the book-end does
    // not cut. Example: book-end a double quote, delimiter ";", text "x";"y" gets ";" added, cuts
    // into "x and "y, and StripBookEnd gives x and y.
    const QString separator = quoted ? quote + delim : delim;

    auto sections = std::make_shared<Sections>();
    while (!rest.isEmpty()) {
        QString piece;
        // An empty separator would be found at position 0 each time and never shorten the rest;
        // taking the rest as one piece ends the loop.
        const qsizetype at = separator.isEmpty() ? -1 : rest.indexOf(separator);
        if (at < 0) {
            piece = rest;
            rest.clear();
        } else {
            piece = rest.left(at);
            rest = rest.mid(at + separator.size());
        }
        if (quoted)
            piece = StripBookEnd(piece, quote);
        auto section = sections->Add(QString::number(sections->Count()));
        section->Text = piece;
        section->Delimiter = delim;
        section->BookEnd = quote;
    }
    return sections;
}

} // namespace ff
