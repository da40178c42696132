#pragma once
// What an inventory asks of the rooms its items belong to: telling an item's room that the item entered
// or left the strip, and saving a reference to an item. The rooms manager implements it and is handed to
// the inventory; deriving also registers it, so an inventory without one finds the running manager.
// Main thread only.
#include "qorv_base/templates/a_singleton.h"

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CSpyItem;

class InventoryRooms : public Qorv::Templates::aSingleton<InventoryRooms> {
public:
    virtual void ItemAddedToInventory(CSpyItem* item) = 0;
    virtual void ItemRemovedFromInventory(CSpyItem* item) = 0;
    // Saves or restores a reference to an item (an unknown one restores as null).
    virtual void SerializeInventoryItem(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item) const = 0;

protected:
    InventoryRooms() = default;
    ~InventoryRooms() = default;
};
