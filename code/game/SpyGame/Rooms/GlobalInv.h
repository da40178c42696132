#pragma once
// CGlobalInv: the class of a game-wide inventory room; a plain room that answers true to IsGlobalRoom.
// Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

class CGlobalInv : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"GlobalInv"; }

    std::wstring GetClassName() const override { return GetClassStaticName(); }
    bool IsGlobalRoom() const override { return true; }
};
