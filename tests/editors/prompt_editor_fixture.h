#pragma once
// The start the prompt-editor suites share: a clean cell model, a listing
// page built in code ("List Price:" with "$250,000" to its right and
// "Address:" with "12 Oak St" below it), the Databook's fields, an open
// report of form DT3 with the built-in field map, and scripted boxes and
// forms.

#include "appraisal_link/field_map_fixture.h"
#include "appraisal_link/orv_field_grid.h"
#include "cells/cell_globals.h"
#include "cells/rules_collection.h"
#include "databook/ado_connect.h"
#include "editors/prompt_editor_host.h"
#include "editors/prompt_editor_session.h"
#include "editors/scripted_editor_forms.h"
#include "mining/cell_copies.h"
#include "mining/direction_codes.h"
#include "mining/pass_globals.h"
#include "mining/synthetic_page.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

namespace ff::test {

inline const QStringList kDatabookFields = {
    QStringLiteral("CENTRALKEY"), QStringLiteral("ADDRESS"), QStringLiteral("CITY"),
    QStringLiteral("PRICEFLD"),   QStringLiteral("SELLINGPR"), QStringLiteral("SALEFLD"),
    QStringLiteral("SALEDATE"),   QStringLiteral("LISTPRICE"), QStringLiteral("GLA"),
};
inline const QStringList kDatabookTypes = {
    QStringLiteral("202"), QStringLiteral("202"), QStringLiteral("202"), QStringLiteral("5"), QStringLiteral("5"),
    QStringLiteral("202"), QStringLiteral("7"),   QStringLiteral("5"),   QStringLiteral("3"),
};

// The Descriptions of the rules, in order.
inline QStringList Descriptions(const rules& own)
{
    QStringList texts;
    for (const auto& rule : own)
        texts.append(rule->Description);
    return texts;
}

// The built-in field map, written once for the whole suite.
inline QString SeedFieldMapConnection()
{
    static const FieldMapFile map;
    return JetConnectionText(map.path());
}

class PromptEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPassAndPageGlobals();
        host.setDatabookFields(kDatabookFields, kDatabookTypes);
        host.setFormType(QStringLiteral("DT3"));
        gFieldMapConnection = SeedFieldMapConnection();
        WebCells& cells = *gWebCells;
        listPrice = AddWebCell(cells, QStringLiteral("C1"), 100, 100, QStringLiteral("List Price:"));
        price = AddWebCell(cells, QStringLiteral("C2"), 300, 100, QStringLiteral("$250,000"), QStringLiteral("B"));
        address = AddWebCell(cells, QStringLiteral("C3"), 100, 200, QStringLiteral("Address:"));
        street = AddWebCell(cells, QStringLiteral("C4"), 100, 260, QStringLiteral("12 Oak St"), QStringLiteral("B"));
    }
    void TearDown() override
    {
        session.reset();
        ResetPassAndPageGlobals();
        gFieldMapConnection.clear();
        gFieldMapOrvCells.reset();
        gFieldMapOrvCell.reset();
    }

    // What the page-click road does before the dialog opens on `cell`.
    static void clickOn(const std::shared_ptr<webcell>& cell)
    {
        gWebCell = cell;
        gPromptCell = AddOrEditPromptCellByRules(*gPromptCells, *cell);
    }
    // Opens a session as the dialog's load does, on `cell`.
    PromptEditorSession& open(const std::shared_ptr<webcell>& cell)
    {
        clickOn(cell);
        session = std::make_unique<PromptEditorSession>();
        session->Form_Load();
        return *session;
    }
    int field(const QString& name) const { return static_cast<int>(kDatabookFields.indexOf(name)); }
    std::shared_ptr<datacell> data(const QString& name) { return gPromptCell->datacells()->Item(name); }

    TempDriveRoot root; // the program folder, where the rules catalogue is written
    PromptEditorHost host;
    PromptEditorHostScope installedHost{host};
    ScriptedDialogs boxes;
    ScriptedEditorForms forms;
    std::unique_ptr<PromptEditorSession> session;
    std::shared_ptr<webcell> listPrice, price, address, street;
};

} // namespace ff::test
