#include "cells/cell_globals.h"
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
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        test::LayoutMaker make(seed);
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
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
