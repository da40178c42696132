/*
 * Moves and animates one actor on a grid map: it idles and looks about, walks a path of cells,
 * raises and lowers a weapon, or puts its hands up and down. Init reads the item lists, in which
 * the direction is the index, and places the actor. SetState does the work of entering a state and
 * Update advances that state, returning to Idle when a walk, a link jump or a lowering animation
 * ends. The map, marker, origin, cell size and tracked point are borrowed through Rebind and read
 * at each use, so they must outlive that use.
 */
#include "game/SpyGame/Puzzles/HuntActor.h"

#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_numbers.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>

namespace {

constexpr float kHuntPi = 3.14159265f;
// The chase plays look sets 0 to 2; a count far beyond only hides more lists.
constexpr std::int32_t kMaxLookSets = 16;

// Only state object 0 is looked at. A null item or an object of another kind gives null, which
// turns the setters below into no-ops and makes the frame getters return 0.
Qorv::aAdvAnim* AnimOf(const CSpyItem* item)
{
    const auto* object = item ? dynamic_cast<const CSpyObjAdvAnim*>(item->GetStateObject(0)) : nullptr;
    return object ? object->GetAnim() : nullptr;
}

void ShowActorItem(CSpyItem* item, bool visible)
{
    if (item) item->SetVisible(visible);
}

void Pause(CSpyItem* item, bool pause)
{
    if (item) item->SetAnimPause(pause, false, false);
}

void Restart(CSpyItem* item)
{
    if (item) item->RestartAnimation(false);
}

void SetReverse(CSpyItem* item, bool reverse)
{
    if (Qorv::aAdvAnim* anim = AnimOf(item)) anim->SetReverse(reverse);
}

std::int32_t FrameOf(const CSpyItem* item)
{
    const Qorv::aAdvAnim* anim = AnimOf(item);
    return anim ? anim->GetCurrentFrame() : 0;
}

std::int32_t FrameCountOf(const CSpyItem* item)
{
    const Qorv::aAdvAnim* anim = AnimOf(item);
    return anim ? static_cast<std::int32_t>(anim->GetTotalFrames()) : 0;
}

void SetFrame(CSpyItem* item, std::int32_t frame)
{
    if (Qorv::aAdvAnim* anim = AnimOf(item); anim && frame >= 0) anim->SetFrame(static_cast<std::uint32_t>(frame));
}

// Forwards: pause, reverse off, unpause, restart, show.
void PlayForwards(CSpyItem* item)
{
    Pause(item, true);
    SetReverse(item, false);
    Pause(item, false);
    Restart(item);
    ShowActorItem(item, true);
}

// Backwards: pause, reverse on, unpause, restart, show.
void PlayBackwards(CSpyItem* item)
{
    Pause(item, true);
    SetReverse(item, true);
    Pause(item, false);
    Restart(item);
    ShowActorItem(item, true);
}

bool IsPlaying(const CSpyItem* item)
{
    return item && item->IsAnimPlaying();
}

// The item's centre in room coordinates (the screen centre taken back through the room's position and zoom).
Qorv::aVector2 RoomCentreOf(const CSpyItem* item)
{
    if (!item) return {};
    const Qorv::aVector2 centre = item->GetCenter();
    const auto adapter = item->GetScrAdapter();
    if (!adapter) return centre;
    const Qorv::aVector2& base = adapter->GetBase();
    const Qorv::aVector2& scale = adapter->GetScale();
    // With the room based at x 100 and zoomed by 2, a screen centre at 300 becomes (300 - 100) / 2
    // = 100. A zero scale gives 0 instead of a division by zero.
    return {scale.x != 0.0f ? (centre.x - base.x) / scale.x : 0.0f, scale.y != 0.0f ? (centre.y - base.y) / scale.y : 0.0f};
}

void MoveItemTo(CSpyItem* item, const Qorv::aVector2& point)
{
    if (!item) return;
    if (const auto adapter = item->GetScrAdapter()) adapter->SetObjectPosition(point);
}

// Moves each item to the point; the one at the index shows, the others hide; hidden items pause.
void PlaceList(const HuntActor::ItemList& list, const Qorv::aVector2& point, std::int32_t visibleIndex)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        CSpyItem* item = list[i];
        if (!item) continue;
        MoveItemTo(item, point);
        // An index outside the list matches nothing, so the whole list is moved, hidden and
        // paused. UpdateAnimation uses this to keep the unused lists at the actor's place, ready
        // to be shown there.
        const bool visible = static_cast<std::int32_t>(i) == visibleIndex;
        item->SetVisible(visible);
        item->SetAnimPause(!visible, false, false);
    }
}

void SerializeItemList(Qorv::aSerialize::aSerializeUnit& unit, HuntActor::ItemList& list)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&](Qorv::aSerialize::aSerializeUnit& child) {
        Qorv::aSerialize::SerializeVector(child, list);
    });
}

void SerializeCells(Qorv::aSerialize::aSerializeUnit& unit, CellPath& cells)
{
    // The cells pass through a vector for the shared helper, and the path is refilled only when
    // reading, so saving leaves it untouched.
    std::vector<CellPos> vector(cells.begin(), cells.end());
    Qorv::aSerialize::SerializeVector(unit, vector, [](Qorv::aSerialize::aSerializeUnit& u, CellPos& cell) {
        u.SerializeBytes(&cell.x, 4);
        u.SerializeBytes(&cell.y, 4);
    });
    if (unit.IsReading()) cells.assign(vector.begin(), vector.end());
}

template <class T>
void Raw(Qorv::aSerialize::aSerializeUnit& unit, T& value)
{
    Qorv::aSerialize::SerializePlain(unit, value);
}

} // namespace

HuntActor::HuntActor()
{
    mWalk.SetType(Qorv::aTrajectory::TYPE_BEZIER);
}

// ---- Set-up ---------------------------------------------------------------------------------------------

void HuntActor::ReadList(Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key, CSpyItemManager& items,
                         float zoom, ItemList& out) const
{
    // Clearing first means a missing key leaves an empty list rather than the items of an earlier
    // Init.
    out.clear();
    if (!file.HasKey(key)) return;
    std::list<std::wstring> names;
    file.GetCurrentStringList(key, names, L", ");
    for (std::wstring name : names) {
        // Names are looked up in capitals, so their letter case in the settings doesn't matter.
        std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towupper(c); });
        CSpyItem* item = items.GetItemConst(name, true);
        // A missing item is left out of the list (the lookup logs it).
        if (!item) continue;
        item->SetVisible(false);
        // Item zooms carry the room's zoom on top of their own (the room adds its changes to them).
        const auto adapter = item->GetScrAdapter();
        const Qorv::aVector2 roomZoom = adapter ? adapter->GetScale() : Qorv::aVector2(1.0f, 1.0f);
        // An own zoom of 1.2 in a room zoomed by 1.5 gives 1.2 + 1.5 - 1 = 1.7. At room zoom 1 the
        // own zoom stays as it is.
        item->SetZoom(Qorv::aVector2(zoom + roomZoom.x - 1.0f, zoom + roomZoom.y - 1.0f), false, false);
        item->SetAngle(0.0f, false);
        out.push_back(item);
    }
}

bool HuntActor::Init(CLogicMap* map, Qorv::aImage* marker, std::int32_t kind, Qorv::aFileSystem::aOptionsFile& file,
                     CSpyItemManager& items, Qorv::aVector2* origin, Qorv::aVector2* cellSize, Qorv::aVector2* tracked)
{
    Rebind(map, marker, origin, cellSize, tracked);
    // SetState ignores a change to the current state. Without this line a second Init of an idle
    // actor would skip EnterIdle at the end.
    mState = NotStarted;
    mIdleStep = 0;
    mPathLength = 0;
    mIdleTimer = 0.0f;
    mIdleInterval = 0.0f;
    mLinkArrival = {};
    CellPos start;
    // The kind is also the map value that marks the start cell. On failure the item lists and
    // settings are still those from before the call.
    if (!map || !map->FindCellByValue(kind, start)) return false;
    mCell = start;
    mKind = kind;
    // Freeing the start cell uses up its mark, so a later search for the same kind on this map no
    // longer finds this cell.
    map->GetCell(start) = CLogicMap::kFree;

    const float zoom = file.GetCurrentFloat(L"Zoom", 1.0f);
    ReadList(file, L"RunAnims", items, zoom, mRunAnims);
    for (CSpyItem* item : mRunAnims)
        if (Qorv::aAdvAnim* anim = AnimOf(item)) anim->SetLoops(0);
    // Negative counts are raised to 0 before the cast to an unsigned size below, where they would
    // turn into huge numbers.
    const std::int32_t lookSets =
        CapRoomDataCount(items.GetRoomName(), L"HuntActor::Init",
                         {L"room.ini", file.GetCurrentSectionName(), L"LookAnimsCount"},
                         std::max(0, file.GetCurrentInt(L"LookAnimsCount", 0)), kMaxLookSets);
    mLookSets.assign(static_cast<std::size_t>(lookSets), {});
    for (std::int32_t set = 0; set < lookSets; ++set) {
        wchar_t key[32];
        std::swprintf(key, 32, L"LookAnim%d", set);
        ReadList(file, key, items, zoom, mLookSets[static_cast<std::size_t>(set)]);
    }
    if (mLookSets.size() > 0)
        for (CSpyItem* item : mLookSets[0])
            if (Qorv::aAdvAnim* anim = AnimOf(item)) anim->SetSpeed(0.75f);
    if (mLookSets.size() > 2)
        for (CSpyItem* item : mLookSets[2])
            if (Qorv::aAdvAnim* anim = AnimOf(item)) {
                anim->SetLoops(2);
                anim->SetSpeed(0.75f);
            }
    ReadList(file, L"WeaponAnims", items, zoom, mWeaponAnims);
    ReadList(file, L"HandsUpAnims", items, zoom, mHandsUpAnims);
    mIdleFrames.clear();
    std::vector<int> frames;
    file.GetIntList(L"IdleAnim", frames, L", ");
    mIdleFrames.assign(frames.begin(), frames.end());
    float dx = 0.0f;
    float dy = 0.0f;
    // Both offsets start at 0, so a missing key means no shift. The shift scales with the actor:
    // "10 -20" at zoom 0.5 becomes 5 and -10.
    if (file.HasKey(L"RenderDelta")) Qorv::Text::ScanFinite(file.GetValue(L"RenderDelta").c_str(), L"%f %f", &dx, &dy);
    mRenderDelta = Qorv::aVector2(dx * zoom, dy * zoom);
    const std::int32_t startIndex = file.GetCurrentInt(L"StartAniIndex", 0);
    mViewRange = file.GetCurrentFloat(L"ViewRange", 60.0f);
    mMoveSpeed = file.GetCurrentFloat(L"MoveSpeed", 1.0f);

    mSelected = false;
    mLinked = false;
    // The order matters: ShowRunAnim sets the direction, PlaceAtCell hides and pauses every list,
    // and entering Idle then shows the item that fits. With the last two swapped the actor would
    // stay invisible.
    ShowRunAnim(startIndex);
    PlaceAtCell();
    SetState(Idle);
    return true;
}

void HuntActor::Rebind(CLogicMap* map, Qorv::aImage* marker, Qorv::aVector2* origin, Qorv::aVector2* cellSize,
                       Qorv::aVector2* tracked)
{
    mMap = map;
    mMarker = marker;
    mOrigin = origin;
    mCellSize = cellSize;
    mTracked = tracked;
}

void HuntActor::LoadCrySound(Qorv::aFileSystem::aOptionsFile& file, Qorv::aResManager* resources,
                             const std::wstring& group)
{
    const std::wstring name = file.HasKey(L"SoundCry") ? file.GetValue(L"SoundCry") : std::wstring();
    // Without a name or a resource manager the sound held so far is kept. WeaponUp plays it only
    // if there is one.
    if (name.empty() || !resources) return;
    mCrySound = dynamic_cast<Qorv::aSound*>(resources->GetResource(name, group, Qorv::ResKind::Sound, true));
}

// ---- Geometry -------------------------------------------------------------------------------------------

std::int32_t HuntActor::DirIndex(float angle)
{
    // Adding pi moves an angle from -pi..pi to 0..2 pi, which is then cut into quarter turns
    // centred on the four directions. Angle 0 becomes pi and gives Right, pi / 2 becomes 1.5 pi
    // and gives Down, as y grows downwards. Left straddles the seam, so it has a test at both
    // ends, and angles outside the range also come out as Left.
    const float f = angle + kHuntPi;
    if (f < kHuntPi / 4.0f) return Left;
    if (f < 3.0f * kHuntPi / 4.0f) return Up;
    if (f < 5.0f * kHuntPi / 4.0f) return Right;
    if (f < 7.0f * kHuntPi / 4.0f) return Down;
    return Left;
}

Qorv::aVector2 HuntActor::CellToRoom(const CellPos& cell) const
{
    const Qorv::aVector2 origin = mOrigin ? *mOrigin : Qorv::aVector2();
    const Qorv::aVector2 size = mCellSize ? *mCellSize : Qorv::aVector2();
    return {origin.x + (static_cast<float>(cell.x) + 0.5f) * size.x, origin.y + (static_cast<float>(cell.y) + 0.5f) * size.y};
}

// Measured from the corner of the grid, without the origin. The added 0.5 rounds to the nearest
// pixel before truncation: cell 2 at size 25 gives 62.5 + 0.5 = 63.
CellPos HuntActor::CellCentrePixel() const
{
    const Qorv::aVector2 size = mCellSize ? *mCellSize : Qorv::aVector2();
    return {TruncateToCell((static_cast<float>(mCell.x) + 0.5f) * size.x + 0.5f),
            TruncateToCell((static_cast<float>(mCell.y) + 0.5f) * size.y + 0.5f)};
}

Qorv::aVector2 HuntActor::GetAnimCentre() const
{
    return RoomCentreOf(ItemAt(mRunAnims, mDirection));
}

bool HuntActor::OwnsItem(const CSpyItem* item) const
{
    auto in = [item](const ItemList& list) { return item && std::find(list.begin(), list.end(), item) != list.end(); };
    if (in(mRunAnims) || in(mWeaponAnims)) return true;
    return std::any_of(mLookSets.begin(), mLookSets.end(), in);
}

// A direction with no entry gives null, which the animation helpers accept, so an actor with a
// short or empty list still runs through its states.
CSpyItem* HuntActor::ItemAt(const ItemList& list, std::int32_t direction) const
{
    return direction >= 0 && static_cast<std::size_t>(direction) < list.size() ? list[static_cast<std::size_t>(direction)]
                                                                                : nullptr;
}

CSpyItem* HuntActor::LookItem(std::int32_t set, std::int32_t direction) const
{
    return set >= 0 && static_cast<std::size_t>(set) < mLookSets.size() ? ItemAt(mLookSets[static_cast<std::size_t>(set)], direction)
                                                                           : nullptr;
}

void HuntActor::HideLookSet(std::int32_t set)
{
    if (set < 0 || static_cast<std::size_t>(set) >= mLookSets.size()) return;
    for (CSpyItem* item : mLookSets[static_cast<std::size_t>(set)])
        ShowActorItem(item, false);
}

void HuntActor::HideAllLooks()
{
    for (std::size_t set = 0; set < mLookSets.size(); ++set)
        HideLookSet(static_cast<std::int32_t>(set));
}

// Gives 1.5 to 3 seconds; a draw of half kRandMax gives 2.25.
float HuntActor::RandomIdleInterval()
{
    return static_cast<float>(Qorv::Rand()) * 1.5f / static_cast<float>(Qorv::kRandMax) + 1.5f;
}

// ---- Animations -----------------------------------------------------------------------------------------

void HuntActor::ShowRunAnim(std::int32_t direction)
{
    // The old item has to be hidden before mDirection changes, since the direction is the only
    // record of which item is showing.
    ShowActorItem(ItemAt(mRunAnims, mDirection), false);
    mDirection = direction;
    CSpyItem* item = ItemAt(mRunAnims, mDirection);
    ShowActorItem(item, true);
    Restart(item);
    Pause(item, false);
}

// Leaves every item hidden and paused, so the caller must enter a state that shows one afterwards.
void HuntActor::PlaceAtCell()
{
    const Qorv::aVector2 point = CellToRoom(mCell) + mRenderDelta;
    auto place = [&](const ItemList& list) {
        for (CSpyItem* item : list) {
            if (!item) continue;
            MoveItemTo(item, point);
            item->SetVisible(false);
            item->SetAnimPause(true, false, false);
        }
    };
    place(mRunAnims);
    for (const ItemList& set : mLookSets)
        place(set);
    place(mWeaponAnims);
    place(mHandsUpAnims);
}

void HuntActor::UpdateAnimation()
{
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    mWalk.GetPosition(&x, &y, &angle);
    const Qorv::aVector2 point = Qorv::aVector2(x, y) + mRenderDelta;
    PlaceList(mRunAnims, point, mDirection);
    for (const ItemList& set : mLookSets)
        PlaceList(set, point, NoDir);
    PlaceList(mWeaponAnims, point, NoDir);
    PlaceList(mHandsUpAnims, point, NoDir);
    const std::int32_t direction = DirIndex(angle);
    if (direction == mDirection) return;
    // The new direction takes over at the frame the old one had reached, so the stride goes on
    // instead of starting again at each turn.
    const std::int32_t frame = FrameOf(ItemAt(mRunAnims, mDirection));
    mDirection = direction;
    CSpyItem* item = ItemAt(mRunAnims, mDirection);
    SetFrame(item, frame);
    ShowActorItem(item, true);
    Pause(item, false);
}

void HuntActor::UpdateCell()
{
    const CSpyItem* item = ItemAt(mRunAnims, mDirection);
    const auto adapter = item ? item->GetScrAdapter() : nullptr;
    if (!adapter || !mCellSize || mCellSize->x == 0.0f || mCellSize->y == 0.0f) return;
    const Qorv::aVector2 origin = mOrigin ? *mOrigin : Qorv::aVector2();
    // Undoes the placement: taking off the origin and the render shift leaves a position within
    // the grid. An offset of 150 with origin 10, no shift and 40 wide cells gives 3.5, which
    // truncates to column 3.
    const Qorv::aVector2 at = adapter->GetObjectOffset() - origin - mRenderDelta;
    const CellPos cell{TruncateToCell(at.x / mCellSize->x), TruncateToCell(at.y / mCellSize->y)};
    if (cell == mCell) return;
    mCell = cell;
    // Having left the arrival cell of a link, the actor may use that link again when it comes
    // back.
    mLinkArrival = {};
}

void HuntActor::SetZoneToReach()
{
    // Kind 4 covers cells up to 3 away, the other kinds 1. Without a map the zone is just the
    // actor's own cell.
    mZone = mMap ? mMap->GetCellsInReach(mCell, mKind == 4 ? 3 : 1) : CellPath{mCell};
}

// ---- States ---------------------------------------------------------------------------------------------

void HuntActor::SetState(std::int32_t state)
{
    // Entry work runs only on a real change, so MoveAlong can ask for Running again while the
    // actor is already walking.
    if (state == mState) return;
    switch (state) {
    case Idle:
        EnterIdle();
        break;
    case Running:
        HideAllLooks();
        break;
    case WeaponUp: {
        for (CSpyItem* item : mRunAnims)
            ShowActorItem(item, false);
        HideLookSet(mCurrentLookSet);
        // The weapon items are moved along with the others even while hidden, so the centre of the
        // old direction's item is a usable starting point for the aim. Without a tracked point the
        // actor turns towards 0, 0.
        const Qorv::aVector2 from = RoomCentreOf(ItemAt(mWeaponAnims, mDirection));
        const Qorv::aVector2 to = mTracked ? *mTracked : Qorv::aVector2();
        mDirection = DirIndex(std::atan2(to.y - from.y, to.x - from.x));
        PlayForwards(ItemAt(mWeaponAnims, mDirection));
        if (mCrySound) mCrySound->Play(false, false);
        break;
    }
    case WeaponDown:
        PlayBackwards(ItemAt(mWeaponAnims, mDirection));
        break;
    case HandsUp: {
        const Qorv::aVector2 from = GetAnimCentre();
        // mHandsUpPoint is read only at this moment, so it has to be set before the state is
        // requested.
        mDirection = DirIndex(std::atan2(mHandsUpPoint.y - from.y, mHandsUpPoint.x - from.x));
        // A zero path length keeps the next Idle from playing the look sequence meant for the end
        // of a long walk.
        mPathLength = 0;
        HideLookSet(mCurrentLookSet);
        CSpyItem* item = ItemAt(mHandsUpAnims, mDirection);
        ShowActorItem(item, true);
        Pause(item, true);
        SetReverse(item, false);
        Pause(item, false);
        Restart(item);
        break;
    }
    case HandsDown:
        HideLookSet(mCurrentLookSet);
        PlayBackwards(ItemAt(mHandsUpAnims, mDirection));
        break;
    default:
        break;
    }
    mState = state;
}

void HuntActor::EnterIdle()
{
    mZone.clear();
    mPassedCells.clear();
    mDestination = {};
    SetZoneToReach();
    CSpyItem* run = ItemAt(mRunAnims, mDirection);
    // Without look sets the run item itself stands in, frozen on the idle frame listed for its
    // direction. A direction without a listed frame keeps the frame it stopped on.
    if (mLookSets.empty()) {
        Pause(run, true);
        ShowActorItem(run, true);
        if (mDirection >= 0 && static_cast<std::size_t>(mDirection) < mIdleFrames.size())
            SetFrame(run, mIdleFrames[static_cast<std::size_t>(mDirection)]);
        return;
    }
    ShowActorItem(run, false);
    HideAllLooks();
    // Only kind 4 with exactly three look sets plays the long sequence, and only after a path of
    // more than 5 cells: 6 cells start set 1, 5 cells go to set 0.
    mCurrentLookSet = mKind == 4 && mLookSets.size() == 3 && mPathLength > 5 ? 1 : 0;
    if (mCurrentLookSet == 0) {
        StartLookSetZero();
        return;
    }
    mIdleStep = 2;
    CSpyItem* look = LookItem(1, mDirection);
    Pause(look, true);
    SetReverse(look, false);
    ShowActorItem(look, true);
    Pause(look, false);
    Restart(look);
}

void HuntActor::StartLookSetZero()
{
    mIdleStep = 1;
    mIdleInterval = RandomIdleInterval();
    mIdleTimer = 0.0f;
    // Rand() % 10 is above 5 for 6 to 9, so about four looks in ten start backwards.
    mLookReverse = Qorv::Rand() % 10 > 5;
    CSpyItem* look = LookItem(0, mDirection);
    ShowActorItem(look, true);
    Pause(look, true);
    SetReverse(look, mLookReverse);
    Restart(look);
    // After a lowering animation or the long sequence the look starts halfway, at frame 10 of 20.
    // The flag stays set, because the first play in UpdateIdle has to start from the same frame
    // and clears it there.
    if (mLookFromMiddle) SetFrame(look, FrameCountOf(look) / 2);
    // The look stays frozen on this frame until the first idle interval has passed.
    Pause(look, true);
}

void HuntActor::Update(float dt)
{
    switch (mState) {
    case Idle:
        UpdateIdle(dt);
        break;
    case Running:
        UpdateRunning(dt);
        break;
    case WeaponUp:
        UpdateWeaponUp();
        break;
    case WeaponDown:
    case HandsDown: {
        CSpyItem* item = ItemAt(mState == WeaponDown ? mWeaponAnims : mHandsUpAnims, mDirection);
        // A missing item counts as not playing, so the state ends at the next update instead of
        // hanging.
        if (IsPlaying(item)) break;
        ShowActorItem(item, false);
        // Has to be set before SetState, because entering Idle reads it when it picks the first
        // frame.
        mLookFromMiddle = true;
        SetState(Idle);
        break;
    }
    default:
        break;
    }
}

void HuntActor::UpdateIdle(float dt)
{
    // Step 1 repeats looks from set 0 at random intervals. Steps 2 to 4 are the sequence after a
    // long walk: set 1 forwards, set 2, then set 1 backwards, after which the actor settles into
    // step 1. Any other step does nothing.
    switch (mIdleStep) {
    case 1: {
        mIdleTimer += dt;
        if (mIdleTimer < mIdleInterval) break;
        mIdleTimer = 0.0f;
        mIdleInterval = RandomIdleInterval();
        CSpyItem* look = LookItem(mCurrentLookSet, mDirection);
        Pause(look, true);
        SetReverse(look, mLookReverse);
        Restart(look);
        Pause(look, true);
        if (mLookFromMiddle) {
            mLookFromMiddle = false;
            SetFrame(look, FrameCountOf(look) / 2);
        }
        // The next look plays the other way, so the head swings back from where this one ended.
        mLookReverse = !mLookReverse;
        Pause(look, false);
        break;
    }
    case 2:
        if (IsPlaying(LookItem(1, mDirection))) break;
        ShowActorItem(LookItem(1, mDirection), false);
        mCurrentLookSet = 2;
        PlayForwards(LookItem(2, mDirection));
        mIdleStep = 3;
        break;
    case 3: {
        if (IsPlaying(LookItem(2, mDirection))) break;
        ShowActorItem(LookItem(2, mDirection), false);
        mCurrentLookSet = 1;
        CSpyItem* look = LookItem(1, mDirection);
        Pause(look, true);
        SetReverse(look, true);
        ShowActorItem(look, true);
        Pause(look, false);
        Restart(look);
        mIdleStep = 4;
        break;
    }
    case 4:
        if (IsPlaying(LookItem(1, mDirection))) break;
        RestAfterLookSequence();
        break;
    default:
        break;
    }
}

void HuntActor::RestAfterLookSequence()
{
    ShowActorItem(LookItem(1, mDirection), false);
    mCurrentLookSet = 0;
    mLookFromMiddle = true;
    StartLookSetZero();
}

void HuntActor::UpdateRunning(float dt)
{
    const int result = mWalk.Move(mMoveSpeed * dt);
    // The end is handled before anything is moved, so the run items keep the place of the previous
    // frame.
    if (result == Qorv::aCurve::MOVE_END || result == Qorv::aCurve::MOVE_NOT_WALKING) {
        SetState(Idle);
        return;
    }
    UpdateAnimation();
    const CellPos old = mCell;
    UpdateCell();
    if (!(mCell == old)) {
        // The zone is trimmed one cell late. Walking A, B, C: leaving A only stores A; leaving B
        // stores B, takes A out of the zone and drops it from the queue. The cell just left thus
        // still belongs to the zone.
        mPassedCells.push_back(old);
        if (mPassedCells.size() > 1) {
            const auto inZone = std::find(mZone.begin(), mZone.end(), mPassedCells.front());
            if (inZone != mZone.end()) mZone.erase(inZone);
            mPassedCells.pop_front();
        }
    }
    CellPos partner;
    // The comparison with the arrival cell stops the actor from being sent straight back by the
    // same link. UpdateCell clears that cell once the actor steps off it.
    if (mMap && !(mCell == mLinkArrival) && mMap->PickLinkedCell(mCell, partner)) {
        mLinkArrival = partner;
        mCell = partner;
        mLinked = true;
        PlaceAtCell();
        SetState(Idle);
    }
}

void HuntActor::UpdateWeaponUp()
{
    // The aim follows the tracked point while the weapon is up. When the direction changes, the
    // new item continues at the old one's frame, so the raising motion doesn't start over.
    const Qorv::aVector2 from = GetAnimCentre();
    const Qorv::aVector2 to = mTracked ? *mTracked : Qorv::aVector2();
    const std::int32_t direction = DirIndex(std::atan2(to.y - from.y, to.x - from.x));
    if (direction == mDirection) return;
    CSpyItem* old = ItemAt(mWeaponAnims, mDirection);
    ShowActorItem(old, false);
    Pause(old, true);
    const std::int32_t frame = FrameOf(old);
    mDirection = direction;
    CSpyItem* item = ItemAt(mWeaponAnims, mDirection);
    ShowActorItem(item, true);
    Pause(item, true);
    SetFrame(item, frame);
    Pause(item, false);
}

// ---- Walking --------------------------------------------------------------------------------------------

void HuntActor::MoveAlong(const CellPath& path)
{
    // The zone becomes the path itself. An empty path therefore clears the zone but leaves the
    // state and any current walk as they are.
    mZone = path;
    if (path.empty()) return;
    mPathLength = static_cast<std::int32_t>(path.size());
    mDestination = path.back();
    // Kinds 2 and 3 also claim the cells around their goal. Duplicates are left out because
    // UpdateRunning erases a single entry for each cell passed.
    if ((mKind == 2 || mKind == 3) && mMap)
        for (const CellPos& cell : mMap->GetCellsInReach(mDestination, 2))
            if (std::find(mZone.begin(), mZone.end(), cell) == mZone.end()) mZone.push_back(cell);
    const bool running = mState == Running;
    float x = 0.0f;
    float y = 0.0f;
    // The position must be read before Clear drops the curve. A walk redirected on the way starts
    // from that point and leads through the current cell's centre, so the actor doesn't jump.
    if (running) mWalk.GetPosition(&x, &y, nullptr);
    mWalk.Clear();
    if (running) mWalk.AddPoint(x, y);
    const Qorv::aVector2 here = CellToRoom(mCell);
    mWalk.AddPoint(here.x, here.y);
    for (const CellPos& cell : path) {
        const Qorv::aVector2 point = CellToRoom(cell);
        mWalk.AddPoint(point.x, point.y);
    }
    mWalk.Start();
    // Needs the started walk, whose position and angle it reads. It also shows the run item that
    // Idle had hidden, before SetState hides the look items.
    UpdateAnimation();
    SetState(Running);
}

// ---- Drawing and saving ---------------------------------------------------------------------------------

void HuntActor::DrawMarker(float alpha) const
{
    if (!mMarker || !mSelected || mDirection < 0) return;
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    if (!graphics) return;
    const CSpyItem* item = ItemAt(mRunAnims, mDirection);
    // The centre is already in screen coordinates and needs no conversion. Without a run item the
    // marker is drawn far off the screen.
    const Qorv::aVector2 centre = item ? item->GetCenter() : Qorv::aVector2(-1024.0f, -1024.0f);
    // Full alpha gives 70 percent opacity: alpha 0.5 makes 255 * 0.5 * 0.7, about 89. The white
    // low bytes leave the marker's own colours unchanged.
    const auto a = Qorv::Math::SaturatingCast<std::uint32_t>(std::clamp(255.0f * alpha * 0.7f, 0.0f, 255.0f));
    graphics->DrawImage(mMarker, centre.x - static_cast<float>(mMarker->GetWidth()) * 0.5f,
                        centre.y - static_cast<float>(mMarker->GetHeight()) * 0.5f, nullptr, (a << 24) | 0x00FFFFFFu,
                        nullptr, 0.0f, nullptr, 0);
}

// The same calls read and write, so their order and widths are the save format, and a field added
// in the middle would shift all that follow. The pointers from Rebind, the cry sound and the link
// arrival cell are not saved, so the owner has to supply the pointers again after reading.
void HuntActor::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    using namespace Qorv::aSerialize;
    Raw(unit, mKind);
    // The state is restored directly, without SetState's entry work, so the fields that work had
    // set are saved as well.
    Raw(unit, mState);
    Raw(unit, mCell.x);
    Raw(unit, mCell.y);
    Raw(unit, mDirection);
    Raw(unit, mViewRange);
    Raw(unit, mPathLength);
    Raw(unit, mIdleTimer);
    Raw(unit, mIdleInterval);
    SerializePuzzleFlag(unit, mLookReverse);
    SerializePuzzleFlag(unit, mLookFromMiddle);
    Raw(unit, mHandsUpPoint.x);
    Raw(unit, mHandsUpPoint.y);
    Raw(unit, mIdleStep);
    SerializeItemList(unit, mRunAnims);
    SerializeVector(unit, mLookSets, [](aSerializeUnit& u, ItemList& set) { SerializeItemList(u, set); });
    Raw(unit, mCurrentLookSet);
    SerializeItemList(unit, mWeaponAnims);
    SerializeItemList(unit, mHandsUpAnims);
    SerializeVector(unit, mIdleFrames, [](aSerializeUnit& u, std::int32_t& frame) { Raw(u, frame); });
    SerializeCells(unit, mZone);
    SerializeCells(unit, mPassedCells);
    Raw(unit, mRenderDelta.x);
    Raw(unit, mRenderDelta.y);
    // Storing the trajectory's own state lets an actor saved in mid-walk continue from where it
    // was.
    SerializeStateBlob(unit, mWalk);
    Raw(unit, mMoveSpeed);
    SerializePuzzleFlag(unit, mSelected);
    Raw(unit, mDestination.x);
    Raw(unit, mDestination.y);
}
