#include "databook/number_words.h"

#include "common/text_utils.h"

#include <QHash>

namespace ff {

namespace {

using Kind = NumberWordKind;

// One language's words of one kind, in small letters without accents,
// separated by blanks. A word ending in "*" is a stem: it stands for every
// word that begins so, the way the language inflects it ("recamara*" holds
// "recámara" and "recámaras", "monatl*" "monatlich" and "monatl."). A stem
// has three letters or more, and none may begin a word that multiplies in
// a language the program does not read ("bin" and "milyon" of Turkish
// prices, "mln" of Polish ones stay asked about).
struct WordList {
    const char* language;
    Kind kind;
    const char* words;
};

const WordList kWordLists[] = {
    // English (US, UK, Canada, Australia, India)
    {"English", Kind::Unit,
     "sq sqft sf sqm sqmt sqyd ft feet foot yd yds yard* ac acre* ha hectare* are ares metre* meter* mtr mtrs mts "
     "km kms mile* square* cent cents pc finished unfinished heated living usable interior gaj guntha marla kanal "
     "bigha"},
    {"English", Kind::Count,
     "bed* bd bds bdr bdrm* br ba bath* room* rm rms reception* recep bhk rk stor* floor* level* car cars carport* "
     "garage* space* parking unit* suite* lot lots half full wc wcs toilet* ensuite*"},
    {"English", Kind::Time,
     "year* yr yrs old new month* mo mos mth mths week* wk wks day* hour* hr hrs min mins minute* ago dom cdom "
     "built renovated remodeled rebuilt"},
    {"English", Kind::Period,
     "per pm pa pcm pw monthly yearly annually annual* quarter* weekly daily biannual* semiannual*"},
    {"English", Kind::Fee,
     "hoa fee fees charge* service* ground maintenance strata levy levies rates tax taxes council dues condo* "
     "utilities"},
    {"English", Kind::PriceKind,
     "asking list listing guide price* offer* oiro oieo from only approx est estimate* plus obo ono neg negotiable "
     "fixed firm reduced sold sale rent auction shared ownership freehold leasehold share onwards starting incl excl "
     "including excluding net gross total reserve fp"},
    {"English", Kind::Sentence, "and or to in at on for with of by up"},
    {"English", Kind::Ordinal, "st nd rd th"},
    {"English", Kind::CurrencyName, "dollar* pound* rupee* sterling"},

    // German (Germany, Austria, Switzerland)
    {"German", Kind::Unit, "qm quadratmeter* wohnflache* grundstuck* nutzflache*"},
    {"German", Kind::Count,
     "zimmer zi schlafzimmer badezimmer bad bader etage* stock* geschoss* stellplatz* stellplatze garage* "
     "wohneinheit* einheit* raum raume"},
    {"German", Kind::Time,
     "jahr* monat* woche* tag* stunde* minute* erbaut gebaut baujahr saniert renoviert modernisiert alt neu"},
    {"German", Kind::Period, "monatl* jahrl* wochentl* vierteljahrl* mtl pro je"},
    {"German", Kind::Fee,
     "hausgeld nebenkosten betriebskosten heizkosten miete kaltmiete warmmiete kalt warm provision* courtage "
     "kaution nk"},
    {"German", Kind::PriceKind,
     "vb verhandlungsbasis festpreis kaufpreis provisionsfrei verhandelbar zzgl inkl ca circa ab netto brutto"},
    {"German", Kind::Sentence, "und oder in im mit fur zu von bis"},
    {"German", Kind::CurrencyName, "franken"},

    // French (France, Belgium, Switzerland, Canada)
    {"French", Kind::Unit, "pi pied* carre* superficie* surface* habitable* terrain*"},
    {"French", Kind::Count, "piece* p chambre* ch salle* sdb sde niveau* place* logement*"},
    {"French", Kind::Time, "an ans annee* jour* semaine* mois heure* construit* renove* neuf ancien"},
    {"French", Kind::Period, "mensuel* annuel* trimestriel* hebdomadaire* semestriel* par"},
    {"French", Kind::Fee, "frais honoraire* taxe* copropriete loyer*"},
    {"French", Kind::PriceKind, "fai ttc ht cc hc net vendeur prix negociable* hors environ env debattre"},
    {"French", Kind::Sentence, "et ou a au aux en de des du le la les pour avec dont sur"},
    {"French", Kind::Ordinal, "er ere e eme ieme"},
    {"French", Kind::CurrencyName, "franc*"},

    // Spanish (Spain, Mexico, Argentina, Colombia, Chile)
    {"Spanish", Kind::Unit, "metr* cuadrad* construid* util utiles terreno* pies"},
    {"Spanish", Kind::Count,
     "habitacion* hab habs dormitorio* dorm dorms recamara* rec bano* aseo* planta* piso* plaza* estac* cochera* "
     "garaje* ambiente* cuarto* nivel* alcoba* medio media"},
    {"Spanish", Kind::Time, "ano* dia* semana* mes meses hora* minuto* reformad* antiguedad nuevo*"},
    {"Spanish", Kind::Period, "mensual* anual* trimestral* semanal* semestral* al por"},
    {"Spanish", Kind::Fee, "gasto* comunidad expensa* mantenimiento cuota* ibi renta alquiler*"},
    {"Spanish", Kind::PriceKind, "negociable* precio* venta rebajad* aprox* desde solo neto contado"},
    {"Spanish", Kind::Sentence, "y o e a de del en con para la el los las un una"},
    {"Spanish", Kind::Ordinal, "o a º ª"},
    // "MN", "M.N.": moneda nacional, the Mexican peso.
    {"Spanish", Kind::CurrencyName, "peso* dolar* libra* mn"},

    // Portuguese (Brazil, Portugal)
    {"Portuguese", Kind::Unit, "quadrad* uteis privativ* area*"},
    {"Portuguese", Kind::Count, "quarto* suite* banheiro* lavabo* vaga* andar* sala* garage* dormitorio* meio meia"},
    {"Portuguese", Kind::Time, "dia* semana* mes meses ano* hora* minuto* construid* reformad* novo*"},
    {"Portuguese", Kind::Period, "mensal mensais anual anuais trimestra* semana* semestra*"},
    {"Portuguese", Kind::Fee, "condominio iptu taxa* aluguel* mensalidade*"},
    {"Portuguese", Kind::PriceKind, "negociave* preco* venda vista aprox*"},
    {"Portuguese", Kind::Sentence, "e ou a o de do da em com para por ao"},
    {"Portuguese", Kind::Ordinal, "o a º ª"},
    {"Portuguese", Kind::CurrencyName, "real reais"},

    // Italian
    {"Italian", Kind::Unit, "mq metr* quadr* superficie commerciali calpestabili"},
    {"Italian", Kind::Count, "locale locali vano vani camer* bagn* pian* posto posti stanz* box letto auto livell* mezzo"},
    {"Italian", Kind::Time, "anno anni giorno giorni settiman* mese mesi ora ore minut* costruit* ristrutturat* nuovo"},
    {"Italian", Kind::Period, "mensil* annu* trimestral* settimanal* semestral*"},
    {"Italian", Kind::Fee, "spese condominial* condominio affitto canone imu"},
    {"Italian", Kind::PriceKind, "trattabil* prezzo richiest* vendita asta circa netto"},
    {"Italian", Kind::Sentence, "e o ed di del della in con per al fa"},
    {"Italian", Kind::Ordinal, "o a º ª"},

    // Dutch (Netherlands, Belgium)
    {"Dutch", Kind::Unit, "vierkante oppervlakte woonoppervlakte perceel*"},
    {"Dutch", Kind::Count,
     "kamer* slaapkamer* badkamer* woonlaag woonlagen verdieping* parkeerplaats* halve"},
    {"Dutch", Kind::Time, "jaar jaren maand* week weken dag dagen uur uren gebouwd bouwjaar nieuw"},
    {"Dutch", Kind::Period, "maandelijks jaarlijks pj"},
    {"Dutch", Kind::Fee, "servicekosten vve huur* kosten erfpacht*"},
    {"Dutch", Kind::PriceKind, "kk von vraagprijs koopsom koop koper vanaf bieden"},
    {"Dutch", Kind::Sentence, "en of met voor van tot op de het"},
    {"Dutch", Kind::Ordinal, "e de ste"},

    // Currencies by name across languages, and codes a site writes beside a
    // price in place of a sign (none that is also a word of a sentence).
    {"any", Kind::CurrencyName, "euro*"},
    {"any", Kind::CurrencyCode,
     "rs inr usd eur gbp aed cad aud chf nzd sgd hkd brl mxn clp zar sek nok dkk pln czk huf jpy cny rub qar kwd "
     "egp ils myr thb idr krw twd"},

    // Words and letters that multiply the number before them.
    {"any", Kind::Multiplier,
     "k thousand thousands tsd tausend mil mille mila lakh lakhs lac lacs crore crores cr crs mn mln mio mill "
     "million millions millon millones millionen milione milioni milhao milhoes miljoen miljoenen bn bln billion "
     "billions mrd milliard milliards milliarde milliarden miliardo miliardi mld miljard miljarden bilhao bilhoes"},
};

// The lists as two look-ups: whole words, and stems by their letters.
struct WordIndex {
    QHash<QString, NumberWordKinds> words;
    QHash<QString, NumberWordKinds> stems;
    qsizetype shortestStem = 0;

    WordIndex()
    {
        for (const WordList& list : kWordLists)
            for (const QString& entry : QString::fromUtf8(list.words).split(u' ', Qt::SkipEmptyParts)) {
                if (!entry.endsWith(u'*')) {
                    words[entry] |= list.kind;
                    continue;
                }
                const QString stem = entry.chopped(1);
                stems[stem] |= list.kind;
                if (shortestStem == 0 || stem.size() < shortestStem)
                    shortestStem = stem.size();
            }
    }

    NumberWordKinds kindsOf(const QString& plain) const
    {
        NumberWordKinds kinds = words.value(plain);
        if (shortestStem > 0)
            for (qsizetype size = shortestStem; size <= plain.size(); ++size)
                kinds |= stems.value(plain.left(size));
        return kinds;
    }
};

} // namespace

NumberWordKinds KindsOfNumberWord(const QString& word)
{
    static const WordIndex index;
    return index.kindsOf(WithoutAccents(word).toLower());
}

} // namespace ff
