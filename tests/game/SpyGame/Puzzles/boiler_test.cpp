// The boiler route: the route and figure maps as "room.ini" gives them, the clamped drag, the win test,
// the key commands and the saved state.
#include "game/SpyGame/Puzzles/BC_Cellar_Boiler.h"
#include "qorv/util/a_text_utils.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <string>

using RoomsTest::Env;

namespace {

// A 2 × 6 board of 40-pixel cells at (100, 50); cell (1, 3) is blocked. A and Z lie on row 0, C across
// row 2 (two win cells) unless the figure rows say otherwise.
std::string BoilerIni(const std::string& figureRows, const std::string& block = "40 40")
{
    return "[Puzzle]\nScrBlockSize = " + block + "\nChestSize = 2 6\nScrCoord = 100 50\n"
           "[MapRoute]\n0 = ++\n1 = ++\n2 = ++\n3 = +#\n4 = ++\n5 = ++\n"
           "[ObjectsMap]\nID = A, Z, C\nColor_C = ff00ff00\n" +
           figureRows;
}

const std::string kStart = "0 = AZ\n1 = ..\n2 = CC\n3 = ..\n4 = ..\n5 = ..\n";

// One boiler room, or a second one of other data beside it (one world at a time).
struct Boiler {
    explicit Boiler(const std::string& roomIni, const std::string& otherIni = "")
    {
        env.Room("Case", "Boiler", "BC_Cellar_Boiler", roomIni);
        if (!otherIni.empty()) env.Room("Case", "Other", "BC_Cellar_Boiler", otherIni);
        env.Investigation("Case", otherIni.empty() ? "Boiler\n" : "Boiler\nOther\n");
        env.LoadInvestigation(L"Case");
        room = env.Get<CBC_Cellar_Boiler>(L"Boiler");
        room->Reset(true);
        if (!otherIni.empty()) {
            other = env.Get<CBC_Cellar_Boiler>(L"Other");
            other->Reset(true);
        }
    }
    Env env;
    CBC_Cellar_Boiler* room = nullptr;
    CBC_Cellar_Boiler* other = nullptr;
};

const std::string kOpenRoute = "0 = AZ\n1 = CC\n2 = ..\n3 = ..\n4 = ..\n5 = ..\n";

std::vector<int> RowValues(const BoilerRouteMap& map, int y)
{
    std::vector<int> values;
    for (int x = 0; x < map.GetWidth(); ++x)
        values.push_back(map.Read(x, y));
    return values;
}

} // namespace

// Route characters store 0, 1, 2, 4 and 0 for anything else; a short row and cells off the grid read as
// blocked with the map's log line; writes off the grid change nothing.
TEST(BoilerRoute, RouteRowsStoreTheirCodesAndCellsOffTheGridAreBlocked)
{
    QorvTest::CaptureLog log;
    BoilerRouteMap map;
    map.Resize(5, 2);
    map.StoreRow(0, L"#|-+x");
    map.StoreRow(1, L"++");
    EXPECT_EQ(RowValues(map, 0), (std::vector<int>{0, 1, 2, 4, 0}));
    EXPECT_EQ(RowValues(map, 1), (std::vector<int>{4, 4, 0, 0, 0}));
    EXPECT_EQ(map.Read(5, 0), 0);
    EXPECT_EQ(map.Read(-1, 1), 0);
    map.Write(0, 2, 4);
    map.Write(-1, 0, 4);
    EXPECT_EQ(RowValues(map, 0), (std::vector<int>{0, 1, 2, 4, 0}));
    EXPECT_EQ(log.errors.size(), 7u); // three missing cells, two reads, two writes
}

// An L open to the left, (3,1), (2,2), (3,2), gets the anchor (2,1) and the body (1,0), (0,1), (1,1); an ID
// of two characters or one missing from the map is logged and has no body.
TEST(BoilerRoute, FiguresNormaliseTheirBodiesAndSitOnTheirCells)
{
    Boiler boiler("[Puzzle]\nScrBlockSize = 40 40\nChestSize = 4 3\nScrCoord = 100 50\n"
                  "[MapRoute]\n0 = ++++\n1 = ++++\n2 = ++++\n"
                  "[ObjectsMap]\nID = L, Q, XY\nColor_L = ff102030\n0 = ....\n1 = ...L\n2 = ..LL\n");
    const auto& figures = boiler.room->GetFigures();
    ASSERT_EQ(figures.size(), 3u);
    const BoilerFigure& l = figures[0];
    EXPECT_EQ(l.anchor, (BoilerCell{2, 1}));
    EXPECT_EQ(l.body, (std::vector<BoilerCell>{{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(l.cellsWidth, 2);
    EXPECT_EQ(l.pixelHeight, 80);
    EXPECT_EQ(l.colour, 0xff102030u);
    EXPECT_FLOAT_EQ(l.position.x, 180.0f);
    EXPECT_FLOAT_EQ(l.position.y, 90.0f);
    EXPECT_TRUE(l.HitTest(220.0f, 90.0f, {40.0f, 40.0f}));
    EXPECT_FALSE(l.HitTest(180.0f, 90.0f, {40.0f, 40.0f})); // the open corner
    EXPECT_FALSE(l.HitTest(260.0f, 130.0f, {40.0f, 40.0f})); // right edge outside
    EXPECT_TRUE(l.locked);
    EXPECT_TRUE(figures[1].body.empty());
    EXPECT_TRUE(figures[2].body.empty());
    EXPECT_FALSE(figures[2].locked);
}

// Drags of C (on its cell at row 2): into the blocked cell below nothing moves; within the free run the
// move stays; a move beyond the free run stops at the edge of the current cell.
TEST(BoilerRoute, DragsAreClampedToTheFreeRoute)
{
    Boiler boiler(BoilerIni(kStart));
    const BoilerFigure& c = boiler.room->GetFigures()[2];
    struct Case {
        const char* what;
        Qorv::aVector2 delta;
        Qorv::aVector2 expected;
    };
    const Case cases[] = {
        {"down into the blocked cell", {0.0f, 12.0f}, {0.0f, 0.0f}},
        {"up within the free row", {0.0f, -30.0f}, {0.0f, -30.0f}},
        {"up beyond the free row", {0.0f, -90.0f}, {0.0f, 0.0f}},
        {"sideways off the board", {15.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& test : cases) {
        Qorv::aVector2 delta = test.delta;
        boiler.room->ClampDragMove(c, delta);
        EXPECT_FLOAT_EQ(delta.x, test.expected.x) << test.what;
        EXPECT_FLOAT_EQ(delta.y, test.expected.y) << test.what;
    }
}

// The win needs the four win cells free: a release with C still on row 2 does not win, one with C on
// row 1 does, once; a skip in the solved state does nothing more.
TEST(BoilerRoute, OnlyAFreeRouteWinsAndTheSkipWinsOnce)
{
    Boiler boiler(BoilerIni(kStart), BoilerIni(kOpenRoute));
    CBC_Cellar_Boiler& covered = *boiler.room;
    CBC_Cellar_Boiler& open = *boiler.other;
    covered.CheckWin();
    EXPECT_FALSE(covered.IsSolved());
    EXPECT_EQ(covered.GetPuzzleState(), CBC_Cellar_Boiler::Playing);

    open.CheckWin();
    EXPECT_TRUE(open.IsSolved());
    EXPECT_EQ(open.GetPuzzleState(), CBC_Cellar_Boiler::Solved);
    open.SkipPuzzle();
    EXPECT_TRUE(open.IsSolved());

    covered.SkipPuzzle();
    EXPECT_TRUE(covered.IsSolved());
    covered.Reset(true);
    EXPECT_FALSE(covered.IsSolved());
}

// The first two figures unlock with their key commands; the second key offers the skip; a reset locks
// them again.
TEST(BoilerRoute, KeysUnlockTheFirstTwoFiguresAndOfferTheSkip)
{
    Boiler boiler(BoilerIni(kStart));
    CBC_Cellar_Boiler& room = *boiler.room;
    room.RunUserFuncFromCode(L"SetTriKey");
    EXPECT_FALSE(room.GetFigures()[0].locked);
    EXPECT_TRUE(room.GetFigures()[1].locked);
    EXPECT_FALSE(room.GetFlags().solveButton);
    room.RunUserFuncFromCode(L"Other");
    room.RunUserFuncFromCode(L"SetStarKey");
    EXPECT_FALSE(room.GetFigures()[1].locked);
    EXPECT_EQ(room.GetKeysSet(), 2);
    EXPECT_TRUE(room.GetFlags().solveButton);
    room.Reset(true);
    EXPECT_TRUE(room.GetFigures()[0].locked);
    EXPECT_EQ(room.GetKeysSet(), 0);
    EXPECT_FALSE(room.GetFlags().solveButton);
}

// A block size without area, beyond 4096 pixels or not a number refuses the board: it is logged (the
// oversized ones naming file and key), and no drag moves anything.
TEST(BoilerRoute, ABlockWithoutAreaOrBeyondAnyScreenIsRefused)
{
    for (const std::string block : {"0 0", "1e30 40", "40 2147483647", "nan 40", "5000 40"}) {
        QorvTest::CaptureLog log;
        Boiler boiler(BoilerIni(kStart, block));
        EXPECT_TRUE(log.HasError(L"BC_Cellar_Boiler: Error block size")) << block;
        EXPECT_EQ(log.HasError(L"BC_Cellar_Boiler: room.ini [Puzzle] ScrBlockSize = " + Qorv::Text::ToWide(block) +
                               L": above 4096 or not a number; the board is refused"),
                  block != "0 0" && block != "nan 40") // "nan 40" reads as no number: the default 0 0
            << block;
        Qorv::aVector2 delta(0.0f, -20.0f);
        boiler.room->ClampDragMove(boiler.room->GetFigures()[2], delta);
        EXPECT_FLOAT_EQ(delta.y, 0.0f) << block;
        boiler.room->CheckWin();
        EXPECT_FALSE(boiler.room->IsSolved()) << block;
    }
}

// The zoom into the close-up moves the room by fractional steps, each added to the board origin and to
// every figure on its own: once the room is back where it began, every resting figure is still in its cell,
// a legal drag is taken, a refused one stays refused and nothing is won.
TEST(BoilerRoute, FractionalRoomMovesLeaveTheFiguresInTheirCells)
{
    // Seeded walks from the room's place and back, in steps like a zoom's (a fraction of the rest each
    // frame), in both directions and in small random steps.
    struct Walk {
        const char* what;
        Qorv::aVector2 far;
        float share; // of the distance left, each step; 0: random steps
    };
    const Walk walks[] = {
        {"zoom from the upper left", {-387.3f, -251.9f}, 0.17f},
        {"zoom from the lower right", {611.7f, 433.1f}, 0.23f},
        {"zoom of tiny steps", {3.7f, 2.9f}, 0.05f},
        {"random steps", {0.0f, 0.0f}, 0.0f},
    };
    std::uint32_t seed = 12345;
    const auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (const Walk& walk : walks) {
        Boiler boiler(BoilerIni(kStart));
        CBC_Cellar_Boiler& room = *boiler.room;
        const Qorv::aVector2 start = room.GetPosition();
        for (int round = 0; round < 8; ++round) {
            Qorv::aVector2 at(start.x + walk.far.x, start.y + walk.far.y);
            for (int step = 0; step < 60; ++step) {
                if (walk.share > 0.0f) {
                    at.x += (start.x - at.x) * walk.share;
                    at.y += (start.y - at.y) * walk.share;
                } else {
                    at = Qorv::aVector2(start.x + (random() - 0.5f) * 900.0f, start.y + (random() - 0.5f) * 700.0f);
                }
                room.SetPosition(at);
            }
            room.SetPosition(start);
        }
        const auto& figures = room.GetFigures();
        for (std::size_t i = 0; i < figures.size(); ++i)
            EXPECT_EQ(room.CurrentCell(figures[i]), figures[i].anchor) << walk.what << ", figure " << i;
        Qorv::aVector2 up(0.0f, -30.0f);
        room.ClampDragMove(figures[2], up);
        EXPECT_FLOAT_EQ(up.y, -30.0f) << walk.what;
        Qorv::aVector2 down(0.0f, 12.0f);
        room.ClampDragMove(figures[2], down);
        EXPECT_FLOAT_EQ(down.y, 0.0f) << walk.what;
        room.CheckWin();
        EXPECT_FALSE(room.IsSolved()) << walk.what;
    }
}

// The saved puzzle comes back with its keys, locks, figure cells and win.
TEST(BoilerRoute, TheSavedStateRestores)
{
    Boiler boiler(BoilerIni(kOpenRoute));
    CBC_Cellar_Boiler& room = *boiler.room;
    room.RunUserFuncFromCode(L"SetTriKey");
    room.CheckWin();
    const std::vector<std::uint8_t> bytes = boiler.env.Save();
    room.Reset(true);
    ASSERT_FALSE(room.IsSolved());
    boiler.env.Restore(bytes);
    EXPECT_TRUE(room.IsSolved());
    EXPECT_EQ(room.GetKeysSet(), 1);
    EXPECT_FALSE(room.GetFigures()[0].locked);
    EXPECT_EQ(room.GetFigures()[2].anchor, (BoilerCell{0, 1}));
    EXPECT_FLOAT_EQ(room.GetFigures()[2].position.y, 90.0f);
    EXPECT_TRUE(room.GetFigures()[1].locked);
}
