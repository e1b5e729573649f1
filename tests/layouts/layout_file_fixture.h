#pragma once
// The start the layout-file suites share: no cells, no layout globals and
// no current layout file before and after each test, a folder to write
// layouts in, and scripted boxes.

#include "cells/cell_globals.h"
#include "layouts/layout_globals.h"
#include "layouts/layout_load.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ff::test {

class LayoutFileFixture : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override { resetGlobals(); }

    static void resetGlobals()
    {
        ResetCellGlobals();
        ResetLayoutGlobals();
        ResetPageRoadGlobals(); // gCurrentLayoutFile, which a save sets
    }

    // The prompts the loader reads from `file`.
    static std::shared_ptr<PromptCells> Load(const QString& file)
    {
        std::shared_ptr<PromptCells> cells;
        LayoutFile2PromptCells2(cells, file);
        return cells;
    }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
};

} // namespace ff::test
