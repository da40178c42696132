// The scripted scene rooms: the box pushed along its line under the neon sign (its ends, its scale, the
// sign's fade, the alarm, a line without width, surges without time, the save) and the underground
// chamber's rats and strikes (the run group, the random groups, conflicts, the rat R10, the name pattern).
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/BSExterior.h"
#include "game/SpyGame/Puzzles/UndergroundChamber.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/util/a_random.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

using RoomsTest::Env;

namespace {

struct Object {
    std::string item;
    int x, y, width, height;
    std::string more = "";
};

// Layout lines and item sections of plain objects named after the items in lower case.
void WriteObjects(const Env& env, const std::string& roomFolder, const std::vector<Object>& objects)
{
    std::string layouts, items;
    for (const Object& o : objects) {
        std::string name;
        for (const char c : o.item)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') name += static_cast<char>(std::tolower(c));
        layouts += "@" + name + " {Class=object, X=" + std::to_string(o.x) + ", Y=" + std::to_string(o.y) +
                   ", Width=" + std::to_string(o.width) + ", Height=" + std::to_string(o.height) + "}\n";
        items += "[" + o.item + "]\nObject=" + name + "\n" + o.more;
    }
    env.Write(roomFolder + "layouts.list", layouts);
    env.Write(roomFolder + "items.ini", items);
}

// A room of class Room built from data, reset and made active (so its Update runs its play).
template <class Room>
struct SceneFixture {
    SceneFixture(const std::string& className, const std::vector<Object>& objects, const std::string& roomExt,
                 const std::string& moreRoomKeys = "")
    {
        env.Room("Case", "Scene", className, "RoomSize = 800 600\n" + moreRoomKeys);
        WriteObjects(env, "_Locations/Case/Scene/", objects);
        env.Write("_Investigations/Case/Scene/room_ext.ini", roomExt);
        room.Create(env.rooms.get(), nullptr, nullptr);
        const std::wstring folder = L"gamedata:_Locations/Case/Scene/";
        room.Load(L"Scene", L"Case", folder, L"gamedata:_Investigations/Case/Scene/",
                  Qorv::aFileSystem::aPath(folder + L"room.ini"), false);
        room.AfterLoadInit(nullptr);
        Qorv::SRand(7);
        room.Reset(true);
        room.SetPosition({0.0f, 0.0f});
        room.Activate();
    }
    ~SceneFixture() { room.Unload(); }

    Env env;
    Room room;
};

class BoxRoom : public CBSExterior {
public:
    void Activate() { mRoomState = RoomState::Active; }
};

// The box at (500, 400), 100 x 50, the sign on it, the line from P2 (500, 450) to P1 (600, 450).
std::vector<Object> BoxObjects(int p1x = 600, int p1y = 450)
{
    return {{"BOX", 500, 400, 100, 50}, {"#S_BOX", 490, 440, 120, 20}, {"BOX_NEON", 520, 380, 60, 20},
            {"P1", p1x, p1y, 4, 4},      {"P2", 500, 450, 4, 4},         {"LAMP", 100, 100, 20, 20}};
}

constexpr char kBoxSetup[] = "[SETUP]\nLighters = BOX_NEON, LAMP, NOSUCH\nLeftLength = 300\nRightLength = 30\n"
                             "LeftAlarmBorder = 350\nRightAlarmBorder = 450\nTimerLeft = 0.1\nTimerRight = 0.1\n"
                             "AlphaLeft = 0.2\nAlphaRight = 0.2\nPeriodLeft = 0.1\nPeriodRight = 0.1\n";

} // namespace

// Pushed left the box stops exactly at the left end, scaled 0.7, its sign faded out, its shadow moved
// with it; pushed right it stops at the right end, scaled 1.01. The first active frame reports the alarm
// state, and moving into the alarm's zone reports it again.
TEST(BoxAndChamberRooms, TheBoxStopsAtTheEndsScaledAndTheSignFadesTowardsTheFarEnd)
{
    EXPECT_FALSE(IsRoomClassNotBuilt(L"BSExterior"));
    EXPECT_EQ(RoomClassRegistry().at(L"BSExterior")()->GetClassName(), L"BSExterior");
    SceneFixture<BoxRoom> f("BSExterior", BoxObjects(), kBoxSetup);
    BoxRoom& room = f.room;
    EXPECT_FLOAT_EQ(room.GetLeftEnd().x, 200.0f);
    EXPECT_FLOAT_EQ(room.GetRightEnd().x, 530.0f);
    room.Update(0.02f, false);
    EXPECT_TRUE(room.IsOutOfAlarm()) << "the box at 500..600 is right of the zone";
    EXPECT_FALSE(room.IsUnderAlarm());

    for (int k = 0; k < 3; ++k)
        room.Push(-50.0f);
    room.Update(0.02f, false);
    EXPECT_TRUE(room.IsUnderAlarm()) << "the box at 350..450 is under the alarm";
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(room.Push(-50.0f) || k >= 3) << k;
    EXPECT_FALSE(room.Push(-50.0f)) << "at the end the box stands";
    EXPECT_FLOAT_EQ(room.GetBoxPosition().x, 200.0f);
    EXPECT_NEAR(room.ScaleAt(room.GetBoxPosition()), 0.7f, 1e-5f);
    const CSpyItem* box = room.GetItem(L"BOX");
    EXPECT_NEAR(box->GetHeight(), 35.0f, 0.01f);
    EXPECT_NEAR(box->GetPos().y + box->GetHeight(), 450.0f, 0.01f) << "the bottom edge stays on the line";
    EXPECT_NEAR(room.GetItem(L"#S_BOX")->GetPos().x, 190.0f, 0.01f);
    room.Update(0.02f, false);
    EXPECT_FLOAT_EQ(room.GetItem(L"BOX_NEON")->GetAlpha(), 0.0f);

    for (int k = 0; k < 20; ++k)
        room.Push(50.0f);
    EXPECT_FLOAT_EQ(room.GetBoxPosition().x, 530.0f);
    EXPECT_NEAR(room.ScaleAt(room.GetBoxPosition()), 1.01f, 1e-5f);
}

// Shifted so that the screen's left edge meets the line at x 300, a box with residue 1 stops there,
// before the line's left end at 200.
TEST(BoxAndChamberRooms, TheBoxStopsAtTheScreenEdgeWithItsResidue)
{
    SceneFixture<BoxRoom> f("BSExterior", BoxObjects(), kBoxSetup);
    f.room.SetPosition({-300.0f, 0.0f});
    EXPECT_FLOAT_EQ(f.room.GetLeftScreenPoint().x, 300.0f);
    for (int k = 0; k < 20; ++k)
        f.room.Push(-50.0f);
    EXPECT_FLOAT_EQ(f.room.GetBoxPosition().x, 300.0f);
}

// A line of no width (P1 on P2) or a vertical one, and surges without time, leave every value finite and
// the lights at full alpha.
TEST(BoxAndChamberRooms, ADegenerateLineAndZeroPeriodsKeepTheRoomUsable)
{
    const std::string zeroPeriods = "[SETUP]\nLighters = LAMP\nTimerLeft = 0\nTimerRight = 0\nPeriodLeft = 0\n"
                                    "PeriodRight = 0\n";
    for (const auto& [x, y] : {std::pair{500, 450}, std::pair{500, 300}}) {
        QorvTest::CaptureLog log;
        SceneFixture<BoxRoom> f("BSExterior", BoxObjects(x, y), zeroPeriods);
        f.room.SetPosition({-100.0f, 0.0f});
        for (int k = 0; k < 20; ++k) {
            f.room.Push(-40.0f);
            f.room.Update(0.02f, false);
        }
        const Qorv::aVector2 box = f.room.GetBoxPosition();
        EXPECT_TRUE(std::isfinite(box.x) && std::isfinite(box.y)) << x << "," << y;
        EXPECT_TRUE(std::isfinite(f.room.GetLeftScreenPoint().x));
        EXPECT_FLOAT_EQ(f.room.GetItem(L"LAMP")->GetAlpha(), 1.0f);
        EXPECT_EQ(log.HasError(L"\"P1\" and \"P2\""), y == 450);
    }
}

// A surge dims the lighters towards the step's minimum and brings them back to 1; the sign follows.
TEST(BoxAndChamberRooms, ASurgeDimsTheLightersAndBringsThemBack)
{
    SceneFixture<BoxRoom> f("BSExterior", BoxObjects(), kBoxSetup);
    float lowest = 1.0f;
    bool back = false;
    for (int k = 0; k < 30 && !back; ++k) {
        f.room.Update(0.02f, false);
        const float alpha = f.room.GetItem(L"LAMP")->GetAlpha();
        back = lowest < 0.7f && alpha == 1.0f;
        lowest = std::min(lowest, alpha);
        EXPECT_FLOAT_EQ(f.room.GetItem(L"BOX_NEON")->GetAlpha(), alpha) << "the sign at the origin flickers in step";
    }
    EXPECT_LT(lowest, 0.4f);
    EXPECT_TRUE(back);
    EXPECT_EQ(f.room.GetFlicker().GetItems().size(), 2u) << "a lighter the room lacks is left out";
}

// The box pushed half-way is saved and comes back there after a reset.
TEST(BoxAndChamberRooms, TheBoxPositionIsSaved)
{
    Env env;
    env.Room("Case", "Box", "BSExterior", "RoomSize = 800 600\n");
    WriteObjects(env, "_Locations/Case/Box/", BoxObjects());
    env.Write("_Investigations/Case/Box/room_ext.ini", kBoxSetup);
    env.Investigation("Case", "Box\n");
    env.LoadInvestigation(L"Case");
    CBSExterior& room = *env.Get<CBSExterior>(L"Box");
    room.Reset(true);
    room.SetPosition({0.0f, 0.0f});
    room.Push(-120.0f);
    const std::vector<std::uint8_t> saved = env.Save();
    room.Reset(true);
    EXPECT_FLOAT_EQ(room.GetBoxPosition().x, 500.0f);
    env.Restore(saved);
    EXPECT_FLOAT_EQ(room.GetBoxPosition().x, 380.0f);
    EXPECT_FLOAT_EQ(room.GetLeftEnd().x, 200.0f);
}

namespace {

class ChamberRoom : public CUndergroundChamber {
public:
    void Activate() { mRoomState = RoomState::Active; }
};

std::vector<Object> ChamberObjects()
{
    std::vector<Object> objects{{"POS11", 100, 500, 4, 4}, {"POS12", 500, 300, 4, 4}, {"POS21", 100, 300, 4, 4},
                                {"POS31", 500, 100, 4, 4}, {"CICK1_SPARKLE", 0, 0, 10, 10},
                                {"CICK2_SPARKLE", 0, 0, 10, 10}, {"CICK3_SPARKLE", 0, 0, 10, 10},
                                {"SLEDGEHAMMER", 0, 0, 10, 10}, {"RUN1", 0, 0, 10, 10}, {"RUN2", 0, 0, 10, 10}};
    for (int i = 1; i <= 10; ++i)
        objects.push_back({"R" + std::to_string(i), 10 * i, 200, 10, 10});
    return objects;
}

std::string ChamberRats(const std::string& sizes, const std::string& conflicts)
{
    return "[Rats]\nTimeForGenRats = 0.1 0.1\nRatsDelayAnim = 0 0\nRatsCountInGroup = " + sizes +
           "\nRatsConflicts = " + conflicts + "\nRatsFormat = R%d\nRatsCount = 10\nRunRats = RUN1, RUN2\n";
}

} // namespace

// "RatsRun" shows the run group once; its end (the plain items play no animation) switches the random
// rats on; groups of 1 and 3 hold one or two rats, never both of a conflict pair.
TEST(BoxAndChamberRooms, TheRunGroupEndsInRandomGroupsOfRatsThatKeepTheirConflicts)
{
    EXPECT_FALSE(IsRoomClassNotBuilt(L"UndergroundChamber"));
    EXPECT_EQ(RoomClassRegistry().at(L"UndergroundChamber")()->GetClassName(), L"UndergroundChamber");
    SceneFixture<ChamberRoom> f("UndergroundChamber", ChamberObjects(), "", ChamberRats("1, 3", "1, 2, 3, 4"));
    ChamberRoom& room = f.room;
    ASSERT_EQ(room.GetRats().size(), 10u);
    EXPECT_EQ(room.GetConflicts().size(), 2u);
    EXPECT_FALSE(room.GetItem(L"RUN1")->IsVisible());
    room.RunUserFuncFromCode(L"RatsRun");
    EXPECT_TRUE(room.IsRunGroupPlaying());
    EXPECT_TRUE(room.GetItem(L"RUN2")->IsVisible());
    room.Update(0.02f, false);
    EXPECT_FALSE(room.IsRunGroupPlaying());
    EXPECT_TRUE(room.AreRandomRatsOn());
    EXPECT_FALSE(room.GetItem(L"RUN2")->IsVisible());

    for (int group = 0; group < 40; ++group) {
        for (int k = 0; k < 10 && room.GetRunningList().empty(); ++k)
            room.Update(0.02f, false);
        const std::vector<std::uint32_t> running = room.GetRunningList();
        ASSERT_GE(running.size(), 1u);
        ASSERT_LE(running.size(), 2u);
        const auto has = [&](std::uint32_t i) { return std::find(running.begin(), running.end(), i) != running.end(); };
        EXPECT_FALSE(has(0) && has(1));
        EXPECT_FALSE(has(2) && has(3));
        room.Update(0.02f, false); // the rats start and, playing no animation, finish
        room.Update(0.02f, false);
        EXPECT_TRUE(room.GetRunningList().empty());
    }
}

// A maximum below the minimum still draws: min + (rand() mod (max - min)), so 4 and 2 give groups of 4 or 5.
TEST(BoxAndChamberRooms, AGroupMaximumBelowTheMinimumDrawsAboveTheMinimum)
{
    SceneFixture<ChamberRoom> f("UndergroundChamber", ChamberObjects(), "", ChamberRats("4, 2", ""));
    ChamberRoom& room = f.room;
    room.RunUserFuncFromCode(L"RatsRun");
    room.Update(0.02f, false);
    std::set<std::size_t> sizes;
    for (int group = 0; group < 40; ++group) {
        for (int k = 0; k < 10 && room.GetRunningList().empty(); ++k)
            room.Update(0.02f, false);
        sizes.insert(room.GetRunningList().size());
        room.Update(0.02f, false);
        room.Update(0.02f, false);
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{4u, 5u}));
}

// A strike shows its line's spark at the mouse's x only with the sledgehammer on the cursor; the first
// "strike1" retires R10 (it keeps its place, hides and never runs again), the others leave the rats. An
// odd conflict list is ignored as a whole.
TEST(BoxAndChamberRooms, TheSledgehammerStrikesSparkOnTheirLinesAndRetireR10Once)
{
    SceneFixture<ChamberRoom> f("UndergroundChamber", ChamberObjects(), "", ChamberRats("2, 2", "1, 2, 3"));
    ChamberRoom& room = f.room;
    EXPECT_TRUE(room.GetConflicts().empty()) << "an odd conflict list is ignored as a whole";
    room.RunUserFuncFromCode(L"strike1");
    EXPECT_FALSE(room.GetItem(L"CICK1_SPARKLE")->IsVisible()) << "no hammer, no spark";
    EXPECT_FALSE(room.GetRats()[9].retired);

    room.SetHeldItem(room.GetItem(L"SLEDGEHAMMER"));
    room.RunUserFuncFromCode(L"strike2");
    EXPECT_TRUE(room.GetItem(L"CICK2_SPARKLE")->IsVisible());
    EXPECT_FALSE(room.GetRats()[9].retired);
    room.RunUserFuncFromCode(L"strike1");
    const CSpyItem* spark = room.GetItem(L"CICK1_SPARKLE");
    EXPECT_TRUE(spark->IsVisible());
    // The mouse rests at x 0: the line from (100, 500) to (500, 300) there is at y 550.
    EXPECT_NEAR(spark->GetPos().x, 0.0f, 0.01f);
    EXPECT_NEAR(spark->GetPos().y, 550.0f, 0.01f);
    ASSERT_EQ(room.GetRats().size(), 10u) << "R10 keeps its place";
    EXPECT_TRUE(room.GetRats()[9].retired);

    room.RunUserFuncFromCode(L"RunRatsRun");
    for (int k = 0; k < 400; ++k) {
        room.Update(0.02f, false);
        for (const std::uint32_t i : room.GetRunningList())
            ASSERT_NE(i, 9u) << "a retired rat never runs";
    }
    EXPECT_FALSE(room.GetItem(L"R10")->IsVisible());
}

// A pattern with one integer conversion at most names rats (without one, the pattern as it stands); one that
// would read another argument is logged and gives no rats. A missing pattern names each rat "", which is
// looked up (and logged) as any name.
TEST(BoxAndChamberRooms, TheRatNamePatternTakesOneIntegerConversionAtMost)
{
    const struct {
        const wchar_t* pattern;
        const wchar_t* name; // null: refused
    } cases[] = {{L"R%d", L"R7"},  {L"R%02d", L"R07"}, {L"%%R%u", L"%R7"}, {L"R", L"R"},     {L"", L""},
                 {L"R%%", L"R%"},  {L"R%s", nullptr},  {L"R%d%d", nullptr}, {L"R%n", nullptr}, {L"R%", nullptr},
                 {L"R%123d", nullptr}, {L"R%ld", nullptr}};
    for (const auto& c : cases) {
        const std::optional<std::wstring> name = CUndergroundChamber::FormatRatName(c.pattern, 7);
        ASSERT_EQ(name.has_value(), c.name != nullptr) << c.pattern;
        if (c.name) {
            EXPECT_EQ(*name, c.name) << c.pattern;
        }
    }

    {
        QorvTest::CaptureLog log;
        SceneFixture<ChamberRoom> f("UndergroundChamber", ChamberObjects(), "",
                                    "[Rats]\nRatsFormat = R%s%n\nRatsCount = 10\nRunRats = RUN1\n");
        EXPECT_TRUE(f.room.GetRats().empty());
        EXPECT_TRUE(log.HasError(L"RatsFormat"));
    }
    QorvTest::CaptureLog log;
    SceneFixture<ChamberRoom> f("UndergroundChamber", ChamberObjects(), "", "[Rats]\nRatsCount = 2\nRunRats = RUN1\n");
    EXPECT_TRUE(f.room.GetRats().empty());
    EXPECT_TRUE(log.HasError(L"Cannot find key \"RatsFormat\""));
    EXPECT_EQ(RoomsTest::LinesFrom(log, L"CSpyItemManager::GetItemConst(). Cannot find item: \"\"").size(), 2u);
}
