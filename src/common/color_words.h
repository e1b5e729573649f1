#pragma once
// Colour words of the colour schemes and their colour values (red in the
// lowest byte, blue in the highest).

#include <QString>
#include <cstdint>

namespace ff {

// The colour of a colour word (compared on its normal form); an unknown
// word gives black and the empty word 0x800000.
std::uint32_t ColorWordToRGB(const QString& word);

} // namespace ff
