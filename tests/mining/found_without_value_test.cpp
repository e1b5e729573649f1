// Which found prompts the status bar names as reading nothing: only a found
// prompt, only when every target given a field reads nothing after its
// rules, each field named once.
#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "mining/found_without_value.h"
#include "mining/pass_globals.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

class FoundWithoutValue : public ::testing::Test {
protected:
    void SetUp() override { test::ResetPassGlobals(); }
    void TearDown() override { SetUp(); }

    // A prompt with a data cell and a report cell per field, each reading
    // `value` (after its rules).
    static std::shared_ptr<PromptCell> prompt(const char* name, bool found, const QStringList& fields,
                                              const QString& value = {})
    {
        auto p = gPromptCells->Add(QString::fromLatin1(name));
        p->found = found;
        for (const QString& field : fields) {
            auto data = p->datacells()->Add(field);
            data->TargetField = field;
            data->DataRulesApplied = value;
            auto orv = p->Orvcells()->Add(field);
            orv->TargetField = field;
            orv->DataRulesApplied = value;
        }
        return p;
    }
};

TEST_F(FoundWithoutValue, NamesFoundPromptsWhoseEveryTargetReadsNothing)
{
    prompt("$1,250,000", true, {QStringLiteral("BEDROOM"), QStringLiteral("ADDRESS")}, QStringLiteral("  "));
    prompt("NOTFOUND", false, {QStringLiteral("GLA")});
    prompt("READS", true, {QStringLiteral("SELLINGPR")}, QStringLiteral("$415,000"));
    const auto some = prompt("SOME", true, {QStringLiteral("BATH")});
    some->datacells()->Item(QStringLiteral("BATH"))->DataRulesApplied = QStringLiteral("2");
    const auto unaimed = prompt("UNAIMED", true, {QStringLiteral("DEFAULT")});
    unaimed->datacells()->Item(QStringLiteral("DEFAULT"))->TargetField.clear();
    unaimed->Orvcells()->Item(QStringLiteral("DEFAULT"))->TargetField.clear();

    const QList<PromptWithoutValue> named = FoundPromptsWithoutValue(*gPromptCells);

    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].prompt, QStringLiteral("$1,250,000"));
    EXPECT_EQ(named[0].fields, (QStringList{"BEDROOM", "ADDRESS"}));
}

} // namespace
} // namespace ff
