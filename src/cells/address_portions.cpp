// Address portions.

#include "cells/address_portions.h"

#include "cells/rule_dispatch.h"
#include "common/text_utils.h"

namespace ff {

namespace {

const QString kStateList = QStringLiteral(
    "  ,AL,AK,AZ,AR,CA,CO,CT,DE,DC,FL,GA,HI,ID,IL,IN,IA,KS,KY,LA,ME,MD,MA,MI,MN,MS,MO,MT,NE,NV,"
    "NH,NJ,NM,NY,NC,ND,OH,OK,OR,PA,RI,SC,SD,TN,TX,UT,VT,VA,WA,WV,WI,WY,");

// The first two characters when they are a code's letters, whether or not
// a longer word goes on from them.
QString CodeLettersAtStart(const QString& text)
{
    if (text.size() < 2 || text.at(0) == u' ')
        return QString();
    const QString two = text.left(2);
    return IsStateCode(two) ? two : QString();
}

// A state written out ("Illinois", "NEW YORK") starts with a code's letters
// but is not that code.
bool CodeLettersBeginAWord(const QString& text) { return text.size() > 2 && text.at(2).isLetter(); }

} // namespace

int LastCharPos(const QString& text, QChar ch) { return int(text.lastIndexOf(ch)) + 1; }

bool IsStateCode(const QString& code)
{
    QString two = TrimBlanks(code).toUpper().leftJustified(2, u' ', true);
    return kStateList.contains(two + u',');
}

QString StateAtStart(const QString& text)
{
    return CodeLettersBeginAWord(text) ? QString() : CodeLettersAtStart(text);
}

QString LeadingZip(const QString& text)
{
    const QString t = TrimBlanks(text);
    qsizetype n = 0;
    while (n < t.size() && ((t.at(n) >= u'0' && t.at(n) <= u'9') || t.at(n) == u'-'))
        ++n;
    return t.left(n);
}

AddressParts ParseAddress(const QString& text)
{
    AddressParts p;
    const int k = LastCharPos(text, u',');
    if (k == 0)
        return p;
    const QString left = TrimBlanks(text.left(k - 1));
    const QString right = TrimBlanks(text.mid(k));
    // Only a text whose last part begins with a state's letters is an
    // address at all.
    if (CodeLettersAtStart(right).isEmpty())
        return p;
    // A state written out gives no state, ZIP or county (its letters are no
    // code), but the street and city before it are read as usual.
    if (const QString state = StateAtStart(right); !state.isEmpty()) {
        p.STATE = state;
        const QString rest = TrimBlanks(right.mid(state.size()));
        p.ZIP = LeadingZip(rest);
        p.COUNTY = p.ZIP.isEmpty() ? rest : rest.mid(rest.indexOf(p.ZIP) + p.ZIP.size());
    }

    int j = LastCharPos(left, u',');
    if (j == 0)
        j = LastCharPos(left, u'.');
    if (j == 0)
        j = LastCharPos(left, u' ');
    if (j == 0)
        return p;
    p.ADDRESS = left.left(j);
    p.CITY = left.mid(j);
    return p;
}

QString AddressPortion(const QString& text) { return ParseAddress(text).ADDRESS; }
QString CityPortion(const QString& text) { return TrimBlanks(ParseAddress(text).CITY); }
QString StatePortion(const QString& text) { return ParseAddress(text).STATE; }
QString ZipPortion(const QString& text) { return TrimBlanks(ParseAddress(text).ZIP); }
QString CountyPortion(const QString& text) { return TrimBlanks(ParseAddress(text).COUNTY); }

void RegisterAddressRules()
{
    RegisterTextRule("ADDRESS PORTION", [](RuleCall& c) -> std::optional<QString> { return AddressPortion(c.text); });
    RegisterTextRule("CITY PORTION", [](RuleCall& c) -> std::optional<QString> { return CityPortion(c.text); });
    RegisterTextRule("STATE PORTION", [](RuleCall& c) -> std::optional<QString> { return StatePortion(c.text); });
    RegisterTextRule("ZIP PORTION", [](RuleCall& c) -> std::optional<QString> { return ZipPortion(c.text); });
    RegisterTextRule("COUNTY PORTION", [](RuleCall& c) -> std::optional<QString> { return CountyPortion(c.text); });
}

} // namespace ff
