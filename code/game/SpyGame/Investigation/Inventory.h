#pragma once
// CInventory: a character's inventory strip, the scene items the character carries in strip order (the
// items stay owned by their rooms' item managers). Draws over the dynamic panel's "InventoryPanel",
// scrolls one cell at a time, and is saved inside the personage's entry. Main thread only.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/util/a_short_rect.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CSpyItem;
class CRoomsManager;
class GameDialogSet;

class CInventory : public Qorv::aSerialize::aSerializeEntity {
public:
    // Cell pitch and the item area of a cell, in pixels.
    static constexpr int kCellPitch = 80;
    static constexpr int kCellItemWidth = 74;
    // LoadSelf modes.
    static constexpr int kModeSave = 1;
    static constexpr int kModeRestore = 2;

    CInventory();
    ~CInventory();
    CInventory(const CInventory&) = delete;
    CInventory& operator=(const CInventory&) = delete;

    // Entity name "<Inventory: " + personage name + ">"; sounds, strip geometry and tooltip widgets.
    void Init(const std::wstring& personageName, GameDialogSet* dialogSet, CRoomsManager* roomsManager);
    // Scrolling and clicks on the arrows (the dynamic panel's commands 4 and 5).
    void Update(float dt);
    // Draws the strip items over the strip window, with the item tooltip when asked.
    void Draw(float alpha, bool withTooltip);
    // Places the items and the arrows again.
    void UpdateLayout();
    void SetVisible(bool show);
    void Clear();

    // Adds the item (the item's room is told it left, the panel refreshed); an item already in the
    // inventory or with nothing to draw is logged and refused.
    void AddItem(CSpyItem* item, bool toBack, bool withSound);
    // Drops a held item on the strip at a screen point.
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

private:
    std::deque<CSpyItem*> mItems;
};
