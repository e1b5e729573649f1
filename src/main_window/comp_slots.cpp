/*
 * Maps each comparable type, by its index into kTypes, to its caption word, its tool-tip label and
 * count, and the report forms that switch on each group of three slot buttons. Every function here
 * gives an empty or null result for an index outside the table.
 */
#include "main_window/comp_slots.h"

namespace ff {

namespace {

struct CompType {
    const char* slotWord; // "Comp", "Rental" ... as the frames' captions name it
    const char* toolTipLabel;
    int toolTipSlots;
    // The pairs of report forms that show slots 1-3, 4-6 and 7-9; nullptr
    // for a group the type never shows.
    const char* forms[3][2];
};

const CompType kTypes[kCompTypes] = {
    {"Comp", "Comp #", 9, {{"PHOTO1", "PHOTO3"}, {"PHOTO2", "PHOTO4"}, {"PP_35_79", "PP_46_79"}}},
    {"Rental", "Rental #", 9, {{"RP_35_13", "RP_46_13"}, {"RP_35_46", "RP_46_46"}, {"RP_35_79", "RP_46_79"}}},
    {"Listing", "Listing #", 9, {{"LP_35_13", "LP_46_13"}, {"LP_35_46", "LP_46_46"}, {nullptr, nullptr}}},
    {"Alt Sale", "Alt Comp #", 6, {{"ALTPH1", "ALTPH3"}, {"ALTPH2", "ALTPH4"}, {nullptr, nullptr}}},
    {"Reo Listing", "", 0, {{"OP_35_13", "OP_46_13"}, {nullptr, nullptr}, {nullptr, nullptr}}},
    {"Reo 2008 Listing", "", 0, {{"EP_35_13", "EP_46_13"}, {nullptr, nullptr}, {nullptr, nullptr}}},
    {"Specific Listing", "", 0, {{"SP_35_13", "SP_46_13"}, {"SP_35_46", "SP_46_46"}, {nullptr, nullptr}}},
};

const CompType* TypeOf(int compType)
{
    // Callers turn null into "", 0 or nullopt.
    return compType >= 0 && compType < kCompTypes ? &kTypes[compType] : nullptr;
}

bool HoldsForm(const QStringList& forms, const QString& name)
{
    // Both sides are trimmed and upper-cased, so " photo1" matches "PHOTO1".
    const QString wanted = name.trimmed().toUpper();
    for (const QString& form : forms) {
        if (form.trimmed().toUpper() == wanted)
            return true;
    }
    return false;
}

} // namespace

QString ReadSlotCaption(int compType)
{
    const CompType* type = TypeOf(compType);
    // Type 1, for example, gives "Read Rental # ".
    return type ? QStringLiteral("Read %1 # ").arg(QLatin1String(type->slotWord)) : QString();
}

QString WriteSlotCaption(int compType)
{
    const CompType* type = TypeOf(compType);
    return type ? QStringLiteral("Write %1 # ").arg(QLatin1String(type->slotWord)) : QString();
}

bool SetCompButton(const QStringList& forms, const QString& pageName, const QString& pageName2)
{
    if (pageName.trimmed().isEmpty())
        return false;
    if (HoldsForm(forms, pageName))
        return true;
    return !pageName2.trimmed().isEmpty() && HoldsForm(forms, pageName2);
}

std::optional<std::array<bool, kCompSlots>> CompSlotsShown(int compType, const QStringList& forms)
{
    const CompType* type = TypeOf(compType);
    if (!type)
        return std::nullopt;
    std::array<bool, kCompSlots> shown{};
    for (int group = 0; group < 3; ++group) {
        const auto& pair = type->forms[group];
        // A group with no first form stays hidden, and the second name is read only when the first
        // is set. For type 3 with forms {"altph2"}, group 0 finds neither ALTPH1 nor ALTPH3, group
        // 1 finds ALTPH2 and shows indices 3 to 5, and group 2 has no forms.
        const bool on = pair[0] && SetCompButton(forms, QLatin1String(pair[0]), QLatin1String(pair[1]));
        for (int k = 0; k < 3; ++k)
            shown[group * 3 + k] = on;
    }
    return shown;
}

QString CompSlotToolTipLabel(int compType)
{
    const CompType* type = TypeOf(compType);
    return type ? QLatin1String(type->toolTipLabel) : QString();
}

QString CompSlotToolTip(int compType, int slot, const QString& address)
{
    const QString text = address.trimmed();
    // Type 0, slot 3 and address " 12 Main St " give "Comp #3:12 Main St". Types 4 to 6 have an
    // empty label, so the slot number starts the tip.
    return CompSlotToolTipLabel(compType) + QString::number(slot) + QLatin1Char(':')
        + (text.isEmpty() ? QStringLiteral("Is Empty") : text);
}

int CompSlotToolTipCount(int compType)
{
    const CompType* type = TypeOf(compType);
    return type ? type->toolTipSlots : 0;
}

} // namespace ff
