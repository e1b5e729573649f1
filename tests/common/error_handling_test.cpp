/*
 * Tests the error convention. ProcScope records the running procedure's name, and its step runs a
 * lambda and catches any AppError it raises. Device errors show an "Error" box through
 * ScriptedDialogs: Retry runs the step again, Ignore goes on past it, and Abort makes step return
 * false so the procedure leaves. Other numbers are raised again with no box, unless a second
 * handler passed to step takes them in place. HandleError and RunEvent are also called on their
 * own, to end the program or to report an error escaping an event.
 */
#include "common/error_handling.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {

// A procedure following the convention whose one risky step fails `failures`
// times with `number` before it succeeds; counts what ran.
struct Probe {
    // Counts how many times the step body ran.
    int attempts = 0;
    // Counts how often control reached the code after the step.
    int afterStep = 0;
    // Set when step returned false and the procedure left early.
    bool left = false;

    // The result is 1 until the step body finishes and sets 2. With failures=1 and a Retry answer,
    // attempt 1 raises, attempt 2 sets 2, and run returns 2.
    int run(const char* name, std::int32_t number, int failures)
    {
        ProcScope proc(name);
        int result = 1;
        if (!proc.step([&] {
                ++attempts;
                if (attempts <= failures)
                    RaiseError(number);
                result = 2;
            })) {
            left = true;
            return result;
        }
        ++afterStep;
        return result;
    }
};

} // namespace

// Names are fixed at 20 characters: "Fileexists" (10) gets 10 trailing spaces, and a longer name
// is cut to its first 20.
TEST(ProcName, IsPaddedOrCutToTwentyCharacters)
{
    SetProcName("Fileexists");
    EXPECT_EQ(gProcName, QStringLiteral("Fileexists          "));
    SetProcName("TagSubstituteDirectory");
    EXPECT_EQ(gProcName, QStringLiteral("TagSubstituteDirecto"));
}

TEST(HandleError, DeviceErrorShowsTheBoxAndRetryRunsTheStepAgain)
{
    ScriptedDialogs dialogs;
    dialogs.answer(Answer::Retry);
    Probe p;
    // DiskNotReady is raised on the first attempt only, so the retried second attempt succeeds.
    EXPECT_EQ(p.run("TagSubstituteDirectory", err::DiskNotReady, 1), 2);
    EXPECT_EQ(p.attempts, 2);
    EXPECT_EQ(p.afterStep, 1);
    // One failure gives one box. Its text holds the description, the error number and the name as
    // cut to 20 characters.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Disk not ready.\r\nError # 71 in module TagSubstituteDirecto."));
}

TEST(HandleError, AnswersByNumber)
{
    struct Case {
        std::int32_t number;
        Answer userAnswer; // used only when a box is expected
        bool asks;
        int attempts, afterStep, result;
        bool left, raised;
    };
    // Ignore skips the failed step, so the result stays 1 but the code after it runs. Abort
    // returns 1 without running that code. Numbers that are not device errors escape as an
    // AppError with the same number and show no box.
    const Case cases[] = {
        {err::DiskNotReady, Answer::Ignore, true, 1, 1, 1, false, false},  // step undone, goes on
        {err::DiskFull, Answer::Abort, true, 1, 0, 1, true, false},        // leaves with result so far
        {err::DeviceIO, Answer::Ignore, true, 1, 1, 1, false, false},
        {err::DeviceUnavailable, Answer::Abort, true, 1, 0, 1, true, false},
        {err::InvalidCall, Answer::Ok, false, 1, 0, 0, false, true},       // raised, no message
        {err::NodeKeyNotUnique, Answer::Ok, false, 1, 0, 0, false, true},  // keeps its own number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        ScriptedDialogs dialogs;
        // An answer is scripted only where a box is expected.
        if (c.asks)
            dialogs.answer(c.userAnswer);
        Probe p;
        int result = 0;
        bool raised = false;
        try {
            result = p.run("Probe", c.number, 1);
        } catch (const AppError& e) {
            raised = true;
            EXPECT_EQ(e.number(), c.number);
        }
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(p.attempts, c.attempts);
        EXPECT_EQ(p.afterStep, c.afterStep);
        EXPECT_EQ(p.left, c.left);
        // The result exists only when run returned instead of throwing.
        if (!raised) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(dialogs.shown().size(), c.asks ? 1 : 0);
    }
}

TEST(HandleError, BoxNamesTheProcedureEnteredLast)
{
    ScriptedDialogs dialogs;
    dialogs.answer(Answer::Ignore);
    ProcScope outer("Outer");
    // The inner scope has ended before the error is raised, yet the box still names Inner, the
    // name set last.
    auto inner = [] { ProcScope scope("Inner"); };
    outer.step([&] {
        inner();
        RaiseError(err::DeviceIO);
    });
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.endsWith(QStringLiteral("in module Inner.")));
}

TEST(HandleError, LockedDatabaseReportsAndEndsTheProgram)
{
    ScriptedDialogs dialogs;
    int ended = 0;
    // The end-program hook is swapped for a counter and put back afterwards, so the test process
    // is not ended.
    auto previous = SetEndProgramHook([&] { ++ended; });
    HandleError(AppError(err::DatabaseLocked, ErrorDescription(err::DatabaseLocked)));
    SetEndProgramHook(previous);
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("The databases may be corrupt.")));
}

TEST(HandleError, ExpectedErrorsAreTakenInPlace)
{
    ScriptedDialogs dialogs; // no answers: any box would fail the test
    ProcScope proc("Fileexists");
    bool found = true;
    // The handler turns FileNotFound into ErrResumeNext, so step returns true with no box. Any
    // other number is passed on with ErrRaise.
    const bool goOn = proc.step([&] { RaiseError(err::FileNotFound); },
                                [&](const AppError& e) {
                                    if (e.number() == err::FileNotFound) {
                                        found = false;
                                        return ErrResumeNext;
                                    }
                                    return ErrRaise;
                                });
    EXPECT_TRUE(goOn);
    EXPECT_FALSE(found);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(RunEvent, ReportsAnEscapedErrorOnceAndKeepsRunning)
{
    ScriptedDialogs dialogs;
    bool after = false;
    // RunEvent catches the error escaping the body, shows one message naming the error and the
    // event, and returns normally.
    RunEvent("cmdSave_Click", [] { RaiseError(err::InvalidCall); });
    after = true;
    EXPECT_TRUE(after);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("Invalid procedure call or argument")));
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("cmdSave_Click")));
}
