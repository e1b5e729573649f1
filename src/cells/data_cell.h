#pragma once
// A target of a prompt in the Databook: the field that receives the value,
// where the value lies relative to the label, and the value captured.

#include "common/cell_name.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

class rules;
struct Rule;

struct datacell {
    CellName Name;               // key in its prompt's collection
    QString Index;               // page-order position of the value's web cell
    QString id;                  // the value's web cell id, upper-cased
    QString Data;                // the value as captured
    QString DataRulesApplied;    // the value after the cell's rules
    QString TargetField;         // the Databook field that receives it
    QString TargetType;
    bool Key = false;            // the field is the record's key
    bool Default = false;        // the prompt's default data cell ("default" is a keyword)
    bool Enabled = false;
    QString DataIndex;
    QString PromptCellName;      // name of the owning prompt
    QString BreakText;           // inner HTML of the value's box, upper-cased
    QString Celltype;            // kind of the value's box, upper-cased
    bool found = false;
    std::int16_t RelationShip = 0; // 0 different style, 1 same style, 2 any
    std::int16_t Direction = 0;

    // The cell's own rules, created empty on first read; always the same
    // collection afterwards.
    std::shared_ptr<ff::rules> rules() const;

    // Merges `rule` into the rules of `cell` (not necessarily this one).
    std::shared_ptr<Rule> AddEditRule(const std::shared_ptr<datacell>& cell,
                                      const std::shared_ptr<Rule>& rule) const;
    // Merges every rule of `given` into this cell's rules, names included.
    void SaveRules(const std::shared_ptr<ff::rules>& given);

private:
    mutable std::shared_ptr<ff::rules> rules_;
};

} // namespace ff
