#include "mining/web_cell_geometry.h"

#include "common/number_text.h"
#include "databook/number_converters.h"
#include "mining/neighbour_index.h"

#include <cmath>
#include <limits>

namespace ff {

namespace {

std::int32_t ToInt32(double v)
{
    if (!std::isfinite(v) || v < std::numeric_limits<std::int32_t>::min()
        || v > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(v);
}

// A box field as CLong reads it. Plain digit strings and digits with ".5"
// (a centre), which is what the page walk writes, are read here without the
// general cleaning; a half rounds to the even neighbour, as CLong's does.
std::int32_t BoxNumber(const QString& text)
{
    const qsizetype n = text.size();
    const bool half = n >= 3 && text.at(n - 2) == QLatin1Char('.') && text.at(n - 1) == QLatin1Char('5');
    const qsizetype whole = half ? n - 2 : n;
    if (whole > 0 && whole <= 9) {
        std::int32_t v = 0;
        bool digits = true;
        for (qsizetype i = 0; i < whole; ++i) {
            const char16_t u = text.at(i).unicode();
            if (u < u'0' || u > u'9') {
                digits = false;
                break;
            }
            v = v * 10 + (u - u'0');
        }
        if (digits)
            return half && v % 2 != 0 ? v + 1 : v;
    }
    return CLong(text);
}

// The same for a box field held as the number the walk measured: its text
// is read without writing it out where the digits above would take it.
std::int32_t BoxNumber(const BoxText& field)
{
    const std::int64_t v = field.number();
    if (field.holdsHalves() && (v == 0 || (v >= 2 && v / 2 < (v % 2 ? 1000000 : 10000000))))
        return std::int32_t(v % 2 != 0 && (v / 2) % 2 != 0 ? v / 2 + 1 : v / 2);
    if (field.holdsWhole() && v >= 0 && v <= 999999999)
        return std::int32_t(v);
    return BoxNumber(field.text());
}

} // namespace

std::int32_t WebCellCentreX(const webcell& cell)
{
    const double x = static_cast<double>(BoxNumber(cell.divleft)) + BoxNumber(cell.divwidth) / 2.0;
    return ToInt32(RoundHalfEven(x));
}

std::int32_t WebCellCentreY(const webcell& cell)
{
    const double y = static_cast<double>(BoxNumber(cell.divtop)) + BoxNumber(cell.divheight) / 2.0;
    return ToInt32(RoundHalfEven(y));
}

float WebCellDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return NeighbourDistance(std::int64_t{x1} - x2, std::int64_t{y1} - y2);
}

bool IsAbove(const webcell& cell, const webcell& other) { return WebCellCentreY(other) < WebCellCentreY(cell); }
bool IsBelow(const webcell& cell, const webcell& other) { return WebCellCentreY(other) > WebCellCentreY(cell); }
bool IsLeftOf(const webcell& cell, const webcell& other) { return WebCellCentreX(other) < WebCellCentreX(cell); }
bool IsRightOf(const webcell& cell, const webcell& other) { return WebCellCentreX(other) > WebCellCentreX(cell); }

bool SameWebCellStyle(const webcell& a, const webcell& b)
{
    // Cells of one look (most of a page's) differ at most in boldness.
    if (a.sharedLook() == b.sharedLook())
        return a.Bold == b.Bold;
    return a.FontFace() == b.FontFace() && a.FontSize() == b.FontSize() && a.Bold == b.Bold
        && a.OriginalBgColor() == b.OriginalBgColor() && a.OriginalFgColor() == b.OriginalFgColor();
}

QVariant Direction2Name(std::int32_t code)
{
    static const char* const kWords[] = {
        "EAST", "SOUTH", "WEST", "NORTH", "DEFAULT", "SAMECELL", "INDEX", "NOTFOUND",
        "CHILD", "CHILDREN", "GRANDCHILD", "GRANDCHILDREN", "GREATGRANDCHILD",
        "GREATGRANDCHILDREN", "SIBLING", "SIBLINGS"};
    if (code < 0 || code > 15)
        return {};
    return QString::fromLatin1(kWords[code]);
}

} // namespace ff
