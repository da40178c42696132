#pragma once
// RoomVideoGroups: the room's ambient video clips, gathered into named groups that each show one member
// at a time, chosen at random by weight; the script can hold a group or hand it a clip. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

// One group: the members in the room's item order, the member shown by random play, the clip the script
// handed over, a second clip handed over meanwhile, and the user function run when a handed clip shows.
struct VideoGroup {
    VideoGroupState state = VideoGroupState::RandomPlay;
    std::vector<CSpyItem*> members;
    CSpyItem* shown = nullptr;
    CSpyItem* given = nullptr;
    CSpyItem* followUp = nullptr;
    std::wstring function;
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

    // Group name to group, in key order.
    const std::map<std::wstring, VideoGroup>& GetGroups() const { return mGroups; }
    // The group name of an item name: the text before its first underscore or digit; empty when it has
    // neither (the item joins no group).
    static bool GroupNameOf(const std::wstring& itemName, std::wstring& groupName);

private:
    // Hides the shown member; in random play shows the next member drawn by weight.
    static void RandomPick(VideoGroup& group);
    static void UpdateGroup(VideoGroup& group, CRoomBase& room);
    static void SerializeGroup(Qorv::aSerialize::aSerializeUnit& unit, VideoGroup& group);

    std::map<std::wstring, VideoGroup> mGroups;
};
