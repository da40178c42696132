#pragma once
// CInventory: a character's inventory strip, the scene items the character carries in strip order (the
// items stay owned by their rooms' item managers). Lays the items out in 80-px cells over the GUI window
// "InventoryArea", scrolls one cell at a time with a slide, draws the visible cells clipped with a one-frame
// tooltip, and is saved inside the personage's entry. It asks the game panel and the items' rooms through
// the sides they hand it (InventoryPanel, InventoryRooms). Main thread only.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/util/a_short_rect.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Qorv {
class aSound;
}
namespace Qorv::GUI {
class Widget;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CSpyItem;
class InventoryPanel;
class InventoryRooms;

class CInventory : public Qorv::aSerialize::aSerializeEntity {
public:
    // Cell pitch and the item area of a cell, in pixels.
    static constexpr int kCellPitch = 80;
    static constexpr int kCellItemWidth = 74;
    // LoadSelf modes.
    static constexpr int kModeSave = 1;
    static constexpr int kModeRestore = 2;
    // The slide of a one-cell scroll, in pixels per second.
    static constexpr float kSlideSpeed = 400.0f;

    CInventory();
    ~CInventory();
    CInventory(const CInventory&) = delete;
    CInventory& operator=(const CInventory&) = delete;

    // Entity name "<Inventory: " + personage name + ">"; sounds, strip geometry and tooltip widgets.
    void Init(const std::wstring& personageName, InventoryPanel* panel, InventoryRooms* rooms);
    // Scrolling and clicks on the arrows (the dynamic panel's commands 4 and 5).
    void Update(float dt);
    // Draws the strip items over the strip window, with the item tooltip when asked.
    void Draw(float alpha, bool withTooltip);
    // Places the items and the arrows again.
    void UpdateLayout();
    void SetVisible(bool show);
    void Clear();

    // Adds the item (the item's room is told, the strip scrolled to show the last item); a non-quest item, one
    // with nothing to draw or one already in the inventory is logged and refused.
    void AddItem(CSpyItem* item, bool toBack, bool withSound);
    // Drops a held item on the strip at a screen point, before the item of that cell; false outside the
    // strip, for a non-quest item, or for an item that is in the inventory already.
    bool InsertItem(int x, int y, CSpyItem* item);
    // Replaces the item of that name; returns the replaced item or null.
    CSpyItem* ReplaceItem(const std::wstring& name, CSpyItem* newItem);
    // Removes the item of that name and returns it (null when absent); the strip is laid out again.
    CSpyItem* PopItem(const std::wstring& name);
    // Removes the item and returns it (null when absent); the strip is laid out again.
    CSpyItem* RemoveItem(CSpyItem* item);
    // Removes and returns the item under a screen point, or null.
    CSpyItem* TakeItemAt(int x, int y);
    // The item under a screen point, or null.
    CSpyItem* GetItemAt(int x, int y) const;
    // Name lookups compare the whole name exactly; the first match in strip order.
    CSpyItem* FindItem(const std::wstring& name) const;
    bool IsInInventory(const std::wstring& name) const;
    // Object identity.
    bool HasItem(const CSpyItem* item) const;
    // The screen rectangle of the strip cell where the next picked item lands.
    Qorv::aShortRect GetNextCellRect() const;
    // Save (mode 1) or restore (mode 2) inside the personage's child entry.
    void LoadSelf(Qorv::aSerialize::aSerializeUnit& unit, int mode);
    std::wstring GetItemTooltipText(CSpyItem* item) const;

    const std::deque<CSpyItem*>& GetItems() const { return mItems; }
    std::uint32_t GetFirstIndex() const { return mFirstIndex; }
    float GetScrollOffset() const { return mOffset; }
    std::int32_t GetVisibleCells() const { return mVisibleCells; }
    const Qorv::aShortRect& GetStripRect() const { return mStripRect; }
    // The y of the strip row at the first Init of any inventory (the landing row of item flights).
    static std::int16_t GetStripRowY() { return sStripRowY; }

private:
    // The scroll state and the layout of one visible range.
    struct Range {
        std::uint32_t firstIndex = 0;
        float offset = 0.0f;
        std::uint32_t firstDrawn = 0;
        std::uint32_t end = 0;
        float startX = 0.0f;
    };

    // The strip window's screen rectangle (kept when the window is gone).
    void RefreshStripRect() const;
    // The visible range for n items, from the scroll state in range.
    void CalcVisibleRange(std::size_t n, Range& range) const;
    // The three refusals of AddItem (also applied by ReplaceItem); false after logging one.
    bool CheckNewItem(const CSpyItem* item) const;
    void TellAdded(CSpyItem* item) const;
    void TellRemoved(CSpyItem* item) const;
    // The index of the item under a screen point, or -1.
    int IndexAt(int x, int y) const;
    void ShowArrows();
    void DrawTooltip(CSpyItem* item, int cellX, float alpha);
    static void PlaySound(Qorv::aSound* sound);

    std::deque<CSpyItem*> mItems;
    InventoryPanel* mPanel = nullptr;
    InventoryRooms* mRooms = nullptr;
    // Refreshed from the strip window by every layout, draw and hit test.
    mutable Qorv::aShortRect mStripRect;
    std::int32_t mVisibleCells = 0;
    std::int32_t mOriginX = 0;
    Qorv::aSound* mPutSound = nullptr;
    Qorv::aSound* mTakeSound = nullptr;
    Qorv::aSound* mAddSound = nullptr;
    std::uint32_t mFirstIndex = 0;
    float mOffset = 0.0f;
    std::uint32_t mFirstDrawn = 0;
    std::uint32_t mEnd = 0;
    float mStartX = 0.0f;
    bool mVisible = true;

    static inline std::int16_t sStripRowY = 0;
};
