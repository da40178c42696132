/*
 * Lets the player travel by clicking places on a map. LoadLocations builds one location per ini
 * key that names an item, each with a list of rooms it can lead to. ProcessMouse asks
 * TrackLocations which location is under the cursor; that marks it as hovered and, on a press,
 * yields a room name to jump to. The hover mark drives the pulse, which Update advances and Draw
 * paints over the room. OnEntered points the matching location back at the room the player came
 * from.
 */
#include "game/SpyGame/Rooms/GlobalMap.h"

#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomDialogs.h"
#include "game/SpyGame/Rooms/RoomInvestigation.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_color.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>

SPY_REGISTER_ROOM_CLASS(CGlobalMap);

using Qorv::aSerialize::aSerializeUnit;

namespace {

constexpr wchar_t kLocationsSection[] = L"Locations";
constexpr wchar_t kSelectionItem[] = L"SELECTION";
constexpr wchar_t kHoverSound[] = L"cursor_hover_icon";
constexpr float kPulsePause = 0.01f;

Qorv::aInputServer* Input()
{
    // Without an application or input server the helpers below report a default point and no
    // press, so callers need no checks of their own.
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

Qorv::aInputServer::Point MousePoint()
{
    const Qorv::aInputServer* input = Input();
    return input ? input->GetMousePoint() : Qorv::aInputServer::Point{};
}

bool LeftButtonPressed()
{
    const Qorv::aInputServer* input = Input();
    return input && input->GetMouseButtonState(0) == Qorv::aInputServer::STATE_PRESSED;
}

template <class T>
void SerializeRaw(aSerializeUnit& unit, T& value)
{
    Qorv::aSerialize::SerializePlain(unit, value);
}

// A count read back from a save: refused when negative or beyond what the unit can hold.
std::size_t CheckedCount(aSerializeUnit& unit, std::int32_t count)
{
    // With 2 children and 10 bytes left, a count of 13 throws. The check comes before the caller
    // resizes or loops by the count.
    if (count < 0 || static_cast<std::size_t>(count) > unit.GetRemainingChildren() + unit.GetRemainingBytes())
        throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_NO_MORE_CHILDREN);
    return static_cast<std::size_t>(count);
}

} // namespace

// Locations.

void GlobalMapLocation::Init(CSpyItem* item, const std::wstring& roomList, CRoomsManager* roomsManager,
                             Qorv::aImage* pulseImage)
{
    mTarget.clear();
    mRooms.clear();
    mPulseImage = pulseImage;
    mItem = item;
    std::vector<std::wstring> names;
    Qorv::Text::SplitString(roomList, names, L", ");
    // Whether a room exists is settled here and kept in the entry. Unknown rooms stay in the list,
    // and GetTargetRoom passes over them.
    for (const std::wstring& name : names)
        mRooms.push_back({roomsManager && roomsManager->IsRoomExist(name), name});
    // A location starts hidden until SetVisibleLocation or a loaded state shows its item.
    if (mItem) mItem->SetVisible(false);
}

bool GlobalMapLocation::IsUnderCursor(int x, int y) const
{
    if (!mItem || !mItem->IsVisible()) return false;
    const Qorv::aShortRect rect = mItem->GetRect();
    if (Qorv::RectContainsPoint(rect, x, y)) return true;
    const CSpyItem* linked = mItem->GetLinkedItem();
    if (!linked) return false;
    const Qorv::aShortRect other = linked->GetRect();
    // Beyond the item's own rectangle, the box around it and its linked item counts too, including
    // the gap between them: spans 0 to 10 and 20 to 30 react from 0 up to but not including 30.
    const int left = std::min<int>(rect.x, other.x);
    const int top = std::min<int>(rect.y, other.y);
    const int right = std::max<int>(rect.x + rect.width, other.x + other.width);
    const int bottom = std::max<int>(rect.y + rect.height, other.y + other.height);
    return x >= left && x < right && y >= top && y < bottom;
}

void GlobalMapLocation::UpdatePulse(float dt)
{
    if (!mItem || !mItem->IsVisible() || !mHovered) return;
    // Progress grows by dt up to 1, rests there until mPause exceeds kPulsePause, then starts
    // over. With dt 0.25 the scale runs 0.25, 0.5, 0.75, 1, 0.
    mPulseProgress = std::min(mPulseProgress + dt, 1.0f);
    if (mPulseProgress < 1.0f) {
        mPause = 0.0f;
    } else if (mPause <= kPulsePause) {
        mPause += dt;
    } else {
        mPause = mPulseProgress = 0.0f;
        const Qorv::aInputServer::Point mouse = MousePoint();
        // The hover mark is checked against the mouse at the end of a cycle, so a pulse plays out
        // after the cursor has left. Several locations can therefore be pulsing at once.
        mHovered = IsUnderCursor(mouse.x, mouse.y);
        if (!mHovered) {
            mPulseScale = 0.0f;
            return;
        }
    }
    mPulseScale = mPulseProgress;
}

void GlobalMapLocation::DrawPulse()
{
    if (!mPulseImage || !mItem || !mItem->IsVisible() || !mHovered) return;
    const CSpyItem* linked = mItem->GetLinkedItem();
    if (!linked) return;
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    if (!graphics) return;
    // The image grows as it fades: at 0.25 it has a quarter of its size and 75% opacity, at 1 full
    // size and none.
    const float s = mPulseScale;
    const Qorv::aVector2 size(static_cast<float>(mPulseImage->GetWidth()) * s,
                              static_cast<float>(mPulseImage->GetHeight()) * s);
    // Half the scaled size is taken off to keep the growing image centred on the linked item: 100
    // by 60 at scale 0.5 is shifted by 25 and 15.
    const Qorv::aVector2 position = linked->GetCenter() - size * 0.5f;
    const Qorv::aVector2 scale(s, s);
    graphics->DrawImageAtPoint(mPulseImage, position, Qorv::MultiplyColorAlpha(0xFFFFFFFFu, 1.0f - s), &scale);
}

std::wstring GlobalMapLocation::GetTargetRoom(bool remember)
{
    const auto exists = [](const GlobalMapLocationRoom& room) { return room.exists; };
    // The remembered target counts only while it is listed as an existing room. Otherwise the
    // first existing room is taken: for "A, B, C" with A missing and no target, that is B. With no
    // existing room the result is empty, which ProcessMouse takes as no jump.
    if (!mTarget.empty() && std::any_of(mRooms.begin(), mRooms.end(), [&](const GlobalMapLocationRoom& room) {
            return room.exists && room.roomName == mTarget;
        }))
        return mTarget;
    const auto first = std::find_if(mRooms.begin(), mRooms.end(), exists);
    if (first == mRooms.end()) return {};
    if (remember) mTarget = first->roomName;
    return first->roomName;
}

void GlobalMapLocation::ClearHover()
{
    mHovered = false;
    mPause = mPulseProgress = 0.0f;
}

void GlobalMapLocation::Serialize(aSerializeUnit& unit)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](aSerializeUnit& child) {
        SerializeSpyItemRef(child, mItem);
        std::int32_t count = static_cast<std::int32_t>(mRooms.size());
        child.SerializeInt(count);
        // When reading, the list first gets its saved length, and the loop below then fills each
        // entry. The order of the calls is the save format and must stay the same for both
        // directions.
        if (child.IsReading()) mRooms.resize(CheckedCount(child, count), GlobalMapLocationRoom{true, {}});
        for (GlobalMapLocationRoom& room : mRooms)
            Qorv::aSerialize::SerializeInUnnamedChild(child, [&room](aSerializeUnit& roomUnit) {
                SerializeFlag(roomUnit, room.exists);
                roomUnit.SerializeString(room.roomName);
            });
        child.SerializeString(mTarget);
        SerializeFlag(child, mHovered);
        SerializeRaw(child, mPulseScale);
        SerializeRaw(child, mPause);
        SerializeRaw(child, mPulseProgress);
    });
}

// The map room.

CGlobalMap::CGlobalMap() = default;
CGlobalMap::~CGlobalMap() = default;

void CGlobalMap::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    SerializeBaseUnit(unit, *this);
    std::int32_t count = static_cast<std::int32_t>(mLocations.size());
    unit.SerializeInt(count);
    if (unit.IsReading()) {
        // The locations that were there before give way to the saved ones, so the set after
        // loading comes from the save and not from the ini.
        mLocations.clear();
        const std::size_t saved = CheckedCount(unit, count);
        for (std::size_t i = 0; i < saved; ++i) {
            std::wstring name;
            unit.SerializeString(name);
            GlobalMapLocation& location = mLocations[name];
            // Starting from a blank location keeps nothing of an earlier entry if a name occurs
            // twice.
            location = GlobalMapLocation();
            location.Serialize(unit);
        }
    } else {
        for (auto& [name, location] : mLocations) {
            // The key of a map entry is const, while SerializeString works on a string it may also
            // write to, hence the copy.
            std::wstring key = name;
            unit.SerializeString(key);
            location.Serialize(unit);
        }
    }
    // Emptied before reading so that names from before the load do not survive among the saved
    // ones.
    if (unit.IsReading()) mNewLocations.clear();
    Qorv::aSerialize::SerializeWStringList(unit, mNewLocations);
    if (!unit.IsReading()) return;
    // The pulse image is not among a location's saved fields, so it is looked up again and handed
    // to each location.
    Qorv::aImage* image = FindPulseImage();
    for (auto& entry : mLocations)
        entry.second.mPulseImage = image;
}

void CGlobalMap::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mHoverSound = GetSound(kHoverSound);
}

void CGlobalMap::Reset(bool full)
{
    CRoomBase::Reset(full);
    mNewLocations.clear();
    // Rebuilding the locations also drops remembered targets and hover marks, and hides the items
    // again. It follows the base Reset so that this hiding comes last.
    LoadLocations();
}

void CGlobalMap::Leave()
{
    CRoomBase::Leave();
    if (RoomDialogs* dialogs = GetDialogs()) dialogs->ShowPanelForMap();
    // Without this a location clicked to leave the map would still be marked as hovered on the
    // next visit.
    for (auto& entry : mLocations)
        entry.second.ClearHover();
}

RoomState CGlobalMap::Update(float dt, bool busy)
{
    if (IsActive())
        for (auto& entry : mLocations)
            entry.second.UpdatePulse(dt);
    return CRoomBase::Update(dt, busy);
}

void CGlobalMap::DrawHeldItem() { CRoomBase::DrawHeldItem(); }

void CGlobalMap::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    CRoomBase::SetPosition(position, screenRect);
}

void CGlobalMap::SetHeldItem(CSpyItem* item) { CRoomBase::SetHeldItem(item); }

void CGlobalMap::SkipPuzzle()
{
    CRoomBase::SkipPuzzle();
    // Cleared after the base call, so the flag ends up false whatever the base did with it.
    mFlags.solveButton = false;
}

void CGlobalMap::OnEntered()
{
    const RoomInvestigation* investigation = GetRoomInvestigation();
    if (!investigation) return;
    // The parent room takes precedence; the previous room is the fallback when there is no parent.
    const CRoomBase* from = investigation->GetParentRoom();
    if (!from) from = investigation->GetPreviousRoom();
    if (!from) return;
    const std::wstring& name = from->GetRoomName();
    for (auto& entry : mLocations) {
        GlobalMapLocation& location = entry.second;
        // The first location that lists the room gets it as its target, so a click there leads
        // back to where the player was. The exists flag is not looked at here; GetTargetRoom
        // checks it when the target is used.
        const bool lists = std::any_of(location.mRooms.begin(), location.mRooms.end(),
                                       [&](const GlobalMapLocationRoom& room) { return room.roomName == name; });
        if (!lists) continue;
        location.mTarget = name;
        return;
    }
}

void CGlobalMap::ProcessMouse(float dt)
{
    const std::wstring name = TrackLocations(dt);
    // The name rests on exists flags set at load time or read from a save, so the manager is asked
    // again before the jump.
    if (!name.empty() && mRoomsManager && mRoomsManager->IsRoomExist(name)) {
        if (RoomInvestigation* investigation = GetRoomInvestigation()) {
            investigation->JumpRoom(name, nullptr, nullptr);
            // The press is used up by the jump, so the base handling is left out for this frame.
            return;
        }
    }
    CRoomBase::ProcessMouse(dt);
}

void CGlobalMap::Draw()
{
    CRoomBase::Draw();
    for (auto& entry : mLocations)
        entry.second.DrawPulse();
}

void CGlobalMap::SetVisibleLocation(const std::wstring& locationName, bool visible, bool resetTarget, bool isNew)
{
    // An unknown name is logged and changes nothing.
    const auto it = mLocations.find(locationName);
    if (it == mLocations.end()) {
        Qorv::Log::LogError(L"CGlobalMap::SetVisibleLocation - Location " + locationName + L" not find.");
        return;
    }
    if (it->second.mItem) it->second.mItem->SetVisible(visible);
    if (resetTarget) it->second.mTarget.clear();
    if (!visible || !isNew) return;
    const std::wstring& name = it->first;
    // A name is entered once, however often the location is shown as new. TrackLocations takes it
    // out when the location is clicked.
    if (!name.empty() && std::find(mNewLocations.begin(), mNewLocations.end(), name) == mNewLocations.end())
        mNewLocations.push_back(name);
}

Qorv::aImage* CGlobalMap::FindPulseImage()
{
    mSelectionItem = GetItem(kSelectionItem);
    // A map without the selection item, or whose look is not an image, draws no pulse.
    const auto* image = mSelectionItem ? dynamic_cast<const CSpyObjImage*>(mSelectionItem->GetStateObject(ITEM_STATE_MAIN))
                                       : nullptr;
    // The type name is compared as well because the cast alone would also accept classes derived
    // from CSpyObjImage.
    return image && image->GetTypeName() == L"image" ? image->GetImage() : nullptr;
}

bool CGlobalMap::LoadLocations()
{
    mLocations.clear();
    // Without the section the map is left with no locations, since the old ones are already
    // cleared.
    if (!mRoomIni.SetCurrentSection(kLocationsSection)) return false;
    Qorv::aImage* pulseImage = FindPulseImage();
    // The keys are copied out first, so the walk through the ini does not depend on its current
    // key staying put while items are looked up.
    std::vector<std::pair<std::wstring, std::wstring>> keys;
    for (bool more = mRoomIni.FirstKey(); more && !mRoomIni.IsKeysEnd(); more = mRoomIni.NextKey())
        keys.emplace_back(mRoomIni.GetCurrentKeyName(), mRoomIni.GetCurrentKeyValue());
    for (const auto& [key, value] : keys) {
        CSpyItem* item = GetItem(key);
        // The key is the item's name and the value its rooms: "HOUSE = Hall, Yard" makes a
        // location on item HOUSE leading to Hall or Yard. Keys without an item are skipped.
        if (!item) continue;
        mLocations[key].Init(item, value, mRoomsManager, pulseImage);
    }
    return true;
}

bool CGlobalMap::HasNoNewLocations() const { return mNewLocations.empty(); }

bool CGlobalMap::LeadsIntoCase() const
{
    if (!mRoomsManager) return false;
    // A room counts when it is flagged as existing, the manager still knows it and it is not a
    // global room. One such room behind a visible location is enough.
    const auto leads = [this](const GlobalMapLocationRoom& room) {
        if (!room.exists || !mRoomsManager->IsRoomExist(room.roomName)) return false;
        const CRoomBase* target = mRoomsManager->GetRoom(room.roomName);
        return target && !target->IsGlobalRoom();
    };
    return std::any_of(mLocations.begin(), mLocations.end(), [&](const auto& entry) {
        const GlobalMapLocation& location = entry.second;
        return location.mItem && location.mItem->IsVisible() &&
               std::any_of(location.mRooms.begin(), location.mRooms.end(), leads);
    });
}

std::wstring CGlobalMap::TrackLocations(float)
{
    const Qorv::aInputServer::Point mouse = MousePoint();
    for (auto& [name, location] : mLocations) {
        // The first hit ends the search, so where locations overlap the earlier one in mLocations
        // wins.
        if (!location.IsUnderCursor(mouse.x, mouse.y)) continue;
        mWantedCursor = L"hand";
        // The sound marks the change to hovered. As the mark lasts until the pulse ends, returning
        // within the same pulse is silent.
        if (!location.mHovered && mHoverSound) mHoverSound->Play(false, false);
        location.mHovered = true;
        if (!LeftButtonPressed()) return {};
        mNewLocations.remove(name);
        // Passing true stores the chosen room, so later clicks keep leading there while it exists.
        return location.GetTargetRoom(true);
    }
    return {};
}
