#pragma once
// A target of a prompt in the appraisal report: the report field with its
// form row, cell and offset, where the value lies relative to the label,
// and the value captured.

#include "common/cell_name.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

class rules;
struct Rule;

// The field `orvcell` (the report field's form cell) shares the class's
// name; inside the class the type is always written ff::orvcell.
struct orvcell {
    CellName Name;
    QString Index;
    QString id;
    QString Data;
    QString DataRulesApplied;    // what the appraisal report receives
    QString TargetField;         // the appraisal-form field
    QString TargetType;
    bool Enabled = false;
    QString DataIndex;
    QString BreakText;
    QString orvcell;             // form cell (column), from the field map
    QString OrvRow;              // form row, from the field map
    QString HOffset;             // horizontal offset, from the field map
    QString Description;         // field description, from the field map
    bool Default = false;        // the prompt's default report cell ("default" is a keyword)
    bool found = false;
    QString Celltype;
    QString PromptCellName;
    std::int16_t RelationShip = 0;
    std::int16_t Direction = 0;

    std::shared_ptr<ff::rules> rules() const;
    std::shared_ptr<Rule> AddEditRule(const std::shared_ptr<ff::orvcell>& cell,
                                      const std::shared_ptr<Rule>& rule) const;
    void SaveRules(const std::shared_ptr<ff::rules>& given);

private:
    mutable std::shared_ptr<ff::rules> rules_;
};

} // namespace ff
