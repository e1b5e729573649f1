#include "layouts/delimited_records.h"

#include "layouts/delimited_text_import.h"

namespace ff {

QChar DelimiterOfLine(const QString& line)
{
    switch (DelimiterKind(line)) {
    case 2:
    case 4:
        return QLatin1Char('\t');
    case 1:
    case 3:
        return QLatin1Char(',');
    default: {
        const auto tabs = line.count(QLatin1Char('\t'));
        return tabs > 0 && tabs >= line.count(QLatin1Char(',')) ? QLatin1Char('\t') : QLatin1Char(',');
    }
    }
}

bool DelimitedRecordReader::next(QStringList& fields)
{
    QString line;
    do {
        if (!lines_.next(line))
            return false;
    } while (line.trimmed().isEmpty());
    if (delimiter_.isNull())
        delimiter_ = DelimiterOfLine(line);

    enum class State { Start, Plain, Quoted, AfterQuote };
    const QChar quote = QLatin1Char('"');
    fields.clear();
    QString field;
    State state = State::Start;
    // One pass over each line: a quoted field that goes on past its line
    // takes the line break and the next line, where the scan goes on.
    for (qsizetype i = 0;;) {
        if (i == line.size()) {
            if (state == State::Quoted && lines_.next(line)) {
                field += QLatin1Char('\n');
                i = 0;
                continue;
            }
            break;
        }
        const QChar c = line.at(i++);
        switch (state) {
        case State::Start:
            if (c == quote) {
                field.clear(); // blanks before the quote are not part of it
                state = State::Quoted;
            } else if (c == delimiter_) {
                fields << field;
                field.clear();
            } else {
                field += c;
                if (c != QLatin1Char(' '))
                    state = State::Plain;
            }
            break;
        case State::Plain:
            if (c == delimiter_) {
                fields << field;
                field.clear();
                state = State::Start;
            } else {
                field += c;
            }
            break;
        case State::Quoted:
            if (c != quote)
                field += c;
            else if (i < line.size() && line.at(i) == quote) {
                field += quote;
                ++i;
            } else {
                state = State::AfterQuote;
            }
            break;
        case State::AfterQuote:
            // Anything between the closing quote and the delimiter is
            // dropped, as the quote cut always did.
            if (c == delimiter_) {
                fields << field;
                field.clear();
                state = State::Start;
            }
            break;
        }
    }
    // A record ending in its delimiter has no empty field after it.
    if (state != State::Start || !field.isEmpty() || fields.isEmpty())
        fields << field;
    return true;
}

} // namespace ff
