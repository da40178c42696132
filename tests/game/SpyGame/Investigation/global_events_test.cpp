#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "investigation_env.h"
#include "qorv/serialize/a_serialize_archive.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using InvestigationTest::Env;
using InvestigationTest::Lines;
using State = CInvestigation::State;

// "Inv Entry" blocks of several scripts append to the one global function, the investigation's script
// first; it runs once, inside the start room's script, when the investigation is entered.
TEST(GlobalEvents, InvEntryBlocksAppendAndRunInTheStartRoom)
{
    Env env;
    env.InvestigationEvents(L"Inv Entry\n{\n\t++Hall.log\n\tHall.order = 1\n}\n");
    env.Room("Hall", L"Room Reset\n{\n\tint log = 0\n\tint order = 0\n}\n"
                     L"Inv Entry\n{\n\t++log\n\torder = 2\n}\n");
    env.Room("Study", L"Inv Entry\n{\n\t++Hall.log\n}\n");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    EXPECT_EQ(env.Errors(), Lines{});
    EXPECT_EQ(env.Param(L"Hall", L"log"), L"3");
    EXPECT_EQ(env.Param(L"Hall", L"order"), L"2") << "the room scripts' lines after the investigation's";
    env.Frames(5);
    EXPECT_EQ(env.Param(L"Hall", L"log"), L"3");
}

// With every room complete and no end flag, the global "End" runs in the current room's script once, and
// again only after something it can read changed (not after a script run that changes nothing, nor after
// its own changes); a flag it sets under a condition ends the investigation once the condition holds.
TEST(GlobalEvents, EndRunsOnceAfterEachChangeUntilItSetsAnEndFlag)
{
    Env env;
    env.InvestigationEvents(L"Inv End\n{\n\t++Hall.ends\n\tif Hall.armed == 1\n\t{\n\t\tInvEnd()\n\t}\n}\n");
    env.Room("Hall", L"Room Reset\n{\n\tint ends = 0\n\tint armed = 0\n}\nvoid Solve\n{\n\tlocationComplete = 1\n}\n"
                     L"void Look\n{\n\tWaitTime(0.05)\n}\nvoid Arm\n{\n\tarmed = 1\n}\n");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    env.Frames(5);
    EXPECT_EQ(env.Param(L"Hall", L"ends"), L"0") << "the hall is not complete";
    cDialogEvents& hall = env.Script(L"Hall");
    hall.RunFunction(hall.FindUserFunction(L"Solve"));
    env.Frames(30);
    EXPECT_EQ(env.Param(L"Hall", L"ends"), L"1") << "nothing changed since: it does not start again";
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    for (int minute = 0; minute < 60; ++minute)
        env.investigation->Update(60.0f);
    EXPECT_EQ(env.Param(L"Hall", L"ends"), L"1") << "an hour without a change";
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    hall.RunFunction(hall.FindUserFunction(L"Look"));
    env.Frames(30);
    EXPECT_EQ(env.Param(L"Hall", L"ends"), L"1") << "a script ran and changed nothing";
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    hall.RunFunction(hall.FindUserFunction(L"Arm"));
    env.Frames(10);
    EXPECT_EQ(env.Param(L"Hall", L"ends"), L"2") << "a parameter changed";
    EXPECT_EQ(env.State(), State::STATE_FINISHED_NEXT) << "the condition holds: the case ends";
}

namespace {

// The case started in the hall without an error, the hall's "Solve" run: every room is complete.
cDialogEvents& StartInTheHallAndSolveIt(Env& env)
{
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    EXPECT_EQ(env.Errors(), Lines{});
    cDialogEvents& hall = env.Script(L"Hall");
    hall.RunFunction(hall.FindUserFunction(L"Solve"));
    return hall;
}

} // namespace

// "End" runs again when a condition it reads comes out otherwise than when its last run began: one nested in a
// block, one of a function it calls, one its own run changes (a stage it moves on to); not when a parameter
// only another function reads moves.
TEST(GlobalEvents, EndRunsAgainWhenItsConditionsMoveSinceItsLastRunBegan)
{
    Env env;
    env.Room("Hall", L"Room Reset\n{\n\tint ends = 0\n\tint outer = 0\n\tint inner = 0\n\tint called = 0\n"
                     L"\tint other = 0\n\tint mark = 0\n}\n"
                     L"void Solve\n{\n\tlocationComplete = 1\n}\n"
                     L"void Reads\n{\n\tif called == 1\n\t{\n\t\tLog(called)\n\t}\n}\n"
                     L"void ReadsOther\n{\n\tif other == 1\n\t{\n\t\tLog(other)\n\t}\n}\n"
                     L"void SetOther\n{\n\tother = 1\n}\nvoid SetInner\n{\n\tinner = 1\n}\n"
                     L"void SetCalled\n{\n\tcalled = 1\n}\n"
                     L"Inv End\n{\n\t++ends\n\tif mark == 0\n\t{\n\t\tmark = 1\n\t}\n"
                     L"\tif outer == 0\n\t{\n\t\tif inner == 1\n\t\t{\n\t\t\tLog(inner)\n\t\t}\n\t}\n"
                     L"\tReads()\n}\n");
    cDialogEvents& hall = StartInTheHallAndSolveIt(env);
    env.Frames(30);
    EXPECT_EQ(env.Param(L"Hall", L"mark"), L"1");
    ASSERT_EQ(env.Param(L"Hall", L"ends"), L"2") << "End's own change is a change: it runs once more, then rests";

    const struct {
        const wchar_t* function; // run in the hall, then 30 frames
        const wchar_t* ends;
    } steps[] = {
        {L"SetOther", L"2"},  // read by another function alone
        {L"SetInner", L"3"},  // read in a block nested in End
        {L"SetCalled", L"4"}, // read by a function End calls
        {L"ReadsOther", L"4"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.function);
        hall.RunFunction(hall.FindUserFunction(step.function));
        env.Frames(30);
        EXPECT_EQ(env.Param(L"Hall", L"ends"), step.ends);
    }
    env.Frames(600);
    EXPECT_EQ(env.Param(L"Hall", L"ends"), L"4") << "ten seconds without a change";
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
}

// A staged "End" goes on to its next stage by what its own run changed (its run count, a parameter it sets,
// an item block it runs); one with a random draw draws anew at every check: each ends the case, as an "End"
// run at every check would.
TEST(GlobalEvents, AStagedOrRandomEndEndsTheCase)
{
    const struct {
        const char* name;
        const wchar_t* end; // the body of "Inv End"
    } ends[] = {
        {"its run count", L"\t++ends\n\tif count == 0\n\t{\n\t\tLog(first)\n\t}\n\telse\n\t{\n\t\tInvEnd()\n\t}\n"},
        {"a parameter it sets", L"\t++ends\n\tif stage == 1\n\t{\n\t\tInvEnd()\n\t}\n\tstage = 1\n"},
        {"an item block it runs", L"\t++ends\n\tExecItemClick(LAMP, Hall)\n"},
        {"a random draw", L"\t++ends\n\tif rand(4) == 0\n\t{\n\t\tInvEnd()\n\t}\n"},
    };
    for (const auto& each : ends) {
        SCOPED_TRACE(each.name);
        Env env;
        env.Room("Hall", std::wstring(L"Room Reset\n{\n\tint ends = 0\n\tint stage = 0\n\tint lit = 0\n}\n"
                                      L"void Solve\n{\n\tlocationComplete = 1\n}\n"
                                      L"Item LAMP\n{\n\tif lit == 1\n\t{\n\t\tInvEnd()\n\t}\n\tlit = 1\n}\n"
                                      L"Inv End\n{\n") +
                             each.end + L"}\n");
        env.data.Text("_Locations/House/Hall/layouts.list", L"lamp {X=10, Y=10, Width=20, Height=20}\r\n");
        env.data.Text("_Locations/House/Hall/items.ini", L"[LAMP]\r\nObject=lamp\r\n");
        StartInTheHallAndSolveIt(env);
        env.Frames(600);
        EXPECT_EQ(env.State(), State::STATE_FINISHED_NEXT) << "End ran " << env.Param(L"Hall", L"ends");
    }
}

namespace {

enum class Moved { Count, Raised, Lowered };

struct Threshold {
    Moved moved;
    const wchar_t* op;
    int value;
    bool otherwise; // "if v op t { stage } else { end }", else "stage; if v op t { end }"
};

bool Compare(int a, const std::wstring& op, int b)
{
    if (op == L"==") return a == b;
    if (op == L"<>") return a != b;
    if (op == L"<") return a < b;
    if (op == L"<=") return a <= b;
    if (op == L">") return a > b;
    return a >= b;
}

// The value the condition reads in the k-th run (from 0): the run count, or a parameter raised from 0 or
// lowered from 5 by the run's first line.
int ValueInRun(Moved moved, int k)
{
    switch (moved) {
    case Moved::Count: return k;
    case Moved::Raised: return k + 1;
    case Moved::Lowered: return 5 - (k + 1);
    }
    return 0;
}

// The oracle, an "End" run at every check: the runs until the case ends (0 when it never does in 20).
int RunsAtEveryCheck(const Threshold& t)
{
    for (int k = 0; k < 20; ++k)
        if (Compare(ValueInRun(t.moved, k), t.op, t.value) != t.otherwise) return k + 1;
    return 0;
}

// Each source under each comparison, with and without "else", at the threshold farthest from the first run
// that the case still reaches within five runs (at least two: the first run alone never ends it).
std::vector<Threshold> EveryComparisonOfAValueEndMoves()
{
    std::vector<Threshold> cases;
    for (const Moved moved : {Moved::Count, Moved::Raised, Moved::Lowered})
        for (const wchar_t* op : {L"==", L"<>", L"<", L"<=", L">", L">="})
            for (const bool otherwise : {false, true}) {
                std::optional<Threshold> best;
                for (int value = -10; value <= 10; ++value) {
                    const Threshold t{moved, op, value, otherwise};
                    const int runs = RunsAtEveryCheck(t);
                    if (runs >= 2 && runs <= 5 && (!best || runs > RunsAtEveryCheck(*best))) best = t;
                }
                if (best) cases.push_back(*best);
            }
    return cases;
}

std::wstring ThresholdEnd(const Threshold& t)
{
    const std::wstring value = t.moved == Moved::Count ? L"count" : L"v";
    std::wstring end = L"\t++ends\n";
    if (t.moved == Moved::Raised) end += L"\t++v\n";
    if (t.moved == Moved::Lowered) end += L"\t--v\n";
    const std::wstring condition = L"\tif " + value + L" " + t.op + L" " + std::to_wstring(t.value) + L"\n";
    if (t.otherwise) return end + condition + L"\t{\n\t\t++stages\n\t}\n\telse\n\t{\n\t\tInvEnd()\n\t}\n";
    return end + L"\t++stages\n" + condition + L"\t{\n\t\tInvEnd()\n\t}\n";
}

} // namespace

// "End" moving a value its condition reads toward the threshold itself (its run count, a parameter it raises
// or lowers), under each comparison, with and without "else": each run changes what it reads, so it runs
// again until the threshold ends the case, in as many runs and stages as an "End" run at every check.
TEST(GlobalEvents, EndMovingAValueItReadsReachesItsThresholdInTheRunsOfAnEndAtEveryCheck)
{
    const std::vector<Threshold> cases = EveryComparisonOfAValueEndMoves();
    ASSERT_EQ(cases.size(), 24u); // a value moving one way never passes a threshold it starts behind
    for (const Threshold& t : cases) {
        const std::wstring end = ThresholdEnd(t);
        SCOPED_TRACE(std::string(end.begin(), end.end()));
        Env env;
        env.Room("Hall", L"Room Reset\n{\n\tint ends = 0\n\tint stages = 0\n\tint v = " +
                             std::wstring(t.moved == Moved::Lowered ? L"5" : L"0") +
                             L"\n}\nvoid Solve\n{\n\tlocationComplete = 1\n}\nInv End\n{\n" + end + L"}\n");
        StartInTheHallAndSolveIt(env);
        env.Frames(120);
        const int runs = RunsAtEveryCheck(t);
        EXPECT_EQ(env.State(), State::STATE_FINISHED_NEXT);
        EXPECT_EQ(env.Param(L"Hall", L"ends"), std::to_wstring(runs));
        EXPECT_EQ(env.Param(L"Hall", L"stages"), std::to_wstring(t.otherwise ? runs - 1 : runs));
    }
}

namespace {

// A hall whose pointer the test puts on its lamp or off it.
class PointerRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"GlobalEventsPointerRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    CSpyItem* GetItemUnderCursor() override { return onLamp ? GetItem(L"LAMP") : nullptr; }

    bool onLamp = false;
};
SPY_REGISTER_ROOM_CLASS(PointerRoom);

enum class Source { Pointer, Parameter, Visibility };

// A value "End" reads: 0 or 1 for the pointer on the lamp and the lamp's visibility, a number for the parameter.
struct Excursion {
    Source source;
    std::wstring condition; // of End's "if"
    int atStart;            // when End's run begins and again once the run is over
    int atIf;               // when the run's "if" is evaluated
    bool holdsAtStart;
    bool holdsAtIf;
};

// Each word and its negation from either value; the parameter under each comparison, at each threshold around
// its start value 2, moved down or up.
std::vector<Excursion> EveryExcursion()
{
    std::vector<Excursion> cases;
    const struct {
        Source source;
        const wchar_t* word;
    } words[] = {{Source::Pointer, L"IsMouseOverItem(LAMP)"}, {Source::Visibility, L"IsVisible(LAMP)"}};
    for (const auto& [source, word] : words)
        for (const bool negated : {false, true})
            for (const int atStart : {0, 1}) {
                const int atIf = 1 - atStart;
                cases.push_back({source, (negated ? L"!" : L"") + std::wstring(word), atStart, atIf,
                                 (atStart == 1) != negated, (atIf == 1) != negated});
            }
    for (const wchar_t* op : {L"==", L"<>", L"<", L"<=", L">", L">="})
        for (int threshold = 1; threshold <= 3; ++threshold)
            for (const int atIf : {1, 3})
                cases.push_back({Source::Parameter, L"v " + std::wstring(op) + L" " + std::to_wstring(threshold), 2,
                                 atIf, Compare(2, op, threshold), Compare(atIf, op, threshold)});
    return cases;
}

// The study's blocks that set the hall's parameter or the lamp's visibility to each value.
std::wstring StudyBlocks()
{
    std::wstring blocks;
    for (int value = 0; value <= 3; ++value)
        blocks += L"void SetV" + std::to_wstring(value) + L"\n{\n\tHall.v = " + std::to_wstring(value) + L"\n}\n";
    return blocks + L"void SetShown0\n{\n\tHideItem(LAMP, Hall)\n}\nvoid SetShown1\n{\n\tShowItem(LAMP, Hall)\n}\n";
}

// The value set: the pointer by the test, the others by a block of the study's script run to its end.
void Set(Env& env, const Excursion& e, int value)
{
    if (e.source == Source::Pointer) {
        static_cast<PointerRoom*>(env.Get(L"Hall"))->onLamp = value == 1;
        return;
    }
    cDialogEvents& study = env.Script(L"Study");
    const std::wstring block = (e.source == Source::Parameter ? L"SetV" : L"SetShown") + std::to_wstring(value);
    ASSERT_TRUE(study.RunFunction(study.FindUserFunction(block))) << std::string(block.begin(), block.end());
    study.Execute(5.0f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(study.IsIdle());
}

} // namespace

// A value "End"'s condition reads moves while "End" waits before its "if" and comes back while the branch it
// took waits: the pointer on the lamp, the lamp's visibility (each word and its negation), a parameter under
// each comparison. An "End" run at every check reads the moved value in its first run and the value come back
// in every later one: the case ends where either holds. "End" runs a second time only when its first did not
// end the case, and then rests.
TEST(GlobalEvents, EndReadingAValueThatMovedDuringItsRunAndCameBackEndsTheCaseAsAnEndAtEveryCheck)
{
    const std::vector<Excursion> cases = EveryExcursion();
    ASSERT_EQ(cases.size(), 44u);
    int comeBackCases = 0;
    for (const Excursion& e : cases) {
        SCOPED_TRACE(std::string(e.condition.begin(), e.condition.end()) + " from " + std::to_string(e.atStart) +
                     " to " + std::to_string(e.atIf));
        Env env;
        env.Room("Hall",
                 L"Room Reset\n{\n\tint ends = 0\n\tint v = 2\n}\n"
                 L"void Solve\n{\n\tlocationComplete = 1\n\tStudy.locationComplete = 1\n}\n"
                 L"Inv End\n{\n\t++ends\n\tWaitTime(0.5)\n\tif " + e.condition +
                     L"\n\t{\n\t\tInvEnd()\n\t}\n\telse\n\t{\n\t\tWaitTime(0.5)\n\t}\n}\n",
                 "GlobalEventsPointerRoom");
        env.Room("Study", StudyBlocks());
        env.data.Text("_Locations/House/Hall/layouts.list", L"lamp {X=10, Y=10, Width=20, Height=20}\r\n");
        env.data.Text("_Locations/House/Hall/items.ini", L"[LAMP]\r\nObject=lamp\r\n");
        env.InvestigationFile(L"StartRoom = Hall\r\n");
        env.Start();
        ASSERT_EQ(env.Errors(), Lines{});
        Set(env, e, e.atStart);
        cDialogEvents& hall = env.Script(L"Hall");
        hall.RunFunction(hall.FindUserFunction(L"Solve"));
        for (int frame = 0; frame < 60 && env.Param(L"Hall", L"ends") != L"1"; ++frame)
            env.Frame();
        ASSERT_EQ(env.Param(L"Hall", L"ends"), L"1");
        Set(env, e, e.atIf);
        env.Frames(40); // past the wait: the "if" reads the moved value, the branch taken waits
        Set(env, e, e.atStart);
        env.Frames(600);

        const bool endsAtEveryCheck = e.holdsAtIf || e.holdsAtStart;
        comeBackCases += !e.holdsAtIf && e.holdsAtStart;
        EXPECT_EQ(env.State(), endsAtEveryCheck ? State::STATE_FINISHED_NEXT : State::STATE_IN_ROOM);
        EXPECT_EQ(env.Param(L"Hall", L"ends"), e.holdsAtIf ? L"1" : L"2");
        EXPECT_EQ(env.Errors(), Lines{});
    }
    EXPECT_EQ(comeBackCases, 12) << "the cases that end only by the value come back";
}

namespace {

// Where "End" sets back the count it rebuilds from the two finds; the flag it sets, tests and sets back; whether
// it also draws a random number.
enum class Reset { AtTheStart, AtTheEnd };
enum class Flag { None, TestedInEnd, TestedInAFunction };

// What "End" shares with another block, only in a branch it does not take: a function reading a value, an item
// block reading it (run with "ExecItemClick"), a function raising a count a condition of it reads. Which block
// runs it: the door's click block, or the door's block run by the bell's with "ExecItemClick".
enum class Shared { Nothing, AFunction, AnItemBlock, ARaiseInAFunction };
enum class Runner { TheDoorsClickBlock, AnItemBlockTheBellRuns };

struct OwnValues {
    Reset reset;
    Flag flag;
    bool draws;
    Shared shared = Shared::Nothing;
    Runner runner = Runner::TheDoorsClickBlock;
};

std::string Describe(const OwnValues& c)
{
    static const char* const flags[] = {"no flag", "a flag tested in End", "a flag tested in a function"};
    static const char* const shared[] = {"", ", a function", ", an item block", ", a raise in a function"};
    return std::string(c.reset == Reset::AtTheStart ? "reset at the start, " : "reset at the end, ") +
           flags[static_cast<int>(c.flag)] + (c.draws ? ", a random draw" : "") + shared[static_cast<int>(c.shared)] +
           (c.shared == Shared::Nothing ? "" : c.runner == Runner::TheDoorsClickBlock ? " the door runs" : " the bell runs");
}

std::vector<OwnValues> EveryWayEndSetsItsOwnValuesBack()
{
    std::vector<OwnValues> cases;
    for (const Reset reset : {Reset::AtTheStart, Reset::AtTheEnd})
        for (const Flag flag : {Flag::None, Flag::TestedInEnd, Flag::TestedInAFunction})
            for (const bool draws : {false, true})
                cases.push_back({reset, flag, draws});
    for (const Shared shared : {Shared::AFunction, Shared::AnItemBlock, Shared::ARaiseInAFunction})
        for (const Runner runner : {Runner::TheDoorsClickBlock, Runner::AnItemBlockTheBellRuns})
            cases.push_back({Reset::AtTheStart, Flag::None, false, shared, runner});
    return cases;
}

// The line that runs what "End" shares: a function, an item block, a function raising a count.
std::wstring SharedCall(Shared shared)
{
    switch (shared) {
    case Shared::AFunction: return L"Knock()";
    case Shared::AnItemBlock: return L"ExecItemClick(Knocker, Hall)";
    case Shared::ARaiseInAFunction: return L"Tally()";
    default: return L"Log(nothing)";
    }
}

// "End" counts the two finds (Study's a and b) into `found`, notes one find (`shown`, the message a player
// reads) and ends the case with both; around that the case's reset, flag and draw.
std::wstring OwnValuesEnd(const OwnValues& c)
{
    std::wstring end = L"\t++ends\n";
    if (c.reset == Reset::AtTheStart) end += L"\tfound = 0\n";
    if (c.flag == Flag::TestedInEnd) end += L"\tbusy = 1\n";
    if (c.flag == Flag::TestedInAFunction) end += L"\tclue = 2\n\tNoteClue()\n";
    end += L"\tif Study.a == 1\n\t{\n\t\t++found\n\t}\n\tif Study.b == 1\n\t{\n\t\t++found\n\t}\n"
           L"\tif found == 1\n\t{\n\t\t++shown\n\t}\n\tif found == 2\n\t{\n\t\tInvEnd()\n\t}\n";
    if (c.flag == Flag::TestedInEnd) end += L"\tif busy == 1\n\t{\n\t\t++busyRuns\n\t}\n\tbusy = 0\n";
    if (c.flag == Flag::TestedInAFunction) end += L"\tclue = 0\n";
    if (c.draws) end += L"\tif rand(4) == 7\n\t{\n\t\tInvEnd()\n\t}\n";
    if (c.reset == Reset::AtTheEnd) end += L"\tfound = 0\n";
    if (c.shared != Shared::Nothing) end += L"\tif hook == 1\n\t{\n\t\t" + SharedCall(c.shared) + L"\n\t}\n";
    return end;
}

} // namespace

// "End" writing a value before it reads it (a count it rebuilds and sets back, at its start or its end; a flag it
// sets, tests, or passes to a function, and sets back) reads its own value: generated over where the count is set
// back, the flag and a random draw; and beside it what "End" shares with another block in a branch it does not
// take (a function, an item block, a raise in a function), which that block runs before the value read there moves.
// The oracle is an "End" run at every check, less the runs whose reads are all unchanged: the first find shows once,
// the second ends the case, and between them "End" rests (a draw runs it at every check, each run showing the find
// again as the oracle does). Whatever "End" does, the way back out of a close-up and the map button are carried out
// and the room takes them.
TEST(GlobalEvents, EndReadingValuesItWroteItselfRunsOncePerChangeAndHoldsNoRequestBack)
{
    for (const OwnValues& c : EveryWayEndSetsItsOwnValuesBack()) {
        SCOPED_TRACE(Describe(c));
        Env env;
        env.GlobalMap(L"", L"Hall");
        env.Room("Hall",
                 L"Room Reset\n{\n\tint ends = 0\n\tint found = 0\n\tint shown = 0\n\tint busy = 0\n\tint busyRuns = 0\n"
                 L"\tint clue = 0\n\tint noted = 0\n\tint hook = 0\n\tint knocks = 0\n\tint heard = 0\n}\n"
                 L"void Solve\n{\n\tlocationComplete = 1\n\tStudy.locationComplete = 1\n\tDesk.locationComplete = 1\n}\n"
                 L"void NoteClue\n{\n\tif clue == 2\n\t{\n\t\t++noted\n\t}\n}\n"
                 L"void Knock\n{\n\tif Study.c == 1\n\t{\n\t\t++heard\n\t}\n}\n"
                 L"void Tally\n{\n\t++knocks\n\tif knocks == 99\n\t{\n\t\t++heard\n\t}\n}\n"
                 L"Item Knocker\n{\n\tif Study.c == 1\n\t{\n\t\t++heard\n\t}\n}\n"
                 L"Item Door\n{\n\t" + SharedCall(c.shared) + L"\n}\nItem Bell\n{\n\tExecItemClick(Door, Hall)\n}\n"
                 L"Item Drawer\n{\n\tZoomRoom(Desk)\n}\n"
                 L"Inv End\n{\n" + OwnValuesEnd(c) + L"}\n");
        env.Room("Desk", L"Item Back\n{\n\tGoBack()\n}\n");
        std::wstring layouts;
        std::wstring items;
        for (const wchar_t* item : {L"Drawer", L"Door", L"Bell", L"Knocker"}) {
            layouts += std::wstring(item) + L" {X=10, Y=10, Width=20, Height=20}\r\n";
            items += L"[" + std::wstring(item) + L"]\r\nObject=" + item + L"\r\n";
        }
        env.data.Text("_Locations/House/Hall/layouts.list", layouts);
        env.data.Text("_Locations/House/Hall/items.ini", items);
        env.data.Text("_Locations/House/Desk/layouts.list", L"back {X=10, Y=10, Width=20, Height=20}\r\n");
        env.data.Text("_Locations/House/Desk/items.ini", L"[Back]\r\nObject=back\r\n");
        env.Room("Study", L"Room Reset\n{\n\tint a = 0\n\tint b = 0\n\tint c = 0\n}\nvoid FindA\n{\n\ta = 1\n}\n"
                          L"void FindB\n{\n\tb = 1\n}\nvoid FindC\n{\n\tc = 1\n}\n");
        StartInTheHallAndSolveIt(env);
        const auto find = [&env](const wchar_t* block) {
            cDialogEvents& study = env.Script(L"Study");
            ASSERT_TRUE(study.RunFunction(study.FindUserFunction(block)));
            study.Execute(5.0f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
        };
        env.Frames(120);
        if (!c.draws) {
            EXPECT_EQ(env.Param(L"Hall", L"ends"), L"1") << "nothing found: one run";
        }
        EXPECT_EQ(env.Param(L"Hall", L"shown"), L"0");

        const int runsBeforeTheFind = std::stoi(env.Param(L"Hall", L"ends"));
        ASSERT_NO_FATAL_FAILURE(find(L"FindA"));
        env.Frames(600);
        EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
        if (!c.draws) {
            EXPECT_EQ(env.Param(L"Hall", L"ends"), L"2") << "one run for the find, then rest";
            EXPECT_EQ(env.Param(L"Hall", L"shown"), L"1") << "the find shows once";
        } else {
            EXPECT_EQ(std::stoi(env.Param(L"Hall", L"shown")), std::stoi(env.Param(L"Hall", L"ends")) - runsBeforeTheFind)
                << "every run after the find shows it";
        }
        if (c.flag == Flag::TestedInEnd) {
            EXPECT_EQ(env.Param(L"Hall", L"busyRuns"), env.Param(L"Hall", L"ends"));
        }
        if (c.flag == Flag::TestedInAFunction) {
            EXPECT_EQ(env.Param(L"Hall", L"noted"), env.Param(L"Hall", L"ends"));
        }
        if (c.shared != Shared::Nothing) {
            // The other block runs what "End" shares, then the value it read there moves: none of it is End's.
            env.Script(L"Hall").ClickItem(c.runner == Runner::TheDoorsClickBlock ? L"Door" : L"Bell");
            env.Frames(60);
            EXPECT_EQ(env.Param(L"Hall", L"knocks"), c.shared == Shared::ARaiseInAFunction ? L"1" : L"0");
            ASSERT_NO_FATAL_FAILURE(find(L"FindC"));
            env.Frames(300);
            EXPECT_EQ(env.Param(L"Hall", L"ends"), L"2") << "what another block's run read is not End's";
            EXPECT_EQ(env.Param(L"Hall", L"shown"), L"1") << "the find shows once";
        }

        // A way out of a close-up, then the map button: each carried out, End or not.
        env.Script(L"Hall").ClickItem(L"Drawer");
        env.Frames(60);
        ASSERT_EQ(env.CurrentRoomName(), L"Desk");
        env.Script(L"Desk").ClickItem(L"Back");
        env.Frames(60);
        EXPECT_EQ(env.CurrentRoomName(), L"Hall") << "the way back out of the close-up";
        env.investigation->PressMapButton();
        env.Frames(60);
        EXPECT_TRUE(env.investigation->IsInGlobalMap()) << "the map button";
        if (!c.draws) {
            EXPECT_EQ(env.Param(L"Hall", L"ends"), L"2") << "moving reads nothing End reads";
        }

        ASSERT_NO_FATAL_FAILURE(find(L"FindB"));
        env.Frames(300);
        EXPECT_EQ(env.State(), State::STATE_FINISHED_NEXT) << "both found: the case ends";
        if (!c.draws) {
            EXPECT_EQ(env.Param(L"Hall", L"ends"), L"3");
        }
        EXPECT_EQ(env.Errors(), Lines{});
    }
}

// The lists: an item function needs its item word, a pair its two words in their order; a misspelt event
// name gets nothing; Reset zeroes every counter and both flags; only the flags are saved.
TEST(GlobalEvents, ListsKeyTheirFunctionsAndOnlyTheFlagsAreSaved)
{
    cGlobalEventsMan global;
    using Tokens = cGlobalEventsMan::Tokens;
    EXPECT_EQ(global.GetFunction(Tokens{L"Inv", L"TryGetItemFromInventory"}, 1), nullptr);
    EXPECT_EQ(global.GetFunction(Tokens{L"Inv", L"UseItemOnInventoryItem", L"Key"}, 1), nullptr);
    EXPECT_EQ(global.GetFunction(Tokens{L"Inv", L"Entri"}, 1), nullptr);
    EXPECT_EQ(global.FindGlobalFunction(L"Entri"), nullptr);
    FUNCT* pair = global.GetFunction(Tokens{L"Inv", L"UseItemOnInventoryItem", L"Key", L"Box"}, 1);
    ASSERT_NE(pair, nullptr);
    EXPECT_TRUE(global.GetItemPairFunctions().HasPair(L"Key", L"Box"));
    EXPECT_FALSE(global.GetItemPairFunctions().HasPair(L"Box", L"Key"));
    FUNCT* item = global.GetFunction(Tokens{L"Inv", L"TryGetItemFromInventory", L"Key"}, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(global.GetInventoryItemFunctions().Has(L"Key"));
    EXPECT_EQ(global.GetFunction(Tokens{L"Inv", L"ClickOnMap"}, 1), global.FindGlobalFunction(L"ClickOnMap"));

    pair->mCounter = 3;
    global.FindGlobalFunction(L"End")->mCounter = 2;
    global.SetInvEnd(true);
    std::vector<std::uint8_t> bytes;
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        global.SerializeFlags(archive);
        archive.Close();
    }
    EXPECT_EQ(bytes.empty(), false);
    global.Reset();
    EXPECT_EQ(pair->mCounter, 0);
    EXPECT_EQ(global.FindGlobalFunction(L"End")->mCounter, 0);
    EXPECT_FALSE(global.IsInvEnd());
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        global.SerializeFlags(archive);
        archive.Close();
    }
    EXPECT_TRUE(global.IsInvEnd());
    EXPECT_FALSE(global.IsGameEnd());

    global.Clear();
    EXPECT_FALSE(global.GetItemPairFunctions().HasPair(L"Key", L"Box"));
    EXPECT_NE(global.FindGlobalFunction(L"End"), nullptr) << "the five global functions stay";
}
