#pragma once
// A stand-alone grid of text items (not a widget): every cell is as large as the largest item, the grid
// is fitted into a maximum rectangle and, with automatic sizing, the occupied box shrinks to the grid and
// is anchored inside it. The owner feeds items, calls Update and Draw once a frame and reads back the
// item hovered, clicked (press and release on the same item) or chosen with the arrows and Enter.
//
//     aMulticolumnListBox list;
//     list.GetItemStyle().font = font;             // before adding items: each keeps a pointer to it
//     list.SetArea({x, y, width, height});
//     list.AddItem(std::make_shared<aMCBox_Item>()); ... item->SetText(L"...");
//     each frame: int activated = list.Update(dt); ... list.Draw();
//
// The layout is recomputed lazily by the next Update (Clear at once); Draw shows no item while it is due.
// Main thread only.
#include "qorv/gfx/a_text_sprite.h"
#include "qorv/gui/a_guikeyrepeattimer.h"
#include "qorv/util/a_short_rect.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace Qorv {
class aFont;
class aInputServer;
} // namespace Qorv

namespace Qorv::Utils {

// A point in whole pixels.
struct aMCBox_Point {
    int32_t x = 0;
    int32_t y = 0;
};

// One item: a laid-out text with a style shared with its list box. Derived rows override the
// measurements, Update (animation) and Draw.
class aMCBox_Item {
public:
    aMCBox_Item();
    virtual ~aMCBox_Item();
    aMCBox_Item(const aMCBox_Item&) = delete;
    aMCBox_Item& operator=(const aMCBox_Item&) = delete;

    virtual const std::wstring& GetText() const;
    // Stores the text and lays it out with the style.
    virtual void SetText(const std::wstring& text);
    virtual const aTextStyle* GetStyle() const;
    // Not owned; null allowed. Applies it at once.
    virtual void SetStyle(const aTextStyle* style);
    // The measured text, rounded up to whole pixels.
    virtual uint32_t GetItemRealWidth() const;
    virtual uint32_t GetItemRealHeight() const;
    // The text box, rounded to the nearest pixel.
    virtual uint32_t GetItemWidth() const;
    virtual uint32_t GetItemHeight() const;
    // Coordinates with the box size, relative to the list box's real rectangle.
    virtual aShortRect GetItemRect() const;
    // Gives the style to the text sprite, which lays the text out again when anything changed.
    virtual void ApplyStyle();
    virtual void SetCoord(const aMCBox_Point& coord);
    virtual aMCBox_Point GetCoord() const;
    // Fixes the text box (one cell without its spacing).
    virtual void SetItemSize(uint16_t width, uint16_t height);
    virtual void Update(float dt);
    // Draws the text at the origin plus the item's coordinates.
    virtual void Draw(const aMCBox_Point& origin);

protected:
    aTextSprite mTextSprite;
    std::wstring mText;
    // Free for derived rows (the task row keeps the last task text here); the item never reads it.
    std::wstring mSecondText;
    const aTextStyle* mStyle = nullptr;
    aMCBox_Point mCoord;
};

class aMulticolumnListBox {
public:
    // Where an automatic-size box sits in the area.
    enum Anchor : int32_t { AnchorStart = 0, AnchorCentre = 1, AnchorEnd = 2 };

    aMulticolumnListBox();
    ~aMulticolumnListBox();
    // Items point at the list box's style: it never moves.
    aMulticolumnListBox(const aMulticolumnListBox&) = delete;
    aMulticolumnListBox& operator=(const aMulticolumnListBox&) = delete;

    // Automatic width / height shrink the real box to the grid; anchors 0 left/top, 1 centre, 2
    // right/bottom. Flags the layout.
    void SetAutoSize(bool autoWidth, bool autoHeight, int32_t horizontalAnchor, int32_t verticalAnchor);
    // Colours ARGB (alpha 0: not drawn); sizes in pixels. Takes effect at the next layout.
    void SetAppearance(uint32_t background, uint32_t border, uint32_t selection, uint32_t borderSize,
                       uint32_t rowSpacing, uint32_t columnSpacing);
    // The maximum area in screen pixels; flags the layout when it changes.
    void SetArea(const aShortRect& area);
    // Moves the area and the real box together; the layout stays valid.
    void SetPosition(const aMCBox_Point& point);
    // A strip above the items: 0 height means none. Flags the layout.
    void SetHeader(uint32_t height, uint32_t colour, aFont* font, const std::wstring& text, uint32_t textColour);
    // Lower bound of an automatic width. Flags the layout.
    void SetMinWidth(uint32_t width);
    // On (the default): arrows and Enter act on the selection, and a mouse over no item keeps it.
    void SetKeyboardNavigation(bool on) { mKeyboardNavigation = on; }

    // Gives the item the list box's style and appends it. Null is ignored.
    void AddItem(const std::shared_ptr<aMCBox_Item>& item);
    // False for an index out of range; the selection stays on the same item where it can.
    bool RemoveItem(int32_t index);
    // Removes every item and lays out at once; no selection.
    void Clear();
    // Null out of range.
    std::shared_ptr<aMCBox_Item> GetItem(int32_t index) const;
    // In range or -1; true also when it is the selection already.
    bool SetSelected(int32_t index);
    int32_t GetSelected() const { return mSelected; }
    // Screen point in the item's rectangle (false out of range).
    bool IsPointInItem(int32_t index, int32_t x, int32_t y) const;

    // Recomputes the grid, the item positions and the real box; restyle applies the style to every item
    // first. With no room, no items or no item size it stops after the reset (empty real box, nothing
    // placed) and leaves the selection; otherwise a selection past the placed items is dropped.
    void RecalcSize(bool restyle);
    // Lays out when due, updates the items, follows the mouse (over every item, also one that did not
    // fit, at the rectangle it last had) and keys; the index activated this frame (left press and release
    // on one item, or Enter), else -1.
    int32_t Update(float dt);
    void Draw();

    // The style every item is given; fill it before adding items (a later change reaches an item the
    // next time it applies its style).
    aTextStyle& GetItemStyle() { return mItemStyle; }
    uint32_t GetItemCount() const { return static_cast<uint32_t>(mItems.size()); }
    // Items positioned by the last layout, from the first; the rest did not fit.
    uint32_t GetPlacedCount() const { return mPlacedCount; }
    uint32_t GetColumns() const { return mColumns; }
    uint32_t GetRows() const { return mRows; }
    const aShortRect& GetRealRect() const { return mRealRect; }
    const aShortRect& GetMaxScrRect() const { return mMaxScrRect; }
    bool IsLayoutDirty() const { return mLayoutDirty; }

private:
    struct Grid {
        uint16_t maxWidth = 0;
        uint16_t maxHeight = 0;
        uint32_t cellWidth = 0;
        uint32_t cellHeight = 0;
        bool byColumns = false;
    };
    bool MeasureItems(bool restyle, Grid& grid) const;
    bool ChooseShape(Grid& grid);
    void FitProportionally(uint32_t cellWidth, uint32_t cellHeight);
    void PlaceItems(const Grid& grid);
    void SizeRealRect(const Grid& grid);
    void FollowMouse(int32_t x, int32_t y);
    void FollowKeys(const aInputServer& input);
    int32_t FollowLeftButton(int32_t state, int32_t x, int32_t y);
    void DrawHeader() const;

    KeyRepeatTimer mKeyRepeat{0.3f, 0.05f};
    aShortRect mMaxScrRect{0, 0, 400, 300};
    int32_t mHorizontalAnchor = AnchorStart;
    int32_t mVerticalAnchor = AnchorEnd;
    aTextStyle mItemStyle;
    aShortRect mRealRect{0, 0, 0, 0};
    uint32_t mBackgroundColour = 0xFF0000FF;
    uint32_t mBorderColour = 0xFFD0D0D0;
    uint32_t mSelectionColour = 0xFFFFFFFF;
    uint32_t mBorderSize = 2;
    uint32_t mRowSpacing = 4;
    uint32_t mColumnSpacing = 16;
    uint32_t mColumns = 0;
    uint32_t mRows = 0;
    bool mAutoWidth = false;
    bool mAutoHeight = false;
    bool mKeyboardNavigation = true;
    bool mLayoutDirty = true;
    aFont* mHeaderFont = nullptr;
    uint32_t mHeaderTextColour = 0xFFFFFFFF;
    std::wstring mHeaderText;
    uint32_t mHeaderColour = 0;
    uint32_t mMinWidth = 0;
    uint32_t mHeaderHeight = 0;
    std::deque<std::shared_ptr<aMCBox_Item>> mItems;
    uint32_t mPlacedCount = 0;
    int32_t mSelected = -1;
    int32_t mPressed = -1;
    aMCBox_Point mLastMouse{-1, -1};
};

} // namespace Qorv::Utils
