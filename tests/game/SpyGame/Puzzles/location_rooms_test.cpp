// The location rooms that live by themselves: the alcove's door opened by its script, the shaking bush, the
// weighted animations of the interior, the fountain's drain and the edge of the island's leaves.
#include "game/SpyGame/Puzzles/Alcove.h"
#include "game/SpyGame/Puzzles/BSInterior.h"
#include "game/SpyGame/Puzzles/CH_Exterior.h"
#include "game/SpyGame/Puzzles/EdgeOfTheIsland.h"
#include "game/SpyGame/Puzzles/Fountain.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "puzzle_room_env.h"

#include "qorv/util/a_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

// A room class with the user functions it runs counted, registered under its own key.
template <class Room, const wchar_t* Key>
class ProbeOf : public Room {
public:
    static std::wstring GetClassStaticName() { return Key; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    bool RunUserFunctionIfExist(const std::wstring& name) override
    {
        ++runs[name];
        return true;
    }
    std::map<std::wstring, int> runs;
};

constexpr wchar_t kAlcoveProbe[] = L"AlcoveProbe";
constexpr wchar_t kFountainProbe[] = L"FountainProbe";
using AlcoveProbe = ProbeOf<CAlcove, kAlcoveProbe>;
using FountainProbe = ProbeOf<CFountain, kFountainProbe>;
SPY_REGISTER_ROOM_CLASS(AlcoveProbe);
SPY_REGISTER_ROOM_CLASS(FountainProbe);

// The skips the base counted in the room's skip, with the solve-button flag set before.
int Skip(CRoomBase& room)
{
    room.GetFlags().solveButton = true;
    const int before = room.GetSkipCount();
    room.SkipPuzzle();
    return room.GetSkipCount() - before;
}

class AlcoveRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // A 100 x 150 door with a light on each side of its middle, and a script that counts the opened door
    // and the skips.
    AlcoveProbe& Open(const std::string& setup)
    {
        const std::vector<PuzzleTest::ItemSpec> items = {
            {"DOOR", 200, 100, 100, 150}, {"LEFT", 190, 150, 40, 40, 0xFFFFFFFFu}, {"RIGHT", 270, 150, 40, 40, 0xFFFFFFFFu}};
        return PuzzleRoomTest::Open<AlcoveProbe>("AlcoveProbe", items, setup.empty() ? "" : "[SETUP]\n" + setup);
    }
    // Frames of dt until the phase leaves the given one; answers the frames run.
    static int RunPhase(CAlcove& room, std::int32_t phase, float dt)
    {
        int frames = 0;
        while (room.GetPhase() == phase && frames < 10000) {
            room.Update(dt, false);
            ++frames;
        }
        return frames;
    }
};

} // namespace

TEST(LocationRooms, RegisterUnderTheirKeys)
{
    for (const wchar_t* key : {L"Alcove", L"CH_Exterior", L"BSInterior", L"Fountain", L"EdgeOfTheIsland"}) {
        EXPECT_FALSE(IsRoomClassNotBuilt(key)) << key;
        ASSERT_TRUE(RoomClassRegistry().count(key)) << key;
        EXPECT_EQ(RoomClassRegistry().at(key)()->GetClassName(), key);
    }
}

// The lights fade in over TimeFall, the door slides by its width over TimeOpen and stops exactly at its end,
// then "OnOpenDoor" runs once and the door and lights are hidden. A time of 0 or below counts as 1 s.
TEST_F(AlcoveRoom, OpenDoorFadesTheLightsSlidesTheDoorAndReportsOnce)
{
    struct Case {
        std::string setup;
        int fadeFrames, slideFrames; // at 0.04 s a frame
    };
    const Case cases[] = {
        {"", 25, 50},                               // defaults 1 s and 2 s
        {"TimeOpen = 0\nTimeFall = 0\n", 25, 25},   // 0 counts as 1 s
        {"TimeOpen = -3\nTimeFall = -1\n", 25, 25}, // and so does a negative time
        {"TimeOpen = 1e39\nTimeFall = inf\n", 25, 25}, // and an endless one
        {"TimeOpen = nan\nTimeFall = nan\n", 25, 25},
        {"TimeOpen = 0.4\nTimeFall = 0.2\n", 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        TearDown();
        SetUp();
        AlcoveProbe& room = Open(c.setup);
        CSpyItem* door = room.GetItem(L"DOOR");
        const float startX = door->GetPos().x;
        room.Update(0.04f, false);
        EXPECT_EQ(room.GetPhase(), CAlcove::kNone) << "nothing moves before the script's call";
        room.RunUserFuncFromCode(L"OpenDoor");
        ASSERT_TRUE(room.IsOpening());

        EXPECT_NEAR(RunPhase(room, CAlcove::kLightsFadeIn, 0.04f), c.fadeFrames + 1, 1);
        EXPECT_EQ(room.GetLightLevel(), 1.0f);
        EXPECT_EQ(room.GetItem(L"LEFT")->GetAlpha(), 1.0f);
        EXPECT_EQ(door->GetPos().x, startX) << "the door waits for the lights";

        EXPECT_NEAR(RunPhase(room, CAlcove::kDoorSlides, 0.04f), c.slideFrames, 1);
        EXPECT_EQ(door->GetPos().x, startX - 100.0f) << "the door ends exactly one width to the left";
        EXPECT_EQ(room.runs[L"OnOpenDoor"], 0);

        room.Update(0.04f, false);
        EXPECT_EQ(room.runs[L"OnOpenDoor"], 1);
        EXPECT_TRUE(room.IsOpen());
        EXPECT_FALSE(door->IsVisible());
        EXPECT_FALSE(room.GetItem(L"LEFT")->IsVisible());
        EXPECT_FALSE(room.GetItem(L"RIGHT")->IsVisible());

        room.RunUserFuncFromCode(L"OpenDoor");
        for (int frame = 0; frame < 100; ++frame)
            room.Update(0.04f, false);
        EXPECT_EQ(room.runs[L"OnOpenDoor"], 1) << "a second call does nothing";
        EXPECT_EQ(room.GetPhase(), CAlcove::kNone);
    }
}

// A time that is no time (below 0) or past an hour is logged once per key with its file; 0 is not, nor is
// an endless one or one that is not a number, which read as 0.
TEST_F(AlcoveRoom, TimesThatAreNoTimesAreLoggedOncePerKey)
{
    struct Case {
        std::string setup;
        std::size_t lines;
    };
    // "inf" and "nan" read as no number: 0, which is no fault.
    const Case cases[] = {{"TimeOpen = inf\nTimeFall = 1\n", 0}, {"TimeOpen = -1\nTimeFall = nan\n", 1},
                          {"TimeOpen = 0\nTimeFall = 0\n", 0}, {"TimeOpen = 1e30\nTimeFall = 7200\n", 2},
                          {"TimeOpen = 3600\nTimeFall = 3600\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        TearDown();
        SetUp();
        QorvTest::CaptureLog log;
        Open(c.setup);
        EXPECT_EQ(log.CountErrors(L"room_ext.ini [SETUP] Time"), c.lines);
    }
}

// A time past an hour is an hour: a slower fade or slide would move the lights or the door by less than a
// float's step each frame, and the opening, which ignores the mouse, would never end.
TEST_F(AlcoveRoom, TimesPastAnHourAreCutToAnHour)
{
    AlcoveProbe& room = Open("TimeOpen = 1e30\nTimeFall = 5000\n");
    CSpyItem* door = room.GetItem(L"DOOR");
    const float startX = door->GetPos().x;
    room.RunUserFuncFromCode(L"OpenDoor");
    EXPECT_NEAR(RunPhase(room, CAlcove::kLightsFadeIn, 1.0f), 3601, 1);
    EXPECT_NEAR(RunPhase(room, CAlcove::kDoorSlides, 1.0f), 3600, 1);
    EXPECT_EQ(door->GetPos().x, startX - 100.0f);
    room.Update(1.0f, false);
    EXPECT_TRUE(room.IsOpen());
}

// One huge frame carries the door no further than its end; blocked frames and other calls move nothing.
TEST_F(AlcoveRoom, TheDoorStopsAtItsEndAndWaitsInBlockedFrames)
{
    AlcoveProbe& room = Open("TimeOpen = 2\nTimeFall = 1\n");
    CSpyItem* door = room.GetItem(L"DOOR");
    const float startX = door->GetPos().x;
    room.RunUserFuncFromCode(L"CloseDoor");
    room.RunUserFuncFromCode(L"opendoor");
    EXPECT_FALSE(room.IsOpeningStarted()) << "only \"OpenDoor\" opens";
    room.RunUserFuncFromCode(L"OpenDoor");
    for (int frame = 0; frame < 10; ++frame)
        room.Update(0.5f, true);
    EXPECT_EQ(room.GetLightLevel(), 0.0f) << "a blocked frame waits";
    room.Update(5.0f, false);
    ASSERT_EQ(room.GetPhase(), CAlcove::kDoorSlides);
    room.Update(100.0f, false);
    EXPECT_EQ(room.GetPhase(), CAlcove::kFinishing);
    EXPECT_EQ(door->GetPos().x, startX - 100.0f);
}

// The skip works only once the door has opened; the mouse is ignored while it opens.
TEST_F(AlcoveRoom, SkipOnlyAfterTheOpeningAndNoClicksWhileItRuns)
{
    AlcoveProbe& room = Open("TimeOpen = 0.2\nTimeFall = 0.2\n");
    EXPECT_EQ(Skip(room), 0) << "no skip before the door opens";
    room.RunUserFuncFromCode(L"OpenDoor");
    room.Update(0.04f, false);
    EXPECT_EQ(Skip(room), 0) << "no skip while it opens";
    Click(room, L"DOOR");
    EXPECT_EQ(room.GetHeldItem(), nullptr);
    for (int frame = 0; frame < 20; ++frame)
        room.Update(0.04f, false);
    ASSERT_TRUE(room.IsOpen());
    EXPECT_GT(Skip(room), 0);
    EXPECT_TRUE(room.GetFlags().solveButton) << "the alcove's skip leaves the solve-button flag alone";
}

// Saved half-way, the opening goes on from the saved phase and light level after the restore.
TEST_F(AlcoveRoom, SavedHalfWayTheOpeningGoesOnAfterTheRestore)
{
    AlcoveProbe& room = Open("TimeOpen = 1\nTimeFall = 1\n");
    room.RunUserFuncFromCode(L"OpenDoor");
    for (int frame = 0; frame < 10; ++frame)
        room.Update(0.04f, false);
    const float level = room.GetLightLevel();
    const std::vector<std::uint8_t> saved = env->Save();
    for (int frame = 0; frame < 100; ++frame)
        room.Update(0.04f, false);
    ASSERT_TRUE(room.IsOpen());
    env->Restore(saved);
    EXPECT_TRUE(room.IsOpening());
    EXPECT_EQ(room.GetPhase(), CAlcove::kLightsFadeIn);
    EXPECT_EQ(room.GetLightLevel(), level);
    EXPECT_EQ(room.GetItem(L"LEFT")->GetAlpha(), level);
    for (int frame = 0; frame < 100; ++frame)
        room.Update(0.04f, false);
    EXPECT_TRUE(room.IsOpen());
}

// Without its door and lights the room logs the lookups and still opens: "OnOpenDoor" runs.
TEST_F(AlcoveRoom, WithoutItsItemsTheRoomLogsAndStillReports)
{
    QorvTest::CaptureLog log;
    AlcoveProbe& room = PuzzleRoomTest::Open<AlcoveProbe>("AlcoveProbe", {{"OTHER", 10, 10}}, "");
    EXPECT_TRUE(log.HasError(L"DOOR"));
    room.RunUserFuncFromCode(L"OpenDoor");
    for (int frame = 0; frame < 100; ++frame)
        room.Update(0.04f, false);
    room.Draw();
    EXPECT_EQ(room.runs[L"OnOpenDoor"], 1);
}

namespace {

class BushRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // A 40 x 60 bush at (100, 100) with the given [Kust] keys after "Item".
    CCH_Exterior& Open(const std::string& kust, const std::string& item = "Item = BUSH\n")
    {
        return PuzzleRoomTest::Open<CCH_Exterior>("CH_Exterior", {{"BUSH", 100, 100, 40, 60}}, "",
                                                  "[Kust]\n" + item + kust);
    }
};

} // namespace

// The number of swings of a curve is drawn from [min, max) and is at least 1; the knots alternate -A and +A
// at (2i+1)/(2n+1) and (2i+2)/(2n+1), shrinking by 1 - i/n, and the curve returns to 0.
TEST_F(BushRoom, EachSwingIsANewDampedZigZagOfTheDrawnLength)
{
    struct Case {
        std::string iterations;
        std::set<std::int32_t> allowed;
    };
    const Case cases[] = {{"", {1}}, {"Iterations = 0 0\n", {1}}, {"Iterations = 3 3\n", {3}}, {"Iterations = 2 5\n", {2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterations);
        TearDown();
        SetUp();
        CCH_Exterior& room = Open(c.iterations + "RotRange = 10 10\n");
        CCH_Exterior::BushShaker bush = room.GetBush();
        std::set<std::int32_t> seen;
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            Qorv::SRand(seed);
            bush.NewCycle();
            seen.insert(bush.iterations);
            const std::int32_t n = bush.iterations;
            ASSERT_EQ(bush.curve->GetKnotsCount(), static_cast<std::size_t>(2 * n + 2));
            const float a = 10.0f * 3.1415927f / 180.0f, e = 1.0f / static_cast<float>(2 * n + 1);
            for (std::int32_t i = 0; i < n; ++i) {
                const float g = 1.0f - static_cast<float>(i) / static_cast<float>(n);
                EXPECT_NEAR(bush.curve->Evaluate(static_cast<float>(2 * i + 1) * e), -a * g, 1e-5f) << i;
                EXPECT_NEAR(bush.curve->Evaluate(static_cast<float>(2 * i + 2) * e), a * g, 1e-5f) << i;
            }
            EXPECT_EQ(bush.curve->Evaluate(1.0f), 0.0f);
            EXPECT_EQ(bush.state, CCH_Exterior::BushShaker::kWaiting);
        }
        EXPECT_EQ(seen, c.allowed);
    }
}

// Counts beyond 1000 swings are cut to 1000 with one log line naming the file and key (two curve points a
// swing: 2e8 would ask for gigabytes, 2^30 overflows the knot positions); counts of opposite sign draw
// without overflowing their range.
TEST_F(BushRoom, SwingCountsAreBoundedAndLoggedOnce)
{
    struct Case {
        std::string iterations;
        bool logged;
        std::int32_t most;
    };
    const Case cases[] = {{"Iterations = 200000000 200000000\n", true, 1000},
                          {"Iterations = 1073741824 1073741825\n", true, 1000},
                          {"Iterations = 2 2000000000\n", true, 999},
                          {"Iterations = -2147483648 1000\n", false, 999},
                          {"Iterations = 1000 1000\n", false, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iterations);
        TearDown();
        SetUp();
        QorvTest::CaptureLog log;
        CCH_Exterior& room = Open(c.iterations + "RotRange = 10 10\n");
        EXPECT_EQ(log.CountErrors(L"room.ini [Kust] Iterations"), c.logged ? 1u : 0u);
        CCH_Exterior::BushShaker bush = room.GetBush();
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Qorv::SRand(seed);
            bush.NewCycle();
            ASSERT_GE(bush.iterations, 1);
            ASSERT_LE(bush.iterations, c.most);
            ASSERT_EQ(bush.curve->GetKnotsCount(), static_cast<std::size_t>(2 * bush.iterations + 2));
        }
    }
}

// The first swing starts on the first active frame; a swing ends upright, then the bush waits; a locked bush
// stands still with its timers stopped.
TEST_F(BushRoom, SwingsFromTheFirstFrameComesToRestAndStopsWhileLocked)
{
    CCH_Exterior& room = Open("RotRange = 20 20\nIterations = 2 2\nTime = 0.5 0.5\nWaitTime = 1 1\nRotCenter = 120 160\n");
    CSpyItem* bush = room.GetItem(L"BUSH");
    EXPECT_EQ(bush->GetPivot(), Qorv::aVector2(20.0f, 60.0f)) << "the pivot is RotCenter less the bush's place";
    room.Update(0.02f, false);
    EXPECT_EQ(room.GetBush().state, CCH_Exterior::BushShaker::kSwinging);
    float widest = 0.0f;
    for (int frame = 0; frame < 25; ++frame) {
        room.Update(0.02f, false);
        widest = std::max(widest, std::abs(bush->GetAngle()));
    }
    EXPECT_NEAR(widest, 20.0f * 3.1415927f / 180.0f, 0.02f);
    EXPECT_EQ(room.GetBush().state, CCH_Exterior::BushShaker::kWaiting);
    EXPECT_EQ(bush->GetAngle(), 0.0f) << "the swing ends upright";

    bush->SetLocked(true);
    const float elapsed = room.GetBush().elapsed;
    for (int frame = 0; frame < 100; ++frame)
        room.Update(0.02f, false);
    EXPECT_EQ(room.GetBush().elapsed, elapsed);
    EXPECT_EQ(room.GetBush().state, CCH_Exterior::BushShaker::kWaiting);
    bush->SetLocked(false);
    for (int frame = 0; frame < 51; ++frame)
        room.Update(0.02f, false);
    EXPECT_EQ(room.GetBush().state, CCH_Exterior::BushShaker::kSwinging) << "the wait of 1 s goes on where it stopped";
}

// "Time" 0 0 ends each swing on its first frame; a [Kust] without its item, or naming a missing one, is
// logged and has no bush.
TEST_F(BushRoom, ASwingOfNoTimeOnlyTwitchesAndNoItemMeansNoBush)
{
    {
        CCH_Exterior& room = Open("RotRange = 20 20\n");
        room.Update(0.02f, false);
        room.Update(0.0f, false);
        EXPECT_EQ(room.GetBush().state, CCH_Exterior::BushShaker::kWaiting);
        EXPECT_EQ(room.GetItem(L"BUSH")->GetAngle(), 0.0f);
    }
    for (const std::string item : {"", "Item = TREE\n"}) {
        TearDown();
        SetUp();
        QorvTest::CaptureLog log;
        CCH_Exterior& room = Open("RotRange = 20 20\n", item);
        EXPECT_EQ(room.GetBush().item, nullptr);
        EXPECT_TRUE(log.HasError(item.empty() ? L"Item" : L"TREE"));
        for (int frame = 0; frame < 10; ++frame)
            room.Update(0.02f, false);
        EXPECT_EQ(room.GetItem(L"BUSH")->GetAngle(), 0.0f);
    }
}

namespace {

class InteriorRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // Still pictures A, B and C: an item without animation ends in the frame it is shown. A and B start
    // hidden ("items.ini"), as the reset shows the items as that file says.
    CBSInterior& Open(const std::string& roomExt)
    {
        itemKeys = {{"A", "Visible=0\n"}, {"B", "Visible=0\n"}};
        return PuzzleRoomTest::Open<CBSInterior>("BSInterior", {{"A", 10, 10}, {"B", 40, 10}, {"C", 70, 10}}, roomExt);
    }
    static int ShownCount(CBSInterior& room)
    {
        int shown = 0;
        for (const wchar_t* name : {L"A", L"B", L"C"})
            shown += room.GetItem(name)->IsVisible() ? 1 : 0;
        return shown;
    }
};

} // namespace

// With "A:1, B:3" a fixed seed gives the pick sequence of rand() mod 4 (0 picks A, 1 to 3 pick B), one item
// shown at a time; C, not in the list, is left alone.
TEST_F(InteriorRoom, PicksByWeightOneAtATime)
{
    CBSInterior& room = Open("[SETUP]\nAnimList = A:1, B:3\n");
    ASSERT_EQ(room.GetAnimations().GetItems().size(), 2u);
    EXPECT_EQ(ShownCount(room), 1) << "the list's items are hidden; C shows";
    Qorv::SRand(12345);
    std::vector<std::wstring> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back(Qorv::Rand() % 4 == 0 ? L"A" : L"B");
    Qorv::SRand(12345);
    std::vector<std::wstring> picked;
    int as = 0;
    for (int i = 0; i < 40; ++i) {
        room.Update(0.02f, false);
        ASSERT_NE(room.GetAnimations().GetShown(), nullptr);
        picked.push_back(room.GetAnimations().GetShown()->GetName());
        EXPECT_EQ(ShownCount(room), 2) << "one of the list and C";
        as += picked.back() == L"A" ? 1 : 0;
    }
    EXPECT_EQ(picked, expected);
    EXPECT_GT(as, 0);
    EXPECT_LT(as, 20);
}

// Weights of 0, a list of missing items only, or no [SETUP] play nothing.
TEST_F(InteriorRoom, NothingPlaysWithoutAWeightedItem)
{
    for (const std::string ext : {"[SETUP]\nAnimList = A:0, B:0\n", "[SETUP]\nAnimList = X:1 Y:2\n", "[OTHER]\nAnimList = A:1\n"}) {
        SCOPED_TRACE(ext);
        TearDown();
        SetUp();
        QorvTest::CaptureLog log;
        CBSInterior& room = Open(ext);
        for (int i = 0; i < 10; ++i)
            room.Update(0.02f, false);
        EXPECT_EQ(room.GetAnimations().GetShown(), nullptr);
    }
}

// The room saves its base part only: a restored game shows the items as saved and keeps the list's choice
// as it was. An item the save showed that is not the one playing now stays shown beside the next choice.
TEST_F(InteriorRoom, ARestoredRoomKeepsItsChoiceAndShowsTheSavedItems)
{
    itemKeys = {{"A", "Visible=0\n"}, {"B", "Visible=0\n"}, {"C", "Visible=0\n"}};
    CBSInterior& room = PuzzleRoomTest::Open<CBSInterior>("BSInterior", {{"A", 10, 10}, {"B", 40, 10}, {"C", 70, 10}},
                                                          "[SETUP]\nAnimList = A:1, B:1, C:1\n");
    Qorv::SRand(7);
    room.Update(0.02f, false);
    const CSpyItem* saved = room.GetAnimations().GetShown();
    ASSERT_NE(saved, nullptr);
    const std::vector<std::uint8_t> save = env->Save();
    const CSpyItem* playing = saved;
    for (int i = 0; i < 20 && playing == saved; ++i) {
        room.Update(0.02f, false);
        playing = room.GetAnimations().GetShown();
    }
    ASSERT_NE(playing, saved) << "another item plays when the save is read";
    env->Restore(save);
    EXPECT_EQ(room.GetAnimations().GetShown(), playing);
    EXPECT_TRUE(saved->IsVisible());
    EXPECT_FALSE(playing->IsVisible());
    room.Update(0.02f, false);
    EXPECT_TRUE(saved->IsVisible()) << "no longer the item playing, it is not hidden";
    EXPECT_EQ(ShownCount(room), room.GetAnimations().GetShown() == saved ? 1 : 2);
}

namespace {

using FountainRoom = PuzzleTest::PuzzleRoomTest;

} // namespace

// A still drain picture is a stopped animation: shown, it is reported in every active frame until the drain
// is hidden; hidden it is never reported; shown again it is reported again. An inactive room reports nothing.
TEST_F(FountainRoom, ReportsTheShownStoppedDrainInEveryActiveFrame)
{
    FountainProbe& room = Open<FountainProbe>("FountainProbe", {{"WATER_DRAIN", 10, 10}}, "");
    CSpyItem* drain = room.GetItem(L"WATER_DRAIN");
    for (int i = 0; i < 10; ++i)
        room.Update(0.02f, false);
    EXPECT_EQ(room.runs[L"InEndDrain"], 10);
    drain->SetVisible(false);
    for (int i = 0; i < 10; ++i)
        room.Update(0.02f, false);
    EXPECT_EQ(room.runs[L"InEndDrain"], 10) << "a hidden drain is not reported";
    drain->SetVisible(true);
    room.Update(0.02f, false);
    room.Update(0.02f, false);
    EXPECT_EQ(room.runs[L"InEndDrain"], 12);
    room.Leave();
    ASSERT_FALSE(room.IsActive());
    room.Update(0.02f, false);
    EXPECT_EQ(room.runs[L"InEndDrain"], 12) << "an inactive room reports nothing";
}

// Without its drain the fountain logs the lookup and reports nothing.
TEST_F(FountainRoom, WithoutItsDrainLogsAndStaysQuiet)
{
    QorvTest::CaptureLog log;
    FountainProbe& room = Open<FountainProbe>("FountainProbe", {{"POOL", 10, 10}}, "");
    EXPECT_TRUE(log.HasError(L"WATER_DRAIN"));
    for (int i = 0; i < 5; ++i)
        room.Update(0.02f, false);
    EXPECT_EQ(room.runs[L"InEndDrain"], 0);
}

namespace {

class IslandRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // Still leaf pictures: L1 of the group "Leaves", L2 of "leaves" (another group), both leaves of the effect,
    // and TREE; each item's restart timer (AutoRestartAnim 100) runs down by the frame time it is given while
    // it shows. A gust starts in the first frame and takes both leaves at once, at three times the speed.
    CEdgeOfTheIsland& Open(const std::string& wind = "WindTime = 0 0\n")
    {
        const std::string timer = "AutoRestartAnim=100\n";
        itemKeys = {{"L1", "Group=Leaves\n" + timer}, {"L2", "Group=leaves\n" + timer}, {"TREE", timer}};
        return PuzzleRoomTest::Open<CEdgeOfTheIsland>(
            "EdgeOfTheIsland", {{"L1", 10, 10}, {"L2", 40, 10}, {"TREE", 70, 10}},
            "", "[Leaves]\nItems = L1, L2\nMinMaxCount = 2 2\nStartTimeDelay = 0 0\nUpdateMultiply = 3 3\n" + wind);
    }
};

} // namespace

// A falling leaf of the group "Leaves" advances at its speed factor; an item of the group "leaves" (another
// case) and other items at the frame time.
TEST_F(IslandRoom, FallingLeavesOfTheGroupLeavesRunAtTheirSpeedFactor)
{
    CEdgeOfTheIsland& room = Open();
    CSpyItem* l1 = room.GetItem(L"L1");
    CSpyItem* l2 = room.GetItem(L"L2");
    CSpyItem* tree = room.GetItem(L"TREE");
    room.Update(0.1f, false); // the gust starts: both leaves wait hidden
    ASSERT_EQ(room.GetLeaves().GetActive().size(), 2u);
    room.Update(0.1f, false); // their delay of 0 is over: they show
    EXPECT_TRUE(l1->IsVisible());
    EXPECT_EQ(l1->GetRestartTimer(), 100.0f) << "a hidden leaf's timer stands";
    EXPECT_EQ(room.GetLeaves().GetLeafFactor(l1), 3.0f);
    room.Update(0.1f, false); // they fall: the still pictures end at once
    EXPECT_NEAR(l1->GetRestartTimer(), 100.0f - 0.3f, 1e-4f);
    EXPECT_NEAR(l2->GetRestartTimer(), 100.0f - 0.1f, 1e-4f);
    EXPECT_NEAR(tree->GetRestartTimer(), 100.0f - 0.3f, 1e-4f);
    EXPECT_TRUE(room.GetLeaves().GetActive().empty());
    EXPECT_EQ(room.GetLeaves().GetLeafFactor(l1), 1.0f) << "a finished leaf runs at the frame time";
    room.Update(0.1f, false);
    EXPECT_NEAR(l1->GetRestartTimer(), 100.0f - 0.4f, 1e-4f);
}

// While the room is not active no gust starts and the wind timer stands; a reset restarts the effect.
TEST_F(IslandRoom, AnInactiveRoomKeepsItsLeavesStill)
{
    CEdgeOfTheIsland& room = Open("WindTime = 1 1\n");
    room.Leave();
    ASSERT_FALSE(room.IsActive());
    for (int frame = 0; frame < 50; ++frame)
        room.Update(0.1f, false);
    EXPECT_EQ(room.GetLeaves().GetWindTimer(), 1.0f);
    EXPECT_TRUE(room.GetLeaves().GetActive().empty());
    EXPECT_FALSE(room.GetItem(L"L1")->IsVisible());
}
