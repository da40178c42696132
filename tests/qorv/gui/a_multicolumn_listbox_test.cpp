// The multicolumn list box on the headless engine: layouts from a font whose "A" is 21 x 16 (so "AAAA"
// measures 84 x 16), mouse and keys injected through the platform layer and polled one frame at a time,
// and the rectangles it draws taken from the draw recorder.
#include "gui_fixture.h"
#include "widget_fixture.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gui/a_multicolumn_listbox.h"

#include "platform/testing/display_hooks.h"

#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Qorv::aShortRect;
using Qorv::Utils::aMCBox_Item;
using Qorv::Utils::aMCBox_Point;
using Qorv::Utils::aMulticolumnListBox;
namespace Inject = Qorv::Platform::Test;

namespace {

constexpr uint8_t kColumnUp = 200, kColumnDown = 208, kColumnLeft = 203, kColumnRight = 205, kColumnEnter = 28;

class MulticolumnListBox : public QorvTest::GuiEngine {
protected:
    void SetUp() override
    {
        GuiEngine::SetUp();
        files->temp.Write("list.font", "[General]\nCharSpacing=0\nLineSpacing=0\n[Charlist]\n41=0 0 21 16 0 0\n");
        ASSERT_TRUE(font.LoadFromFile(Qorv::aFileSystem::aPath(L"gui:list.font"), L"test", nullptr, nullptr));
        list.GetItemStyle().font = &font;
        MoveTo(1000, 700); // away from the list boxes
    }
    void TearDown() override
    {
        Inject::RecordDraws(false);
        Inject::ClearRecordedDraws();
        GuiEngine::TearDown();
    }

    void Fill(int count, const std::wstring& text = L"AAAA")
    {
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<aMCBox_Item>();
            list.AddItem(item);
            item->SetText(text);
        }
    }
    // One frame: poll the devices, then the list box.
    int32_t Frame(float dt = 0.05f)
    {
        input->Update();
        return list.Update(dt);
    }
    void Key(uint8_t code, bool down, float dt = 0.05f)
    {
        Inject::InjectKey(code, down);
        Frame(dt);
    }
    static void MoveTo(int x, int y) { Inject::SetCursorPos(Qorv::Platform::Point{x, y}); }
    // The screen point in the middle of an item.
    aMCBox_Point Middle(int index) const
    {
        const aShortRect r = list.GetItem(index)->GetItemRect();
        return {list.GetRealRect().x + r.x + r.width / 2, list.GetRealRect().y + r.y + r.height / 2};
    }

    Qorv::aFont font;
    aMulticolumnListBox list;
};

} // namespace

TEST_F(MulticolumnListBox, GridFollowsTheAreaTheAnchorsAndTheAutomaticSizes)
{
    struct Case {
        const char* what;
        int items;
        bool autoWidth, autoHeight;
        int32_t hAnchor, vAnchor;
        uint32_t header, minWidth;
        uint32_t columns, rows, placed;
        aShortRect real;
        aMCBox_Point second; // coordinates of item 1
    };
    // Cells are 100 x 20 (spacings 16 and 4); 3 columns by 14 rows fit in 400 x 300 inside a border of 2.
    const std::vector<Case> cases = {
        {"one column, top to bottom", 5, false, false, 0, 2, 0, 0, 1, 5, 5, {0, 0, 400, 300}, {10, 24}},
        {"both automatic, centred", 10, true, true, 1, 1, 0, 0, 2, 5, 10, {98, 98, 204, 104}, {10, 24}},
        {"more items than cells", 50, false, false, 0, 2, 0, 0, 3, 14, 42, {0, 0, 400, 300}, {10, 24}},
        {"centred without automatic size: row by row", 5, false, false, 1, 1, 0, 0, 3, 14, 5, {0, 0, 400, 300},
         {110, 4}},
        {"automatic height alone: rows for the columns", 5, false, true, 1, 1, 0, 0, 3, 2, 5, {0, 128, 400, 44},
         {110, 4}},
        {"automatic width, right, raised to the minimum", 3, true, false, 2, 0, 0, 150, 1, 3, 3, {250, 0, 150, 300},
         {10, 24}},
        {"a header pushes the rows down", 5, false, true, 0, 0, 40, 0, 1, 5, 5, {0, 0, 400, 144}, {10, 64}},
        {"a header as tall as the box leaves no row", 5, false, false, 0, 2, 296, 0, 0, 0, 0, {0, 0, 0, 0}, {0, 0}},
        {"a header taller than the box leaves no row", 5, true, true, 1, 1, 400, 0, 0, 0, 0, {0, 0, 0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        list.Clear();
        list.SetAutoSize(c.autoWidth, c.autoHeight, c.hAnchor, c.vAnchor);
        list.SetHeader(c.header, 0, nullptr, L"", 0);
        list.SetMinWidth(c.minWidth);
        Fill(c.items);
        list.SetSelected(c.items - 1);
        EXPECT_EQ(Frame(0.0f), -1) << c.what;
        EXPECT_EQ(list.GetColumns(), c.columns) << c.what;
        EXPECT_EQ(list.GetRows(), c.rows) << c.what;
        EXPECT_EQ(list.GetPlacedCount(), c.placed) << c.what;
        EXPECT_EQ(list.GetRealRect(), c.real) << c.what;
        // A selection beyond the placed items does not survive the layout; a layout that stops before
        // placing (no row fits) leaves it.
        const bool kept = c.placed == static_cast<uint32_t>(c.items) || c.placed == 0;
        EXPECT_EQ(list.GetSelected(), kept ? c.items - 1 : -1) << c.what;
        if (c.placed == 0) continue;
        EXPECT_EQ(list.GetItem(0)->GetCoord().x, 10) << c.what;
        EXPECT_EQ(list.GetItem(0)->GetCoord().y, static_cast<int32_t>(4 + c.header)) << c.what;
        EXPECT_EQ(list.GetItem(1)->GetCoord().x, c.second.x) << c.what;
        EXPECT_EQ(list.GetItem(1)->GetCoord().y, c.second.y) << c.what;
        // Every placed item's box is one cell without its spacing.
        EXPECT_EQ(list.GetItem(0)->GetItemRect(), (aShortRect{10, static_cast<int16_t>(4 + c.header), 84, 16}));
    }
}

TEST_F(MulticolumnListBox, FirstLayoutPlacesFiveItemsDownOneColumnInStepsOfTwenty)
{
    Fill(5);
    EXPECT_TRUE(list.IsLayoutDirty());
    Frame(0.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetItem(i)->GetCoord().x, 10);
        EXPECT_EQ(list.GetItem(i)->GetCoord().y, 4 + 20 * i);
    }
    // Moving keeps the layout and carries the real box along.
    list.SetPosition({30, 40});
    EXPECT_FALSE(list.IsLayoutDirty());
    EXPECT_EQ(list.GetRealRect(), (aShortRect{30, 40, 400, 300}));
    EXPECT_TRUE(list.IsPointInItem(2, 30 + 10, 40 + 44));
    EXPECT_FALSE(list.IsPointInItem(2, 30 + 10, 40 + 60));
    EXPECT_FALSE(list.IsPointInItem(5, 40, 84));
}

TEST_F(MulticolumnListBox, EmptyTextsOrATooSmallAreaGiveAnEmptyLayout)
{
    Fill(3, L"");
    Frame(0.0f);
    EXPECT_EQ(list.GetPlacedCount(), 0u);
    EXPECT_EQ(list.GetRealRect(), (aShortRect{0, 0, 0, 0}));
    list.Clear();
    Fill(3);
    list.SetArea({0, 0, 4, 300});
    Frame(0.0f);
    EXPECT_EQ(list.GetPlacedCount(), 0u);
    EXPECT_EQ(list.GetColumns(), 0u);
}

// The items' measures for any font size (the item style's scale): whole numbers held to 32 bits, 0 for
// not a number; a measure the grid cannot hold leaves the layout empty instead of a wrapped cell.
TEST_F(MulticolumnListBox, AnyFontSizeGivesDefinedMeasuresAndLayouts)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    struct Case {
        float scale;
        uint32_t realWidth, realHeight, placed;
    };
    const Case cases[] = {
        {1.0f, 84, 16, 5},    {2.0f, 168, 32, 5}, {kNaN, 0, 0, 0},     {-kNaN, 0, 0, 0},
        {kInf, kMax, kMax, 0}, {1e10f, kMax, kMax, 0}, {-1.0f, 0, 0, 0}, {-kInf, 0, 0, 0},
        {0.0f, 0, 0, 0},      {1e-39f, 0, 0, 0}, {1e-9f, 0, 0, 0},   {1e-5f, 1, 1, 5},
    };
    for (const Case& c : cases) {
        list.Clear();
        list.GetItemStyle().scale = c.scale;
        list.GetItemStyle().overrides |= Qorv::TEXT_SCALE;
        Fill(5);
        Frame(0.0f);
        EXPECT_EQ(list.GetItem(0)->GetItemRealWidth(), c.realWidth) << c.scale;
        EXPECT_EQ(list.GetItem(0)->GetItemRealHeight(), c.realHeight) << c.scale;
        EXPECT_EQ(list.GetPlacedCount(), c.placed) << c.scale;
        if (c.placed == 0) {
            EXPECT_EQ(list.GetColumns(), 0u) << c.scale;
        }
    }
}

TEST_F(MulticolumnListBox, RemovingKeepsTheSelectionOnItsItem)
{
    struct Case {
        int selected;
        int removed;
        int expected;
    };
    const Case cases[] = {
        {4, 4, 3},  // the selected last item: the new last one
        {3, 1, 2},  // an item before the selection: the same item
        {4, 1, 3},  // before the selected last item: still the same item
        {2, 2, 2},  // the selected item with others after it: the next one
        {1, 3, 1},  // after the selection: no change
        {-1, 0, -1},
        {2, 5, 2},  // out of range: nothing removed
    };
    for (const Case& c : cases) {
        list.Clear();
        Fill(5);
        const auto third = list.GetItem(3);
        ASSERT_TRUE(list.SetSelected(c.selected));
        EXPECT_EQ(list.RemoveItem(c.removed), c.removed < 5);
        EXPECT_EQ(list.GetSelected(), c.expected) << c.selected << " " << c.removed;
        if (c.selected == 3) {
            EXPECT_EQ(list.GetItem(c.expected), third);
        }
    }
    list.Clear();
    Fill(1);
    list.SetSelected(0);
    EXPECT_TRUE(list.RemoveItem(0));
    EXPECT_EQ(list.GetSelected(), -1);
    EXPECT_FALSE(list.SetSelected(0));
    EXPECT_EQ(list.GetItem(0), nullptr);
}

TEST_F(MulticolumnListBox, HeldDownArrowRepeatsAfterTheDelayAndWrapsToTheFirstItem)
{
    Fill(5);
    Frame();
    std::vector<int> seen;
    Inject::InjectKey(kColumnDown, true);
    // Pressed at once; then 0.3 s of delay; then one step every 0.05 s.
    for (float dt : {0.05f, 0.1f, 0.1f, 0.12f, 0.02f, 0.04f, 0.05f, 0.05f, 0.05f}) {
        Frame(dt);
        seen.push_back(list.GetSelected());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 1, 1, 2, 3, 4, 0}));
    Key(kColumnDown, false);
    Key(kColumnUp, true);
    EXPECT_EQ(list.GetSelected(), 4); // up from the first wraps to the last
    Key(kColumnUp, false);
}

TEST_F(MulticolumnListBox, LeftAndRightStepByWholeColumnsAndWrap)
{
    list.SetAutoSize(true, true, 1, 1); // 2 columns of 5
    Fill(10);
    Frame(0.0f);
    struct Step {
        uint8_t key;
        int expected;
    };
    const Step steps[] = {{kColumnLeft, 5}, {kColumnRight, 0}, {kColumnDown, 1}, {kColumnRight, 6}, {kColumnRight, 1}, {kColumnLeft, 6}, {kColumnLeft, 1},
                          {kColumnUp, 0}, {kColumnUp, 9}};
    list.SetSelected(-1);
    for (const Step& s : steps) {
        Key(s.key, true);
        Key(s.key, false);
        EXPECT_EQ(list.GetSelected(), s.expected) << int(s.key);
    }
    // Enter activates the selection.
    Inject::InjectKey(kColumnEnter, true);
    EXPECT_EQ(Frame(), 9);
    Key(kColumnEnter, false);
}

TEST_F(MulticolumnListBox, ArrowsAndEnterDoNothingWhenNoRowFits)
{
    list.SetHeader(400, 0, nullptr, L"", 0);
    Fill(3);
    for (uint8_t key : {kColumnDown, kColumnRight, kColumnLeft, kColumnUp}) {
        Key(key, true);
        Key(key, false);
        EXPECT_EQ(list.GetSelected(), -1);
    }
    Inject::InjectKey(kColumnEnter, true);
    EXPECT_EQ(Frame(), -1);
}

TEST_F(MulticolumnListBox, ReleaseOnThePressedItemActivatesIt)
{
    Fill(5);
    Frame();
    const aMCBox_Point one = Middle(1), two = Middle(2);
    MoveTo(one.x, one.y);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(list.GetSelected(), 1); // hovered
    Inject::InjectButton(0, true);
    EXPECT_EQ(Frame(), -1);
    MoveTo(two.x, two.y);
    EXPECT_EQ(Frame(), -1);
    Inject::InjectButton(0, false);
    EXPECT_EQ(Frame(), -1) << "pressed on one item, released on another";
    Inject::InjectButton(0, true);
    EXPECT_EQ(Frame(), -1);
    Inject::InjectButton(0, false);
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(Frame(), -1);
}

TEST_F(MulticolumnListBox, AGapKeepsTheHoverOnlyWithKeyboardNavigation)
{
    Fill(5);
    Frame();
    const aMCBox_Point one = Middle(1);
    for (bool keyboard : {true, false}) {
        list.SetKeyboardNavigation(keyboard);
        MoveTo(one.x, one.y);
        Frame();
        EXPECT_EQ(list.GetSelected(), 1);
        MoveTo(one.x + 90, one.y); // right of the single column, inside the real box
        Frame();
        EXPECT_EQ(list.GetSelected(), keyboard ? 1 : -1);
        MoveTo(one.x, one.y + 1000); // outside: nothing changes
        Frame();
        EXPECT_EQ(list.GetSelected(), keyboard ? 1 : -1);
    }
}

TEST_F(MulticolumnListBox, ItemsThatDidNotFitStillTakeTheHover)
{
    Fill(50); // 42 placed; the others keep their first coordinates (0, 0) and are not drawn
    Frame();
    list.SetKeyboardNavigation(false);
    MoveTo(5, 2);
    Frame();
    EXPECT_EQ(list.GetSelected(), 42) << "the first item at the point, placed or not";
    MoveTo(15, 6);
    Frame();
    EXPECT_EQ(list.GetSelected(), 0);
}

TEST_F(MulticolumnListBox, DrawsBackgroundBorderAndSelectionOnlyForVisibleColours)
{
    list.SetArea({100, 50, 300, 200});
    Fill(3);
    Frame(0.0f);
    list.SetSelected(1);
    const auto drawn = [&] {
        Inject::ClearRecordedDraws();
        Inject::RecordDraws(true);
        EXPECT_TRUE(graph->beginScene());
        list.Draw();
        graph->endScene();
        Inject::RecordDraws(false);
        std::vector<std::string> out;
        for (const auto& d : Inject::RecordedDraws()) {
            if (d.kind != Inject::DrawCall::Kind::UP) continue;
            char text[96];
            std::snprintf(text, sizeof text, "%s %08X %g,%g %g,%g",
                          d.primitive == Qorv::Platform::PrimitiveType::TriangleStrip ? "fill" : "line",
                          d.vertices[0].color, d.vertices[0].x, d.vertices[0].y, d.vertices[3].x, d.vertices[3].y);
            out.push_back(text);
        }
        return out;
    };
    // Fill, two border outlines one pixel apart, the selection grown by 16/4 and 4/4 around item 1
    // (at 110, 74 in a 84 x 16 box).
    EXPECT_EQ(drawn(), (std::vector<std::string>{"fill FF0000FF 100,50 400,250", "line FFD0D0D0 100,50 100,249",
                                                 "line FFD0D0D0 101,51 101,248", "line FFFFFFFF 106,73 106,90"}));
    // The task panel's look: every colour transparent.
    list.SetAppearance(0, 0, 0, 2, 4, 16);
    EXPECT_TRUE(drawn().empty());
}

// Read back: a grid of 2 x 2 cells (34 x 14) under a header strip with centred text, in a box that
// shrank to the grid at the area's top-left corner; item texts in their style's colour, centred in
// their cells' height.
TEST_F(MulticolumnListBox, DrawsHeaderAndItemTextsWhereTheLayoutPutThem)
{
    Qorv::aFont* mono = QorvTest::AddMonoFont(*files, true); // 6 x 10 glyphs, a white block 5 wide
    list.GetItemStyle().font = mono;
    list.GetItemStyle().colour = 0xFFFFFF00u;
    list.GetItemStyle().overrides |= Qorv::TEXT_COLOUR;
    list.SetArea({20, 20, 200, 100});
    list.SetAutoSize(true, true, 0, 0);
    list.SetAppearance(0xFF0000FFu, 0, 0, 0, 4, 16);
    list.SetHeader(12, 0xFF808080u, mono, L"HI", 0xFFFFFFFFu);
    for (const wchar_t* text : {L"AB", L"CDE", L"F"}) {
        auto item = std::make_shared<aMCBox_Item>();
        list.AddItem(item);
        item->SetText(text);
    }
    Frame(0.0f);
    ASSERT_EQ(list.GetRealRect(), (aShortRect{20, 20, 68, 40}));
    ASSERT_EQ(list.GetColumns(), 2u);
    ASSERT_EQ(list.GetRows(), 2u);

    graph->mClearColor = 0xFF000000u;
    ASSERT_TRUE(graph->beginScene());
    graph->SetLinearFiltering(false);
    list.Draw();
    graph->endScene();
    std::vector<uint32_t> model(120 * 80, 0xFF000000u);
    const auto fill = [&model](int x, int y, int w, int h, uint32_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                model[static_cast<std::size_t>(j * 120 + i)] = colour;
    };
    const auto text = [&fill](int x, int y, int characters, uint32_t colour) {
        for (int i = 0; i < characters; ++i)
            fill(x + 6 * i, y, 5, 10, colour);
    };
    fill(20, 20, 68, 40, 0xFF0000FFu);
    fill(20, 20, 68, 12, 0xFF808080u);
    text(48, 21, 2, 0xFFFFFFFFu); // "HI" centred in the strip
    text(28, 34, 2, 0xFFFFFF00u); // column by column: AB, CDE below it, F beside AB
    text(28, 48, 3, 0xFFFFFF00u);
    text(62, 34, 1, 0xFFFFFF00u);
    QorvTest::ComparePicture(graph->GetDevice().ReadPixels(0, 0, 120, 80), 120, 80,
                             [&model](int x, int y) { return model[static_cast<std::size_t>(y * 120 + x)]; },
                             std::filesystem::path(QORV_TEST_DIR) / "a_multicolumn_listbox.png");
}
