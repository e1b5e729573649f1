#pragma once
// The comparable types of the appraisal tab and their slots: the captions
// of the Read and Write frames, which of the nine slot buttons a type shows
// for the open report's forms, and the slot buttons' tool tips.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace ff {

inline constexpr int kCompTypes = 7; // 0 Sales .. 6 Specific Listings
inline constexpr int kCompSlots = 9;

// "Read Comp # ", "Write Rental # " ... ("" for a type outside 0..6).
QString ReadSlotCaption(int compType);
QString WriteSlotCaption(int compType);

// Whether a group of slots is shown: false for a blank first form name;
// true when the report's forms hold it, else when they hold a non-blank
// second name (names compared trimmed, without case).
bool SetCompButton(const QStringList& forms, const QString& pageName, const QString& pageName2);

// Which of slots 1..9 (index 0..8) the type shows for the report's forms;
// nullopt for a type outside 0..6 (the buttons stay as they are).
std::optional<std::array<bool, kCompSlots>> CompSlotsShown(int compType, const QStringList& forms);

// The tool-tip label of a type ("Comp #"; "" for types without tool tips)
// and the tip of slot n: label, n, ":" and the slot's trimmed address, or
// "Is Empty" when it has none.
QString CompSlotToolTipLabel(int compType);
QString CompSlotToolTip(int compType, int slot, const QString& address);
// How many slots carry tool tips: 9 for types 0-2, 6 for type 3, else 0.
int CompSlotToolTipCount(int compType);

} // namespace ff
