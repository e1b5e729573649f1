#pragma once
// A prompt definition dialog for tests: answers from a script and records
// the web cell and prompt it was opened for.

#include "cells/cell_globals.h"
#include "mining/prompt_dialog.h"

#include <memory>
#include <vector>

namespace ff::test {

class FakePromptDialog final : public PromptDefinitionDialog {
public:
    std::int16_t exec() override
    {
        cells.push_back(gWebCell.get());
        prompts.push_back(gPromptCell.get());
        return answer;
    }
    std::int16_t answer = kPromptDialogCancel;
    std::vector<std::shared_ptr<webcell>> cells;
    std::vector<std::shared_ptr<PromptCell>> prompts;
};

} // namespace ff::test
