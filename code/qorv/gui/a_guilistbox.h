#pragma once
// A vertical list of items that code outside supplies and owns ("listbox"): each item draws itself in
// its row inside the margins ("Bounds"), a selected row is filled with "SelectionColor" behind it, and
// the mouse selects one item, or with "Multiselect" several (Ctrl toggles, Shift takes the range from
// the anchor). "Sorting" orders the items once ("ascend" / "descend"); items added later are appended.
// The list scrolls row by row through the scroll container's position; the content height is the sum
// of the rows, kept by AddItem and RemoveItem. There is no keyboard navigation.
//
// "Bounds" holds four hexadecimal numbers, left right top bottom ("10 0 0 0" is a left margin of 16), as
// the layouts of the game were written for.
// Main thread only.
#include "qorv/gui/a_guiscrollcontainer.h"
#include "qorv/util/a_color.h"

#include <cstdint>
#include <vector>

namespace Qorv::GUI {

// One row of a list box, made and owned by the list box's user.
class ListItem {
public:
    virtual ~ListItem() = default;
    // Width and height in pixels; the row is the integer part of the height plus the top and bottom margins.
    virtual aVector2 GetSize() const = 0;
    // Draws into the screen rectangle (the row inside the margins).
    virtual void Draw(const aShortRect& rect) = 0;
    virtual void Update(float dt) { (void)dt; }
    // Ordering tests of the sorting modes.
    virtual bool IsAfter(const ListItem& other) const = 0;
    virtual bool IsBefore(const ListItem& other) const = 0;

    bool selected = false;
};

class Listbox : public ScrollContainer {
public:
    enum SortingMode : int32_t { SortAscending = 0, SortDescending = 1, SortNone = 2 };

    explicit Listbox(const std::wstring& name);
    ~Listbox() override;

    // Then "Sorting", "Multiselect", "Bounds", "SelectionColor".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Listbox"; }
    bool IsA(const std::wstring& typeWord) const override;
    // The bars' page sizes from the width and the height.
    void Initialize() override;
    // The visible rows, clipped to the box.
    void Draw() override;
    // Every item's Update.
    void UpdateSelf(float dt) override;
    bool IsFocusable() const override { return true; }
    // The left button selects (see the header), then the widget's handling; a left press on no row does
    // nothing at all (no "MouseDown", no focus).
    void OnMouseDown(MouseEventArgs& e) override;
    // The first visible row follows the position.
    void OnScrollChanged(WidgetEventArgs& e) override;

    // Fills the screen rectangle with the selection colour.
    virtual void DrawSelection(const aShortRect& rect);
    // Launch "ListContentsChanged", "SelectionChanged", "SortingModeChanged", "MultiselectModeChanged".
    virtual void OnListContentsChanged(WidgetEventArgs& e);
    virtual void OnSelectionChanged(WidgetEventArgs& e);
    virtual void OnSortingModeChanged(WidgetEventArgs& e);
    virtual void OnMultiselectModeChanged(WidgetEventArgs& e);

    // Items stay owned by the caller. Both keep the content height and launch "ListContentsChanged";
    // null and indices out of range are ignored (false).
    bool AddItem(ListItem* item);
    bool RemoveItem(uint32_t index);
    ListItem* GetItem(uint32_t index) const { return index < mItems.size() ? mItems[index] : nullptr; }
    uint32_t GetItemCount() const { return static_cast<uint32_t>(mItems.size()); }

    // Out of range: logged, false / nothing.
    bool IsItemSelected(uint32_t index) const;
    void SetItemSelected(uint32_t index, bool selected);
    // Every item unselected, no focus item; "SelectionChanged" only with notify and when one was selected.
    void ClearSelection(bool notify);
    uint32_t GetSelectedCount() const;
    // The item under the point (list box coordinates), -1 for none.
    int32_t GetItemAt(int32_t x, int32_t y) const;
    // A different mode sorts the items at once (ascending by IsBefore, descending by IsAfter; 2 keeps the order).
    void SetSortingMode(int32_t mode);
    void SetMultiselect(bool on);
    void SetSelectionColor(uint32_t argb);

    int32_t GetSortingMode() const { return mSortingMode; }
    bool IsMultiselect() const { return mMultiselect; }
    int32_t GetFocusItem() const { return mFocusItem; }
    int32_t GetAnchorItem() const { return mAnchorItem; }
    uint32_t GetFirstVisibleItem() const { return mFirstVisibleItem; }
    int32_t GetFirstItemOffset() const { return mFirstItemOffset; }
    // Left, right, top, bottom.
    void GetMargins(int32_t& left, int32_t& right, int32_t& top, int32_t& bottom) const;
    uint32_t GetSelectionColor() const;

private:
    int32_t RowHeight(const ListItem& item) const;
    void SelectRange(int32_t from, int32_t to);
    void SelectByClick(int32_t index, uint32_t modifiers);
    void ScrollRowIntoView(int32_t index);
    void UpdateContentSize();
    void FindFirstVisibleRow();

    std::vector<ListItem*> mItems;
    int32_t mSortingMode = SortNone;
    bool mMultiselect = false;
    int32_t mRightMargin = 0;
    int32_t mLeftMargin = 0;
    int32_t mBottomMargin = 0;
    int32_t mTopMargin = 0;
    int32_t mFocusItem = -1;
    int32_t mAnchorItem = -1;
    uint32_t mFirstVisibleItem = 0;
    int32_t mFirstItemOffset = 0;
    aFColor mSelectionColor{1.0f, 1.0f, 1.0f, 1.0f};

    struct Properties {
        PropertyRecord Sorting, Multiselect, Bounds, SelectionColor;
    } mProps;
};

} // namespace Qorv::GUI
