#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/FlowCommands.h"
#include "game/SpyGame/Events/OperationContext.h"

#include "ScriptFixture.h"

#include <gtest/gtest.h>

using EventsTest::Lines;

namespace {

using EventsRun = EventsTest::ScriptFixture;

// Scripts log their progress with Log lines; each test reads the log between steps.
constexpr const char* kTwoFunctions = "Room Entry\n{\n\tLog(e1)\n\tWaitTime(0.5)\n\tLog(e2)\n}\n"
                                      "Room Click\n{\n\tLog(c1)\n\thello_Holmes\n\tLog(c2)\n}\n";

} // namespace

TEST_F(EventsRun, EmptyFunctionCompletesAtOnceWithoutQueueing)
{
    Load(kTwoFunctions);
    FUNCT* exit = Standard(L"Exit");
    EXPECT_FALSE(script.RunFunction(exit));
    EXPECT_EQ(exit->mCounter, 1);
    EXPECT_TRUE(script.IsIdle());
    EXPECT_TRUE(script.GetRunQueue().empty());
    EXPECT_FALSE(Step(0.1f));
}

// Runs of two functions follow each other in start order; a finished wait lets the next lines run in the
// same step; a held message stays current until a step hands it out.
TEST_F(EventsRun, QueuedRunsFollowEachOtherFrameByFrame)
{
    Load(kTwoFunctions);
    FUNCT* entry = Standard(L"Entry");
    FUNCT* click = Standard(L"Click");
    ASSERT_TRUE(script.RunFunction(entry));
    ASSERT_TRUE(script.RunFunction(click));
    EXPECT_TRUE(script.IsCurrentFunction(entry));

    EXPECT_TRUE(Step(0.25f));
    EXPECT_EQ(TakeLog(), Lines{L"e1"});
    EXPECT_TRUE(Step(0.25f)); // 0 left: still waiting
    EXPECT_EQ(TakeLog(), Lines{});

    bool more = true;
    bool ended = false;
    int kind = -1;
    std::wstring speaker = L"x";
    std::wstring textId = L"x";
    EXPECT_TRUE(script.Execute(0.25f, true, &more, &ended, &kind, &speaker, &textId));
    EXPECT_EQ(TakeLog(), (Lines{L"e2", L"c1"}));
    EXPECT_EQ(entry->mCounter, 1);
    EXPECT_TRUE(script.IsCurrentFunction(click));
    EXPECT_EQ(script.GetCurrentOpKind(), 2);
    EXPECT_EQ(kind, -1); // held: nothing handed out

    EXPECT_TRUE(script.Execute(0.25f, false, &more, &ended, &kind, &speaker, &textId));
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(speaker, L"Holmes");
    EXPECT_EQ(textId, L"hello_Holmes");
    EXPECT_FALSE(more);
    EXPECT_FALSE(ended);
    EXPECT_EQ(TakeLog(), Lines{});

    EXPECT_FALSE(Step(0.25f));
    EXPECT_EQ(TakeLog(), Lines{L"c2"});
    EXPECT_TRUE(script.IsIdle());
    EXPECT_EQ(click->mCounter, 1);
}

TEST_F(EventsRun, MessageThatEndsTheLastRunReportsTheEnd)
{
    Load("Room Entry\n{\n\thi_Holmes\n\tbye_Watson\n}\n");
    script.RunFunction(Standard(L"Entry"));
    bool more = false;
    bool ended = true;
    EXPECT_TRUE(script.Execute(0.1f, false, &more, &ended, nullptr, nullptr, nullptr));
    EXPECT_TRUE(more); // the next line is a message too
    EXPECT_FALSE(ended);
    EXPECT_TRUE(script.Execute(0.1f, false, &more, &ended, nullptr, nullptr, nullptr));
    EXPECT_FALSE(more);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(script.IsIdle());
}

// "Reset" in fast-forward: every line executes once, waits and messages pass; the script ends idle. The
// run-state reset keeps the pending event and the entered flag and sets the parameters back; the room
// script's reset then runs "Reset" and clears the entered flag.
TEST_F(EventsRun, ResetRunsFastForwardAndRestoresParameters)
{
    Load("Room Reset\n{\n\tint n = 3\n\tLog(r1)\n\tWaitTime(100)\n\thi_Holmes\n\t++n\n\tLog(r2)\n}\n"
         "Room Entry\n{\n\t++n\n\tWaitTime(1)\n}\n");
    script.RunFunction(Standard(L"Entry"));
    Step(0.1f);
    EXPECT_EQ(script.GetUserParams().at(L"n").mCurrent, L"4");
    script.SetPendingEvent(L"Click");
    script.SetEntered(true);
    script.ResetRunState();
    EXPECT_TRUE(script.IsIdle());
    EXPECT_EQ(script.GetUserParams().at(L"n").mCurrent, L"3");
    EXPECT_EQ(script.GetPendingEvent(), L"Click");
    EXPECT_TRUE(script.IsEntered());

    EXPECT_TRUE(script.ResetRoomScript());
    EXPECT_FALSE(script.IsEntered());
    EXPECT_EQ(TakeLog(), (Lines{L"r1", L"r2"}));
    EXPECT_EQ(script.GetUserParams().at(L"n").mCurrent, L"4");
    EXPECT_EQ(Standard(L"Reset")->mCounter, 1);
    EXPECT_TRUE(script.IsIdle());
}

// The pending event starts once the script is idle; the current item block stays when the queue empties,
// so a later run without a block runs with the last clicked item's.
TEST_F(EventsRun, PendingEventStartsWhenIdleAndItemBlockOutlivesTheQueue)
{
    Load("Item Butler\n{\n\tLog(butler)\n}\nRoom AfterSubject\n{\n\tLog(after)\n}\n");
    EXFUNC* butler = script.FindItemBlock(L"Butler");
    ASSERT_NE(butler, nullptr);
    script.StartFunction(butler, butler);
    script.SetPendingEvent(L"AfterSubject");
    EXPECT_EQ(script.GetCurrentItemBlockName(), L"Butler");
    EXPECT_FALSE(Step(0.1f));
    EXPECT_EQ(TakeLog(), Lines{L"butler"});
    EXPECT_EQ(butler->mCounter, 1);
    EXPECT_EQ(script.GetCurrentItemBlock(), butler);
    EXPECT_TRUE(script.GetPendingEvent().empty());
    ASSERT_EQ(script.GetRunQueue().size(), 1u);
    EXPECT_EQ(script.GetRunQueue().front().mItemBlock, butler) << "the pending run takes the block";
    EXPECT_FALSE(Step(0.1f)); // the pending function runs from the next step
    EXPECT_EQ(TakeLog(), Lines{L"after"});
    EXPECT_EQ(script.GetRunQueue().size(), 0u);
    EXPECT_EQ(script.GetCurrentItemBlock(), butler);
}

// One user function returns to each caller; a call of an empty one ends the caller's run; Exit inside a
// user function ends the caller's run too; "++"/"--" and assignments change the parameters.
TEST_F(EventsRun, UserFunctionsReturnToTheirCallers)
{
    Load("Room Reset\n{\n\tint n = 5\n}\n"
         "void Count\n{\n\t++n\n\tLog(count)\n}\n"
         "void Nothing\n{\n}\n"
         "void Stop\n{\n\tLog(stop)\n\tExit()\n\tLog(never)\n}\n"
         "Room Entry\n{\n\tCount()\n\tLog(entry)\n\tNothing()\n\tLog(entry2)\n}\n"
         "Room Click\n{\n\tCount()\n\tLog(click)\n\t--n\n\t--n\n\tn > 40\n\tStop()\n\tLog(never)\n}\n"
         "Room Exit\n{\n\tLog(exit)\n}\n");
    script.RunFunction(Standard(L"Entry"));
    script.RunFunction(Standard(L"Click"));
    script.RunFunction(Standard(L"Exit"));
    EXPECT_FALSE(Step(0.1f));
    EXPECT_EQ(TakeLog(), (Lines{L"count", L"entry", L"cFunction::SetNextForLastOp - empty function! \"void Nothing\"",
                                L"count", L"click", L"stop", L"exit"}));
    EXPECT_EQ(Standard(L"Entry")->mCounter, 1);
    EXPECT_EQ(script.GetUserParams().at(L"n").mCurrent, L"40");
    EXPECT_EQ(Standard(L"Click")->mCounter, 1);
    EXPECT_TRUE(script.IsIdle());
}

// The assignment forms on a parameter declared "int x = 5"; the operator is not examined, only "="
// with "locationComplete" sets the script's value.
TEST_F(EventsRun, AssignmentFormsSetParameters)
{
    struct Case {
        const char* line;
        const wchar_t* x;
        int locationComplete;
    };
    const Case cases[] = {
        {"x > 7", L"7", 0},   {"x <= 2", L"2", 0},     {"x = abc", L"abc", 0}, {"++x", L"6", 0},
        {"--x", L"4", 0},     {"locationComplete = 3", L"5", 3}, {"locationComplete > 3", L"5", 3},
        {"SetUserParam(x, 8)", L"8", 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(std::string("Room Reset\n{\n\tint x = 5\n}\nRoom Entry\n{\n\t") + c.line + "\n}\n"), Lines{})
            << c.line;
        script.ResetRunState();
        script.RunFunction(Standard(L"Entry"));
        Step(0.1f);
        EXPECT_EQ(script.GetUserParams().at(L"x").mCurrent, c.x) << c.line;
        EXPECT_EQ(script.LocationComplete(), c.locationComplete) << c.line;
    }
    Load("Room Reset\n{\n\tint y = abc\n}\nRoom Entry\n{\n\t++y\n}\n");
    script.RunFunction(Standard(L"Entry"));
    Step(0.1f);
    EXPECT_EQ(script.GetUserParams().at(L"y").mCurrent, L"1");
}

// A function cannot call itself: the call is refused at load. Functions that call each other link back
// on themselves; without a wait (in a plain step or in the fast-forward reset) the step is stopped with
// a log line; the script is then idle and runs the next function normally.
TEST_F(EventsRun, RunawayScriptStopsWithALogLineAndTheGameGoesOn)
{
    EXPECT_EQ(Load("void Loop\n{\n\tLog(in)\n\tif n == 0\n\t{\n\t\tLoop()\n\t}\n}\n"),
              Lines{L"Hall. Bad operation param(s) Loop()"});

    struct Case {
        const char* functions;
        float dt;
    };
    const Case cases[] = {
        {"void Ping\n{\n\t++n\n\tPong()\n}\nvoid Pong\n{\n\tPing()\n}\n", 0.1f},
        {"void Ping\n{\n\tWaitTime(1)\n\t++n\n\tPong()\n}\nvoid Pong\n{\n\tPing()\n}\n", 10.0f},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(std::string("Room Reset\n{\n\tint n = 0\n}\n") + c.functions +
                       "Room Entry\n{\n\tPing()\n}\nRoom Click\n{\n\tLog(click)\n}\n"),
                  Lines{});
        script.RunFunction(Standard(L"Entry"));
        script.RunFunction(Standard(L"Click"));
        EXPECT_FALSE(Step(c.dt));
        const Lines lines = TakeLog();
        ASSERT_EQ(lines.size(), 1u) << c.functions;
        EXPECT_EQ(lines[0].rfind(L"Hall. Script runs stopped (no wait after 10000 operations)", 0), 0u) << lines[0];
        EXPECT_TRUE(script.IsIdle());
        EXPECT_TRUE(script.RunFunction(Standard(L"Click")));
        EXPECT_FALSE(Step(0.1f));
        EXPECT_EQ(TakeLog(), Lines{L"click"});
    }
}

// Waits frame by frame at a fixed frame time: WaitTime waits at least its time and is re-armed for the
// next run; a run abandoned in the middle of a wait leaves the rest of it to the next run.
TEST_F(EventsRun, WaitsLastTheirTimeAndRearmEveryRun)
{
    struct Case {
        const char* wait;
        float dt;
        int steps; // steps of the run, the one that reaches the wait included
    };
    const Case cases[] = {
        {"WaitTime(1)", 0.25f, 5},  {"WaitTime(-2)", 0.25f, 1},      {"WaitTime(0)", 0.25f, 1},
        {"WaitTime()", 0.25f, 1},   {"WaitRandomTime(2, 2)", 0.5f, 4}, {"WaitRandomTime(0, 0)", 0.5f, 1},
        {"WaitTime(0.5)", 0.0f, 100}, // a step without time never ends a wait
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(std::string("Room Entry\n{\n\t") + c.wait + "\n\tLog(done)\n}\n"), Lines{}) << c.wait;
        for (int run = 0; run < 2; ++run) {
            script.RunFunction(Standard(L"Entry"));
            EXPECT_EQ(RunUntilIdle(c.dt), c.steps) << c.wait << " run " << run;
        }
        // Abandoned after one step, the next run goes on with the rest of the wait.
        script.RunFunction(Standard(L"Entry"));
        Step(c.dt);
        script.ResetRunState();
        script.RunFunction(Standard(L"Entry"));
        const int rest = c.steps == 1 || c.dt == 0.0f ? c.steps : c.steps - 1;
        EXPECT_EQ(RunUntilIdle(c.dt), rest) << c.wait << " after a reset";
        TakeLog();
    }
}

// A wait of any number ends: a non-finite time reads as 0, as a non-numeric one does, and none lasts more
// than an hour.
TEST_F(EventsRun, AWaitOfAnyTimeEnds)
{
    struct Case {
        const char* wait;
        int steps; // of 4 s each
    };
    const Case cases[] = {
        {"WaitTime(nan)", 1},           {"WaitTime(inf)", 1},
        {"WaitTime(-inf)", 1},          {"WaitTime(1e999)", 1},
        {"WaitTime(1e-39)", 1},         {"WaitTime(1e10)", 901},
        {"WaitRandomTime(nan, inf)", 1}, {"WaitRandomTime(1e10, 1e10)", 900},
        {"WaitRandomTime(-1e10, -1)", 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(std::string("Room Entry\n{\n\t") + c.wait + "\n\tLog(done)\n}\n"), Lines{}) << c.wait;
        script.RunFunction(Standard(L"Entry"));
        EXPECT_EQ(RunUntilIdle(4.0f, 2000), c.steps) << c.wait;
        EXPECT_EQ(TakeLog(), Lines{L"done"}) << c.wait;
    }
}

namespace {

// A condition that holds for its first `times` evaluations.
class CountdownCheck : public CCheckAbstract {
public:
    explicit CountdownCheck(int times) : mTimes(times) {}
    bool Evaluate() override { return mTimes-- > 0; }

private:
    int mTimes;
};

std::unique_ptr<cEventsData::cBaseOp> LogOp(const std::wstring& text)
{
    OperationContext context;
    context.mArgs = {text};
    return std::make_unique<Log>(context);
}

} // namespace

// If and else at run time: either branch goes on with the line after the if; without else a false
// condition goes straight there; an empty branch ends the run (its end could not be linked). A leading
// if is evaluated when the run starts and again when the run reaches it.
TEST_F(EventsRun, IfBranchesContinueAfterTheIf)
{
    struct Case {
        bool holds;
        bool withElse;
        bool emptyThen;
        Lines log;
    };
    const Case cases[] = {
        {true, true, false, {L"then", L"after"}},
        {false, true, false, {L"else", L"after"}},
        {false, false, false, {L"after"}},
        {true, false, true, {}},
    };
    for (const Case& c : cases) {
        Load("");
        FUNCT* entry = Standard(L"Entry");
        auto ifOp = std::make_unique<cIfOperation>(std::make_unique<CountdownCheck>(c.holds ? 2 : 0),
                                                     std::make_unique<cFunction>());
        if (!c.emptyThen) ifOp->GetThen().AddOperation(LogOp(L"then"));
        if (c.withElse) ifOp->AttachElse(std::make_unique<cFunction>()).AddOperation(LogOp(L"else"));
        entry->mFunction.AddOperation(std::move(ifOp));
        entry->mFunction.AddOperation(LogOp(L"after"));
        TakeLog();
        EXPECT_EQ(script.RunFunction(entry), !c.emptyThen);
        Step(0.1f);
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_TRUE(script.IsIdle());
    }
}

