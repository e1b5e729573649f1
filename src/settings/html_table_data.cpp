#include "settings/html_table_data.h"

#include "common/text_utils.h"

namespace ff {

QString HTMLTableData::ReturnHtmlchars(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed.at(end) != u'>' && trimmed.at(end) != u' ')
        ++end;
    return trimmed.left(end);
}

void HTMLTableData::ParseString(QString text)
{
    for (;;) {
        if (text.startsWith(u'>'))
            text.remove(0, 1);
        const QString word = UTrim(SplitLR(text, QStringLiteral("L"), QStringLiteral("=")));
        QString* target = nullptr;
        if (word == u"ALIGN")
            target = &Align;
        else if (word == u"BGCOLOR")
            target = &BGColor;
        else if (word != u"B" && word != u"FONT SIZE" && word != u"FACE" && word != u"FONT")
            break;
        const QString value = ReturnHtmlchars(SplitLR(text, QStringLiteral("R"), QStringLiteral("=")));
        if (target)
            *target = value;
        // Move on behind the value. An empty value ("align=>") would cut
        // nothing, so the text moves on behind the attribute's "=" instead;
        // there is one, since a text without "=" is the word itself and its
        // value that word.
        if (value.isEmpty())
            text = text.mid(text.indexOf(u'=') + 1);
        else
            text = SplitLR(text, QStringLiteral("R"), value);
    }
    if (text.contains(u'>')) {
        Data = SplitLR(text, QStringLiteral("R"), QStringLiteral(">"));
        if (Data.contains(u'<'))
            Data = SplitLR(Data, QStringLiteral("L"), QStringLiteral("<"));
    } else {
        Data = text;
    }
}

} // namespace ff
