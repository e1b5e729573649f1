#include "common/clean_cell_name.h"

namespace ff {

QString CleanCellName(const QString& name)
{
    // Most names are clean already (every web-cell name the page walk
    // makes): they are shared, not copied.
    if (!name.contains(QLatin1Char(' ')) && !name.contains(QLatin1Char(':')))
        return name;
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c != QLatin1Char(' ') && c != QLatin1Char(':'))
            out.append(c);
    }
    return out;
}

QString NameKey(const QString& name)
{
    // Blanks only, as the program's trim always was: tabs and line breaks stay.
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && name.at(last - 1) == QLatin1Char(' '))
        --last;
    return name.mid(first, last - first).toUpper();
}

QString CellKey(const QString& name) { return NameKey(CleanCellName(name)); }

} // namespace ff
