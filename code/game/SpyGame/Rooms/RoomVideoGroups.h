#pragma once
// RoomVideoGroups: the room's ambient video clips, gathered into named groups that each show one member
// at a time, chosen at random by weight; the script can hold a group or hand it a clip. Main thread only.
#include <string>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CRoomBase;
class CSpyItem;
class CSpyItemManager;

// Group states.
enum class VideoGroupState : int {
    RandomPlay = 0,
    Held = 1,
    WaitGivenClip = 2,
    WaitShownClip = 3,
};

class RoomVideoGroups {
public:
    RoomVideoGroups();
    ~RoomVideoGroups();

    // Regroups the room's video items (room reset).
    void Build(CSpyItemManager& items);
    // Hides every member, then starts random play in every group (reset, entering, loading).
    void ResetAll();
    void UpdateAll(CRoomBase& room);
    // An unknown group logs "Video group '%s' not find!".
    void SetVisibleVideoGroup(const std::wstring& groupName, bool visible, CSpyItem* clip,
                              const std::wstring& functionName);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
};
