#pragma once
// "Copy Data Rules": the report cell being edited takes the rules of its
// fact's data cell (DataCellForOrvCell, rule_sync.h: the data cell of its
// field, else the one being edited), so a value captured for both
// destinations is rewritten alike. A report cell with rules of its own asks
// first (frmDataOverWrite): replace them, keep and extend them, or stop.

#include <cstdint>
#include <memory>

namespace ff {

struct datacell;
struct orvcell;

// The answers of frmDataOverWrite.
inline constexpr std::int16_t kOverwriteCancel = 0;
inline constexpr std::int16_t kOverwriteRules = 1;
inline constexpr std::int16_t kAppendRules = 2;

// The last answer of frmDataOverWrite (0 each time it opens).
extern std::int16_t gOverwriteChoice;

// Every rule of the report cell removed by its key.
void DeleteAllOrvRules(orvcell& report);

// Each data rule whose key the report cell does not hold is appended under
// that same key with its Description, parameters, memo, expression,
// replacement and type; a key the report cell holds already keeps its
// rule as it is.
void CopyDataRules2OrvCell(const datacell& data, orvcell& report);

} // namespace ff
