/*
 * Turns a property word into a Word and looks up a cell by it in web, prompt, data or report cell
 * collections, each scan accepting its own set of words. For Id, Index and UniqueId, a web-cell
 * lookup uses the index that ActiveWebCellIndex reports for the collection, when there is one.
 * Every other lookup goes through ScanByWord in collection order. An unrecognised word produces
 * dialog messages and no result. The report-field scans walk each prompt's report cells and flag
 * the first whose TargetField matches; one of them also leaves gPromptCell on the owning prompt.
 */
#include "mining/cell_scans.h"

#include "common/error_handling.h"
#include "mining/web_cell_index.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

namespace {

// Unknown covers both a word no scan uses and a word the calling scan has not enabled, so callers
// only test for Unknown.
enum class Word { Id, Index, UniqueId, Name, Default, Unknown };

// Optional words a scan accepts: only ScanWebCellsByProperty sets uniqueId, only the data and
// report cell scans set defaultFlag; ID, INDEX and NAME are read by all.
struct Words {
    bool uniqueId = false;
    bool defaultFlag = false;
};

Word ReadWord(const QString& property, Words known)
{
    // The word is compared trimmed and upper-cased, so " index " reads as Index; UNIQUEID or
    // DEFAULT without their flag fall through to Unknown.
    const QString w = UpperTrimmed(property);
    if (w == QLatin1String("ID")) return Word::Id;
    if (w == QLatin1String("INDEX")) return Word::Index;
    if (w == QLatin1String("NAME")) return Word::Name;
    if (known.uniqueId && w == QLatin1String("UNIQUEID")) return Word::UniqueId;
    if (known.defaultFlag && w == QLatin1String("DEFAULT")) return Word::Default;
    return Word::Unknown;
}

// An unknown word is reported once for every cell the scan walks.
template <class Collection>
void ReportUnknownWord(const Collection& cells, const QString& property, const char* message)
{
    const QString text = property + QString::fromLatin1(message);
    for (int i = 0; i < cells.Count(); ++i)
        CurrentDialogs().message(text);
}

// The walk of the property scans over records with `id` and `Index` (and a
// default flag where the class has one).
template <class Collection, class Record = typename Collection::value_type::element_type>
std::shared_ptr<Record> ScanByWord(const Collection& cells, const QString& value, Word word)
{
    const QString key = UpperTrimmed(value);
    switch (word) {
    case Word::Name:
        // NAME uses the collection's keyed Item lookup instead of a walk; an empty collection
        // answers nullptr without calling Item.
        return cells.Count() > 0 ? cells.Item(key) : nullptr;
    case Word::Id:
        // Id and Index return the first cell in collection order whose trimmed, upper-cased field
        // equals the key, so among duplicates the earlier one wins.
        for (const auto& c : cells)
            if (UpperTrimmed(c->id) == key) return c;
        return nullptr;
    case Word::Index:
        for (const auto& c : cells)
            if (UpperTrimmed(c->Index) == key) return c;
        return nullptr;
    case Word::Default:
        // The requires-expression is checked at compile time, so a record type without Default
        // always gets nullptr here; the value is ignored and the first cell with the flag set is
        // returned.
        if constexpr (requires(Record r) { r.Default; }) {
            for (const auto& c : cells)
                if (c->Default) return c;
        }
        return nullptr;
    case Word::UniqueId:
        if constexpr (requires(Record r) { r.uniqueid; }) {
            for (const auto& c : cells)
                if (UpperTrimmed(c->uniqueid) == key) return c;
        }
        return nullptr;
    case Word::Unknown:
        return nullptr;
    }
    return nullptr;
}

std::shared_ptr<webcell> WebCellByWord(const WebCells& cells, const QString& value, Word word)
{
    // While an index is active, Id, Index and UniqueId are answered from it alone, and a miss
    // there gives nullptr without a walk; NAME still goes to ScanByWord.
    if (const WebCellIndex* index = ActiveWebCellIndex(cells)) {
        const QString key = UpperTrimmed(value);
        switch (word) {
        case Word::Id: return index->firstById(key);
        case Word::Index: return index->firstByIndex(key);
        case Word::UniqueId: return index->firstByUniqueId(key);
        default: break;
        }
    }
    return ScanByWord(cells, value, word);
}

} // namespace

std::shared_ptr<webcell> ScanWebCellsByProperty(const WebCells& cells, const QString& value,
                                                const QString& property)
{
    ProcScope proc("ScanWebCellsByProperty");
    std::shared_ptr<webcell> result;
    // The lookup runs inside proc.step, so result stays null unless the step assigns it.
    proc.step([&] {
        const Word word = ReadWord(property, {.uniqueId = true});
        if (word == Word::Unknown)
            ReportUnknownWord(cells, property, " not found SCANWEBCELLSBYPROPERTY()");
        else
            result = WebCellByWord(cells, value, word);
    });
    return result;
}

QString ScanWebCellsForProperty(const WebCells& cells, const QString& value, const QString& property)
{
    const Word word = ReadWord(property, {});
    if (word == Word::Unknown) {
        ReportUnknownWord(cells, property, " not found SCANWEBCELLSForPROPERTY()");
        return {};
    }
    const std::shared_ptr<webcell> cell = WebCellByWord(cells, value, word);
    if (!cell)
        return {};
    // NAME reaches the default branch and gives the cell's Name, e.g. value " ab " found on id
    // "Ab" returns "Ab".
    switch (word) {
    case Word::Id: return cell->id;
    case Word::Index: return cell->Index;
    default: return cell->Name;
    }
}

std::shared_ptr<PromptCell> ScanPromptCellsByProperty(const PromptCells& prompts, const QString& value,
                                                      const QString& property)
{
    const Word word = ReadWord(property, {});
    if (word == Word::Unknown) {
        ReportUnknownWord(prompts, property, " not found SCANPromptCellsBYPROPERTY()");
        return nullptr;
    }
    return ScanByWord(prompts, value, word);
}

std::shared_ptr<datacell> ScanDataCellsByProperty(const datacells& cells, const QString& value,
                                                  const QString& property)
{
    // DEFAULT returns the first cell with Default set, whatever the value.
    const Word word = ReadWord(property, {.defaultFlag = true});
    if (word == Word::Unknown) {
        ReportUnknownWord(cells, property, " not found SCANDataCellsBYPROPERTY()");
        return nullptr;
    }
    return ScanByWord(cells, value, word);
}

std::shared_ptr<orvcell> ScanOrvCellsByProperty(const Orvcells& cells, const QString& value,
                                                const QString& property)
{
    const Word word = ReadWord(property, {.defaultFlag = true});
    if (word == Word::Unknown) {
        ReportUnknownWord(cells, property, " not found SCANOrvCellsBYPROPERTY()");
        return nullptr;
    }
    return ScanByWord(cells, value, word);
}

QString ScanPrompts4OrvTargetField(const PromptCells& prompts, const QString& field, std::int16_t kind)
{
    ProcScope proc("ScanPrompts4OrvTargetField");
    QString result;
    proc.step([&] {
        // Any kind other than kOrvCellKind returns "" before any prompt is walked.
        if (kind != kOrvCellKind)
            return;
        const QString key = UpperTrimmed(field);
        for (const auto& prompt : prompts) {
            for (const auto& orv : *prompt->Orvcells()) {
                if (UpperTrimmed(orv->TargetField) == key) {
                    // Returning from the lambda leaves both loops, so only the first match in
                    // prompt order is flagged found.
                    orv->found = true;
                    result = key;
                    return;
                }
            }
        }
    });
    return result;
}

std::shared_ptr<orvcell> setPrompts4OrvTargetField(const PromptCells& prompts, const QString& field,
                                                   std::int16_t kind)
{
    ProcScope proc("setPrompts4OrvTargetField");
    std::shared_ptr<orvcell> result;
    proc.step([&] {
        const QString key = UpperTrimmed(field);
        for (const auto& prompt : prompts) {
            // gPromptCell is set before the kind test, so with another kind the walk still visits
            // every prompt and then clears it below; a match returns past that clear, leaving
            // gPromptCell on the matching prompt.
            gPromptCell = prompt;
            if (kind != kOrvCellKind)
                continue;
            for (const auto& orv : *prompt->Orvcells()) {
                if (UpperTrimmed(orv->TargetField) == key) {
                    orv->found = true;
                    result = orv;
                    return;
                }
            }
        }
        gPromptCell = nullptr;
    });
    return result;
}

namespace {

// childrenOf picks which collection of each prompt is searched; the first prompt in order holding
// a cell with that trimmed, upper-cased name wins, and its name is returned in the same form.
template <class Children>
QString PromptOwning(const PromptCells& prompts, const QString& name, Children childrenOf)
{
    const QString key = UpperTrimmed(name);
    for (const auto& prompt : prompts)
        for (const auto& cell : *childrenOf(*prompt))
            if (UpperTrimmed(cell->Name) == key)
                return UpperTrimmed(prompt->Name);
    return {};
}

} // namespace

QString PromptOfOrvCell(const PromptCells& prompts, const QString& name)
{
    return PromptOwning(prompts, name, [](const PromptCell& p) { return p.Orvcells(); });
}

QString PromptOfDataCell(const PromptCells& prompts, const QString& name)
{
    return PromptOwning(prompts, name, [](const PromptCell& p) { return p.datacells(); });
}

bool OrvCellExists(const QString& name)
{
    return gOrvCells->ItemExists(name);
}

std::int32_t OrvCellCount()
{
    return gOrvCells->Count();
}

std::shared_ptr<orvcell> OrvCellItem(const QString& name)
{
    return gOrvCells->Item(name);
}

} // namespace ff
