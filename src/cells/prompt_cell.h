#pragma once
// A label that a site's layout looks for on the page, with the style it had
// when it was defined and the direction in which its value lies. It owns its
// rules, data cells and report cells; the data and report cell collections
// can also be set as a whole, and are then shared, not copied.

#include "common/cell_name.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

class rules;
class datacells;
class Orvcells;
struct Rule;

struct PromptCell {
    CellName Name;
    QString id;                // id of the web cell holding the label, upper-cased
    QString Index;             // page-order position of that web cell
    bool Bold = false;
    QString FGColor;           // as captured (the web cell's OriginalFgColor)
    QString BGColor;           // as captured (the web cell's OriginalBgColor)
    QString FontFace;
    QString FontSize;
    bool Enabled = false;
    QString Celltype;
    QString Data;              // the label's text
    QString DataRulesApplied;  // the label's text after the prompt's rules
    QString BreakText;         // inner HTML of the label's box
    QString DataId;            // id of the value cell last bound
    QString DataText;          // text of that value cell
    std::int16_t Direction = 0;
    bool Captured = false;
    bool found = false;

    // Owned collections, created empty on first read.
    std::shared_ptr<ff::datacells> datacells() const;
    std::shared_ptr<ff::Orvcells> Orvcells() const;
    std::shared_ptr<ff::rules> rules() const;
    // Holds the given collection itself (shared with whoever else holds it).
    void setDatacells(std::shared_ptr<ff::datacells> cells) { datacells_ = std::move(cells); }
    void setOrvcells(std::shared_ptr<ff::Orvcells> cells) { orvcells_ = std::move(cells); }

    void SaveRules(const std::shared_ptr<ff::rules>& given);
    std::shared_ptr<Rule> AddEditRule(const std::shared_ptr<PromptCell>& prompt,
                                      const std::shared_ptr<Rule>& rule) const;
    void SaveOrvCells(const std::shared_ptr<ff::Orvcells>& given);
    void SaveDataCells(const std::shared_ptr<ff::datacells>& given);

private:
    mutable std::shared_ptr<ff::datacells> datacells_;
    mutable std::shared_ptr<ff::Orvcells> orvcells_;
    mutable std::shared_ptr<ff::rules> rules_;
};

} // namespace ff
