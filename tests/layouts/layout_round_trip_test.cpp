/*
 * Tests that a layout saved by SaveLayoutFile and read back keeps its fields. One test saves forty
 * random layouts with profiles and the frames flag, compares each part it reads back, then saves
 * the loaded prompts again and reloads them. The other test puts sample texts into each kind of
 * field, to show which fields are blank-trimmed on reading and which are kept whole. Both tests
 * expect no dialog to be shown.
 */
#include "cells/cell_globals.h"
#include "common/text_utils.h"
#include "layout_samples.h"
#include "layouts/layout_load.h"
#include "layouts/layout_save.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ff;

TEST(LayoutRoundTrip, RandomLayoutsComeBackFieldByField)
{
    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    // Seeds 1 to 40 give reproducible layouts, and SCOPED_TRACE adds the seed to any failure.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        test::LayoutMaker make(seed);
        // The two profiles() calls draw different random sets for prompt and data profiles.
        LayoutContent saved{make.prompts(), make.profiles(), make.profiles(), make.flag()};
        const QString file = dir.filePath(QStringLiteral("site%1.mdb").arg(seed));
        SaveLayoutFile(file, saved);

        std::shared_ptr<PromptCells> loaded;
        LayoutFile2PromptCells2(loaded, file);
        test::ExpectSameLayout(*saved.prompts, *loaded);
        ProfileCells promptProfiles, dataProfiles;
        ReadLayoutProfiles(file, promptProfiles, dataProfiles);
        test::ExpectSameProfiles(*saved.promptProfiles, promptProfiles);
        test::ExpectSameProfiles(*saved.dataProfiles, dataProfiles);
        EXPECT_EQ(ReadLayoutContainsFrames(file), saved.containsFrames);

        // Saving what was loaded writes the same file content again.
        const QString again = dir.filePath(QStringLiteral("again%1.mdb").arg(seed));
        SaveLayoutFile(again, LayoutContent{loaded, saved.promptProfiles, saved.dataProfiles, saved.containsFrames});
        std::shared_ptr<PromptCells> reloaded;
        LayoutFile2PromptCells2(reloaded, again);
        test::ExpectSameLayout(*loaded, *reloaded);
        // Stopping at the first failing seed keeps one fault from being reported up to forty
        // times.
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Texts as listing pages and rules hold them: a label cell with the line
// breaks around it, a rule parameter that is a tab or a line break, a
// non-breaking space. Text and memo fields come back with their blanks
// trimmed and nothing else; kept-text fields (the rule parameters) whole.
TEST(LayoutRoundTrip, EachKindOfFieldTrimsOnlyWhatItTrims)
{
    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString samples[] = {
        QStringLiteral("\n      Status:\n    "),
        QStringLiteral("\t"),
        QStringLiteral("\r\n"),
        QStringLiteral(" \u00a0Pool\u00a0 "),
        QStringLiteral("  two  words  "),
    };
    // n numbers the files, so each sample is saved to its own file.
    int n = 0;
    for (const QString& s : samples) {
        SCOPED_TRACE(s.toStdString());
        auto prompts = std::make_shared<PromptCells>();
        auto p = prompts->Add(QStringLiteral("STATUS"));
        p->Data = s;         // memo
        p->DataText = s;     // memo
        p->FontFace = s;     // text
        auto r = p->rules()->Add(QStringLiteral("R1"));
        r->Parameter1 = s;   // kept text
        r->Parameter2 = s;   // kept text
        r->ParameterMemo = s;
        r->Description = s;  // text
        auto d = p->datacells()->Add(QStringLiteral("D"));
        d->Data = s;
        d->TargetField = s;
        auto dr = d->rules()->Add(QStringLiteral("R1"));
        dr->Parameter1 = s;
        auto o = p->Orvcells()->Add(QStringLiteral("O"));
        o->Data = s; // written as memo, read back as text
        auto orr = o->rules()->Add(QStringLiteral("R1"));
        orr->Parameter2 = s;

        const QString file = dir.filePath(QStringLiteral("kinds%1.mdb").arg(++n));
        SaveLayoutFile(file, LayoutContent{prompts, std::make_shared<ProfileCells>(),
                                           std::make_shared<ProfileCells>(), false});
        std::shared_ptr<PromptCells> loaded;
        LayoutFile2PromptCells2(loaded, file);
        ASSERT_EQ(loaded->Count(), 1);
        const auto lp = loaded->itemnumber(1);
        // For example "  two  words  " is expected back as "two  words", with the inner double
        // blank kept.
        const QString blanksTrimmed = TrimBlanks(s);
        EXPECT_EQ(lp->Data, blanksTrimmed);
        EXPECT_EQ(lp->DataText, blanksTrimmed);
        EXPECT_EQ(lp->FontFace, blanksTrimmed);
        const auto lr = lp->rules()->Item(QStringLiteral("R1"));
        ASSERT_TRUE(lr);
        // Rule parameters are kept text, so even a lone tab or CR LF must come back exactly.
        EXPECT_EQ(lr->Parameter1, s);
        EXPECT_EQ(lr->Parameter2, s);
        EXPECT_EQ(lr->ParameterMemo, blanksTrimmed);
        EXPECT_EQ(lr->Description, blanksTrimmed);
        const auto ld = lp->datacells()->Item(QStringLiteral("D"));
        ASSERT_TRUE(ld);
        EXPECT_EQ(ld->Data, blanksTrimmed);
        EXPECT_EQ(ld->TargetField, blanksTrimmed);
        ASSERT_TRUE(ld->rules()->Item(QStringLiteral("R1")));
        EXPECT_EQ(ld->rules()->Item(QStringLiteral("R1"))->Parameter1, s);
        const auto lo = lp->Orvcells()->Item(QStringLiteral("O"));
        ASSERT_TRUE(lo);
        EXPECT_EQ(lo->Data, blanksTrimmed);
        ASSERT_TRUE(lo->rules()->Item(QStringLiteral("R1")));
        EXPECT_EQ(lo->rules()->Item(QStringLiteral("R1"))->Parameter2, s);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
