// The boiler route: the route and figure maps as "room.ini" gives them, the clamped drag, the win test,
// the key commands and the saved state.
#include "game/SpyGame/Puzzles/BC_Cellar_Boiler.h"
#include "puzzle_room_env.h"
#include "qorv/util/a_text_utils.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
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

// A block size without area, below a pixel, negative, beyond 4096 pixels or not a number refuses the board:
// it is logged (the oversized ones naming file and key), and no drag moves anything.
TEST(BoilerRoute, ABlockWithoutAreaOrBeyondAnyScreenIsRefused)
{
    // A pair that is not finite reads as no number: the default 0 0, refused without the "above 4096" line.
    struct Case {
        std::string block;
        bool oversized;
    };
    const Case cases[] = {
        {"0 0", false},           {"1e30 40", true},  {"40 2147483647", true}, {"nan 40", false},
        {"5000 40", true},        {"inf inf", false},  {"-inf 40", false},      {"-1e30 -1e30", false},
        {"1e-39 1e-39", false},   {"-40 40", false},  {"0.5 40", false},       {"40 -2147483648", false},
    };
    for (const auto& [block, oversized] : cases) {
        QorvTest::CaptureLog log;
        Boiler boiler(BoilerIni(kStart, block));
        EXPECT_TRUE(log.HasError(L"BC_Cellar_Boiler: Error block size")) << block;
        EXPECT_EQ(log.HasError(L"BC_Cellar_Boiler: room.ini [Puzzle] ScrBlockSize = " + Qorv::Text::ToWide(block) +
                               L": above 4096 or not a number; the board is refused"),
                  oversized)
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

// A board origin far off any screen puts the figures on clamped cells: a
// straight drag there is either taken or refused, never turned into another step; a diagonal one and the win
// test run; nothing on the way is undefined.
TEST(BoilerRoute, AnOriginOffAnyScreenOrNotANumberStaysDefined)
{
    for (const std::string origin : {"nan nan", "inf -inf", "1e10 -1e10", "-3e38 3e38", "1e-39 -1e-39"}) {
        for (const std::string block : {"40 40", "37.3 42.7"}) {
            const std::string ini = BoilerIni(kStart, block);
            Boiler boiler(ini.substr(0, ini.find("ScrCoord")) + "ScrCoord = " + origin +
                          ini.substr(ini.find("\n[MapRoute]")));
            CBC_Cellar_Boiler& room = *boiler.room;
            for (const BoilerFigure& figure : room.GetFigures()) {
                const BoilerCell cell = room.CurrentCell(figure);
                // "nan nan" reads as no number, the default origin: every figure rests on its own cell.
                if (origin == "nan nan") {
                    EXPECT_EQ(cell, figure.anchor);
                }
                for (const Qorv::aVector2 step : {Qorv::aVector2(0.0f, -30.0f), Qorv::aVector2(25.0f, 0.0f)}) {
                    Qorv::aVector2 delta = step;
                    room.ClampDragMove(figure, delta);
                    EXPECT_TRUE(delta.x == step.x || delta.x == 0.0f) << origin << ", block " << block;
                    EXPECT_TRUE(delta.y == step.y || delta.y == 0.0f) << origin << ", block " << block;
                }
                Qorv::aVector2 diagonal(-7.0f, 9.0f);
                room.ClampDragMove(figure, diagonal);
            }
            room.CheckWin();
        }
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

// ---- Cells of any block size and origin ---------------------------------------------------------------------

namespace {

// A 4 x 6 board whose one-cell figures (IDs 'A' on, row by row) sit on the cells of one colour of a
// chessboard, so every figure's neighbours are free of figures; of the other cells some have no pipe. Either
// colour holds one of the win cells (0, 2) and (1, 2), so the puzzle is never won.
struct Chessboard {
    static constexpr int kWidth = 4;
    static constexpr int kHeight = 6;
    int colour = 0;

    bool HasFigure(int x, int y) const { return (x + y) % 2 == colour; }
    bool Free(int x, int y) const
    {
        const bool inside = x >= 0 && y >= 0 && x < kWidth && y < kHeight;
        return inside && !HasFigure(x, y) && (x + 2 * y) % 5 != 1;
    }
    std::vector<BoilerCell> FigureCells() const
    {
        std::vector<BoilerCell> cells;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (HasFigure(x, y)) cells.push_back({x, y});
        return cells;
    }
    std::string Ini(const std::string& block, const std::string& origin) const
    {
        std::string route = "[MapRoute]\n", figures = "[ObjectsMap]\nID = ", rows;
        char id = 'A';
        for (int y = 0; y < kHeight; ++y) {
            std::string routeRow, figureRow;
            for (int x = 0; x < kWidth; ++x) {
                const bool pipe = HasFigure(x, y) || Free(x, y);
                routeRow += pipe ? "|-+"[(x + y) % 3] : '#';
                if (!HasFigure(x, y)) {
                    figureRow += '.';
                    continue;
                }
                figures += std::string(id == 'A' ? "" : ", ") + id;
                figureRow += id++;
            }
            route += std::to_string(y) + " = " + routeRow + "\n";
            rows += std::to_string(y) + " = " + figureRow + "\n";
        }
        return "[Puzzle]\nScrBlockSize = " + block + "\nChestSize = 4 6\nScrCoord = " + origin + "\n" + route + figures +
               "\n" + rows;
    }
};

class BoilerCells : public PuzzleTest::PuzzleRoomTest {
protected:
    // Every figure reads its own cell; every one-cell drag towards a free neighbour is taken whole, towards
    // a cell without a pipe, taken by a figure or off the board refused; nothing is won.
    void ExpectEveryCellHolds(const CBC_Cellar_Boiler& room, const Chessboard& board, const std::string& what)
    {
        const std::vector<BoilerCell> cells = board.FigureCells();
        const Qorv::aVector2 block = room.GetBlockSize();
        // Whole pixels, as the mouse moves: 0.6 of a block, within the free run of one cell.
        const float stepX = std::floor(block.x * 0.6f);
        const float stepY = std::floor(block.y * 0.6f);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const BoilerFigure& figure = room.GetFigures()[i];
            const BoilerCell at = cells[i];
            EXPECT_EQ(room.CurrentCell(figure), at) << what << ", figure " << i;
            struct Drag {
                Qorv::aVector2 delta;
                BoilerCell to;
            };
            const Drag drags[] = {{{-stepX, 0.0f}, {at.x - 1, at.y}},
                                  {{stepX, 0.0f}, {at.x + 1, at.y}},
                                  {{0.0f, -stepY}, {at.x, at.y - 1}},
                                  {{0.0f, stepY}, {at.x, at.y + 1}}};
            for (const Drag& drag : drags) {
                Qorv::aVector2 delta = drag.delta;
                room.ClampDragMove(figure, delta);
                const bool free = board.Free(drag.to.x, drag.to.y);
                EXPECT_EQ(delta.x, free ? drag.delta.x : 0.0f)
                    << what << ", figure " << i << " to (" << drag.to.x << ", " << drag.to.y << ")";
                EXPECT_EQ(delta.y, free ? drag.delta.y : 0.0f)
                    << what << ", figure " << i << " to (" << drag.to.x << ", " << drag.to.y << ")";
            }
        }
        EXPECT_FALSE(room.IsSolved()) << what;
    }

    // The room moved by fractional steps as a zoom moves it, far away and back to where it began.
    static void Walk(CBC_Cellar_Boiler& room, Qorv::aVector2 far, float share)
    {
        const Qorv::aVector2 start = room.GetPosition();
        for (int round = 0; round < 3; ++round) {
            Qorv::aVector2 at(start.x + far.x, start.y + far.y);
            for (int step = 0; step < 60; ++step) {
                at.x += (start.x - at.x) * share;
                at.y += (start.y - at.y) * share;
                room.SetPosition(at);
            }
            room.SetPosition(start);
        }
    }

    // Each figure taken by the mouse on its middle and let go at once: it snaps into the cell it is in.
    void SnapEachInPlace(CBC_Cellar_Boiler& room, const Chessboard& board, const std::string& what)
    {
        const std::vector<BoilerCell> cells = board.FigureCells();
        const Qorv::aVector2 origin = room.GetBoardOrigin();
        const Qorv::aVector2 block = room.GetBlockSize();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            MoveMouse(static_cast<int>(origin.x + (static_cast<float>(cells[i].x) + 0.5f) * block.x),
                      static_cast<int>(origin.y + (static_cast<float>(cells[i].y) + 0.5f) * block.y));
            input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
            room.Update(0.02f, false);
            EXPECT_EQ(room.GetDraggedFigure(), static_cast<std::int32_t>(i)) << what;
            input->mButtonStates[0] = Qorv::aInputServer::STATE_RELEASED;
            room.Update(0.02f, false);
            input->mButtonStates[0] = Qorv::aInputServer::STATE_UP;
            EXPECT_EQ(room.GetDraggedFigure(), -1) << what;
            const BoilerFigure& figure = room.GetFigures()[i];
            EXPECT_EQ(figure.anchor, cells[i]) << what << ", figure " << i;
            EXPECT_NEAR(figure.position.x, origin.x + static_cast<float>(cells[i].x) * block.x, 1.0f / 64.0f) << what;
            EXPECT_NEAR(figure.position.y, origin.y + static_cast<float>(cells[i].y) * block.y, 1.0f / 64.0f) << what;
        }
    }
};

} // namespace

// Whole and fractional blocks on whole and fractional origins: a figure resting on its cell's edge reads that
// cell after its placement, after fractional room moves that return to the start and after a snap in place,
// so the cells it marks, the drags it may take and the win all hold (k x block of a fractional block is off
// the float grid; the room's moves round the origin and each figure on their own).
TEST_F(BoilerCells, EveryFigureReadsItsCellForAnyBlockAndOrigin)
{
    for (const std::string block : {"40 40", "60 60", "37.3 37.3", "42.7 42.7", "45.1 45.1", "33.3 33.3",
                                    "51.7 51.7", "37.3 45.1"}) {
        for (const std::string origin : {"100 50", "31.25 17.7", "150.37 60.61"}) {
            for (const int colour : {0, 1}) {
                const Chessboard board{colour};
                std::ostringstream what;
                what << "block " << block << ", origin " << origin << ", colour " << colour;
                auto& room = Open<CBC_Cellar_Boiler>("BC_Cellar_Boiler", {}, "", board.Ini(block, origin));
                room.RunUserFuncFromCode(L"SetTriKey");
                room.RunUserFuncFromCode(L"SetStarKey");
                ASSERT_EQ(room.GetFigures().size(), board.FigureCells().size()) << what.str();
                ExpectEveryCellHolds(room, board, what.str() + ", placed");
                Walk(room, {-387.3f, -251.9f}, 0.17f);
                Walk(room, {611.7f, 433.1f}, 0.23f);
                Walk(room, {3.7f, 2.9f}, 0.05f);
                ExpectEveryCellHolds(room, board, what.str() + ", moved and back");
                SnapEachInPlace(room, board, what.str() + ", moved and back");
                ExpectEveryCellHolds(room, board, what.str() + ", snapped in place");
                env.reset(); // the next case in a world of its own
                env = std::make_unique<RoomsTest::Env>();
            }
        }
    }
}
