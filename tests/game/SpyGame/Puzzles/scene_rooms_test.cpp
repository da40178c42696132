// The location rooms that live by themselves: the falling leaves, the cave's glints under one flickering light and the
// apartment's power surges, whose schedule a save keeps.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/FallingLeaves.h"
#include "game/SpyGame/Puzzles/LSCave.h"
#include "game/SpyGame/Puzzles/WHApartment.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/util/a_random.h"
#include "rooms_test_env.h"
#include "support/named_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using RoomsTest::Env;

namespace {

// A room of class Base loaded, reset and made active as the investigation does, with 20 x 20 objects named
// after its items and the given "room_ext.ini".
template <class Base>
class SceneRoom : public Base {
public:
    void SetActive(bool active) { this->mRoomState = active ? RoomState::Active : RoomState::Loaded; }
    std::vector<std::wstring> calls;
    bool RunUserFunctionIfExist(const std::wstring& name) override
    {
        calls.push_back(name);
        return Base::RunUserFunctionIfExist(name);
    }
};

template <class Base>
struct SceneRoomFixture {
    SceneRoomFixture(const std::string& className, const std::vector<std::string>& items, const std::string& roomExt,
                 const std::string& roomIni = "")
    {
        env.Room("Case", "Scene", className, "RoomSize = 800 600\n" + roomIni);
        std::string layouts, itemsIni;
        for (const std::string& name : items) {
            std::string object = name;
            for (char& c : object)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            layouts += "@" + object + " {Class=object, X=10, Y=10, Width=20, Height=20}\n";
            itemsIni += "[" + name + "]\nObject=" + object + "\n";
        }
        env.Write("_Locations/Case/Scene/layouts.list", layouts);
        env.Write("_Locations/Case/Scene/items.ini", itemsIni);
        if (!roomExt.empty()) env.Write("_Investigations/Case/Scene/room_ext.ini", roomExt);
        room.Create(env.rooms.get(), nullptr, nullptr);
        const std::wstring folder = L"gamedata:_Locations/Case/Scene/";
        room.Load(L"Scene", L"Case", folder, L"gamedata:_Investigations/Case/Scene/",
                  Qorv::aFileSystem::aPath(folder + L"room.ini"), false);
        room.AfterLoadInit(nullptr);
        room.Reset(true);
        room.SetActive(true);
    }
    ~SceneRoomFixture() { room.Unload(); }

    void Run(int frames, float dt = 0.04f)
    {
        for (int i = 0; i < frames; ++i)
            room.Update(dt, false);
    }

    Env env;
    SceneRoom<Base> room;
};

std::vector<std::wstring> Names(const std::vector<CSpyItem*>& items)
{
    std::vector<std::wstring> names;
    for (const CSpyItem* item : items)
        names.push_back(item->GetName());
    return names;
}

} // namespace

TEST(SceneRooms, RegisterUnderTheirKeys)
{
    for (const wchar_t* key : {L"LSCave", L"WHApartment"}) {
        EXPECT_FALSE(IsRoomClassNotBuilt(key)) << key;
        ASSERT_TRUE(RoomClassRegistry().count(key)) << key;
        EXPECT_EQ(RoomClassRegistry().at(key)()->GetClassName(), key);
    }
}

// The glints are found row by row up to the first gap (BLIK14 stays out behind the missing BLIK13); without
// [LIGHTER] the light stands at 0 and every glint turns transparent.
TEST(SceneRooms, CaveFindsItsGlintsAndStaysDarkWithoutALight)
{
    SceneRoomFixture<CLSCave> f("LSCave", {"BLIK11", "BLIK12", "BLIK14", "BLIK21", "ROCK"}, "");
    EXPECT_EQ(Names(f.room.GetGlints()), (std::vector<std::wstring>{L"BLIK11", L"BLIK12", L"BLIK21"}));
    f.Run(5);
    for (const CSpyItem* glint : f.room.GetGlints())
        EXPECT_EQ(glint->GetAlpha(), 0.0f) << glint->GetName();
    EXPECT_EQ(f.room.GetItem(L"BLIK14")->GetAlpha(), 1.0f);
}

// A light key with one number uses it for both ends: "LightAlpha = 0.6" holds the glints at 0.6 (read as
// 0.6 and 0 it would wander down to 0).
TEST(SceneRooms, CaveLightKeyWithOneNumberIsAFixedLevel)
{
    SceneRoomFixture<CLSCave> f("LSCave", {"BLIK11", "BLIK12"},
                            "[LIGHTER]\nLightAlpha = 0.6\nLightDelay = 0\nLightSpeed = 2\n");
    EXPECT_EQ(f.room.GetLighter().GetMinimum(), 0.6f);
    EXPECT_EQ(f.room.GetLighter().GetMaximum(), 0.6f);
    for (int frame = 0; frame < 50; ++frame) {
        f.Run(1);
        for (const CSpyItem* glint : f.room.GetGlints())
            ASSERT_NEAR(glint->GetAlpha(), 0.6f, 0.09f) << frame;
    }
}

// Seeded, the light wanders inside its range with every glint at the light's value; while the room is not
// active the glints keep their last alpha.
TEST(SceneRooms, CaveGlintsFollowTheLightOnlyWhileActive)
{
    Qorv::SRand(7);
    SceneRoomFixture<CLSCave> f("LSCave", {"BLIK11", "BLIK21", "BLIK31"},
                            "[LIGHTER]\nLightAlpha = 0.2, 0.9\nLightDelay = 0, 0.1\nLightSpeed = 1, 3\n");
    float low = 1.0f, high = 0.0f;
    for (int frame = 0; frame < 200; ++frame) {
        f.Run(1);
        const float value = f.room.GetLighter().GetValue();
        low = std::min(low, value);
        high = std::max(high, value);
        for (const CSpyItem* glint : f.room.GetGlints())
            ASSERT_EQ(glint->GetAlpha(), value) << frame;
    }
    EXPECT_GE(low, 0.2f - 3.0f * 0.04f);
    EXPECT_LE(high, 0.9f + 3.0f * 0.04f);
    EXPECT_GT(high - low, 0.3f) << "the light wanders";

    const float kept = f.room.GetGlints()[0]->GetAlpha();
    f.room.SetActive(false);
    f.Run(50);
    for (const CSpyItem* glint : f.room.GetGlints())
        EXPECT_EQ(glint->GetAlpha(), kept);
}

namespace {

constexpr char kApartmentExt[] = "[SETUP]\nLighters = LAMP1, LAMP2 NOSUCH\nTimerLeft = 0.1\nTimerRight = 0.3\n"
                                 "AlphaLeft = 0.1\nAlphaRight = 0.3\nPeriodLeft = 0.05\nPeriodRight = 0.1\n";

} // namespace

// Every surge starts with "script" (one call per change from waiting to flickering); the lamps dim during
// a surge and are back at 1 between surges; names the room lacks are skipped; no "Sound" means silence.
TEST(SceneRooms, ApartmentRunsTheScriptAtEachSurge)
{
    Qorv::SRand(3);
    SceneRoomFixture<CWHApartment> f("WHApartment", {"LAMP1", "LAMP2", "CHAIR"}, kApartmentExt);
    ASSERT_EQ(f.room.GetFlicker().GetItems().size(), 2u);
    EXPECT_EQ(f.room.GetSurgeSound(), nullptr);
    int surges = 0;
    bool dimmed = false;
    bool waiting = f.room.GetFlicker().IsWaiting();
    for (int frame = 0; frame < 300; ++frame) {
        f.room.calls.clear();
        f.Run(1, 0.02f);
        const bool nowWaiting = f.room.GetFlicker().IsWaiting();
        const bool started = waiting && !nowWaiting;
        surges += started ? 1 : 0;
        EXPECT_EQ(f.room.calls, started ? std::vector<std::wstring>{L"script"} : std::vector<std::wstring>{}) << frame;
        if (nowWaiting) {
            EXPECT_EQ(f.room.GetItem(L"LAMP1")->GetAlpha(), 1.0f) << frame;
        }
        dimmed = dimmed || f.room.GetItem(L"LAMP2")->GetAlpha() < 0.9f;
        waiting = nowWaiting;
    }
    EXPECT_GE(surges, 5);
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(f.room.GetItem(L"CHAIR")->GetAlpha(), 1.0f);

    // Not active: the schedule stands still.
    f.room.SetActive(false);
    const std::uint32_t index = f.room.GetFlicker().GetStepIndex();
    f.Run(100, 0.02f);
    EXPECT_EQ(f.room.GetFlicker().GetStepIndex(), index);
    EXPECT_TRUE(f.room.calls.empty());
}

// A save holds the schedule, its position and its timers: after a reset (a new schedule) the restore
// brings back the saved one, and the surges go on exactly as they would have.
TEST(SceneRooms, ApartmentScheduleSurvivesSaveAndRestore)
{
    Qorv::SRand(11);
    SceneRoomFixture<CWHApartment> f("WHApartment", {"LAMP1", "LAMP2"}, kApartmentExt);
    f.Run(37, 0.02f);
    ASSERT_GT(f.room.GetFlicker().GetStepIndex(), 0u);
    const std::vector<FlickerStep> steps = f.room.GetFlicker().GetSteps();
    const std::uint32_t index = f.room.GetFlicker().GetStepIndex();
    const bool waiting = f.room.GetFlicker().IsWaiting();
    const std::vector<std::uint8_t> saved = QorvTest::SaveNamed(f.room);

    // What the surges do next, from the saved moment on.
    std::vector<std::pair<std::uint32_t, bool>> expected;
    for (int frame = 0; frame < 60; ++frame) {
        f.Run(1, 0.02f);
        expected.emplace_back(f.room.GetFlicker().GetStepIndex(), f.room.GetFlicker().IsWaiting());
    }

    f.room.Reset(true);
    ASSERT_NE(f.room.GetFlicker().GetSteps()[0].wait, steps[0].wait) << "a reset draws a new schedule";
    QorvTest::RestoreNamed(f.room, saved);
    f.room.SetActive(true);
    ASSERT_EQ(f.room.GetFlicker().GetSteps().size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(f.room.GetFlicker().GetSteps()[i].wait, steps[i].wait) << i;
        EXPECT_EQ(f.room.GetFlicker().GetSteps()[i].repeats, steps[i].repeats) << i;
    }
    EXPECT_EQ(f.room.GetFlicker().GetStepIndex(), index);
    EXPECT_EQ(f.room.GetFlicker().IsWaiting(), waiting);
    for (int frame = 0; frame < 60; ++frame) {
        f.Run(1, 0.02f);
        ASSERT_EQ(std::make_pair(f.room.GetFlicker().GetStepIndex(), f.room.GetFlicker().IsWaiting()), expected[frame])
            << frame;
    }
}

namespace {

// A plain room with leaf items L1..L6 and the other item TREE, whose "room.ini" holds the given [Leaves].
struct SceneLeavesFixture : SceneRoomFixture<CRoomBase> {
    explicit SceneLeavesFixture(const std::string& leaves)
        : SceneRoomFixture<CRoomBase>("RoomBase", {"L1", "L2", "L3", "L4", "L5", "L6", "TREE"}, "", leaves)
    {
        effect.Load(room.GetRoomIni(), room.GetItems());
        effect.Restart();
    }
    std::set<std::int32_t> Counts()
    {
        std::set<std::int32_t> seen;
        for (int i = 0; i < 300; ++i)
            seen.insert(effect.DrawGustCount(static_cast<std::int32_t>(effect.GetLeaves().size())));
        return seen;
    }
    FallingLeaves effect;
};

} // namespace

// How many leaves a gust starts: the upper end of the draw is never reached and the count never exceeds
// the leaves (defaults 1, 3: four or more leaves give one or two, two or three give one, one gives one).
TEST(FallingLeaves, GustCountsFollowTheSettingsTable)
{
    Qorv::SRand(5);
    struct Case {
        const char* leaves;
        std::set<std::int32_t> counts;
    };
    const Case cases[] = {
        {"Items = L1", {1}},
        {"Items = L1 L2", {1}},
        {"Items = L1, L2, L3", {1}},
        {"Items = L1, L2, L3, L4", {1, 2}},
        {"Items = L1 L2 L3 L4 L5 L6", {1, 2}},
        {"Items = L1 L2 L3 L4 L5 L6\nMinMaxCount = 2 5", {2, 3, 4}},
        {"Items = L1 L2 L3\nMinMaxCount = 5 9", {3}},
        {"Items = L1 L2 L3 L4 L5 L6\nMinMaxCount = 0 3", {1, 2}},
    };
    for (const Case& c : cases) {
        SceneLeavesFixture f(std::string("[Leaves]\n") + c.leaves + "\n");
        EXPECT_EQ(f.Counts(), c.counts) << c.leaves;
    }
}

// A gust: the pause runs out, the chosen leaves start hidden with their delays; a delay that reaches exactly
// 0 shows the leaf in that frame; the speed factor holds for the gust's items only; the pause does not run
// while a leaf is in the gust; a leaf done (its animation stopped) stays shown and leaves the gust.
TEST(FallingLeaves, AGustShowsItsLeavesAndFreezesTheWind)
{
    Qorv::SRand(9);
    SceneLeavesFixture f("[Leaves]\nItems = L1, L2, L3, L4\nColorTable = ff102030, 0xFF405060\nMinMaxCount = 3 4\n"
                    "StartTimeDelay = 0.04 0.04\nWindTime = 0.1 0.1\nUpdateMultiply = 2 2\n");
    ASSERT_EQ(f.effect.GetLeaves().size(), 4u);
    EXPECT_EQ(f.effect.GetColours(), (std::vector<std::uint32_t>{0xFF102030u, 0xFF405060u}));
    for (const FallingLeaves::Leaf& leaf : f.effect.GetLeaves()) {
        EXPECT_FALSE(leaf.item->IsVisible());
        EXPECT_TRUE(leaf.item->GetColor() == 0xFF102030u || leaf.item->GetColor() == 0xFF405060u);
    }
    f.effect.Update(0.04f);
    f.effect.Update(0.04f);
    EXPECT_TRUE(f.effect.GetActive().empty());
    f.effect.Update(0.04f); // the pause of 0.1 s is over
    ASSERT_EQ(f.effect.GetActive().size(), 3u);
    EXPECT_FLOAT_EQ(f.effect.GetWindTimer(), 0.1f);
    std::vector<CSpyItem*> gust;
    for (std::uint32_t index : f.effect.GetActive()) {
        const FallingLeaves::Leaf& leaf = f.effect.GetLeaves()[index];
        EXPECT_EQ(leaf.state, FallingLeaves::Leaf::Waiting);
        EXPECT_FALSE(leaf.item->IsVisible());
        EXPECT_EQ(f.effect.GetLeafFactor(leaf.item), 2.0f);
        gust.push_back(leaf.item);
    }
    EXPECT_EQ(std::set<CSpyItem*>(gust.begin(), gust.end()).size(), 3u) << "three different leaves";
    EXPECT_EQ(f.effect.GetLeafFactor(f.room.GetItem(L"TREE")), 1.0f);

    f.effect.Update(0.04f); // the delay reaches 0: shown now
    for (CSpyItem* item : gust)
        EXPECT_TRUE(item->IsVisible());
    EXPECT_FLOAT_EQ(f.effect.GetWindTimer(), 0.1f);
    f.effect.Update(0.04f); // still pictures: the fall is over at once
    EXPECT_TRUE(f.effect.GetActive().empty());
    for (CSpyItem* item : gust) {
        EXPECT_TRUE(item->IsVisible());
        EXPECT_EQ(f.effect.GetLeafFactor(item), 1.0f);
    }
    EXPECT_FLOAT_EQ(f.effect.GetWindTimer(), 0.1f) << "the pause starts after the gust";
    f.effect.Update(0.04f);
    EXPECT_FLOAT_EQ(f.effect.GetWindTimer(), 0.06f);
}

// An unknown leaf name is logged and skipped, the others keep their order; without a [Leaves] section
// there are no leaves and no gust ever starts.
TEST(FallingLeaves, MissingItemsAndMissingSection)
{
    {
        QorvTest::CaptureLog log;
        SceneLeavesFixture f("[Leaves]\nItems = L3,, NOPE L1\n");
        std::vector<std::wstring> names;
        for (const FallingLeaves::Leaf& leaf : f.effect.GetLeaves())
            names.push_back(leaf.item->GetName());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"L3", L"L1"}));
        EXPECT_TRUE(std::any_of(log.errors.begin(), log.errors.end(), [](const std::wstring& line) {
            return line.find(L"Cannot find item: \"NOPE\"") != std::wstring::npos;
        }));
    }
    SceneLeavesFixture f("");
    EXPECT_TRUE(f.effect.GetLeaves().empty());
    for (int i = 0; i < 300; ++i)
        f.effect.Update(0.04f);
    EXPECT_TRUE(f.effect.GetActive().empty());
}
