// The drawing canvas on the headless engine (stamps, saturation, measurements, the texture copy, the
// saved canvas) and the display board's drawing phase: its geometry, thresholds and line checks.
#include "game/SpyGame/Puzzles/DisplayBoard.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/DrawBitmap.h"
#include "qorv/gfx/a_image.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "rooms_test_env.h"
#include "saved_tree_edit.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using RoomsTest::Env;

namespace {

class Canvas : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers(1024, 768);
    }
    void TearDown() override
    {
        images.clear();
        HeadlessEngine::TearDown();
    }

    // A square shape image whose every pixel has that alpha.
    Qorv::aImage& Shape(int side, std::uint32_t alpha)
    {
        auto image = std::make_unique<Qorv::aImage>(side, side);
        Qorv::aImage::LockInfo info;
        EXPECT_TRUE(image->lock(info));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                info.data[y * info.pitch + x] = alpha << 24;
        image->unlock();
        images.push_back(std::move(image));
        return *images.back();
    }

    static int Covered(const DrawBitmap& canvas)
    {
        const auto& mask = canvas.GetMask();
        return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](std::uint8_t b) { return b != 0; }));
    }
    static std::uint8_t At(const DrawBitmap& canvas, int x, int y)
    {
        return canvas.GetMask()[static_cast<std::size_t>(x + y * canvas.GetWidth())];
    }

    std::vector<std::unique_ptr<Qorv::aImage>> images;
};

} // namespace

// A 9 × 9 stamp at screen (10, 10) on a canvas at (5, 5) covers canvas columns and rows 1 to 9; one centred
// on the canvas's corner keeps its lower-right quarter; one wholly outside changes nothing.
TEST_F(Canvas, StampsArePlacedByTheirCentreAndClipped)
{
    DrawBitmap canvas;
    canvas.Create(5, 5, 20, 20);
    canvas.AddShape(0, Shape(9, 255));
    EXPECT_FLOAT_EQ(canvas.GetShapeRadius(0), std::sqrt(32.0f));
    EXPECT_FALSE(canvas.DrawShape(0, -20, 10));
    EXPECT_FALSE(canvas.IsDrawn());
    EXPECT_FALSE(canvas.DrawShape(7, 10, 10)); // unknown shape
    ASSERT_TRUE(canvas.DrawShape(0, 10, 10));
    EXPECT_EQ(Covered(canvas), 81);
    EXPECT_EQ(At(canvas, 1, 1), 255);
    EXPECT_EQ(At(canvas, 9, 9), 255);
    EXPECT_EQ(At(canvas, 0, 1), 0);
    EXPECT_EQ(At(canvas, 10, 9), 0);

    canvas.Create(5, 5, 20, 20);
    ASSERT_TRUE(canvas.DrawShape(0, 5, 5));
    EXPECT_EQ(Covered(canvas), 25);
    EXPECT_EQ(At(canvas, 4, 4), 255);
}

// Pen stamps add and stop at 255; eraser stamps subtract and stop at 0.
TEST_F(Canvas, PenAndEraserSaturate)
{
    DrawBitmap canvas;
    canvas.Create(0, 0, 4, 4);
    canvas.AddShape(0, Shape(1, 200));
    canvas.AddShape(1, Shape(1, 150));
    QorvTest::CaptureLog log;
    canvas.AddShape(0, Shape(3, 10));
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"DrawBitmap::AddShape - Error shape 0 exist."});
    canvas.DrawShape(0, 1, 1);
    canvas.DrawShape(0, 1, 1);
    EXPECT_EQ(At(canvas, 1, 1), 255);
    canvas.EraseShape(1, 2, 2); // nothing there: stays 0
    EXPECT_EQ(At(canvas, 2, 2), 0);
    canvas.DrawShape(1, 3, 3);
    canvas.DrawShape(1, 3, 3);
    canvas.EraseShape(0, 3, 3); // 255 - 200
    EXPECT_EQ(At(canvas, 3, 3), 55);
    canvas.DrawShape(1, 0, 0);
    canvas.EraseShape(0, 0, 0); // 150 - 200
    EXPECT_EQ(At(canvas, 0, 0), 0);
}

// The fill ratio, filled rows and filled columns of rectangles; a rectangle past the right or bottom
// edge measures 0; a part left of or above the canvas is cut off.
TEST_F(Canvas, MeasurementsCountCoveredPixelsRowsAndColumns)
{
    DrawBitmap canvas;
    canvas.Create(0, 0, 10, 10);
    canvas.AddShape(0, Shape(1, 255));
    for (int i = 0; i < 10; ++i)
        canvas.DrawShape(0, i, 0);
    canvas.DrawShape(0, 0, 5);
    canvas.DrawShape(0, 5, 5);
    canvas.DrawShape(0, 9, 5);
    EXPECT_FLOAT_EQ(canvas.GetFillRatio(0, 0, 10, 10), 0.13f);
    EXPECT_FLOAT_EQ(canvas.GetFillRatio(0, 1, 10, 9), 3.0f / 90.0f);
    EXPECT_FLOAT_EQ(canvas.GetFillRatio(0, 0, 11, 10), 0.0f);
    EXPECT_FLOAT_EQ(canvas.GetFillRatio(-5, 0, 10, 1), 1.0f);
    struct Case {
        int minimum;
        int rows;
        int columns;
    };
    for (const Case& c : {Case{0, 2, 10}, Case{1, 2, 10}, Case{3, 2, 0}, Case{4, 1, 0}})
        EXPECT_EQ(canvas.CountFilledRows(0, 0, 10, 10, c.minimum), c.rows) << c.minimum;
    for (const Case& c : {Case{1, 2, 10}, Case{2, 2, 3}, Case{3, 2, 0}})
        EXPECT_EQ(canvas.CountFilledColumns(0, 0, 10, 10, c.minimum), c.columns) << c.minimum;
    EXPECT_EQ(canvas.CountFilledRows(0, 0, 10, 11, 1), 0);
}

// The mask reaches the texture's alpha only once something is drawn: not after a create or release,
// and at once after a load, which counts as drawn. A saved canvas of another size gets a texture of that size; a mask that
// does not fit its size is logged and the canvas starts empty.
TEST_F(Canvas, TheTextureShowsTheMaskAndASavedCanvasRestores)
{
    DrawBitmap canvas;
    canvas.Create(0, 0, 6, 4);
    canvas.AddShape(0, Shape(1, 180));
    canvas.DrawShape(0, 2, 1);
    canvas.UpdateImage();
    EXPECT_EQ(canvas.GetImage().GetPixel(2, 1) >> 24, 180u);
    EXPECT_EQ(canvas.GetImage().GetPixel(3, 1), 0u);

    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    canvas.Serialize(unit);
    unit.Finish();

    canvas.Release();
    canvas.UpdateImage();
    EXPECT_FALSE(canvas.IsDrawn());

    DrawBitmap other;
    other.Create(0, 0, 30, 30);
    unit.StartRead();
    other.Serialize(unit);
    unit.Finish();
    EXPECT_TRUE(other.IsDrawn());
    EXPECT_EQ(other.GetWidth(), 6);
    EXPECT_EQ(other.GetImage().GetWidth(), 6);
    EXPECT_EQ(other.GetImage().GetPixel(2, 1) >> 24, 180u);

    // A canvas saved before anything was drawn also loads as drawn.
    Qorv::aSerialize::aSerializeUnit blank;
    blank.StartWrite();
    canvas.Create(0, 0, 6, 4);
    canvas.Serialize(blank);
    blank.Finish();
    blank.StartRead();
    other.Serialize(blank);
    blank.Finish();
    EXPECT_TRUE(other.IsDrawn());
    EXPECT_EQ(other.GetImage().GetPixel(2, 1) >> 24, 0u);

    DrawBitmap broken;
    Qorv::aSerialize::aSerializeUnit wrong;
    wrong.StartWrite();
    for (std::int32_t value : {0, 0, 3, 3}) wrong.SerializeBytes(&value, 4);
    std::uint8_t drawn = 1;
    wrong.SerializeBytes(&drawn, 1);
    std::vector<std::uint8_t> mask(4, 255);
    wrong.SerializeCount(mask.size(), 1);
    wrong.SerializeBytes(mask.data(), mask.size());
    wrong.Finish();
    broken.Create(0, 0, 3, 3);
    QorvTest::CaptureLog log;
    wrong.StartRead();
    broken.Serialize(wrong);
    wrong.Finish();
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(Covered(broken), 0);
    EXPECT_EQ(broken.GetMask().size(), 9u);
}

namespace {

// The board room of 3 × 3 parts with 10-pixel lines on a board of 300 × 240 at (100, 50).
class Board : public Canvas {
protected:
    void SetUp() override
    {
        Canvas::SetUp();
        env = std::make_unique<Env>();
    }
    void TearDown() override
    {
        env.reset();
        Canvas::TearDown();
    }

    // Entered as the game enters it; resetAgain resets it once its pictures are ready.
    // The board's layout place is "X=100, Y=50" unless given.
    CDisplayBoard& Open(const std::string& checkFill, bool resetAgain = true, const std::string& place = "X=100, Y=50",
                        const std::string& lineWidth = "10")
    {
        env->Room("Case", "Board", "DisplayBoard",
                  "RoomSize = 1024 768\n[Board]\nRectItemV = BOARD\nDivideParts = 3\nLineWidth = " + lineWidth + "\n" +
                      checkFill);
        env->Write("_Locations/Case/Board/layouts.list", "board {" + place + "}\n");
        env->Write("_Locations/Case/Board/items.ini", "[BOARD]\nObject=board\n");
        env->Write("_Locations/Case/Board/Images/board.png",
                   QorvTest::MakePng(300, 240, std::vector<std::uint32_t>(300 * 240, 0xFF808080)));
        env->Investigation("Case", "Board\n");
        env->LoadInvestigation(L"Case");
        env->rooms->ResetRooms(Env::Folder(L"Case"), true);
        CDisplayBoard& room = *env->Get<CDisplayBoard>(L"Board");
        env->rooms->ActivateRoom(&room);
        env->resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        room.Enter(nullptr);
        if (resetAgain) room.Reset(true); // the board's size is known now
        room.GetCanvas().AddShape(0, Shape(12, 255));
        return room;
    }

    static std::vector<int> Rect(const CDisplayBoard::LineArea& a) { return {a.x, a.y, a.w, a.h}; }

    std::unique_ptr<Env> env;
};

} // namespace

// Lines at x 195 and 295 and y 125 and 205; the middle area 205, 135, 90 × 70 and the corner 100, 50,
// 95 × 75; a line needs 80 % of 240 = 192 rows with 5 of its 10 pixels inked; without "CheckFill" every
// threshold is 0.
TEST_F(Board, GeometryAndThresholdsFollowTheBoardItem)
{
    CDisplayBoard& room = Open("[CheckFill]\nLineRowFillPercent = 50\nLineColFillPercent = 80\nOtherAreaFill = 10\n");
    ASSERT_EQ(room.GetVerticalLines().size(), 2u);
    EXPECT_EQ(Rect(room.GetVerticalLines()[0]), (std::vector<int>{195, 50, 10, 240}));
    EXPECT_EQ(Rect(room.GetVerticalLines()[1]), (std::vector<int>{295, 50, 10, 240}));
    EXPECT_EQ(Rect(room.GetHorizontalLines()[0]), (std::vector<int>{100, 125, 300, 10}));
    EXPECT_EQ(Rect(room.GetHorizontalLines()[1]), (std::vector<int>{100, 205, 300, 10}));
    ASSERT_EQ(room.GetOtherAreas().size(), 9u);
    EXPECT_EQ(Rect(room.GetOtherAreas()[4]), (std::vector<int>{205, 135, 90, 70}));
    EXPECT_EQ(Rect(room.GetOtherAreas()[0]), (std::vector<int>{100, 50, 95, 75}));
    EXPECT_EQ(room.GetRowsNeeded(), 192);
    EXPECT_EQ(room.GetColumnsNeeded(), 240);
    EXPECT_EQ(room.GetBandMinimum(), 5);
    EXPECT_FLOAT_EQ(room.GetOtherAreaLimit(), 0.1f);
    ASSERT_EQ(room.GetCells().size(), 9u);
    EXPECT_EQ(room.GetCells()[3].x, 100 + 100 - CDisplayBoard::kFirstColumnWidth);
    EXPECT_EQ(room.GetCells()[4].x, 200);
    EXPECT_EQ(room.GetCanvas().GetWidth(), 300);
}

// The board's place becomes whole pixels by checked conversion, within the room's short coordinates: a layout
// place far off screen (3e9, -3e9) or not a number lays out a board of defined lines, areas and cells (NaN as
// 0), and its strokes are measured; an ordinary place, fractions too, keeps its truncated pixels.
TEST_F(Board, ABoardPlacedFarOffScreenOrNotANumberIsLaidOutInWholePixels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* place;
        Qorv::aVector2 set; // put on the board item after the layout (y NaN: nothing)
        int x, y;
    } cases[] = {
        {"X=100, Y=50", {nan, nan}, 100, 50},
        {"X=100.75, Y=-50.5", {nan, nan}, 100, -50},
        {"X=3e9, Y=-3e9", {nan, nan}, 32767, -32768},
        {"X=-3e9, Y=3e9", {nan, nan}, -32768, 32767},
        {"X=nan, Y=nan", {nan, nan}, 0, 0},
        {"X=100, Y=50", {3.0e9f, -3.0e9f}, 32767, -32768},
        {"X=100, Y=50", {nan, 20.0f}, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << " then " << c.set.x << ", " << c.set.y);
        CDisplayBoard& room = Open("[CheckFill]\nLineColFillPercent = 80\n", true, c.place);
        if (!std::isnan(c.set.y)) {
            // A script puts the board there; the room's next placing follows it.
            room.GetItem(L"BOARD")->SetPos(c.set, false);
            room.SetPosition(room.GetPosition());
        }
        ASSERT_EQ(room.GetVerticalLines().size(), 2u);
        EXPECT_EQ(Rect(room.GetVerticalLines()[0]), (std::vector<int>{c.x + 95, c.y, 10, 240}));
        EXPECT_EQ(Rect(room.GetHorizontalLines()[1]), (std::vector<int>{c.x, c.y + 155, 300, 10}));
        EXPECT_EQ(Rect(room.GetOtherAreas()[4]), (std::vector<int>{c.x + 105, c.y + 85, 90, 70}));
        ASSERT_EQ(room.GetCells().size(), 9u);
        const auto cell = [](int value) { return std::clamp(value, -32768, 32767); };
        EXPECT_EQ(room.GetCells()[4].x, cell(c.x + 100));
        EXPECT_EQ(room.GetCells()[4].y, cell(c.y + 80));
        EXPECT_EQ(room.GetCanvas().GetOriginX(), c.x);
        EXPECT_EQ(room.GetCanvas().GetOriginY(), c.y);
        room.DrawStroke(c.x + 200, c.y + 2, c.x + 200, c.y + 100, 0, true);
        EXPECT_FALSE(room.CheckLines());
        env.reset(); // the next case in a world of its own
        env = std::make_unique<Env>();
    }
}

// A brush shape key missing from [Board] is logged by the options file once the pictures are ready, and
// that shape is left out; given keys give no such line.
TEST_F(Board, MissingBrushShapeKeysAreLogged)
{
    for (const bool given : {false, true}) {
        QorvTest::CaptureLog log;
        Open(given ? "MarkerShape = marker\nEraserShape = eraser\n" : "");
        for (const wchar_t* key : {L"MarkerShape", L"EraserShape"})
            EXPECT_EQ(log.CountErrors(L"Cannot find key \"" + std::wstring(key) + L"\" in section [Board] !"),
                      given ? 0u : 1u)
                << given;
        env.reset(); // the next case in a world of its own
        env = std::make_unique<Env>();
    }
}

// A second reset of the room (a damaged save refused, then the fresh start) builds the canvas again: a
// save right after it restores without a complaint, and strokes land in a mask of the board's size.
TEST_F(Board, ASecondResetBuildsTheCanvasAgainForSavesAndStrokes)
{
    CDisplayBoard& room = Open("");
    room.Reset(true);
    QorvTest::CaptureLog log;
    env->Restore(env->Save());
    EXPECT_EQ(log.errors, std::vector<std::wstring>{});
    const DrawBitmap& canvas = room.GetCanvas();
    EXPECT_EQ(canvas.GetWidth(), 300);
    ASSERT_EQ(canvas.GetMask().size(), static_cast<std::size_t>(canvas.GetWidth()) * static_cast<std::size_t>(canvas.GetHeight()));
    room.DrawStroke(200, 52, 200, 100, 0, true);
    EXPECT_GT(Covered(canvas), 0);
}

// Once the board is finished (phase 3) its skip is the room base's alone: the solve-button flag stays.
TEST_F(Board, TheSkipOfAFinishedBoardIsTheRoomBasesAlone)
{
    CDisplayBoard& room = Open("");
    for (int phase = 0; phase < 3; ++phase)
        room.SkipPuzzle();
    ASSERT_EQ(room.GetPhase(), 3);
    EXPECT_FALSE(room.GetFlags().solveButton);
    room.GetFlags().solveButton = true;
    room.SkipPuzzle();
    EXPECT_EQ(room.GetPhase(), 3);
    EXPECT_TRUE(room.GetFlags().solveButton);
}

// A board reset before its picture was ready (as every room is at the start of a case) is laid out when
// the room is entered. The canvas made then is only moved after: frames at another zoom (the zoom into the
// room) and a move of the room keep the ink and the canvas's size.
TEST_F(Board, TheEnteredBoardIsLaidOutAndItsCanvasKeepsItsInkThroughZoomsAndMoves)
{
    CDisplayBoard& room = Open("[CheckFill]\nLineColFillPercent = 80\n", false);
    EXPECT_EQ(Rect(room.GetVerticalLines()[0]), (std::vector<int>{195, 50, 10, 240}));
    EXPECT_EQ(Rect(room.GetOtherAreas()[4]), (std::vector<int>{205, 135, 90, 70}));
    EXPECT_EQ(room.GetRowsNeeded(), 192);
    const DrawBitmap& canvas = room.GetCanvas();
    ASSERT_EQ(canvas.GetWidth(), 300);
    room.DrawStroke(200, 52, 200, 100, 0, true);
    const int ink = Covered(canvas);
    ASSERT_GT(ink, 0);
    for (const float zoom : {0.1f, 0.5f, 1.0f}) {
        room.SetZoom(Qorv::aVector2(zoom, zoom), false);
        room.Update(0.02f, false);
    }
    room.SetPosition(room.GetPosition() + Qorv::aVector2(10.0f, 5.0f));
    room.Update(0.02f, false);
    EXPECT_EQ(Covered(canvas), ink);
    EXPECT_EQ(canvas.GetWidth(), 300);
    EXPECT_EQ(canvas.GetOriginX(), 110);
    EXPECT_EQ(canvas.GetOriginY(), 55);
    EXPECT_EQ(Rect(room.GetVerticalLines()[0]), (std::vector<int>{205, 55, 10, 240}));
    // Moves of a fraction of a pixel (the zoom's) add up: the canvas and the lines stay on the board.
    for (int i = 0; i < 10; ++i)
        room.SetPosition(room.GetPosition() + Qorv::aVector2(0.5f, 0.25f));
    EXPECT_EQ(canvas.GetOriginX(), 115);
    EXPECT_EQ(canvas.GetOriginY(), static_cast<int>(room.GetItem(L"BOARD")->GetPos().y));
    EXPECT_EQ(room.GetVerticalLines()[0].x, 210);
    EXPECT_EQ(Covered(canvas), ink);
}

TEST_F(Board, MissingFillSettingsLeaveTheThresholdsAtZero)
{
    CDisplayBoard& room = Open("");
    EXPECT_EQ(room.GetRowsNeeded(), 0);
    EXPECT_EQ(room.GetBandMinimum(), 0);
    EXPECT_FLOAT_EQ(room.GetOtherAreaLimit(), 0.0f);
}

// A fill percentage outside 0 to 100 or not a number is logged naming file and key and the nearer end is
// taken: 100 % needs the whole band and every row (240) and column (300), 0 % none.
TEST_F(Board, FillPercentagesOutside0To100AreLoggedAndBroughtWithin)
{
    const struct {
        const char* row;
        const char* col;
        int band, rows, columns;
    } cases[] = {{"1e30", "2147483647", 10, 240, 300}, {"nan", "-7", 0, 0, 0}};
    for (const auto& c : cases) {
        QorvTest::CaptureLog log;
        CDisplayBoard& room = Open(std::string("[CheckFill]\nLineRowFillPercent = ") + c.row + "\nLineColFillPercent = " +
                                   c.col + "\nOtherAreaFill = 10\n");
        EXPECT_EQ(room.GetBandMinimum(), c.band) << c.row;
        EXPECT_EQ(room.GetRowsNeeded(), c.rows) << c.col;
        EXPECT_EQ(room.GetColumnsNeeded(), c.columns) << c.col;
        for (const auto& [key, value] : {std::pair{L"LineRowFillPercent", c.row}, std::pair{L"LineColFillPercent", c.col}})
            // "nan" reads as no number: 0, within the range.
            EXPECT_EQ(log.HasError(L"room.ini [CheckFill] " + std::wstring(key) + L" = " +
                                   std::wstring(value, value + std::strlen(value)) + L": outside 0 to 100; "),
                      std::strcmp(value, "nan") != 0)
                << value;
        env.reset(); // the next case in a world of its own
        env = std::make_unique<Env>();
    }
}

// A stroke down the first upright band completes it (its ink goes); too much ink in an area blocks every
// check until it is erased; a marker without a step stamps only the stroke's end.
TEST_F(Board, StrokesCompleteLinesUnlessStrayInkBlocks)
{
    CDisplayBoard& room = Open("[CheckFill]\nLineRowFillPercent = 50\nLineColFillPercent = 80\nOtherAreaFill = 10\n");
    DrawBitmap& canvas = room.GetCanvas();
    for (int y = 60; y < 290; y += 20)
        room.DrawStroke(110, y, 180, y, 0, true); // the corner area covered
    room.DrawStroke(200, 52, 200, 288, 0, true);
    EXPECT_FALSE(room.CheckLines());
    EXPECT_FALSE(room.GetVerticalLines()[0].done);
    canvas.AddShape(1, Shape(30, 255));
    for (int y = 60; y < 290; y += 20)
        room.DrawStroke(110, y, 180, y, 1, false);
    EXPECT_FALSE(room.CheckLines());
    EXPECT_TRUE(room.GetVerticalLines()[0].done);
    EXPECT_FALSE(room.GetVerticalLines()[1].done);
    EXPECT_EQ(Covered(canvas), 0);
    EXPECT_EQ(room.GetOtherAreas()[0].w, 105); // the area left of the line covers its band
    EXPECT_EQ(room.GetPhase(), 0);
}

TEST_F(Canvas, AMarkerWithoutAStepStampsOnlyTheStrokesEnd)
{
    Env env;
    env.Room("Case", "Board", "DisplayBoard");
    env.Investigation("Case", "Board\n");
    env.LoadInvestigation(L"Case");
    CDisplayBoard& room = *env.Get<CDisplayBoard>(L"Board");
    room.GetCanvas().Create(0, 0, 50, 50);
    room.GetCanvas().AddShape(0, Shape(1, 255));
    room.DrawStroke(0, 0, 40, 40, 0, true);
    EXPECT_EQ(Covered(room.GetCanvas()), 1);
    EXPECT_EQ(At(room.GetCanvas(), 40, 40), 255);
}

// Before the first rows are won the board has a cell per part; winning them removes all but the last row's.
// A save in that phase with fewer cells (five of nine, fewer than the six the win removes) is refused, and
// the board, reset as a fresh game resets it, has its nine cells again.
TEST_F(Board, ASaveWithCellsThatDoNotFitItsPhaseIsRefused)
{
    CDisplayBoard& room = Open("");
    ASSERT_EQ(room.GetCells().size(), 9u);
    const std::vector<std::uint8_t> good = env->Save();
    // The room's own data: version, phase, the three line-area counts, the last point, the cell count and
    // the board's corner; the areas, the canvas and the cells are its children.
    const auto data = [&](std::int32_t phase, std::int32_t cells, std::int32_t x = 100, std::int32_t y = 50) {
        return PuzzleTest::Written([&](Qorv::aSerialize::aSerializeUnit& unit) {
            std::uint8_t version = 0;
            std::int32_t lines = 2, areas = 9, last = -1;
            unit.SerializeBytes(&version, 1);
            unit.SerializeBytes(&phase, 4);
            for (std::int32_t* count : {&lines, &lines, &areas})
                unit.SerializeInt(*count);
            unit.SerializeBytes(&last, 4);
            unit.SerializeBytes(&last, 4);
            unit.SerializeInt(cells);
            unit.SerializeBytes(&x, 4);
            unit.SerializeBytes(&y, 4);
        });
    };
    bool edited = false;
    const std::vector<std::uint8_t> damaged = PuzzleTest::Rewrite(good, [&](const std::wstring& name, auto& bytes, auto& children) {
        if (name != L"DisplayBoard : Board") return;
        ASSERT_EQ(bytes, data(0, 9));
        bytes = data(1, 5);
        children.resize(children.size() - 4);
        edited = true;
    });
    ASSERT_TRUE(edited);
    QorvTest::CaptureLog log;
    EXPECT_THROW(env->Restore(damaged), Qorv::aSerialize::aSerializeException);
    EXPECT_TRUE(log.HasError(L"the saved 5 card cells does not fit the room"));
    env->rooms->ResetRooms(Env::Folder(L"Case"), true);
    EXPECT_EQ(room.GetCells().size(), 9u);
    EXPECT_NO_THROW(env->Restore(good));
    // A board corner beyond any screen is damage too (the room never saves one; its sums would overflow); one
    // at the bound is taken.
    for (const std::int32_t x : {CDisplayBoard::kMaxSavedPixel + 1, -CDisplayBoard::kMaxSavedPixel - 1,
                                 std::numeric_limits<std::int32_t>::max(), CDisplayBoard::kMaxSavedPixel}) {
        SCOPED_TRACE(x);
        const std::vector<std::uint8_t> far = PuzzleTest::Rewrite(good, [&](const std::wstring& name, auto& bytes, auto&) {
            if (name == L"DisplayBoard : Board") bytes = data(0, 9, x, -x);
        });
        QorvTest::CaptureLog farLog;
        if (x == CDisplayBoard::kMaxSavedPixel) {
            EXPECT_NO_THROW(env->Restore(far));
            continue;
        }
        EXPECT_THROW(env->Restore(far), Qorv::aSerialize::aSerializeException);
        EXPECT_TRUE(farLog.HasError(L"a board place beyond any screen"));
        env->rooms->ResetRooms(Env::Folder(L"Case"), true);
    }
}

// A "LineWidth" wider than any screen (up to the largest integers) is logged and cut, so the lines, areas and
// cells are laid out with defined sums; one within the bound stands as it is.
TEST_F(Board, ALineWidthBeyondAnyScreenIsCut)
{
    const struct {
        const char* width;
        int taken;
        bool logged;
    } cases[] = {
        {"10", 10, false},
        {"8192", 8192, false},
        {"8193", 8192, true},
        {"-8193", -8192, true},
        {"2147483647", 8192, true},
        {"-2147483648", -8192, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QorvTest::CaptureLog log;
        CDisplayBoard& room = Open("[CheckFill]\nLineRowFillPercent = 50\n", true, "X=100, Y=50", c.width);
        ASSERT_EQ(room.GetVerticalLines().size(), 2u);
        EXPECT_EQ(room.GetVerticalLines()[0].w, c.taken);
        EXPECT_EQ(room.GetOtherAreas()[4].w, 100 - c.taken);
        EXPECT_EQ(log.HasError(L"LineWidth"), c.logged);
        room.DrawStroke(300, 52, 300, 150, 0, true);
        EXPECT_FALSE(room.CheckLines());
        env.reset();
        env = std::make_unique<Env>();
    }
}
