#pragma once
// What the personages ask of the rooms: a room's scene items (its task templates and hidden-object pools
// are made from them), the rooms there are and which of them are reset in full every time, besides what an
// inventory asks (InventoryRooms). The rooms manager implements it and is handed to the personages
// manager. Main thread only.
#include "game/SpyGame/Personages/InventoryRooms.h"

#include <string>
#include <vector>

class CSpyItemManager;

class PersonageRooms : public InventoryRooms {
public:
    // The scene items of the room of that name, or null when there is no such room.
    virtual const CSpyItemManager* FindRoomItems(const std::wstring& room) const = 0;
    // Every room's name, in name order.
    virtual std::vector<std::wstring> GetRoomNames() const = 0;
    virtual bool IsRoomEveryFullReset(const std::wstring& room) const = 0;

protected:
    PersonageRooms() = default;
    ~PersonageRooms() = default;
};
