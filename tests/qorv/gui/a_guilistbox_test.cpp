// The list box: mouse selection with and without Ctrl and Shift, margins read from "Bounds", sorting,
// scrolling row by row with the first visible row and its offset, the row under a point, and the
// visible rows drawn headless and read back.
#include "widget_fixture.h"
#include "qorv/graphics/a_gdi.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guilistbox.h"
#include "qorv/gui/a_guiscrollbar.h"

#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace Qorv::GUI;
using Qorv::aShortRect;
using Qorv::aVector2;

namespace {

const std::filesystem::path kListHere = std::filesystem::path(QORV_TEST_DIR);

// A row of a height that fills its rectangle with its colour and orders by its key.
class Row : public ListItem {
public:
    Row(int key, float height, uint32_t colour = 0) : key(key), height(height), colour(colour) {}
    aVector2 GetSize() const override { return {40.0f, height}; }
    void Draw(const aShortRect& rect) override
    {
        drawn.push_back(rect);
        if (Qorv::aGDI* gdi = SharedGDI(); gdi && colour != 0) {
            gdi->mColor = colour;
            gdi->DrawRect(rect.x, rect.y, rect.width, rect.height, true);
        }
    }
    void Update(float dt) override { updated += dt; }
    bool IsAfter(const ListItem& other) const override { return key > static_cast<const Row&>(other).key; }
    bool IsBefore(const ListItem& other) const override { return key < static_cast<const Row&>(other).key; }

    int key;
    float height;
    uint32_t colour;
    float updated = 0.0f;
    std::vector<aShortRect> drawn;
};

// A list box "List" of 60 x 50 with a vertical bar and the further property lines.
std::string ListLayout(const std::string& properties)
{
    return "listbox List\n{\n  AreaRect 10 10 60 50\n" + properties +
           "  scrollbar List_auto_vscroll\n  {\n    AreaRect 60 0 10 50\n    Vertical 1\n"
           "    imagebutton List_auto_vscroll_auto_thumb\n    {\n      AreaRect 0 0 10 10\n    }\n  }\n}\n";
}

class GuiListbox : public ::testing::Test {
protected:
    void SetUp() override { files.MakeServer(); }

    Listbox* Make(const std::string& properties, const std::vector<float>& heights)
    {
        QorvTest::LoadLayout(files, ListLayout(properties));
        Listbox* list = QorvTest::FindAs<Listbox>(files, L"List");
        rows.clear();
        for (std::size_t i = 0; i < heights.size(); ++i)
            rows.push_back(std::make_unique<Row>(static_cast<int>(i), heights[i]));
        for (auto& row : rows)
            list->AddItem(row.get());
        return list;
    }
    static void Click(Listbox* list, int32_t y, uint32_t modifiers = 0)
    {
        MouseEventArgs args = QorvTest::MouseArgs(list, MouseLeft, 5, y);
        args.modifiers = modifiers;
        list->OnMouseDown(args);
    }
    static std::set<int> Selected(const Listbox* list)
    {
        std::set<int> out;
        for (uint32_t i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItem(i)->selected) out.insert(static_cast<int>(i));
        return out;
    }

    QorvTest::GuiFiles files;
    std::vector<std::unique_ptr<Row>> rows;
};

} // namespace

TEST_F(GuiListbox, ClicksSelectWithCtrlAndShiftOnlyInMultiselect)
{
    // Rows 10 high: row i lies at y 10 i .. 10 i + 9.
    Listbox* list = Make("  Multiselect 1\n", std::vector<float>(5, 10.0f));
    const auto changed = QorvTest::CountEvent(list, L"SelectionChanged");
    struct Step {
        int row;
        uint32_t modifiers;
        std::set<int> selected;
        int focus, anchor, events;
    };
    const Step steps[] = {
        {2, 0, {2}, 2, 2, 1},
        {2, 0, {2}, 2, 2, 0},               // the only selected item: nothing changes
        {4, ModCtrl, {2, 4}, 4, 4, 1},
        {2, ModCtrl, {4}, -1, -1, 1},       // deselected: no focus, no anchor
        {4, ModCtrl, {4}, -1, -1, 0},       // the only selected item stays selected
        {1, ModShift, {1}, 1, 1, 1},        // no anchor: the clicked item becomes it
        {3, ModShift, {1, 2, 3}, 3, 1, 1},  // the range from the anchor
        {0, ModShift, {0, 1}, 0, 1, 1},
        {1, 0, {1}, 1, 1, 1},               // a plain click on one of several selected
    };
    for (const Step& s : steps) {
        *changed = 0;
        Click(list, 10 * s.row + 5, s.modifiers);
        EXPECT_EQ(Selected(list), s.selected) << "row " << s.row << " modifiers " << s.modifiers;
        EXPECT_EQ(list->GetFocusItem(), s.focus) << "row " << s.row;
        EXPECT_EQ(list->GetAnchorItem(), s.anchor) << "row " << s.row;
        EXPECT_EQ(*changed, s.events) << "row " << s.row;
    }
    // Without multiselect the modifiers are plain clicks; other buttons and points off the rows select nothing.
    list->SetMultiselect(false);
    Click(list, 35, ModCtrl);
    Click(list, 15, ModShift);
    EXPECT_EQ(Selected(list), std::set<int>{1});
    const auto pressed = QorvTest::CountEvent(list, L"MouseDown");
    MouseEventArgs right = QorvTest::MouseArgs(list, MouseRight, 5, 25);
    list->OnMouseDown(right);
    Click(list, 55);
    EXPECT_EQ(Selected(list), std::set<int>{1});
    EXPECT_EQ(list->GetSelectedCount(), 1u);
    EXPECT_EQ(*pressed, 1) << "a left press on no row does nothing more, not even MouseDown";

    files.log.Clear();
    EXPECT_FALSE(list->IsItemSelected(7));
    list->SetItemSelected(9, true);
    EXPECT_TRUE(files.log.HasError(L"Listbox::IsItemSelected - item index 7 is out of range"));
    EXPECT_TRUE(files.log.HasError(L"Listbox::SetItemSelected - item index 9 is out of range"));
    *changed = 0;
    list->ClearSelection(false);
    list->SetItemSelected(2, true);
    list->ClearSelection(true);
    EXPECT_EQ(*changed, 2);
    EXPECT_EQ(list->GetFocusItem(), -1);
}

TEST_F(GuiListbox, PropertiesReadMarginsInHexadecimalAndSortingWords)
{
    struct Case {
        const char* properties;
        int32_t left, right, top, bottom;
        int32_t sorting;
        bool multiselect;
        uint32_t colour;
    };
    const Case cases[] = {
        {"  Bounds 1 2 3 4\n", 1, 2, 3, 4, Listbox::SortNone, false, 0xFFFFFFFFu},
        {"  Bounds 10 0 0 0\n  Sorting DESCEND\n", 16, 0, 0, 0, Listbox::SortDescending, false, 0xFFFFFFFFu},
        {"  Sorting Ascend\n  Multiselect 1\n  SelectionColor 800000ff\n", 0, 0, 0, 0, Listbox::SortAscending, true,
         0x800000FFu},
        {"  Sorting upward\n  Bounds a\n", 10, 0, 0, 0, Listbox::SortNone, false, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        files.server->GetRoot()->DestroyChildren();
        Listbox* list = Make(c.properties, {});
        int32_t left, right, top, bottom;
        list->GetMargins(left, right, top, bottom);
        EXPECT_EQ((std::vector<int32_t>{left, right, top, bottom}), (std::vector<int32_t>{c.left, c.right, c.top, c.bottom}))
            << c.properties;
        EXPECT_EQ(list->GetSortingMode(), c.sorting) << c.properties;
        EXPECT_EQ(list->IsMultiselect(), c.multiselect) << c.properties;
        EXPECT_EQ(list->GetSelectionColor(), c.colour) << c.properties;
    }
}

TEST_F(GuiListbox, SortingOrdersTheItemsOnceAndKeepsTheirSelection)
{
    Listbox* list = Make("", {});
    const auto sorted = QorvTest::CountEvent(list, L"SortingModeChanged");
    for (int key : {3, 1, 4, 1, 5, 9, 2})
        rows.push_back(std::make_unique<Row>(key, 10.0f));
    for (auto& row : rows)
        list->AddItem(row.get());
    rows[2]->selected = true; // the 4
    const auto keys = [&] {
        std::vector<int> out;
        for (uint32_t i = 0; i < list->GetItemCount(); ++i)
            out.push_back(static_cast<Row*>(list->GetItem(i))->key);
        return out;
    };
    list->SetSortingMode(Listbox::SortDescending);
    EXPECT_EQ(keys(), (std::vector<int>{9, 5, 4, 3, 2, 1, 1}));
    EXPECT_TRUE(list->IsItemSelected(2));
    list->SetSortingMode(Listbox::SortDescending); // the same mode: no sorting, no event
    list->SetSortingMode(Listbox::SortAscending);
    EXPECT_EQ(keys(), (std::vector<int>{1, 1, 2, 3, 4, 5, 9}));
    list->SetSortingMode(Listbox::SortNone);
    rows.push_back(std::make_unique<Row>(0, 10.0f));
    list->AddItem(rows.back().get()); // appended, not sorted in
    EXPECT_EQ(keys(), (std::vector<int>{1, 1, 2, 3, 4, 5, 9, 0}));
    EXPECT_EQ(*sorted, 3);

    // Items whose tests contradict each other are sorted somehow, but every item stays in the list once.
    struct Contrary : Row {
        using Row::Row;
        bool IsBefore(const ListItem&) const override { return true; }
    };
    std::vector<std::unique_ptr<Contrary>> contrary;
    for (int key = 0; key < 40; ++key)
        contrary.push_back(std::make_unique<Contrary>(key, 10.0f));
    for (auto& row : contrary)
        list->AddItem(row.get());
    list->SetSortingMode(Listbox::SortAscending);
    std::vector<int> all = keys();
    std::sort(all.begin(), all.end());
    std::vector<int> expected{0, 1, 1, 2, 3, 4, 5, 9};
    for (int key = 0; key < 40; ++key)
        expected.push_back(key);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

TEST_F(GuiListbox, ScrollingFindsTheFirstVisibleRowAndClicksBringRowsIntoView)
{
    // Without content the position stays at 0 whatever is asked; a bar the user moves still moves it.
    Listbox* list = Make("", {});
    Scrollbar* bar = list->GetVertScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->IsClipByParent());
    EXPECT_EQ(bar->GetParent(), list);
    const auto moved = QorvTest::CountEvent(list, L"PositionChanged");
    list->SetScrollPosition(0.0f, 30.0f);
    EXPECT_EQ(list->GetScrollPosition().y, 0.0f);
    EXPECT_EQ(*moved, 0);
    bar->SetDocumentSize(200.0f);
    bar->SetValue(25.0f);
    EXPECT_EQ(list->GetScrollPosition().y, 25.0f);
    EXPECT_EQ(*moved, 1);

    // Rows 20, 30, 20, 20, 20 high plus margins 1 and 1: tops 0, 22, 54, 76, 98; content 120 in a box of 50.
    files.server->GetRoot()->DestroyChildren();
    list = Make("  Bounds 0 0 1 1\n", {20, 30, 20, 20, 20});
    EXPECT_EQ(list->GetContentSize().y, 120.0f);
    list->SetScrollPosition(0.0f, 30.0f);
    EXPECT_EQ(list->GetFirstVisibleItem(), 1u);
    EXPECT_EQ(list->GetFirstItemOffset(), -8);
    EXPECT_EQ(list->GetVertScrollbar()->GetValue(), 30.0f);
    struct Hit {
        int32_t x, y, item;
    };
    for (const Hit& h : {Hit{5, 0, 1}, Hit{5, 23, 1}, Hit{5, 24, 2}, Hit{59, 49, 3}, Hit{-1, 5, -1}, Hit{5, -1, -1},
                         Hit{60, 5, -1}, Hit{5, 50, -1}})
        EXPECT_EQ(list->GetItemAt(h.x, h.y), h.item) << h.x << ", " << h.y;
    list->SetScrollPosition(0.0f, 500.0f); // clamped to 120 - 50
    EXPECT_EQ(list->GetScrollPosition().y, 70.0f);
    EXPECT_EQ(list->GetFirstVisibleItem(), 2u); // rows 2 and 3 meet at 76
    EXPECT_EQ(list->GetFirstItemOffset(), -16);
    list->SetScrollPosition(0.0f, 30.0f);

    // A click on the partly hidden first row scrolls it to the top; one on a row cut at the bottom scrolls
    // by the part below the box (heights without the margins: -8 + 30 + 20 + 20 = 62, 12 below).
    Click(list, 2);
    EXPECT_EQ(list->GetScrollPosition().y, 22.0f);
    EXPECT_EQ(list->GetFirstItemOffset(), 0);
    Click(list, 45); // row 2: 30 + 20 = 50 fits
    EXPECT_EQ(list->GetScrollPosition().y, 22.0f);
    list->SetScrollPosition(0.0f, 30.0f);
    Click(list, 49); // row 3 under the bottom edge
    EXPECT_EQ(list->GetScrollPosition().y, 42.0f);
    EXPECT_EQ(list->GetFirstVisibleItem(), 1u);
    EXPECT_EQ(list->GetFirstItemOffset(), -20);

    // Removing rows keeps the content height and a first visible row that exists.
    list->SetScrollPosition(0.0f, 70.0f);
    const auto contents = QorvTest::CountEvent(list, L"ListContentsChanged");
    EXPECT_TRUE(list->RemoveItem(4));
    EXPECT_TRUE(list->RemoveItem(3));
    EXPECT_FALSE(list->RemoveItem(3));
    EXPECT_EQ(*contents, 2);
    EXPECT_EQ(list->GetContentSize().y, 76.0f);
    EXPECT_EQ(list->GetScrollPosition().y, 26.0f);
    EXPECT_EQ(list->GetFirstVisibleItem(), 1u);
    EXPECT_EQ(list->GetFirstItemOffset(), -4);
}

TEST_F(GuiListbox, UpdateReachesOnlyTheItems)
{
    // The list box's update is its items' alone: its multi-click clock stands still, so two presses any
    // time apart make a double click.
    Listbox* list = Make("  MultiClick 1\n", {10, 10});
    const auto doubles = QorvTest::CountEvent(list, L"DoubleClick");
    files.server->Update(0.25f);
    EXPECT_EQ(rows[0]->updated, 0.25f);
    EXPECT_EQ(rows[1]->updated, 0.25f);
    Click(list, 5);
    files.server->Update(5.0f); // far longer than a double click
    Click(list, 5);
    EXPECT_EQ(*doubles, 1);
}

// Random clicks, scrolls, additions and removals: the focus, the anchor, the first visible row and the
// position stay inside the list, and the content height is the sum of the rows.
TEST_F(GuiListbox, RandomUseKeepsIndicesAndScrollingInsideTheList)
{
    Listbox* list = Make("  Multiselect 1\n  Bounds 0 0 1 2\n", {});
    std::mt19937 random(111);
    std::vector<std::unique_ptr<Row>> owned;
    for (int step = 0; step < 3000; ++step) {
        switch (random() % 6) {
        case 0:
            owned.push_back(std::make_unique<Row>(static_cast<int>(random() % 50), static_cast<float>(random() % 25)));
            list->AddItem(owned.back().get());
            break;
        case 1:
            list->RemoveItem(static_cast<uint32_t>(random() % (list->GetItemCount() + 1)));
            break;
        case 2: list->SetScrollPosition(0.0f, static_cast<float>(random() % 300) - 20.0f); break;
        case 3: list->SetSortingMode(static_cast<int32_t>(random() % 3)); break;
        default: Click(list, static_cast<int32_t>(random() % 60) - 5, static_cast<uint32_t>(random() % 4)); break;
        }
        const auto count = static_cast<int32_t>(list->GetItemCount());
        float content = 0.0f;
        for (int32_t i = 0; i < count; ++i)
            content += std::floor(list->GetItem(static_cast<uint32_t>(i))->GetSize().y) + 3.0f;
        ASSERT_EQ(list->GetContentSize().y, content) << "step " << step;
        ASSERT_GE(list->GetScrollPosition().y, 0.0f) << "step " << step;
        ASSERT_LE(list->GetScrollPosition().y, std::max(0.0f, content - 50.0f)) << "step " << step;
        ASSERT_TRUE(list->GetFocusItem() >= -1 && list->GetFocusItem() < count) << "step " << step;
        ASSERT_TRUE(list->GetAnchorItem() >= -1 && list->GetAnchorItem() < count) << "step " << step;
        ASSERT_TRUE(count == 0 ? list->GetFirstVisibleItem() == 0 : list->GetFirstVisibleItem() < static_cast<uint32_t>(count))
            << "step " << step;
        for (int32_t y = 0; y < 50; y += 7) {
            const int32_t at = list->GetItemAt(5, y);
            ASSERT_TRUE(at == -1 || (at >= static_cast<int32_t>(list->GetFirstVisibleItem()) && at < count)) << "step " << step;
        }
    }
}

class GuiListboxPicture : public QorvTest::GuiEngine {};

// Rows of 20 (15 high with top margin 3 and bottom margin 2), scrolled by 8: the first row's top is cut,
// the row below the box is not drawn; the selected row is filled first, then drawn inside its margins.
TEST_F(GuiListboxPicture, VisibleRowsAreDrawnClippedInsideTheirMargins)
{
    QorvTest::LoadLayout(*files, ListLayout("  Bounds 4 2 3 2\n  SelectionColor ff404040\n"));
    auto* list = QorvTest::FindAs<Listbox>(*files, L"List");
    constexpr uint32_t kColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    std::vector<std::unique_ptr<Row>> rows;
    for (uint32_t colour : kColours)
        rows.push_back(std::make_unique<Row>(0, 15.0f, colour));
    for (auto& row : rows)
        list->AddItem(row.get());
    list->SetItemSelected(1, true);
    list->SetScrollPosition(0.0f, 8.0f);
    graph->mClearColor = 0xFF000000u;
    ASSERT_TRUE(graph->beginScene());
    graph->SetLinearFiltering(false);
    files->server->Render();
    graph->endScene();
    EXPECT_TRUE(rows[3]->drawn.empty());
    const auto model = [&](int x, int y) -> uint32_t {
        // The box: 10..69 x 10..59; rows start at 10 - 8 and are 20 apart.
        if (x < 10 || x >= 70 || y < 10 || y >= 60) return 0xFF000000u;
        const int row = (y - 2) / 20, inRow = (y - 2) % 20;
        const bool inside = x >= 14 && x < 68 && inRow >= 3 && inRow < 18;
        if (inside) return kColours[row];
        return row == 1 ? 0xFF404040u : 0xFF000000u;
    };
    QorvTest::ComparePicture(graph->GetDevice().ReadPixels(0, 0, 80, 70), 80, 70, model, kListHere / "a_guilistbox.png");
}

// Margins from "Bounds" span the whole 32-bit range and item heights can be any float: rows are summed
// without overflow and the rectangles an item gets are held to 16 bits (a left margin of 65536 is not a
// margin of 0), a height that is not a number counts as 0.
TEST_F(GuiListboxPicture, HugeMarginsAndHeightsOfAnyFloatGiveHeldRows)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* bounds;
        std::vector<float> heights;
        int32_t itemAtTop;        // the row under (5, 0)
        std::size_t firstRow;     // the first row drawn
        aShortRect firstDrawn;    // its rectangle
        std::size_t rowsDrawn;
    };
    const Case cases[] = {
        {"10000 0 0 0", {10.0f, 10.0f}, 0, 0, {32767, 10, 0, 10}, 2},
        {"0 0 0 7fffffff", {10.0f, 10.0f}, 0, 0, {10, 10, 60, 0}, 1},
        {"0 0 7fffffff 7fffffff", {1e10f, 5.0f}, 0, 0, {10, 32767, 60, 0}, 1},
        {"ffffffff ffffffff 0 0", {kNaN, 10.0f}, 1, 1, {9, 10, 62, 10}, 1}, // the first row has no height
        {"0 0 0 0", {-1e10f, 10.0f, 10.0f}, -1, 0, {10, 10, 60, 0}, 3},    // every row bottom lies above 0
    };
    int i = 0;
    for (const Case& c : cases) {
        files->server->GetRoot()->DestroyChildren();
        QorvTest::LoadLayout(*files, ListLayout(std::string("  Bounds ") + c.bounds + "\n"));
        auto* list = QorvTest::FindAs<Listbox>(*files, L"List");
        ASSERT_NE(list, nullptr);
        std::vector<std::unique_ptr<Row>> rows;
        for (float height : c.heights)
            rows.push_back(std::make_unique<Row>(0, height));
        for (auto& row : rows)
            list->AddItem(row.get());
        EXPECT_EQ(list->GetItemAt(5, 0), c.itemAtTop) << c.bounds;
        ASSERT_TRUE(graph->beginScene());
        files->server->Render();
        graph->endScene();
        ASSERT_FALSE(rows[c.firstRow]->drawn.empty()) << c.bounds;
        EXPECT_EQ(rows[c.firstRow]->drawn[0], c.firstDrawn) << c.bounds;
        std::size_t drawn = 0;
        for (const auto& row : rows)
            drawn += row->drawn.empty() ? 0 : 1;
        EXPECT_EQ(drawn, c.rowsDrawn) << c.bounds << " " << i++;
    }
}

// Rows of the greatest height: the scroll position lies beyond 32 bits and the first visible row's
// offset is held to them.
TEST_F(GuiListbox, ScrollingPastThirtyTwoBitsFindsTheRowWithAHeldOffset)
{
    Listbox* list = Make("", {1e10f, 1e10f, 1e10f});
    list->SetScrollPosition(0.0f, 5e9f);
    EXPECT_EQ(list->GetFirstVisibleItem(), 2u);
    EXPECT_EQ(list->GetFirstItemOffset(), 2147483647);
}
