#pragma once
// The words listing sites write right after a number, by what they say of
// it: most only name what is counted or measured, when or how often, or
// what kind of price it is ("3 recámaras", "vor 3 Tagen", "250 monatlich",
// "€ 450000 trattabili"), and leave the number as it is; a few multiply it
// ("$1.2M", "1,2 Mio. €"). The lists are kept by language and kind in
// number_words.cpp, where a reader adds a site's words.

#include <QFlags>
#include <QString>

namespace ff {

enum class NumberWordKind : unsigned {
    Unit = 1 << 0,         // of area or length, or what an area counts: "sq ft", "acres", "finished", "metros"
    Count = 1 << 1,        // what is counted: "beds", "Zimmer", "recámaras", "estac", "vagas", "WCs"
    Time = 1 << 2,         // ages, years built, days on the market: "25 years", "erbaut", "Tagen", "giorni"
    Period = 1 << 3,       // how often a sum is paid: "monthly", "monatlich", "mensuels", "quarterly"
    Fee = 1 << 4,          // what a sum pays: "service charge", "Hausgeld", "condomínio", "HOA"
    PriceKind = 1 << 5,    // what a price is said to be: "asking", "guide", "negociables", "trattabili", "kosten koper"
    Sentence = 1 << 6,     // a word of a sentence: "and", "und", "et", "y"
    CurrencyName = 1 << 7, // a currency's name: "euros", "pesos", "reais", Mexico's "MN" (moneda nacional)
    CurrencyCode = 1 << 8, // a currency's code, which marks a price wherever it stands: "EUR", "MXN", "Rs"
    Multiplier = 1 << 9,   // multiplies the number: "K", "thousand", "Mio", "milhões", "Lac", "Crore"
    Ordinal = 1 << 10,     // an ordinal's ending, written against its number: "5th", "1er", "2º", "3e"
};
Q_DECLARE_FLAGS(NumberWordKinds, NumberWordKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(NumberWordKinds)

// The kinds that leave the number before them as it is, wherever the word
// stands (an ordinal's ending only against its number).
constexpr NumberWordKinds kWordsThatLeaveANumber = NumberWordKinds(
    NumberWordKind::Unit | NumberWordKind::Count | NumberWordKind::Time | NumberWordKind::Period | NumberWordKind::Fee
    | NumberWordKind::PriceKind | NumberWordKind::Sentence | NumberWordKind::CurrencyName
    | NumberWordKind::CurrencyCode);

// Every kind the word is known as (none for a word of no list), compared in
// small letters without accents: "Baños" is "banos", "milhões" "milhoes".
// A word may be of several kinds ("MN" names Mexico's currency and is short
// for million).
NumberWordKinds KindsOfNumberWord(const QString& word);

} // namespace ff
