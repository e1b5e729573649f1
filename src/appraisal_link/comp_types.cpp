/*
 * Maps comparable-type indexes to their report codes and caption labels through one seven-entry
 * table. It also tests form codes against a comma-separated list.
 */
#include "appraisal_link/comp_types.h"

#include <array>

namespace ff {

namespace {

struct CompTypeNames {
    QLatin1StringView code;
    QLatin1StringView label;
};

constexpr std::array<CompTypeNames, 7> kCompTypes{{
    {QLatin1StringView("SALE"), QLatin1StringView("Comp ")},
    {QLatin1StringView("RENT"), QLatin1StringView("Rental ")},
    {QLatin1StringView("LIST"), QLatin1StringView("Listing ")},
    {QLatin1StringView("ALT"), QLatin1StringView("Alt-Comp ")},
    {QLatin1StringView("REO"), QLatin1StringView("REO Listing ")},
    {QLatin1StringView("REO2"), QLatin1StringView("REO 2008 Listing ")},
    {QLatin1StringView("SPEC"), QLatin1StringView("Specific Listing ")},
}};

// The bounds test keeps CompTypeCode and CompTypeLabel from indexing past the table, for negative
// values as well.
bool IsCompType(int type) { return type >= 0 && type < int(kCompTypes.size()); }

} // namespace

const QLatin1StringView kKnownFormTypes(
    "2006,2045,2055,2065,2075,2095,704,704SUMRY,71A,71B,79,AUC3,ADR,ALAR,BMA,BPO,CI2,CIA,CIB,CMR,CN2,DAWI,"
    "DT2,DT3,DU2,DUQ,ECI,ECU,EOI,ER5,ER3,ER4,ERS,EVAL,FA4,FR2,FR3,FR4,FRA,FRR,ICI,ICU,LAR,MOB,MH2,MFH,MUL,"
    "QAR,RNF,SRI,UA2,UA4,UA5,UCIAR,");

QString CompTypeCode(int type)
{
    return IsCompType(type) ? QString(kCompTypes[type].code) : QString();
}

QString CompTypeLabel(int type)
{
    return IsCompType(type) ? QString(kCompTypes[type].label) : QString();
}

int CompTypeIndex(const QString& code)
{
    for (int i = 0; i < int(kCompTypes.size()); ++i) {
        // The comparison is exact and case-sensitive.
        if (code == kCompTypes[i].code)
            return i;
    }
    // Any unmatched code falls back to sales; "rent" in lower case gives 0, not 1.
    return kSalesComps;
}

bool IsKnownFormType(const QString& code)
{
    // The search has no leading comma, so "DT3" matches through "DT3,", and so does any tail such
    // as "T3".
    return QString(kKnownFormTypes).contains(code + QLatin1Char(','));
}

} // namespace ff
