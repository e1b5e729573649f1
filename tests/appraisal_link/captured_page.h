#pragma once
// The prompts of a page after capture, as the grids read them: each prompt
// with its report cells and data cells, each cell with its target field
// and its value after the rules.

#include "cells/prompt_cells.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

namespace ff::test {

using Target = std::pair<QString, QString>; // target field, value after the rules

struct CapturedPrompt {
    QString name;
    QList<Target> reportCells;
    QList<Target> dataCells;
};

inline std::shared_ptr<PromptCells> CapturedPage(const QList<CapturedPrompt>& prompts)
{
    auto cells = std::make_shared<PromptCells>();
    for (const CapturedPrompt& p : prompts) {
        const auto prompt = cells->Add(p.name);
        int n = 0;
        for (const auto& [field, value] : p.reportCells) {
            const auto cell = prompt->Orvcells()->Add(p.name + QStringLiteral("ORV") + QString::number(++n));
            cell->TargetField = field;
            cell->DataRulesApplied = value;
        }
        for (const auto& [field, value] : p.dataCells) {
            const auto cell = prompt->datacells()->Add(p.name + QStringLiteral("DATA") + QString::number(++n));
            cell->TargetField = field;
            cell->DataRulesApplied = value;
        }
    }
    return cells;
}

} // namespace ff::test
