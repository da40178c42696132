#pragma once
// CGlobalMap: the game-wide map room from which the player travels between a chapter's locations
// (section "Locations" of its room.ini); scripts show, hide and flag locations. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <string>

namespace Qorv {
class aImage;
}

// One room a location leads to; exists when the rooms manager held it when the locations were loaded.
struct GlobalMapLocationRoom {
    bool exists = false;
    std::wstring roomName;
};

// A location of the map: the map room's item of the same name and the rooms it leads to.
class GlobalMapLocation {
public:
    void Init(CSpyItem* item, const std::wstring& roomList, CRoomsManager* roomsManager, Qorv::aImage* pulseImage);
    bool IsUnderCursor(int x, int y) const;
    void UpdatePulse(float dt);
    void DrawPulse();
    // The room a click leads to; with remember, it becomes the location's target.
    std::wstring GetTargetRoom(bool remember);
};

class CGlobalMap : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"GlobalMap"; }

    CGlobalMap();
    ~CGlobalMap() override;

    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void Leave() override;
    RoomState Update(float dt, bool busy) override;
    void DrawHeldItem() override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SetHeldItem(CSpyItem* item) override;
    void SkipPuzzle() override;
    void OnEntered() override;
    bool IsGlobalRoom() const override { return true; }
    void ProcessMouse(float dt) override;
    void Draw() override;

    // Added after the room base's slots. An unknown location logs
    // "CGlobalMap::SetVisibleLocation - Location " + quoted name + " not find.".
    virtual void SetVisibleLocation(const std::wstring& locationName, bool visible, bool resetTarget, bool isNew);

    // Rebuilds the locations from section "Locations"; false when the section is missing.
    bool LoadLocations();
    // True when no newly opened location is waiting to be clicked.
    bool HasNoNewLocations() const;
    // Hover and click of one frame: the room to jump to, or empty.
    std::wstring TrackLocations(float dt);
};
