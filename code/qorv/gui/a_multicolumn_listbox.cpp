/*
 * Lays items out in equal cells inside a given area, lets the mouse and keys select one, and draws
 * the result. Changes such as SetArea or AddItem only set mLayoutDirty; the next Update runs
 * RecalcSize, which measures the items, chooses rows and columns, places the items and sizes
 * mRealRect. Item coordinates are relative to mRealRect, so moving the box needs no new layout.
 * Update then follows the input and returns the index of an item activated by click or Enter,
 * otherwise -1. Draw leaves the items out while the layout is dirty, so Update has to run between
 * a change and the drawing.
 */
#include "qorv/gui/a_multicolumn_listbox.h"

#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_gdi.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace Qorv::Utils {

namespace {

constexpr int kKeyUp = 200;
constexpr int kKeyDown = 208;
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyEnter = 28;

// A measure of the text sprite as a whole number: not a number (a font size that is not one) gives 0,
// which leaves the layout empty; a negative one 0 and one beyond 32 bits the greatest.
uint32_t WholeMeasure(float value)
{
    return Math::SaturatingCast<uint32_t>(value);
}

// A measure held as 16 bits: beyond them the greatest.
uint16_t ShortMeasure(uint32_t value)
{
    return static_cast<uint16_t>(std::min<uint32_t>(value, UINT16_MAX));
}

bool HasAlpha(uint32_t argb)
{
    // The alpha is the top byte: 0x00FFFFFF counts as invisible and is not drawn, 0x01000000 is
    // drawn.
    return (argb >> 24) != 0;
}

// One drawer for every list box, made by the first Draw; made again when the application's graphics
// server is another one than it was made for.
aGDI& SharedGDI()
{
    static std::shared_ptr<aGDI> gdi;
    static const aGraphServer* madeFor = nullptr;
    const aApplication* app = aApplication::GetApplication();
    const aGraphServer* server = app ? app->GetGraphServer() : nullptr;
    // The test of gdi is needed besides the server comparison: on a first call without a server
    // both pointers are null and equal, yet no drawer exists.
    if (!gdi || server != madeFor) {
        gdi = std::make_shared<aGDI>();
        madeFor = server;
    }
    return *gdi;
}

const aInputServer* InputServer()
{
    const aApplication* app = aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

void SoftAssert(const char* expression, int line)
{
    Log::SoftAssertFailed("Qorv::Utils::aMulticolumnListBox::RecalcSize", expression, "a_multicolumn_listbox.cpp",
                          line);
}

// Where an automatic size sits in the area: the area's start, middle or end; other anchors keep `current`.
int16_t Anchored(int32_t anchor, int16_t areaStart, uint16_t areaSize, uint16_t size, int16_t current)
{
    switch (anchor) {
    case aMulticolumnListBox::AnchorStart: return areaStart;
    case aMulticolumnListBox::AnchorCentre:
        // Signed arithmetic lets a box larger than its area stick out on both sides: from start 10
        // in an area of 200, a size of 150 gives 35 and a size of 250 gives -15.
        return static_cast<int16_t>(areaStart + (static_cast<int32_t>(areaSize) - static_cast<int32_t>(size)) / 2);
    case aMulticolumnListBox::AnchorEnd: return static_cast<int16_t>(areaStart + areaSize - size);
    default: return current;
    }
}

} // namespace

// ---- aMCBox_Item

aMCBox_Item::aMCBox_Item() : mTextSprite(L"", 0, 0, false) {}

aMCBox_Item::~aMCBox_Item() = default;

const std::wstring& aMCBox_Item::GetText() const
{
    return mText;
}

void aMCBox_Item::SetText(const std::wstring& text)
{
    // Nothing here marks a list's layout dirty, so a changed text keeps its old cell until the
    // next RecalcSize.
    mText = text;
    mTextSprite.SetText(text);
    ApplyStyle();
}

const aTextStyle* aMCBox_Item::GetStyle() const
{
    return mStyle;
}

void aMCBox_Item::SetStyle(const aTextStyle* style)
{
    // Keeps the pointer, not a copy, so the style must outlive its use by the item.
    mStyle = style;
    ApplyStyle();
}

uint32_t aMCBox_Item::GetItemRealWidth() const
{
    // The added fraction rounds a part pixel up, 12.3 to 13, while 12.0 stays 12, so that the cell
    // made from this measure does not cut the text.
    return WholeMeasure(mTextSprite.GetTextWidth() + 0.99999f);
}

uint32_t aMCBox_Item::GetItemRealHeight() const
{
    return WholeMeasure(mTextSprite.GetTextHeight() + 0.99999f);
}

uint32_t aMCBox_Item::GetItemWidth() const
{
    // Rounds to the nearest whole number. This is the box given by SetItemSize, not the extent of
    // the text that GetItemRealWidth measures.
    return WholeMeasure(mTextSprite.GetBoxWidth() + 0.5f);
}

uint32_t aMCBox_Item::GetItemHeight() const
{
    return WholeMeasure(mTextSprite.GetBoxHeight() + 0.5f);
}

aShortRect aMCBox_Item::GetItemRect() const
{
    // Relative to the list's mRealRect, not to the screen; IsPointInItem and Draw add the list's
    // origin.
    return {static_cast<int16_t>(mCoord.x), static_cast<int16_t>(mCoord.y), ShortMeasure(GetItemWidth()),
            ShortMeasure(GetItemHeight())};
}

void aMCBox_Item::ApplyStyle()
{
    mTextSprite.SetStyle(mStyle);
}

void aMCBox_Item::SetCoord(const aMCBox_Point& coord)
{
    mCoord = coord;
}

aMCBox_Point aMCBox_Item::GetCoord() const
{
    return mCoord;
}

void aMCBox_Item::SetItemSize(uint16_t width, uint16_t height)
{
    mTextSprite.SetSize(width, height, false);
}

void aMCBox_Item::Update(float)
{
}

void aMCBox_Item::Draw(const aMCBox_Point& origin)
{
    mTextSprite.Draw(aVector2(static_cast<float>(mCoord.x + origin.x), static_cast<float>(mCoord.y + origin.y)));
}

// ---- aMulticolumnListBox: set-up and items

aMulticolumnListBox::aMulticolumnListBox()
{
    mItemStyle.overrides |= TEXT_VALIGN;
    mItemStyle.vAlign = 1;
}

aMulticolumnListBox::~aMulticolumnListBox() = default;

void aMulticolumnListBox::SetAutoSize(bool autoWidth, bool autoHeight, int32_t horizontalAnchor,
                                      int32_t verticalAnchor)
{
    mAutoWidth = autoWidth;
    mAutoHeight = autoHeight;
    mHorizontalAnchor = horizontalAnchor;
    mVerticalAnchor = verticalAnchor;
    mLayoutDirty = true;
}

void aMulticolumnListBox::SetAppearance(uint32_t background, uint32_t border, uint32_t selection, uint32_t borderSize,
                                        uint32_t rowSpacing, uint32_t columnSpacing)
{
    mBackgroundColour = background;
    mBorderColour = border;
    mSelectionColour = selection;
    mBorderSize = borderSize;
    mRowSpacing = rowSpacing;
    mColumnSpacing = columnSpacing;
}

void aMulticolumnListBox::SetArea(const aShortRect& area)
{
    // An unchanged area returns early, so a caller may pass it repeatedly without forcing a new
    // layout.
    if (area == mMaxScrRect)
        return;
    mMaxScrRect = area;
    mLayoutDirty = true;
}

void aMulticolumnListBox::SetPosition(const aMCBox_Point& point)
{
    const auto x = static_cast<int16_t>(point.x);
    const auto y = static_cast<int16_t>(point.y);
    // The real rectangle moves by the same distance as the area and so keeps its anchored offset:
    // area x 100 and real x 125, moved to 300, give 325. This has to come before mMaxScrRect takes
    // the new values, which would make the distance 0.
    mRealRect.x = static_cast<int16_t>(mRealRect.x + (x - mMaxScrRect.x));
    mRealRect.y = static_cast<int16_t>(mRealRect.y + (y - mMaxScrRect.y));
    mMaxScrRect.x = x;
    mMaxScrRect.y = y;
}

void aMulticolumnListBox::SetHeader(uint32_t height, uint32_t colour, aFont* font, const std::wstring& text,
                                    uint32_t textColour)
{
    mHeaderHeight = height;
    mHeaderColour = colour;
    mHeaderFont = font;
    mHeaderText = text;
    mHeaderTextColour = textColour;
    mLayoutDirty = true;
}

void aMulticolumnListBox::SetMinWidth(uint32_t width)
{
    mMinWidth = width;
    mLayoutDirty = true;
}

void aMulticolumnListBox::AddItem(const std::shared_ptr<aMCBox_Item>& item)
{
    if (!item)
        return;
    // The item points at the list's own mItemStyle, so all items added here share one style.
    item->SetStyle(&mItemStyle);
    mItems.push_back(item);
    mLayoutDirty = true;
}

bool aMulticolumnListBox::RemoveItem(int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= mItems.size())
        return false;
    mItems.erase(mItems.begin() + index);
    mLayoutDirty = true;
    const auto count = static_cast<int32_t>(mItems.size());
    if (mSelected != -1) {
        // Keeps the selection on the same item where it can. With 5 items and 3 selected, removing
        // 1 gives 2. Removing the selected item leaves the index on the one that followed it, or
        // on the new last one if it was the last. Removing the only item gives count - 1 = -1, no
        // selection.
        if (mSelected >= count)
            SetSelected(count - 1);
        else if (index < mSelected)
            SetSelected(mSelected - 1);
    }
    // A press on the removed item activates nothing; one on a later item stays on that item.
    if (index == mPressed)
        mPressed = -1;
    else if (index < mPressed)
        --mPressed;
    return true;
}

void aMulticolumnListBox::Clear()
{
    mItems.clear();
    mPlacedCount = 0;
    // With no items left, this resets the rows, the columns and the size of mRealRect and stops
    // there, which also clears mLayoutDirty.
    RecalcSize(false);
    mSelected = -1;
    mPressed = -1;
}

std::shared_ptr<aMCBox_Item> aMulticolumnListBox::GetItem(int32_t index) const
{
    // Callers rely on null for -1: IsPointInItem can be given mSelected or mPressed without a
    // check for "none".
    if (index < 0 || static_cast<uint32_t>(index) >= mItems.size())
        return nullptr;
    return mItems[static_cast<std::size_t>(index)];
}

bool aMulticolumnListBox::SetSelected(int32_t index)
{
    if (index == mSelected)
        return true;
    // -1 means no selection. The range is that of mItems, not of the placed items, so an item
    // without a cell can be selected here until the next successful layout drops it.
    if (index != -1 && (index < 0 || static_cast<uint32_t>(index) >= mItems.size()))
        return false;
    mSelected = index;
    return true;
}

bool aMulticolumnListBox::IsPointInItem(int32_t index, int32_t x, int32_t y) const
{
    const std::shared_ptr<aMCBox_Item> item = GetItem(index);
    if (!item)
        return false;
    aShortRect rect = item->GetItemRect();
    rect.x = static_cast<int16_t>(rect.x + mRealRect.x);
    rect.y = static_cast<int16_t>(rect.y + mRealRect.y);
    return RectContainsPoint(rect, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// ---- Layout

void aMulticolumnListBox::RecalcSize(bool restyle)
{
    // Everything is reset first, so that each early return below leaves a consistent empty layout.
    // Clearing mLayoutDirty here also means that a layout that fails is not tried again on every
    // Update, only after another change.
    mRealRect.width = 0;
    mRealRect.height = 0;
    mLayoutDirty = false;
    mPlacedCount = 0;
    mRows = 0;
    mColumns = 0;
    // Forgets the mouse position, so the next FollowMouse treats even a resting mouse as moved and
    // selects the item now under it.
    mLastMouse = {-1, -1};
    Grid grid;
    // No room, no items or nothing to measure: the layout stops here, the selection as it was.
    if (mMaxScrRect.width <= 2 * mBorderSize || mMaxScrRect.height <= 2 * mBorderSize || mItems.empty() ||
        !MeasureItems(restyle, grid) || !ChooseShape(grid))
        return;
    PlaceItems(grid);
    // An item that got no cell cannot stay selected: with 6 placed, a selection of 6 becomes -1.
    if (mSelected != -1 && static_cast<uint32_t>(mSelected) >= mPlacedCount)
        mSelected = -1;
    SizeRealRect(grid);
}

bool aMulticolumnListBox::MeasureItems(bool restyle, Grid& grid) const
{
    for (const auto& item : mItems) {
        if (restyle)
            item->ApplyStyle();
        // All cells share one size, the widest width and the tallest height, even when these come
        // from different items.
        grid.maxWidth = std::max(grid.maxWidth, ShortMeasure(item->GetItemRealWidth()));
        grid.maxHeight = std::max(grid.maxHeight, ShortMeasure(item->GetItemRealHeight()));
    }
    // Both must be above 0, because ChooseShape divides by cell sizes that would be 0 when the
    // spacing is 0 too.
    return grid.maxWidth != 0 && grid.maxHeight != 0;
}

bool aMulticolumnListBox::ChooseShape(Grid& grid)
{
    // The sums are made in 64 bits, so a very large spacing cannot wrap around to a small cell
    // that seems to fit.
    const uint64_t cellWidth = uint64_t{grid.maxWidth} + mColumnSpacing;
    const uint64_t cellHeight = uint64_t{grid.maxHeight} + mRowSpacing;
    // A header as tall as the area leaves no row (not a wrapped-around count).
    const int64_t rowSpace = int64_t{mMaxScrRect.height} - mHeaderHeight - 2 * int64_t{mBorderSize};
    // For an area of 200 by 100, border 2, header 16, items of 40 by 12 and spacings of 8 and 4,
    // the cell is 48 by 16. That leaves 80 / 16 = 5 rows and 196 / 48 = 4 columns.
    const uint64_t rowsFit = rowSpace > 0 ? static_cast<uint64_t>(rowSpace) / cellHeight : 0;
    // The unsigned subtraction cannot wrap, because RecalcSize has already turned away areas no
    // wider than both borders.
    const uint64_t columnsFit = (mMaxScrRect.width - 2 * uint64_t{mBorderSize}) / cellWidth;
    if (rowsFit == 0 || columnsFit == 0)
        return false;
    // Nothing is lost in the narrowing: at least one cell fits into an area whose sides are
    // 16-bit.
    grid.cellWidth = static_cast<uint32_t>(cellWidth);
    grid.cellHeight = static_cast<uint32_t>(cellHeight);

    // a keeps full-height columns and uses as few of them as the items need; b does the same with
    // full-width rows. c is tested first and shrinks both, when both sizes are automatic and a and
    // b agree. If none holds, the whole fitting grid is used and filled row by row.
    const bool a = mHorizontalAnchor == AnchorStart || mHorizontalAnchor == AnchorEnd || (mAutoWidth && !mAutoHeight);
    const bool b = mVerticalAnchor == AnchorStart || mVerticalAnchor == AnchorEnd || (mAutoHeight && !mAutoWidth);
    const bool c = mAutoWidth && mAutoHeight && a == b;
    const auto count = static_cast<uint64_t>(mItems.size());
    uint64_t rows = rowsFit;
    uint64_t columns = columnsFit;
    // Stored before the choice because FitProportionally starts from mRows and mColumns and writes
    // its result back to them.
    mRows = static_cast<uint32_t>(rows);
    mColumns = static_cast<uint32_t>(columns);
    if (c) {
        FitProportionally(grid.cellWidth, grid.cellHeight);
        rows = mRows;
        columns = mColumns;
    } else if (a) {
        // Division rounded up: 12 items at 5 rows need (12 + 4) / 5 = 3 columns. If a single
        // column is not filled, the rows shrink to the items, so 3 items give 1 column of 3 rows.
        columns = (count + rowsFit - 1) / rowsFit;
        if (columns == 1 && rowsFit > count)
            rows = count;
        // Items beyond the columns that fit get no cell; PlaceItems stops when the grid is full.
        columns = std::min(columns, columnsFit);
    } else if (b) {
        // The same by rows: 10 items at 4 columns need (10 + 3) / 4 = 3 rows.
        rows = (count + columnsFit - 1) / columnsFit;
        if (rows == 1 && columnsFit > count)
            columns = count;
        rows = std::min(rows, rowsFit);
    }
    mRows = static_cast<uint32_t>(rows);
    mColumns = static_cast<uint32_t>(columns);
    grid.byColumns = a || c;
    return true;
}

// Drops rows or columns from the grid that fits until its shape comes nearest the area's without
// losing a cell the items need.
void aMulticolumnListBox::FitProportionally(uint32_t cellWidth, uint32_t cellHeight)
{
    const uint64_t count = mItems.size();
    uint64_t rows = mRows;
    uint64_t columns = mColumns;
    // The divisor is above 0, because ChooseShape has already found room for a row below the
    // header.
    const float target = static_cast<float>(mMaxScrRect.width) /
                         static_cast<float>(static_cast<int64_t>(mMaxScrRect.height) - mHeaderHeight);
    // A grid too narrow for the target loses a row, otherwise a column, until that would leave
    // fewer cells than items; spare lines the other way are then trimmed. Six items in 5 rows by 4
    // columns of 48 by 16 cells, target 200 / 84 = 2.38, go through 5x3, 4x3 and 3x3 to 3 rows by
    // 2 columns. The loop ends because each pass removes a line, and the last one cannot go while
    // there is an item.
    for (;;) {
        const float ratio = static_cast<float>(columns * cellWidth) / static_cast<float>(rows * cellHeight);
        if (ratio < target) {
            if ((rows - 1) * columns < count) {
                while ((columns - 1) * rows >= count)
                    --columns;
                break;
            }
            --rows;
        } else {
            if ((columns - 1) * rows < count) {
                while ((rows - 1) * columns >= count)
                    --rows;
                break;
            }
            --columns;
        }
    }
    mRows = static_cast<uint32_t>(rows);
    mColumns = static_cast<uint32_t>(columns);
}

void aMulticolumnListBox::PlaceItems(const Grid& grid)
{
    // Half the spacing goes before the first item and the other half remains after the last. With
    // spacing 8, border 2 and width 40, three columns start at 6, 54 and 102 and end at 142, in a
    // box 148 wide.
    const int64_t startX = mColumnSpacing / 2 + int64_t{mBorderSize};
    const int64_t startY = mRowSpacing / 2 + int64_t{mHeaderHeight} + mBorderSize;
    const int64_t right = int64_t{mMaxScrRect.width} - mBorderSize;
    const int64_t bottom = int64_t{mMaxScrRect.height} - mBorderSize;
    int64_t x = startX;
    int64_t y = startY;
    uint32_t row = 0;
    uint32_t column = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        aMCBox_Item& item = *mItems[i];
        if (x + item.GetItemRealWidth() > right)
            SoftAssert("coord.x + item.GetItemRealWidth() <= mMaxScrRect.width - mBorderSize", 663);
        if (y + item.GetItemRealHeight() > bottom)
            SoftAssert("coord.y + item.GetItemRealHeight() <= mMaxScrRect.height - mBorderSize", 664);
        item.SetCoord({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        // Every placed item gets the full common size, so hovering and the selection frame cover
        // equal boxes whatever the length of the text.
        item.SetItemSize(grid.maxWidth, grid.maxHeight);
        // Placing goes in index order, so the placed items are exactly the indices below
        // mPlacedCount. Draw and FollowKeys depend on that.
        mPlacedCount = static_cast<uint32_t>(i + 1);
        // With 3 rows, items 0 to 2 go down the first column and item 3 starts the second. In the
        // other branch, with 4 columns, item 4 starts the second row.
        if (grid.byColumns) {
            y += grid.cellHeight;
            if (++row < mRows)
                continue;
            row = 0;
            y = startY;
            x += grid.cellWidth;
            // The grid is full: later items get no new coordinates and are not counted as placed.
            if (++column == mColumns)
                break;
        } else {
            x += grid.cellWidth;
            if (++column < mColumns)
                continue;
            column = 0;
            x = startX;
            y += grid.cellHeight;
            if (++row == mRows)
                break;
        }
    }
}

void aMulticolumnListBox::SizeRealRect(const Grid& grid)
{
    if (mAutoWidth) {
        uint32_t width = mMinWidth;
        if (mColumns != 0)
            width = std::max(width, (mColumnSpacing + grid.maxWidth) * mColumns + 2 * mBorderSize);
        // The width has to be set before Anchored is called, which uses it to find the middle or
        // the end.
        mRealRect.width = static_cast<uint16_t>(width);
        mRealRect.x = Anchored(mHorizontalAnchor, mMaxScrRect.x, mMaxScrRect.width, mRealRect.width, mRealRect.x);
    } else {
        mRealRect.width = mMaxScrRect.width;
        mRealRect.x = mMaxScrRect.x;
    }
    if (mAutoHeight) {
        // The header is part of the height: header 16 and 3 rows of 4 + 12 with border 2 give 16 +
        // 48 + 4 = 68.
        uint32_t height = mHeaderHeight;
        if (mRows != 0)
            height += (mRowSpacing + grid.maxHeight) * mRows + 2 * mBorderSize;
        mRealRect.height = static_cast<uint16_t>(height);
        mRealRect.y = Anchored(mVerticalAnchor, mMaxScrRect.y, mMaxScrRect.height, mRealRect.height, mRealRect.y);
    } else {
        mRealRect.height = mMaxScrRect.height;
        mRealRect.y = mMaxScrRect.y;
    }
}

// ---- Input

int32_t aMulticolumnListBox::Update(float dt)
{
    mKeyRepeat.Update(dt);
    // The layout comes before any input, so that the mouse is tested against the current item
    // rectangles.
    if (mLayoutDirty)
        RecalcSize(false);
    if (mItems.empty())
        return -1;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        mItems[i]->Update(dt);
    const aInputServer* input = InputServer();
    if (!input)
        return -1;
    const aInputServer::Point mouse = input->GetMousePoint();
    // The order matters: the mouse selects first, the arrows may then move that selection, and the
    // button test last compares the press with the final selection.
    FollowMouse(mouse.x, mouse.y);
    if (mKeyboardNavigation)
        FollowKeys(*input);
    int32_t result = FollowLeftButton(input->GetButtonState(0), mouse.x, mouse.y);
    // Enter replaces the result of the mouse button; with nothing selected it returns -1, like no
    // activation.
    if (mKeyboardNavigation && input->GetKeyState(kKeyEnter) == aInputServer::STATE_PRESSED)
        result = mSelected;
    return result;
}

void aMulticolumnListBox::FollowMouse(int32_t x, int32_t y)
{
    // Only a moved mouse changes the selection. Otherwise a mouse resting on an item would undo
    // each arrow key on the next Update.
    const bool moved = x != mLastMouse.x || y != mLastMouse.y;
    mLastMouse = {x, y};
    if (!moved || !RectContainsPoint(mRealRect, static_cast<int16_t>(x), static_cast<int16_t>(y)))
        return;
    // Every item, placed or not: one that did not fit keeps the rectangle it last had.
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (IsPointInItem(static_cast<int32_t>(i), x, y)) {
            mSelected = static_cast<int32_t>(i);
            return;
        }
    // Reached when the mouse is inside the box but between items. With keyboard navigation on, the
    // selection stays so the arrows can go on from it; outside the box it stays in either case.
    if (!mKeyboardNavigation)
        mSelected = -1;
}

// The arrows move through the placed items, Down and Up one by one, Right and Left by a column of the
// column-by-column fill, each wrapping around; with nothing placed they do nothing.
void aMulticolumnListBox::FollowKeys(const aInputServer& input)
{
    // All four keys are queried before the early return below, so the repeat state follows them
    // even when nothing is placed.
    const auto acts = [&](int code) { return mKeyRepeat.Query(mKeyRepeat.GetKeyEntry(code), input.IsKeyDown(code)); };
    const bool down = acts(kKeyDown);
    const bool up = acts(kKeyUp);
    const bool right = acts(kKeyRight);
    const bool left = acts(kKeyLeft);
    // mRows is a divisor below, so it must not be 0.
    if (mPlacedCount == 0 || mRows == 0)
        return;
    const auto placed = static_cast<int32_t>(mPlacedCount);
    const auto rows = static_cast<int32_t>(mRows);
    const auto lastColumnStart = static_cast<int32_t>(mColumns - 1) * rows;
    const int32_t column = mSelected / rows;
    int32_t e = mSelected;
    if (down)
        e = (e == -1 || e + 1 >= placed) ? 0 : e + 1;
    if (up)
        e = (e == -1 || e - 1 < 0) ? placed - 1 : e - 1;
    // With 3 rows and 3 columns, Right goes from 4 to 7 and then wraps to 7 % 3 = 1; Left from 1
    // goes to 6 + 1 = 7. The row within the column is kept.
    if (right)
        e = e == -1 ? 0 : (column + 1 < static_cast<int32_t>(mColumns) ? e + rows : e % rows);
    if (left)
        e = e == -1 ? lastColumnStart : (column != 0 ? e - rows : lastColumnStart + e % rows);
    // The last column may be partly empty. With 8 items in 3 rows, Right from 5 would give 8,
    // which does not exist, so the selection stays at 5.
    if (e != mSelected && (e == -1 || e < static_cast<int32_t>(mItems.size())))
        mSelected = e;
}

// Left button: the press remembers the selected item under the mouse; a release on that same item
// activates it.
int32_t aMulticolumnListBox::FollowLeftButton(int32_t state, int32_t x, int32_t y)
{
    switch (state) {
    // FollowMouse has already run, so mSelected is normally the item under the mouse; a press
    // elsewhere stores -1 and its release activates nothing.
    case aInputServer::STATE_PRESSED: mPressed = IsPointInItem(mSelected, x, y) ? mSelected : -1; break;
    case aInputServer::STATE_HELD: break;
    case aInputServer::STATE_RELEASED:
        // mPressed is an index that RemoveItem keeps in step, so removing an earlier item between
        // press and release still activates the pressed one.
        if (IsPointInItem(mPressed, x, y))
            return mPressed;
        mPressed = -1;
        break;
    default: mPressed = -1; break;
    }
    return -1;
}

// ---- Drawing

void aMulticolumnListBox::Draw()
{
    aGDI& gdi = SharedGDI();
    const auto x = static_cast<float>(mRealRect.x);
    const auto y = static_cast<float>(mRealRect.y);
    const auto width = static_cast<float>(mRealRect.width);
    const auto height = static_cast<float>(mRealRect.height);
    const bool hasSize = mRealRect.width != 0 && mRealRect.height != 0;
    if (HasAlpha(mBackgroundColour) && hasSize) {
        gdi.mColor = mBackgroundColour;
        gdi.DrawRect(x, y, width, height, true);
    }
    if (HasAlpha(mBorderColour) && hasSize) {
        gdi.mColor = mBorderColour;
        // The border is drawn as nested outlines, each one unit further in. The second condition
        // stops before a size reaches 0: a border of 5 on a height of 6 draws only the insets 0, 1
        // and 2.
        for (uint32_t i = 0; i < mBorderSize && 2.0f * i < std::min(width, height); ++i) {
            const auto inset = static_cast<float>(i);
            gdi.DrawRect(x + inset, y + inset, width - 2 * inset, height - 2 * inset, false);
        }
    }
    if (mHeaderHeight != 0)
        DrawHeader();
    // After a change the stored coordinates may no longer match the items, so they wait for the
    // next Update; background, border and header still use the last rectangle.
    if (mLayoutDirty || mItems.empty())
        return;
    const aMCBox_Point origin{mRealRect.x, mRealRect.y};
    const std::size_t shown = std::min<std::size_t>(mPlacedCount, mItems.size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (static_cast<int32_t>(i) == mSelected && HasAlpha(mSelectionColour)) {
            const aShortRect rect = mItems[i]->GetItemRect();
            // Whole-number division: a spacing of 8 grows the frame by 2 on each side, one of 3 by
            // nothing. A quarter of the spacing keeps the frame clear of the neighbouring items.
            const float growX = static_cast<float>(mColumnSpacing / 4);
            const float growY = static_cast<float>(mRowSpacing / 4);
            gdi.mColor = mSelectionColour;
            gdi.DrawRect(x + rect.x - growX, y + rect.y - growY, rect.width + 2 * growX, rect.height + 2 * growY, false);
        }
        // Drawn after the selection frame, so the text lies on top of it.
        mItems[i]->Draw(origin);
    }
}

void aMulticolumnListBox::DrawHeader() const
{
    aGDI& gdi = SharedGDI();
    const float left = static_cast<float>(mRealRect.x) + static_cast<float>(mBorderSize);
    const float top = static_cast<float>(mRealRect.y) + static_cast<float>(mBorderSize);
    const float width = static_cast<float>(mRealRect.width) - 2.0f * static_cast<float>(mBorderSize);
    // The fill starts below the top border and ends at the header height: with y 100, header 16
    // and border 2 it runs from 102 to 116.
    const float height = static_cast<float>(mHeaderHeight) - static_cast<float>(mBorderSize);
    if (HasAlpha(mHeaderColour)) {
        gdi.mColor = mHeaderColour;
        gdi.DrawRect(left, top, width, height, true);
    }
    if (HasAlpha(mBorderColour) && mBorderSize != 0) {
        gdi.mColor = mBorderColour;
        // The line under the header covers the last part of that fill, in the same example 114 to
        // 116, so it has to be drawn after it.
        gdi.DrawRect(left, static_cast<float>(mRealRect.y) + static_cast<float>(mHeaderHeight) - static_cast<float>(mBorderSize),
                     width, static_cast<float>(mBorderSize), true);
    }
    // Without a font the header keeps its fill and line but shows no text.
    if (mHeaderFont) {
        const float rect[4] = {left, top, width, height};
        mHeaderFont->DrawTextInRect(rect, mHeaderText, 1, 1, true, mHeaderTextColour);
    }
}

} // namespace Qorv::Utils
