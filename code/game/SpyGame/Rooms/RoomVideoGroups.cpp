/*
 * Runs a small state machine for each group of video items. Build sorts the room's items into
 * groups by name, ResetAll starts them, and UpdateAll checks whether the clip a group waits for
 * has stopped and then moves the group on. RandomPick closes these changes: it hides the shown
 * member and draws another only in random play. SetVisibleVideoGroup changes the state from
 * outside, and Serialize stores the members along with the state, so loading replaces what Build
 * made.
 */
#include "game/SpyGame/Rooms/RoomVideoGroups.h"

#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <string>

using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;

namespace {

std::uint8_t WeightOf(const CSpyItem* item)
{
    // A weight of 0 stands both for an item with no video and for one with no chance, and Build
    // leaves out both.
    const CSpyObjVideo* video = item->GetVideoObject();
    return video ? video->GetShowChance() : 0;
}

void RunFunction(CRoomBase& room, const std::wstring& function)
{
    if (!function.empty()) room.RunUserFunction(function);
}

std::int32_t SerializeCount(aSerializeUnit& unit, std::size_t size, std::size_t room)
{
    // A count read from a save is held against the children left before anything is sized by it,
    // as each entry uses at least one child. A count of 5 with 3 children left throws.
    std::int32_t count = static_cast<std::int32_t>(size);
    unit.SerializeBytes(&count, 4);
    if (unit.IsReading() && (count < 0 || static_cast<std::size_t>(count) > room))
        throw aSerializeException(Qorv::aSerialize::EXC_NO_MORE_DATA);
    return count;
}

} // namespace

RoomVideoGroups::RoomVideoGroups() = default;
RoomVideoGroups::~RoomVideoGroups() = default;

// Cuts at the first underscore or digit: bird_2 and bird7 both give bird, while _x gives an empty
// name and still returns true. Without such a character the output stays as it was.
bool RoomVideoGroups::GroupNameOf(const std::wstring& itemName, std::wstring& groupName)
{
    for (std::size_t i = 0; i < itemName.size(); ++i) {
        const wchar_t c = itemName[i];
        if (c == L'_' || (c >= L'0' && c <= L'9')) {
            groupName = itemName.substr(0, i);
            return true;
        }
    }
    return false;
}

void RoomVideoGroups::Build(CSpyItemManager& items)
{
    mGroups.clear();
    for (CSpyItem* item : items.GetItems()) {
        std::wstring name;
        if (WeightOf(item) == 0 || !GroupNameOf(item->GetName(), name)) continue;
        mGroups[name].members.push_back(item);
    }
    // The sum check only logs. A group whose chances do not add up to 100 stays in use with the
    // weights it has.
    for (const auto& [name, group] : mGroups) {
        int sum = 0;
        for (const CSpyItem* member : group.members)
            sum += WeightOf(member);
        if (sum != 100)
            Qorv::Log::LogError(L"Video group '" + name + L"' in room '" + group.members.front()->GetRoomName() +
                                L"' chance error (" + std::to_wstring(sum) + L")!");
    }
}

void RoomVideoGroups::RandomPick(VideoGroup& group)
{
    if (group.shown) {
        group.shown->SetVisible(false);
        group.shown = nullptr;
    }
    // Outside random play the group is left with no shown member, so holding a group takes its
    // random clip off the screen here.
    if (group.state != VideoGroupState::RandomPlay) return;
    std::vector<std::int32_t> weights;
    for (const CSpyItem* member : group.members)
        weights.push_back(WeightOf(member));
    const int index = PickWeightedIndex(weights);
    if (index < 0) return;
    group.shown = group.members[static_cast<std::size_t>(index)];
    group.shown->SetVisible(true);
    group.shown->RestartAnimation(false);
}

void RoomVideoGroups::ResetAll()
{
    for (auto& [name, group] : mGroups)
        for (CSpyItem* member : group.members)
            member->SetVisible(false);
    // States are kept, so a held group stays without a random clip after the reset.
    for (auto& [name, group] : mGroups)
        RandomPick(group);
}

void RoomVideoGroups::UpdateGroup(VideoGroup& group, CRoomBase& room)
{
    if (group.state == VideoGroupState::WaitGivenClip) {
        if (group.given && group.given->IsAnimPlaying()) return;
        if (group.given) group.given->SetVisible(false);
        group.given = nullptr;
        if (group.followUp) {
            // The state changes before the user function runs. If that function sets this group
            // again, its choice stands, and RandomPick below follows the state it left.
            group.state = VideoGroupState::Held;
            group.followUp->SetVisible(true);
            group.followUp = nullptr;
            RunFunction(room, group.function);
        } else {
            group.state = VideoGroupState::RandomPlay;
        }
        RandomPick(group);
    }
    if (!group.shown) return;
    if (group.state != VideoGroupState::RandomPlay && group.state != VideoGroupState::WaitShownClip) return;
    if (group.shown->IsAnimPlaying()) return;
    // Here a handed clip was waiting for the random one to end. It is made visible before
    // RandomPick hides the finished member.
    if (group.state == VideoGroupState::WaitShownClip) {
        group.state = VideoGroupState::Held;
        if (group.given) group.given->SetVisible(true);
        group.given = nullptr;
        RunFunction(room, group.function);
        group.function.clear();
    }
    RandomPick(group);
}

void RoomVideoGroups::UpdateAll(CRoomBase& room)
{
    for (auto& [name, group] : mGroups)
        UpdateGroup(group, room);
}

void RoomVideoGroups::SetVisibleVideoGroup(const std::wstring& groupName, bool visible, CSpyItem* clip,
                                           const std::wstring& functionName)
{
    const auto found = mGroups.find(groupName);
    if (found == mGroups.end()) {
        Qorv::Log::LogError(L"Video group '" + groupName + L"' not find!");
        return;
    }
    VideoGroup& group = found->second;
    group.function = functionName;
    if (!clip) {
        group.given = group.followUp = nullptr;
        group.state = visible ? VideoGroupState::RandomPlay : VideoGroupState::Held;
        RandomPick(group);
        return;
    }
    // While one handed clip is still being waited for, a further one is only queued and the
    // visible flag has no effect. Another call replaces the queued clip.
    if (group.state == VideoGroupState::WaitGivenClip) {
        group.followUp = clip;
        return;
    }
    group.given = clip;
    group.state = visible ? VideoGroupState::WaitGivenClip : VideoGroupState::WaitShownClip;
}

void RoomVideoGroups::SerializeGroup(aSerializeUnit& unit, VideoGroup& group)
{
    std::int32_t state = static_cast<std::int32_t>(group.state);
    unit.SerializeBytes(&state, 4);
    if (unit.IsReading()) {
        if (state < 0 || state > static_cast<std::int32_t>(VideoGroupState::WaitShownClip))
            throw aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
        group.state = static_cast<VideoGroupState>(state);
    }
    // Each item reference is a child unit of its own.
    const std::int32_t count = SerializeCount(unit, group.members.size(), unit.GetRemainingChildren());
    // Null entries make room for the saved number of members, and the loop below fills each from
    // its reference.
    if (unit.IsReading()) group.members.assign(static_cast<std::size_t>(count), nullptr);
    for (CSpyItem*& member : group.members)
        SerializeSpyItemRef(unit, member);
    SerializeSpyItemRef(unit, group.shown);
    SerializeSpyItemRef(unit, group.given);
    SerializeSpyItemRef(unit, group.followUp);
    Qorv::aSerialize::SerializeString(unit, group.function);
}

void RoomVideoGroups::Serialize(aSerializeUnit& unit)
{
    const std::int32_t count = SerializeCount(unit, mGroups.size(), unit.GetRemainingChildren());
    if (!unit.IsReading()) {
        for (auto& entry : mGroups) {
            std::wstring key = entry.first;
            Qorv::aSerialize::SerializeString(unit, key);
            auto& group = entry.second;
            Qorv::aSerialize::SerializeInUnnamedChild(unit, [&group](aSerializeUnit& child) { SerializeGroup(child, group); });
        }
        return;
    }
    mGroups.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        std::wstring name;
        Qorv::aSerialize::SerializeString(unit, name);
        VideoGroup& group = mGroups[name];
        // A name met twice starts again from an empty group, so the later entry wins.
        group = VideoGroup{};
        Qorv::aSerialize::SerializeInUnnamedChild(unit, [&group](aSerializeUnit& child) { SerializeGroup(child, group); });
    }
}
