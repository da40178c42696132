#pragma once
// RoomAnimObject: a weighted random choice among a room's animated items, showing one at a time and
// choosing the next when its animation ends. A room member. Main thread only.
#include <string>

class CRoomBase;

class RoomAnimObject {
public:
    RoomAnimObject();
    ~RoomAnimObject();

    // Reads "item:weight" entries separated by commas and blanks and hides the items found.
    void Load(const std::wstring& list, CRoomBase* room);
    void Update();
};
