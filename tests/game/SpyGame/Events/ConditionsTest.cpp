// Conditions of "if" blocks read from a script: comparisons and their value sources, the logic over atoms,
// what the loader logs for atoms it cannot use, and the run counters "count" reads.
#include "game/SpyGame/Events/BuiltInOperations.h"
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "qorv/util/a_random.h"

#include "ScriptFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using EventsTest::Lines;

namespace {

class Conditions : public EventsTest::ScriptFixture {
protected:
    // A condition built in the loaded script's context, as the loader builds the one of an "if".
    std::unique_ptr<cCheckEvent> Build(const std::wstring& expression, FUNCT* countRecord = nullptr)
    {
        auto condition = std::make_unique<cCheckEvent>();
        condition->Build(expression, *script.GetOperationContext(), countRecord);
        return condition;
    }
};

// The script's parameters: n = 3, "brand" = 5 (its name contains "rand", so it is never read), "neg" = -2,
// "text" without digits.
const char* const kParams = "Room Reset\n{\n\tint n = 3\n\tint brand = 5\n\tint neg = -2\n\tint text = abc\n}\n";

} // namespace

// Every operator against a parameter, constants on either side, the script's locationComplete, and the
// value sources a name falls back to: any text containing "rand", a parameter's name or a room-qualified one
// too, is a random source (N = 1 without an argument, so it reads 0), an unknown name is the integer of its
// text (0 without leading digits).
TEST_F(Conditions, ComparisonsReadParametersCountersAndConstants)
{
    ASSERT_EQ(Load(kParams), Lines{});
    script.LocationComplete() = 2;
    struct Case {
        const wchar_t* expression;
        bool expected;
    };
    const Case cases[] = {
        {L"n==3", true},   {L"n==4", false},  {L"n>2", true},     {L"n>3", false},     {L"n>=3", true},
        {L"n>=4", false},  {L"n<4", true},    {L"n<3", false},    {L"n<=3", true},     {L"n<=2", false},
        {L"n<>4", true},   {L"n<>3", false},  {L"3==n", true},    {L"neg<n", true},    {L"neg==-2", true},
        {L"text==0", true}, {L"brand==0", true}, {L"rand==0", true}, {L"ghost==0", true}, {L"12abc==12", true},
        {L"locationComplete==2", true},       {L"locationComplete>2", false},         {L"n == 3", true},
        {L"rand(1)==0", true},                {L"rand(0)==0", true}, // no modulo by 0: the source reads 0
        {L"brand==5", false},                 {L"randHits==0", true},                 {L"Hall.brand==0", true},
    };
    for (const Case& c : cases) {
        auto condition = Build(c.expression);
        EXPECT_EQ(condition->Evaluate(), c.expected) << c.expression;
        EXPECT_EQ(TakeLog(), Lines{}) << c.expression;
    }
    // The parameter is read when the condition is evaluated, not when it was built.
    auto condition = Build(L"n==7");
    EXPECT_FALSE(condition->Evaluate());
    script.FindUserParam(L"n")->mCurrent = L"7";
    EXPECT_TRUE(condition->Evaluate());
}

// A single "=" (or another text of '<', '=', '>' that is no comparison) compares nothing: false, silently.
TEST_F(Conditions, OperatorsThatCompareNothingAreFalse)
{
    ASSERT_EQ(Load(kParams), Lines{});
    for (const wchar_t* expression : {L"n=3", L"n=>3", L"n><3", L"n===3"}) {
        auto condition = Build(expression);
        EXPECT_FALSE(condition->Evaluate()) << expression;
        EXPECT_EQ(TakeLog(), Lines{}) << expression;
    }
}

// "!", "&", "|" and parentheses over atoms; equal atoms share one truth value.
TEST_F(Conditions, LogicCombinesTheAtoms)
{
    ASSERT_EQ(Load(kParams), Lines{});
    struct Case {
        const wchar_t* expression;
        bool expected;
    };
    const Case cases[] = {
        {L"n==3&n==4", false},  {L"n==3&&n==3", true},    {L"n==3|n==4", true},          {L"n==4||n==5", false},
        {L"!n==4", true},       {L"!(n==3)", false},      {L"n==4|n==3&n==5", false},    {L"n==4|(n==3&n<>5)", true},
        {L"!n==4&!n==5", true}, {L"(n==3)&(n==3)", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Build(c.expression)->Evaluate(), c.expected) << c.expression;
    EXPECT_EQ(Build(L"n==3&n==3")->GetAtoms().size(), 1u);
    EXPECT_EQ(TakeLog(), Lines{});
}

// Every atom is evaluated every time, in the order of the atom texts: a random source is drawn even when
// the atom before it already decides the result.
TEST_F(Conditions, EveryAtomIsEvaluatedAndRandomSourcesDrawEachTime)
{
    ASSERT_EQ(Load(kParams), Lines{});
    auto condition = Build(L"rand(100)==1000|n==3");
    Qorv::SRand(77);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(condition->Evaluate());
    const int afterThree = Qorv::Rand();
    Qorv::SRand(77);
    for (int i = 0; i < 3; ++i)
        Qorv::Rand();
    EXPECT_EQ(afterThree, Qorv::Rand());

    // rand(N) stays below N; a negative N, taken as unsigned, leaves the drawn value as it is.
    auto small = Build(L"rand(3)<3&rand(3)>=0");
    auto negative = Build(L"rand(-1)>=0");
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(small->Evaluate());
        EXPECT_TRUE(negative->Evaluate());
    }
}

// What the loader logs for atoms it cannot use; such atoms stay false and the if stays in its function.
TEST_F(Conditions, UnusableAtomsAreLoggedAndFalse)
{
    ASSERT_EQ(Load(kParams), Lines{});
    struct Case {
        const wchar_t* expression;
        Lines log;
    };
    const Case cases[] = {
        {L"Frobnicate(1)", {L"Hall. Can't find function Frobnicate(1)", L"Hall. IF operation Error! Frobnicate(1)"}},
        {L"n", {L"Hall. Can't find function n", L"Hall. IF operation Error! n"}},
        {L"count==1",
         {L"Hall. Can't find Funtion for count", L"Hall. Bad check param(s)count==1", L"Hall. IF operation Error! count==1"}},
        // Without a room the item cannot be found; the other atom still works.
        {L"IsVisible(Key)|n==3", {L"Hall. Bad check param(s)IsVisible(Key)"}},
        {L"IsRoomCurrent()", {L"Hall. Bad check param(s)IsRoomCurrent()", L"Hall. IF operation Error! IsRoomCurrent()"}},
        {L"n==3&", {L"Hall. IF operation Error! n==3&"}},
        {L"", {L"Hall. IF operation Error! "}},
    };
    for (const Case& c : cases) {
        auto condition = Build(c.expression);
        EXPECT_EQ(TakeLog(), c.log) << c.expression;
        EXPECT_EQ(condition->Evaluate(), c.log.size() == 1 && c.log[0].find(L"IsVisible") != std::wstring::npos)
            << c.expression;
    }
    // Condition words are found without regard to case.
    auto lower = Build(L"isroomcurrent(Hall)");
    ASSERT_NE(lower->GetCheck(L"isroomcurrent(Hall)"), nullptr);
    EXPECT_EQ(lower->GetCheck(L"isroomcurrent(Hall)")->GetName(), L"IsRoomCurrent");
    EXPECT_FALSE(lower->Evaluate()); // no investigation, no current room
    EXPECT_EQ(TakeLog(), Lines{});
}

// "count" reads the record whose block holds the if: an item block's click runs, a subject's spoken
// count, an event function's runs; nested ifs read the same record. Runs count when they end.
TEST_F(Conditions, CountReadsTheRunsOfTheEnclosingRecord)
{
    ASSERT_EQ(Load("Item Butler\n{\n\tif count == 1\n\t{\n\t\tLog(butler again)\n\t}\n}\n"
                   "Subj Weather\n{\n\tif count == 1\n\t{\n\t\tif count >= 1\n\t\t{\n\t\t\tLog(weather again)\n"
                   "\t\t}\n\t}\n}\n"
                   "Room Entry\n{\n\tif count == 0\n\t{\n\t\tLog(first entry)\n\t}\n\telse\n\t{\n\t\tLog(entry again)"
                   "\n\t}\n}\n"),
              Lines{});
    EXFUNC* butler = script.FindItemBlock(L"Butler");
    ASSERT_NE(butler, nullptr);
    SUBJ* weather = &butler->mSubjects.at(L"Weather");
    auto runTwice = [this](FUNCT* record, EXFUNC* block) {
        Lines log;
        for (int i = 0; i < 2; ++i) {
            script.StartFunction(record, block);
            RunUntilIdle(0.1f);
            for (const std::wstring& line : TakeLog())
                log.push_back(line);
        }
        return log;
    };
    EXPECT_EQ(runTwice(butler, butler), Lines{L"butler again"});
    EXPECT_EQ(runTwice(weather, butler), Lines{L"weather again"});
    EXPECT_EQ(runTwice(Standard(L"Entry"), nullptr), (Lines{L"first entry", L"entry again"}));
}

// An "if" of a script runs its branch by its condition: before, every if was false.
TEST_F(Conditions, IfBlocksOfAScriptFollowTheirConditions)
{
    ASSERT_EQ(Load(std::string(kParams) +
                   "Room Entry\n{\n\tif n == 3 & !neg > 0\n\t{\n\t\tLog(yes)\n\t}\n\tif n = 3\n\t{\n\t\tLog(no)\n\t}\n"
                   "\telse\n\t{\n\t\tLog(else)\n\t}\n\t++n\n\tif n == 4\n\t{\n\t\tLog(four)\n\t}\n}\n"),
              Lines{});
    script.RunFunction(Standard(L"Entry"));
    RunUntilIdle(0.1f);
    EXPECT_EQ(TakeLog(), (Lines{L"yes", L"else", L"four"}));
}
