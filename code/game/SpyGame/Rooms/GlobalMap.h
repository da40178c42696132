#pragma once
// CGlobalMap: the game-wide map room from which the player travels between a chapter's locations
// (section "Locations" of its room.ini); scripts show, hide and flag locations. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_text_utils.h"

#include <list>
#include <map>
#include <string>
#include <vector>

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
    // Ends the hover and the pulse.
    void ClearHover();
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    CSpyItem* mItem = nullptr;
    std::vector<GlobalMapLocationRoom> mRooms;
    std::wstring mTarget;
    bool mHovered = false;
    float mPulseScale = 0.0f;
    Qorv::aImage* mPulseImage = nullptr;
    float mPause = 0.0f;
    float mPulseProgress = 0.0f;
};

class CGlobalMap : public CRoomBase {
public:
    using LocationMap = std::map<std::wstring, GlobalMapLocation, Qorv::Text::map_nocase_compare>;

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
    // True when a shown location leads into a room of the running case (one the rooms manager holds that is
    // not a game-wide room such as the map itself).
    bool LeadsIntoCase() const;
    // Hover and click of one frame: the room to jump to, or empty.
    std::wstring TrackLocations(float dt);

    const LocationMap& GetLocations() const { return mLocations; }
    LocationMap& GetLocations() { return mLocations; }
    const std::list<std::wstring>& GetNewLocations() const { return mNewLocations; }

private:
    // The selection item's image (its state-0 object of type "image"), or null.
    Qorv::aImage* FindPulseImage();

    Qorv::aSound* mHoverSound = nullptr;
    LocationMap mLocations;
    CSpyItem* mSelectionItem = nullptr;
    std::list<std::wstring> mNewLocations;
};
