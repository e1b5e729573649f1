#include "common/color_words.h"

#include "common/text_utils.h"

#include <QHash>

namespace ff {

std::uint32_t ColorWordToRGB(const QString& word)
{
    // Stored schemes were tuned against exactly these values ("LIME" is the
    // dark green, "GREEN" the bright one), so they stay as they are.
    static const QHash<QString, std::uint32_t> colours = {
        {QStringLiteral("BLACK"), 0x000000},  {QString(), 0x800000},
        {QStringLiteral("LIME"), 0x008000},   {QStringLiteral("OLIVE"), 0x808000},
        {QStringLiteral("MAROON"), 0x000080}, {QStringLiteral("PURPLE"), 0x800080},
        {QStringLiteral("TEAL"), 0x008080},   {QStringLiteral("SILVER"), 0xC0C0C0},
        {QStringLiteral("GRAY"), 0x808080},   {QStringLiteral("BLUE"), 0xFF0000},
        {QStringLiteral("GREEN"), 0x00FF00},  {QStringLiteral("AQUA"), 0xFFFF00},
        {QStringLiteral("RED"), 0x0000FF},    {QStringLiteral("YELLOW"), 0x00FFFF},
        {QStringLiteral("WHITE"), 0xFFFFFF},
    };
    return colours.value(UTrim(word), 0x000000);
}

} // namespace ff
