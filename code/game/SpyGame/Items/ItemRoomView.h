#pragma once
// What a scene item asks of the rooms at run time: the position and zoom of the room it stands in, which
// its screen adapter maps through, whether that room is being played and whether the item is carried. The
// rooms manager implements it and hands it to the items it creates. Main thread only.
#include "qorv/util/a_vector2.h"

#include <string>

class CSpyItem;

class ItemRoomView {
public:
    // The room's own position and zoom members (they live as long as the room), or false when there is no
    // room of that name (the missing room is logged).
    virtual bool GetRoomView(const std::wstring& roomName, Qorv::aVector2*& position, Qorv::aVector2*& zoom) = 0;
    // The room runs its items' frames: it is the room being played (false when there is no such room).
    virtual bool IsRoomRunning(const std::wstring& roomName) const = 0;
    // The item's frames run outside its room: it is held on the cursor of the room being played, or lies in
    // the current personage's inventory strip.
    virtual bool IsItemCarried(const CSpyItem& item) const = 0;

protected:
    ~ItemRoomView() = default;
};
