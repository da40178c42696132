/*
 * Keeps, draws and scrolls a column of rows and handles selecting them with the mouse.
 * UpdateContentSize sums the row heights, and FindFirstVisibleRow turns the scroll position into a
 * first row and its offset; drawing and hit testing both start from that pair, so adding or
 * removing items and reading new margins refresh it. A left press runs from the hit test through
 * the selection and the scrolling to the base class. Whether a row is selected is stored in the
 * item itself, while the list holds the focus and anchor indices.
 */
#include "qorv/gui/a_guilistbox.h"

#include "qorv/graphics/a_gdi.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiscrollbar.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

#include "platform/system/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Qorv::GUI {

namespace {

// Row arithmetic runs in 64 bits (margins from a layout reach the whole 32-bit range); a result is held
// to the range of the type that stores it.
template <class T>
T Held(int64_t value)
{
    // For a 16-bit unsigned target, 70000 becomes 65535 and -5 becomes 0 instead of wrapping
    // around.
    return static_cast<T>(std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The integer part of an item's height; not a number gives 0.
int64_t WholeHeight(const ListItem& item)
{
    return Math::SaturatingCast<int32_t>(item.GetSize().y);
}

} // namespace

QORV_GUI_REGISTER_WIDGET(L"listbox", Listbox);

Listbox::Listbox(const std::wstring& name) : ScrollContainer(name)
{
    Properties& p = mProps;
    AddProperty(L"Sorting", &p.Sorting);
    AddProperty(L"Multiselect", &p.Multiselect);
    AddProperty(L"Bounds", &p.Bounds);
    AddProperty(L"SelectionColor", &p.SelectionColor);
    for (const wchar_t* event :
         {L"ListContentsChanged", L"SelectionChanged", L"SortingModeChanged", L"MultiselectModeChanged"})
        AddEvent(event);
}

Listbox::~Listbox() = default;

bool Listbox::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Listbox" || typeWord == L"ScrollContainer";
}

void Listbox::EndFillProperties()
{
    ScrollContainer::EndFillProperties();
    const Properties& p = mProps;
    // Any other word means no sorting. That is also the starting mode, so in that case
    // SetSortingMode returns without an event.
    if (p.Sorting.isSet) {
        if (Platform::CompareNoCase(p.Sorting.value, L"ascend") == 0)
            SetSortingMode(SortAscending);
        else if (Platform::CompareNoCase(p.Sorting.value, L"descend") == 0)
            SetSortingMode(SortDescending);
        else
            SetSortingMode(SortNone);
    }
    if (p.Multiselect.isSet) SetMultiselect(StringToBool(p.Multiselect.value));
    if (p.Bounds.isSet) {
        // Hexadecimal, as the game's layouts were written.
        uint32_t left = 0, right = 0, top = 0, bottom = 0;
        StringToHex4(p.Bounds.value, left, right, top, bottom);
        // The cast lets a layout give negative margins: FFFFFFFF becomes -1.
        mLeftMargin = static_cast<int32_t>(left);
        mRightMargin = static_cast<int32_t>(right);
        mTopMargin = static_cast<int32_t>(top);
        mBottomMargin = static_cast<int32_t>(bottom);
        // The top and bottom margins are part of every row's height, so the content height and the
        // first visible row have to be worked out again.
        UpdateContentSize();
    }
    if (p.SelectionColor.isSet) SetSelectionColor(StringToHex(p.SelectionColor.value));
}

void Listbox::Initialize()
{
    ScrollContainer::Initialize();
    if (mHorzScroll) mHorzScroll->SetPageSize(GetWidth());
    if (mVertScroll) mVertScroll->SetPageSize(GetHeight());
}

void Listbox::UpdateSelf(float dt)
{
    // Only the items: the widget's hover fade and multi-click clock stay where they are.
    for (ListItem* item : mItems)
        item->Update(dt);
}

// ---- Items ------------------------------------------------------------------------------------------

int32_t Listbox::RowHeight(const ListItem& item) const
{
    // An item 20.7 high with margins of 2 and 3 makes a row of 20 + 2 + 3 = 25.
    return Held<int32_t>(WholeHeight(item) + mTopMargin + mBottomMargin);
}

void Listbox::UpdateContentSize()
{
    float height = 0.0f;
    for (const ListItem* item : mItems)
        height += static_cast<float>(RowHeight(*item));
    SetContentSize(static_cast<float>(GetWidth()), height);
    // The rows changed under an unchanged position.
    if (mFirstVisibleItem >= mItems.size()) {
        // FindFirstVisibleRow leaves both fields alone when no row reaches the scroll position, so
        // an index past the end, as after removing the last rows, has to be reset first.
        mFirstVisibleItem = 0;
        mFirstItemOffset = 0;
    }
    FindFirstVisibleRow();
}

bool Listbox::AddItem(ListItem* item)
{
    if (!item) return false;
    mItems.push_back(item);
    // Done before the event, so that its handlers already see the new height and first row.
    UpdateContentSize();
    WidgetEventArgs e(this);
    OnListContentsChanged(e);
    return true;
}

bool Listbox::RemoveItem(uint32_t index)
{
    if (index >= mItems.size()) return false;
    // Only the pointer leaves the list: the item is not deleted, its selected flag stays as it was
    // and no "SelectionChanged" goes out.
    mItems.erase(mItems.begin() + index);
    // Indices past the removed item move up by one; one on it points at nothing.
    const auto follow = [index](int32_t& i) {
        // Removing row 2 turns 5 into 4 and 2 into -1, and leaves 1 alone.
        if (i == static_cast<int32_t>(index))
            i = -1;
        else if (i > static_cast<int32_t>(index))
            --i;
    };
    follow(mFocusItem);
    follow(mAnchorItem);
    UpdateContentSize();
    WidgetEventArgs e(this);
    OnListContentsChanged(e);
    return true;
}

// ---- Selection --------------------------------------------------------------------------------------

bool Listbox::IsItemSelected(uint32_t index) const
{
    if (index >= mItems.size()) {
        Log::LogError(L"Listbox::IsItemSelected - item index " + std::to_wstring(index) + L" is out of range");
        return false;
    }
    return mItems[index]->selected;
}

// Changes this one flag and leaves the other items, the focus and the anchor alone, even without
// multiselect; keeping a single selection is up to SelectByClick. Setting the value an item
// already has launches nothing.
void Listbox::SetItemSelected(uint32_t index, bool selected)
{
    if (index >= mItems.size()) {
        Log::LogError(L"Listbox::SetItemSelected - item index " + std::to_wstring(index) + L" is out of range");
        return;
    }
    if (mItems[index]->selected == selected) return;
    mItems[index]->selected = selected;
    WidgetEventArgs e(this);
    OnSelectionChanged(e);
}

void Listbox::ClearSelection(bool notify)
{
    bool cleared = false;
    for (ListItem* item : mItems) {
        cleared = cleared || item->selected;
        item->selected = false;
    }
    // The anchor is kept; only the focus is dropped.
    mFocusItem = -1;
    // Sent once, after the whole list is cleared, so handlers never see a half-cleared selection.
    if (cleared && notify) {
        WidgetEventArgs e(this);
        OnSelectionChanged(e);
    }
}

uint32_t Listbox::GetSelectedCount() const
{
    return static_cast<uint32_t>(
        std::count_if(mItems.begin(), mItems.end(), [](const ListItem* item) { return item->selected; }));
}

// Replaces the selection: rows outside the range are unselected. The ends may come in either
// order, so 5 to 2 selects rows 2 to 5. No event is launched here; the caller does that.
void Listbox::SelectRange(int32_t from, int32_t to)
{
    const int32_t low = std::min(from, to);
    const int32_t high = std::max(from, to);
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        mItems[i]->selected = index >= low && index <= high;
    }
}

int32_t Listbox::GetItemAt(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) return -1;
    // With rows 20 high and a scroll position of 50, the first row is 2 and its offset -10. Its
    // bottom is then at 10, so y 5 hits row 2 and y 10 already hits row 3. The margins count as
    // part of the row.
    int64_t bottom = mFirstItemOffset;
    for (std::size_t i = mFirstVisibleItem; i < mItems.size(); ++i) {
        bottom += RowHeight(*mItems[i]);
        if (bottom > y) return static_cast<int32_t>(i);
    }
    return -1;
}

// The index must be a valid row, since it is used unchecked. Ctrl takes precedence when Shift is
// held too, and without multiselect both are ignored.
void Listbox::SelectByClick(int32_t index, uint32_t modifiers)
{
    const bool ctrl = (modifiers & ModCtrl) != 0;
    const bool shift = (modifiers & ModShift) != 0;
    const auto at = static_cast<uint32_t>(index);
    if (!mMultiselect || (!ctrl && !shift)) {
        // Clicking the only selected item changes nothing.
        if (!mItems[at]->selected || GetSelectedCount() > 1) {
            // Cleared silently, so that the click launches one event, from SetItemSelected. The
            // focus is set afterwards because clearing resets it to -1.
            ClearSelection(false);
            mFocusItem = mAnchorItem = index;
            SetItemSelected(at, true);
        }
    } else if (ctrl) {
        if (!mItems[at]->selected) {
            mFocusItem = mAnchorItem = index;
            SetItemSelected(at, true);
        } else if (GetSelectedCount() > 1) {
            // With no anchor left, the next Shift click starts its range at its own row.
            mFocusItem = mAnchorItem = -1;
            SetItemSelected(at, false);
        }
    } else {
        if (mAnchorItem < 0 || mAnchorItem >= static_cast<int32_t>(mItems.size())) mAnchorItem = index;
        // The anchor stays put, so further Shift clicks turn around it: from anchor 3, a click on
        // 6 selects 3 to 6 and a following click on 1 selects 1 to 3.
        SelectRange(mAnchorItem, index);
        mFocusItem = index;
        WidgetEventArgs e(this);
        OnSelectionChanged(e);
    }
}

void Listbox::ScrollRowIntoView(int32_t index)
{
    const auto first = static_cast<int32_t>(mFirstVisibleItem);
    // A first row partly above the top edge is pulled down into view: at position 50 with offset
    // -10 the list scrolls to 40.
    if (index == first) {
        if (mFirstItemOffset != 0)
            SetScrollPosition(mScrollPosition.x, mScrollPosition.y + static_cast<float>(mFirstItemOffset));
        return;
    }
    if (index < first) return;
    int64_t bottom = mFirstItemOffset;
    for (int32_t i = first; i <= index; ++i)
        bottom += WholeHeight(*mItems[static_cast<std::size_t>(i)]);
    // Scrolls on by just the excess: a bottom of 115 in a box 100 high adds 15 to the position.
    if (bottom > GetHeight())
        SetScrollPosition(mScrollPosition.x, mScrollPosition.y + static_cast<float>(bottom - GetHeight()));
}

void Listbox::OnMouseDown(MouseEventArgs& e)
{
    if (e.button == MouseLeft) {
        const int32_t index = GetItemAt(e.x, e.y);
        if (index < 0) return; // a press on no item: no "MouseDown", no focus either
        // Selection and scrolling are finished before the base class handles the press. Other
        // buttons go straight to the base class.
        SelectByClick(index, e.modifiers);
        ScrollRowIntoView(index);
    }
    ScrollContainer::OnMouseDown(e);
}

// ---- Sorting, modes and events ----------------------------------------------------------------------

void Listbox::SetSortingMode(int32_t mode)
{
    // Setting the current mode again does not sort again; to order items added since, switch to
    // SortNone and back.
    if (mode == mSortingMode) return;
    // A merge sort stays inside the list even when the items' tests do not order them consistently.
    if (mode == SortAscending)
        std::stable_sort(mItems.begin(), mItems.end(), [](const ListItem* a, const ListItem* b) { return a->IsBefore(*b); });
    else if (mode == SortDescending)
        std::stable_sort(mItems.begin(), mItems.end(), [](const ListItem* a, const ListItem* b) { return a->IsAfter(*b); });
    // Modes other than the two sorting ones are stored as given and leave the order alone.
    mSortingMode = mode;
    WidgetEventArgs e(this);
    OnSortingModeChanged(e);
}

void Listbox::SetMultiselect(bool on)
{
    if (on == mMultiselect) return;
    mMultiselect = on;
    WidgetEventArgs e(this);
    OnMultiselectModeChanged(e);
}

void Listbox::SetSelectionColor(uint32_t argb)
{
    mSelectionColor = GUI::ColorFromArgb(argb);
}

uint32_t Listbox::GetSelectionColor() const
{
    return ArgbFromColor(mSelectionColor);
}

void Listbox::GetMargins(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom) const
{
    left = mLeftMargin;
    right = mRightMargin;
    top = mTopMargin;
    bottom = mBottomMargin;
}

// This hook and the three like it below launch events whose names the constructor adds, so the
// strings must match. An override has to call its base version, or launch the event itself, for it
// to go out.
void Listbox::OnListContentsChanged(WidgetEventArgs& e)
{
    LaunchEvent(L"ListContentsChanged", e);
}

void Listbox::OnSelectionChanged(WidgetEventArgs& e)
{
    LaunchEvent(L"SelectionChanged", e);
}

void Listbox::OnSortingModeChanged(WidgetEventArgs& e)
{
    LaunchEvent(L"SortingModeChanged", e);
}

void Listbox::OnMultiselectModeChanged(WidgetEventArgs& e)
{
    LaunchEvent(L"MultiselectModeChanged", e);
}

// The first row whose bottom lies below the scroll position; both stay when no row reaches it.
void Listbox::FindFirstVisibleRow()
{
    int64_t top = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const int64_t bottom = top + RowHeight(*mItems[i]);
        // The comparison is strict, so a row that ends exactly at the scroll position is skipped:
        // with rows 20 high, position 40 gives row 2 with offset 0.
        if (static_cast<float>(bottom) > mScrollPosition.y) {
            mFirstVisibleItem = static_cast<uint32_t>(i);
            // Where the row's top lies relative to the top of the box: row 2 starts at 40, so
            // position 50 gives -10.
            mFirstItemOffset = Held<int32_t>(top - Math::SaturatingCast<int32_t>(mScrollPosition.y));
            return;
        }
        top = bottom;
    }
}

void Listbox::OnScrollChanged(WidgetEventArgs& e)
{
    // Refreshed before the base class runs, so that whatever it sets off reads the new first row.
    FindFirstVisibleRow();
    ScrollContainer::OnScrollChanged(e);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void Listbox::DrawSelection(const aShortRect& rect)
{
    aGDI* gdi = SharedGDI();
    if (!gdi) return;
    gdi->mColor = ArgbFromColor(mSelectionColor);
    gdi->DrawRect(rect.x, rect.y, rect.width, rect.height, true);
}

void Listbox::Draw()
{
    aApplication* app = aApplication::GetApplication();
    aGraphServer* graph = app ? app->GetGraphServer() : nullptr;
    if (!graph) return;
    // Intersecting with the current region keeps the clipping set by the caller in force. The
    // saved region is put back at the end, so an exit added between the two must restore it as
    // well.
    const aShortRect saved = graph->GetClippingRegion();
    aShortRect clip;
    RectIntersection(saved, GetScreenRect(), clip);
    graph->SetClippingRegion(clip);

    const int64_t x = GetScreenX() - int64_t{Math::SaturatingCast<int32_t>(mScrollPosition.x)};
    const int64_t width = GetWidth();
    const int64_t bottomEdge = GetScreenY() + GetHeight();
    int64_t top = GetScreenY() + int64_t{mFirstItemOffset};
    // Stops at the first row that starts at or below the bottom edge; a row crossing the edge is
    // still drawn and gets clipped.
    for (std::size_t i = mFirstVisibleItem; i < mItems.size() && top < bottomEdge; ++i) {
        ListItem& item = *mItems[i];
        const int64_t height = RowHeight(item);
        // The fill covers the whole row, margins included, and comes first so that the item is
        // drawn on top of it.
        if (item.selected)
            DrawSelection({Held<int16_t>(x), Held<int16_t>(top), Held<uint16_t>(width), Held<uint16_t>(height)});
        // The item gets the row without its margins: a width of 200 with margins of 16 and 4
        // leaves 180. Margins wider than the box give a width of 0, not a wrapped one.
        item.Draw({Held<int16_t>(x + mLeftMargin), Held<int16_t>(top + mTopMargin),
                   Held<uint16_t>(width - mLeftMargin - mRightMargin),
                   Held<uint16_t>(height - mTopMargin - mBottomMargin)});
        top += height;
    }
    graph->SetClippingRegion(saved);
}

} // namespace Qorv::GUI
