// The window lock: the dealt field, slides and latches, the skip's arrangement and the saved field.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/WindowLock.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/util/a_random.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "rooms_test_env.h"
#include "support/window_lock_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

using RoomsTest::Env;
using RoomsTest::LinesFrom;

namespace {

constexpr char kRoomIni[] = "[TileFieldData]\n"
                            "Tile_TopLeft = T1\nTile_TopRight = T2\nTile_TopBoth = T3\n"
                            "Tile_BottomLeft = T4\nTile_BottomRight = T5\nTile_BottomBoth = T6\n"
                            "TilesPerLine = 2\nMargin = 4\nFieldPos = 100, 200\nSwitchMargin = 6\n"
                            "LeftSwitchOffset = 10\nRightSwitchOffset = 70\n"
                            "SwitchItem_TopUnlocked = TOP_OPEN\nSwitchItem_TopLocked = TOP_SHUT\n"
                            "SwitchItem_BottomUnlocked = BOTTOM_OPEN\nSwitchItem_BottomLocked = BOTTOM_SHUT\n"
                            "TopLayer = FRAME, NO_SUCH_ITEM\n";

struct WindowWorld {
    explicit WindowWorld(const std::string& ini = kRoomIni)
    {
        env.Room("House", "Window", "WindowLock", ini);
        std::string layouts;
        std::string items;
        for (const char* name : {"t1", "t2", "t3", "t4", "t5", "t6"})
            layouts += std::string(name) + " {X=0, Y=0, Width=100, Height=100}\n";
        layouts += "top_open {X=0, Y=0, Width=20, Height=30}\ntop_shut {X=0, Y=0, Width=20, Height=50}\n"
                   "bottom_open {X=0, Y=0, Width=20, Height=30}\nbottom_shut {X=0, Y=0, Width=20, Height=50}\n"
                   "frame {X=0, Y=0, Width=400, Height=20}\n";
        for (const char* name : {"T1", "T2", "T3", "T4", "T5", "T6", "TOP_OPEN", "TOP_SHUT", "BOTTOM_OPEN", "BOTTOM_SHUT", "FRAME"}) {
            std::string object(name);
            std::transform(object.begin(), object.end(), object.begin(), [](char c) { return char(std::tolower(c)); });
            items += "[" + std::string(name) + "]\nObject=" + object + "\n";
        }
        env.Write("_Locations/House/Window/layouts.list", layouts);
        env.Write("_Locations/House/Window/items.ini", items);
        env.Investigation("Case", "Window\n");
        env.LoadInvestigation(L"Case");
        room = env.Get<CWindowLock>(L"Window");
    }

    CLockField& Field() { return *room->GetField(); }
    Qorv::aVector2 TileCentre(std::size_t cell) { return Field().CellPosition(cell) + Qorv::aVector2(50.0f, 50.0f); }
    static Qorv::aVector2 Centre(const Qorv::aShortRect& r)
    {
        return {r.x + r.width / 2.0f, r.y + r.height / 2.0f};
    }
    // Clicks the switch's latches the type asks for until both are open.
    void OpenLatches(std::size_t index)
    {
        CLockSwitch& s = Field().GetSwitch(index);
        if (s.IsLeftClosed()) Field().Click(Centre(s.GetCurrentScreenRect(true)), {});
        if (s.IsRightClosed()) Field().Click(Centre(s.GetCurrentScreenRect(false)), {});
    }
    std::vector<std::int32_t> Types()
    {
        std::vector<std::int32_t> types;
        for (const auto& tile : Field().GetTiles())
            types.push_back(tile->GetType());
        return types;
    }
    std::size_t EmptyCell()
    {
        const std::vector<std::int32_t> types = Types();
        return static_cast<std::size_t>(std::find(types.begin(), types.end(), 0) - types.begin());
    }

    Env env;
    CWindowLock* room = nullptr;
};

} // namespace

// Every deal has one empty tile, switches asking for the tiles of their own row, tiles at their cells and
// an arrangement that slides can sort; the skip's arrangement puts a tile of its type under every switch
// and inverts every latch (all open after the deal, so all close).
TEST(WindowLock, EveryDealIsWholeSortableAndTheSkipSolvesIt)
{
    WindowWorld world;
    ASSERT_NE(world.room, nullptr);
    EXPECT_FALSE(IsRoomClassNotBuilt(L"WindowLock"));
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        Qorv::SRand(seed);
        world.room->Reset(true);
        CLockField& field = world.Field();
        ASSERT_TRUE(field.IsWhole()) << seed;
        EXPECT_TRUE(field.IsReachable()) << seed;
        std::vector<std::int32_t> tiles = world.Types();
        std::vector<std::int32_t> switches;
        std::vector<int> asked;
        for (const auto& s : field.GetSwitches())
            asked.push_back(s->GetType());
        EXPECT_NE(QorvTest::NextWindowLockSlide({tiles.begin(), tiles.end()}, asked, 2), -2) << seed << ": no slides sort it";
        for (std::size_t i = 0; i < 4; ++i) {
            switches.push_back(field.GetSwitches()[i]->GetType());
            EXPECT_EQ(field.GetTiles()[i]->GetPosition(), field.CellPosition(i)) << seed;
            const std::int32_t type = switches.back();
            EXPECT_TRUE(type == 0 || (i < 2 ? type <= 3 : type >= 4)) << seed << " switch " << i;
        }
        std::sort(tiles.begin(), tiles.end());
        std::sort(switches.begin(), switches.end());
        EXPECT_EQ(tiles, switches) << seed;
        EXPECT_FALSE(world.room->IsStarted());

        field.AutoSolve();
        EXPECT_TRUE(field.IsSolved()) << seed;
        for (std::size_t i = 0; i < 4; ++i) {
            const CLockSwitch& s = *field.GetSwitches()[i];
            EXPECT_EQ(field.GetTiles()[i]->GetType(), s.GetType()) << seed;
            EXPECT_TRUE(s.IsLeftClosed() && s.IsRightClosed()) << seed << " switch " << i;
        }
    }
    ASSERT_EQ(world.room->GetTopLayer().size(), 1u);
    EXPECT_EQ(world.room->GetTopLayer()[0]->GetName(), L"FRAME");
}

// A placement key beyond 4096 pixels either way or not a number is logged naming file and key and 0 is
// taken: the field is dealt at its place with the others kept.
TEST(WindowLock, PlacementsBeyondAnyScreenAreLoggedAndTakeZero)
{
    const struct {
        const char* from;
        const char* to;
        const wchar_t* key;
        const wchar_t* value;
        Qorv::aVector2 secondCell;
    } cases[] = {
        {"Margin = 4", "Margin = 1e30", L"Margin", L"1e30", {200.0f, 200.0f}},
        {"FieldPos = 100, 200", "FieldPos = 2147483647, 200", L"FieldPos", L"2147483647, 200", {104.0f, 0.0f}},
        {"SwitchMargin = 6", "SwitchMargin = nan", L"SwitchMargin", L"nan", {204.0f, 200.0f}},
        {"LeftSwitchOffset = 10", "LeftSwitchOffset = -1e30", L"LeftSwitchOffset", L"-1e30", {204.0f, 200.0f}},
        {"RightSwitchOffset = 70", "RightSwitchOffset = 5000", L"RightSwitchOffset", L"5000", {204.0f, 200.0f}},
    };
    for (const auto& c : cases) {
        std::string ini = kRoomIni;
        ini.replace(ini.find(c.from), std::strlen(c.from), c.to);
        QorvTest::CaptureLog log;
        WindowWorld world(ini);
        world.room->Reset(true);
        // "nan" reads as no number: 0, with no line.
        EXPECT_EQ(log.HasError(std::wstring(L"room.ini [TileFieldData] ") + c.key + L" = " + c.value +
                               L": outside -4096 to 4096; 0 is taken"),
                  std::wstring(c.value) != L"nan")
            << c.to;
        EXPECT_EQ(world.Field().CellPosition(1), c.secondCell) << c.to;
        EXPECT_TRUE(world.Field().IsWhole()) << c.to;
    }
}

// In the solved arrangement: a closed latch pins its tile; opened, the tile slides into the empty cell
// next to it, but not diagonally; a latch over a tile without its hook stays open.
TEST(WindowLock, LatchesPinTilesAndCloseOnlyOverTheirHooks)
{
    WindowWorld world;
    Qorv::SRand(7);
    world.room->Reset(true);
    CLockField& field = world.Field();
    field.UpdateScreenRects({}, {1.0f, 1.0f});
    field.AutoSolve();
    // The skip's arrangement closes every latch; only the latches each switch asks for stay closed here.
    for (const auto& s : field.GetSwitches()) {
        const std::int32_t t = s->GetType();
        if (s->IsLeftClosed() != (t == 1 || t == 3 || t == 4 || t == 6)) s->ToggleLeft();
        if (s->IsRightClosed() != (t == 2 || t == 3 || t == 5 || t == 6)) s->ToggleRight();
    }
    const std::size_t empty = world.EmptyCell();
    const std::size_t beside = empty ^ 1u;   // same row, the other column
    const std::size_t diagonal = empty ^ 3u; // the other row and column
    const std::vector<std::int32_t> solved = world.Types();

    EXPECT_EQ(field.Click(world.TileCentre(beside), {}), CLockField::kNothing);
    EXPECT_EQ(world.Types(), solved);

    world.OpenLatches(diagonal);
    EXPECT_EQ(field.Click(world.TileCentre(diagonal), {}), CLockField::kTile);
    EXPECT_EQ(world.Types(), solved) << "no diagonal slide";
    EXPECT_EQ(field.Click(world.TileCentre(empty), {}), CLockField::kNothing) << "the empty cell is never hit";

    world.OpenLatches(beside);
    EXPECT_FALSE(field.GetSwitch(beside).AnyClosed());
    EXPECT_FALSE(field.IsSolved());
    EXPECT_EQ(field.Click(world.TileCentre(beside), {}), CLockField::kTile);
    EXPECT_EQ(world.Types()[empty], solved[beside]);
    EXPECT_EQ(world.Types()[beside], 0);

    // The switch now stands over the empty cell: its latches do not close.
    CLockSwitch& over = field.GetSwitch(beside);
    const bool left = over.GetType() != 2 && over.GetType() != 5;
    EXPECT_EQ(field.Click(WindowWorld::Centre(over.GetCurrentScreenRect(left)), {}), CLockField::kUnlatched);
    EXPECT_FALSE(over.AnyClosed());
    // Slid back, the latch closes over its hook again.
    EXPECT_EQ(field.Click(world.TileCentre(empty), {}), CLockField::kTile);
    EXPECT_EQ(field.Click(WindowWorld::Centre(over.GetCurrentScreenRect(left)), {}), CLockField::kLatched);
    EXPECT_TRUE(left ? over.IsLeftClosed() : over.IsRightClosed());
}

// Without "StartPuzzle" the skip solves nothing; started, it sorts the tiles, inverts every latch, wins and
// closes input; a second "StartPuzzle" does not reopen a solved lock.
TEST(WindowLock, TheSkipSolvesOnlyAStartedLock)
{
    WindowWorld world;
    world.room->Reset(true);
    world.room->SkipPuzzle();
    EXPECT_FALSE(world.room->IsSolved());
    world.room->RunUserFuncFromCode(L"startpuzzle");
    EXPECT_FALSE(world.room->IsStarted()) << "the command is exact";
    world.room->RunUserFuncFromCode(L"StartPuzzle");
    world.room->GetFlags().solveButton = true;
    world.Field().UpdateScreenRects({}, {1.0f, 1.0f});
    CLockSwitch& first = world.Field().GetSwitch(0);
    first.ToggleLeft();
    world.room->SkipPuzzle();
    EXPECT_TRUE(world.room->IsSolved());
    EXPECT_FALSE(world.room->IsStarted());
    EXPECT_FALSE(first.IsLeftClosed()) << "every latch is inverted: a closed one opens";
    EXPECT_TRUE(first.IsRightClosed());
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(world.Field().GetSwitch(i).IsLeftClosed() && world.Field().GetSwitch(i).IsRightClosed()) << i;
    EXPECT_FALSE(world.room->GetFlags().solveButton);
    world.room->Reset(true);
    EXPECT_FALSE(world.room->IsSolved());
}

// The saved field comes back into the field the reset built, with its tiles and latches; the counts are
// not saved, so a save whose row length does not fit that field is refused as damaged. A save whose field
// is not whole is logged and a new field dealt.
TEST(WindowLock, TheSavedFieldComesBackIntoTheResetField)
{
    WindowWorld world;
    Qorv::SRand(11);
    world.room->Reset(true);
    world.Field().UpdateScreenRects({}, {1.0f, 1.0f});
    world.room->RunUserFuncFromCode(L"StartPuzzle");
    world.Field().AutoSolve();
    world.Field().GetSwitch(1).ToggleRight();
    const std::vector<std::int32_t> types = world.Types();
    const std::vector<std::uint8_t> saved = world.env.Save();

    Qorv::SRand(12);
    world.room->Reset(true);
    world.env.Restore(saved);
    CLockField& field = world.Field();
    EXPECT_EQ(field.GetTilesPerLine(), 2);
    ASSERT_EQ(field.GetTiles().size(), 4u);
    EXPECT_EQ(world.Types(), types);
    EXPECT_FALSE(field.GetSwitch(1).IsRightClosed());
    EXPECT_TRUE(field.GetSwitch(1).IsLeftClosed());
    EXPECT_TRUE(world.room->IsStarted());
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(field.GetTiles()[i]->GetPosition(), field.CellPosition(i));
        const bool hasItem = field.GetTiles()[i]->GetItem() != nullptr;
        EXPECT_EQ(hasItem, types[i] != 0);
    }
    EXPECT_EQ(field.GetSwitch(2).GetScreenRect(CLockSwitch::kLeftOpen).width, 20);

    world.room->GetRoomIni().SetSectionValue(L"TileFieldData", L"TilesPerLine", L"3");
    world.room->Reset(true);
    {
        QorvTest::CaptureLog log;
        EXPECT_THROW(world.env.Restore(saved), Qorv::aSerialize::aSerializeException);
        EXPECT_TRUE(log.HasError(L"the saved 4 field cells does not fit the room"));
    }

    world.room->GetRoomIni().SetSectionValue(L"TileFieldData", L"TilesPerLine", L"0");
    QorvTest::CaptureLog quiet;
    world.room->Reset(true);
    const std::vector<std::uint8_t> empty = world.env.Save();
    world.room->GetRoomIni().SetSectionValue(L"TileFieldData", L"TilesPerLine", L"2");
    QorvTest::CaptureLog log;
    world.env.Restore(empty);
    EXPECT_EQ(LinesFrom(log, L"CWindowLock::Serialize").size(), 1u);
    EXPECT_TRUE(world.Field().IsWhole());
}

// A row of more than 64 tiles is cut to 64 with one log line naming the file, the section and the key, and
// the cut field is dealt whole.
TEST(WindowLock, TileCountsAreBoundedAndLoggedOnce)
{
    WindowWorld world;
    for (const wchar_t* count : {L"2000000000", L"65"}) {
        SCOPED_TRACE(std::string(count, count + std::wcslen(count)));
        world.room->GetRoomIni().SetSectionValue(L"TileFieldData", L"TilesPerLine", count);
        QorvTest::CaptureLog log;
        Qorv::SRand(3);
        world.room->Reset(true);
        EXPECT_EQ(world.Field().GetTilesPerLine(), 64);
        EXPECT_EQ(world.Field().GetTiles().size(), 128u);
        EXPECT_TRUE(world.Field().IsWhole());
        EXPECT_EQ(log.CountErrors(L"room.ini [TileFieldData] TilesPerLine"), 1u);
    }
}
