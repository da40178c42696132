// CRoomBase: the room's media in the resource manager and its saved state.
#include "game/SpyGame/Rooms/RoomBase.h"

#include "game/SpyGame/Items/Objects/SpyObjParticlesGroup.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/gfx/a_particles_limits.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>
#include <type_traits>
#include <vector>

using Qorv::aFileSystem::aPath;
using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;
namespace ResKind = Qorv::ResKind;

namespace {

// The child unit of the item manager inside a room's saved state.
constexpr wchar_t kItemManagerEntity[] = L"<SpyItemManager>";
// Handed over with the Sounds folder only; the Voices folder is queued without it.
constexpr wchar_t kSfxGroup[] = L"~SFX~";

// Copies the value's bytes as they are, in either direction depending on the unit. The assertion
// keeps out types such as strings, whose bytes mean nothing once reloaded.
template <class T>
void SerializeResourceRaw(aSerializeUnit& unit, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    Qorv::aSerialize::SerializePlain(unit, value);
}

// The four fields go one at a time, so the saved form depends on this order and not on how the
// struct is laid out in memory.
void SerializeRect(aSerializeUnit& unit, Qorv::aShortRect& rect)
{
    SerializeResourceRaw(unit, rect.x);
    SerializeResourceRaw(unit, rect.y);
    SerializeResourceRaw(unit, rect.width);
    SerializeResourceRaw(unit, rect.height);
}

// A state stored as 4 bytes; a value outside 0..last is a corrupt save.
template <class State>
void SerializeState(aSerializeUnit& unit, State& state, State last)
{
    std::int32_t value = static_cast<std::int32_t>(state);
    SerializeResourceRaw(unit, value);
    // When writing, the value comes from the live state and needs no check. When reading, state is
    // assigned only after the range test, so a stored -1 throws and leaves the old state in place.
    if (!unit.IsReading()) return;
    if (value < 0 || value > static_cast<std::int32_t>(last))
        throw aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
    state = static_cast<State>(value);
}

// An unnamed child unit that begins with the version byte 0 and holds what fn serializes.
template <class Fn>
void SerializeInChild(aSerializeUnit& unit, const std::wstring& name, Fn&& fn)
{
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(name);
    // Without a child unit fn is not run, and the values it would have read keep what they hold.
    if (!child) return;
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    fn(*child);
    child->Finish();
}

// Two names are equal when neither sorts before the other under the case-blind order, so "Door"
// keeps "DOOR".
bool IsKept(const std::list<std::wstring>& keep, const std::wstring& name)
{
    const Qorv::Text::map_nocase_compare less;
    return std::any_of(keep.begin(), keep.end(),
                       [&](const std::wstring& kept) { return !less(kept, name) && !less(name, kept); });
}

} // namespace

// Queues the room's sounds, voices and texts and leaves mResourceState alone, so InitResources can
// still queue the pictures, fonts and particles afterwards. Everything is filed under the room's
// name.
void CRoomBase::QueueLoadTimeResources()
{
    Qorv::aResManager* resManager = ResManager();
    if (!resManager) return;
    const std::wstring sfx = kSfxGroup;
    resManager->AddDirToTask(aPath(mRoomFolder + L"Sounds/"), ResKind::Sound, mRoomName, nullptr, &sfx, true, true);
    resManager->AddDirToTask(aPath(mRoomFolder + L"Voices/"), ResKind::Sound, mRoomName, nullptr, nullptr, true,
                             false);
    resManager->AddOneFileToTask(aPath(L"gamedata:Text/Room_common.strings"), ResKind::String, mRoomName);
    resManager->AddDirToTask(aPath(mRoomFolder + L"Locale/"), ResKind::String, mRoomName, nullptr, nullptr, true,
                             true);
}

// The first half of setting up the media: it only queues, and moves the state from NoResources to
// Queued. Once the tasks have been loaded, CompleteInitResources does the second half. A repeated
// call returns at once, so nothing is queued twice.
void CRoomBase::InitResources()
{
    if (mResourceState != ResourceState::NoResources) return;
    mResourceState = ResourceState::Queued;
    Qorv::aResManager* resManager = ResManager();
    if (!resManager) return;
    const auto dir = [&](const wchar_t* folder, const wchar_t* kind, bool warnWhenMissing,
                         const aPath* base = nullptr) {
        resManager->AddDirToTask(aPath(mRoomFolder + folder), kind, mRoomName, base, nullptr, false, warnWhenMissing);
    };
    const aPath particles(L"images:Particles/");
    dir(L"Images/", ResKind::Image, true);
    dir(L"ImagesExt/", ResKind::Image, false);
    dir(L"Fonts/", ResKind::Font, false);
    // The Images folder is queued a second time as masks, a separate kind of resource beside the
    // pictures of the same folder.
    dir(L"Images/", ResKind::Mask, true);
    dir(L"AdvAnims/", ResKind::AdvAnim, false);
    dir(L"Particles/", ResKind::ParticleSystem, false, &particles);
    dir(L"ParticleGroups/", ResKind::ParticlesGroup, false, &particles);

    const CGameIni* gameIni = CGameIni::GetSingletonPtr();
    const aPath ambient(mRoomFolder + L"Sounds/room.ambient");
    // Ambient sound is queued when the setting is on, or when there are no settings at all, and
    // only if the room has the file. Otherwise the lookup in CompleteInitResources has nothing
    // from here to find.
    if ((!gameIni || gameIni->Ambient) && Qorv::aFileSystem::aFileSys::IsFileExist(ambient)) {
        const aPath ambients(L"sounds:Ambient/");
        resManager->AddOneFileToTask(ambient, ResKind::Ambient, mRoomName, &ambients, nullptr, true, false);
    }
}

// The second half, valid only in Queued and after the queued tasks were loaded, because it looks
// up finished resources. In any other state it logs an error and changes nothing.
void CRoomBase::CompleteInitResources()
{
    if (mResourceState != ResourceState::Queued) {
        LogRoomError(L"InitResources", L"error, resources not loaded!");
        return;
    }
    Qorv::aResManager* resManager = ResManager();
    mAmbient = resManager ? dynamic_cast<Qorv::aAmbientSoundSystem*>(
                                resManager->GetResource(L"room", mRoomName, ResKind::Ambient, false))
                          : nullptr;
    mItems.InitResources(mRoomState != RoomState::InitedLoading);
    mResourceState = ResourceState::Loaded;
    // A room that was waiting for its media becomes Inited; a room in any other state keeps it.
    // The item set-up above needs the earlier state, so this comes after it.
    if (mRoomState == RoomState::InitedLoading) mRoomState = RoomState::Inited;
    // The size can come from the picture of item "BACKGROUND", so it is taken after the items have
    // been given their resources.
    TakeBackgroundSize();
    // A room without a size shows none of its items and takes no click on them.
    if (mRoomSize.x == 0.0f && mRoomSize.y == 0.0f && !mItems.GetItems().empty())
        LogRoomError(L"InitResources", L"has no size: no \"RoomSize\" and no picture of item \"BACKGROUND\"!");
}

// Must follow CompleteInitResources, as the particle groups are gathered only in the Loaded state.
// The duplicate test lets this run again over a list that already has entries without giving an
// item two turns in the star round.
void CRoomBase::InitAfterResources()
{
    CollectParticleGroups();
    for (CSpyItem* item : mItems.GetItems()) {
        if (!item->IsMagicStarsGrouped()) continue;
        if (std::find(mMagicStarItems.begin(), mMagicStarItems.end(), item) == mMagicStarItems.end())
            mMagicStarItems.push_back(item);
    }
}

void CRoomBase::CollectParticleGroups()
{
    if (mResourceState != ResourceState::Loaded) return;
    QE_Settings::PARTICLES::Limits limits;
    const bool limited = !Profile::GetCurrent().IsHighQualityEffects() && QE_Settings::PARTICLES::GetLimits(limits);
    // The list is built anew on each call, so objects gathered earlier do not linger in it.
    mWarmUpGroups.clear();
    for (CSpyItem* item : mItems.GetItems()) {
        auto* object = dynamic_cast<CSpyObjParticlesGroup*>(item->GetStateObject(ITEM_STATE_MAIN));
        if (!object) continue;
        Qorv::aParticlesGroup* group = object->IsOptimize() ? object->GetParticlesGroup() : nullptr;
        // ApplyLimits is called for every optimised group: with the limits when high-quality
        // effects are off and limits are available, otherwise with null. The warm-up list below
        // does not depend on this and takes each visible item's particle object.
        if (group) group->ApplyLimits(limited ? &limits : nullptr);
        if (item->IsVisible()) mWarmUpGroups.push_back(object);
    }
}

void CRoomBase::RequestFreeResources()
{
    if (mResourceState == ResourceState::NoResources) return;
    mResourceState = ResourceState::FreeRequested;
    // Only an Idle room frees its media at once. In other states the FreeRequested mark remains,
    // and a later FreeResources call still goes through because it stops only at NoResources.
    if (mRoomState == RoomState::Idle) FreeResources();
}

void CRoomBase::FreeResources()
{
    if (mResourceState == ResourceState::NoResources) return;
    mResourceState = ResourceState::NoResources;
    mAmbient = nullptr;

    // Items in the inventory of any listed personage, not just the current one, outlive the room's
    // media. They are left out of the release, and the names of the resources they use go on the
    // keep list. Without a personages manager the list is empty and nothing is held back.
    CSpyItemManager::ItemList carried;
    if (mPersonagesManager) {
        for (const std::wstring& name : mPersonagesManager->GetPersonagesList())
            if (const CPersonage* personage = mPersonagesManager->FindPersonage(name))
                for (CSpyItem* item : personage->GetInventory().GetItems())
                    carried.push_back(item);
    }
    // The items are released before the media are deleted, so that no released item still holds a
    // resource when the manager removes it.
    mItems.ReleaseItemsNotIn(carried);
    std::list<std::wstring> keep;
    for (const CSpyItem* item : carried)
        item->CollectResources(keep);
    if (Qorv::aResManager* resManager = ResManager()) DeleteRoomMedia(*resManager, mRoomName, keep);
}

void CRoomBase::DeleteRoomMedia(Qorv::aResManager& resManager, const std::wstring& group,
                                const std::list<std::wstring>& keep)
{
    // Every kind is matched against the whole keep list: an image and an animation may share a name. Masks,
    // fonts and particle systems that kept items point at stay too, so those items still draw and hit-test.
    const wchar_t* const keptKinds[] = {ResKind::Image, ResKind::AdvAnim, ResKind::Mask, ResKind::Font,
                                        ResKind::ParticleSystem};
    for (const wchar_t* kind : keptKinds) {
        // The names are copied out first and deleted afterwards, so the deletions do not disturb a
        // listing in progress.
        std::vector<std::wstring> names;
        resManager.GetResourceNames(&names, group, kind);
        for (const std::wstring& name : names)
            if (!IsKept(keep, name)) resManager.DeleteOneResource(name, group, kind, true);
    }
    // The ambient is deleted without asking the keep list. FreeResources has set mAmbient to null
    // beforehand, so the room does not keep a pointer to it.
    resManager.DeleteResourcesOfType(group, ResKind::Ambient);
}

// Brings the media in line with a saved state while a save is being read. Media that are already
// queued or loaded stay when the save had them too, and are freed when it had none. A saved
// FreeRequested loads nothing.
void CRoomBase::RestoreResourceState(ResourceState saved)
{
    const ResourceState current = mResourceState;
    if (saved == current) return;
    const bool present = current == ResourceState::Queued || current == ResourceState::Loaded;
    if (saved == ResourceState::NoResources) {
        if (present) FreeResources();
        return;
    }
    if (saved == ResourceState::FreeRequested || present) return;
    InitResources();
    // Loading happens right here and not in the background, because CompleteInitResources just
    // below needs the finished resources. From NoResources to a saved Loaded, the state passes
    // through Queued on the way.
    if (Qorv::aResManager* resManager = ResManager()) resManager->LoadTasks(Qorv::aResManager::LoadAtOnce);
    if (saved != ResourceState::Loaded) return;
    CompleteInitResources();
    mVideoGroups.ResetAll();
    InitAfterResources();
    mFlags.first = false;
}

// Carries the room's flags and items across the set-up of its media: they are written to a buffer
// in memory, the media are completed, and the buffer is read back. While mKeepingState is on,
// CRoomBase::Serialize handles just that part and skips the rest of the room.
void CRoomBase::SetUpKeepingState()
{
    std::vector<std::uint8_t> bytes;
    bool kept = false;
    mKeepingState = true;
    try {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes, true);
        Serialize(archive, 0);
        archive.Close();
        kept = true;
    } catch (const aSerializeException& exception) {
        LogRoomError(L"Enter", L"its state could not be kept across its media: " + exception.GetText());
    }
    // Reached after success and after a caught failure alike. If the flag stayed on, the next
    // ordinary save would contain only the short form.
    mKeepingState = false;

    CompleteInitResources();
    mVideoGroups.ResetAll();
    InitAfterResources();
    // If writing failed, the buffer may be incomplete, so the room continues with the state that
    // the set-up gave it.
    if (!kept) return;

    mKeepingState = true;
    try {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        const SavedRoomPartScope ownPart(mRoomsManager, this);
        Serialize(archive, 0);
        archive.Close();
    } catch (const aSerializeException& exception) {
        LogRoomError(L"Enter", L"its state kept across its media could not be taken back: " + exception.GetText());
    }
    mKeepingState = false;
}

// Shared by the full save and the short one kept in memory. The order of the flags and of the two
// children is the saved format, so reading relies on it staying the same.
void CRoomBase::SerializeFlagsAndItems(aSerializeUnit& unit)
{
    SerializeInChild(unit, L"", [this](aSerializeUnit& child) {
        SerializeFlag(child, mFlags.first);
        SerializeFlag(child, mFlags.showInventory);
        SerializeFlag(child, mFlags.solveButton);
        SerializeFlag(child, mFlags.clickMarkers);
    });
    SerializeInChild(unit, kItemManagerEntity, [this](aSerializeUnit& child) { mItems.Serialize(child); });
}

void CRoomBase::SerializeKeptBase(aSerializeUnit& unit)
{
    const SavedRoomPartScope basePart(CRoomsManager::GetSingletonPtr(), nullptr);
    SerializeFlagsAndItems(unit);
}

void CRoomBase::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    if (mKeepingState) {
        SerializeKeptBase(unit);
        return;
    }
    // The held item, flights, hint rays and video clips change in play; they are settled where they are used.
    const SavedRoomPartScope basePart(CRoomsManager::GetSingletonPtr(), nullptr);
    SerializeFlag(unit, mRoomHintsEnabled);
    SerializeFlag(unit, mHintButtonEnabled);
    // A copy is serialized and not the member itself: RestoreResourceState has to compare the
    // saved state with the present one and do the loading or freeing that lies between them.
    ResourceState resourceState = mResourceState;
    SerializeState(unit, resourceState, ResourceState::FreeRequested);
    // The media are restored before the items are read, since setting up the items afterwards
    // would run over the state just read into them.
    if (unit.IsReading()) RestoreResourceState(resourceState);

    SerializeFlagsAndItems(unit);
    SerializeState(unit, mRoomState, RoomState::Active);
    SerializeResourceRaw(unit, mPosition.x);
    SerializeResourceRaw(unit, mPosition.y);
    SerializeResourceRaw(unit, mZoom.x);
    SerializeResourceRaw(unit, mZoom.y);
    SerializeResourceRaw(unit, mAlpha);
    SerializeRect(unit, mScreenRect);
    SerializeFlag(unit, mCursorOverRoom);
    SerializeFlag(unit, mCursorOutsideRoom);
    SerializeSpyItemRef(unit, mHeldItem);
    SerializeSpyItemRef(unit, mEntryItem);
    SerializeResourceRaw(unit, mSkipCount);
    SerializeFlag(unit, mActionFlag);
    SerializeResourceRaw(unit, mSkipTimer);
    unit.SerializeString(mArrivalItemName);
    unit.SerializeString(mTargetRoomName);
    SerializeParts(unit);
    Qorv::aSerialize::SerializeVector(unit, mAnimatedItems);
    Qorv::aSerialize::SerializeVector(unit, mMagicStarItems);
    SerializeResourceRaw(unit, mMagicStarIndex);
    SerializeFlag(unit, mMagicStarFresh);

    // The default placement of the moment is stored with the room and compared on reading with the
    // one calculated then. If the save holds a default x of 0 and it is now 160, mRecentre becomes
    // true; if all the values agree it stays false.
    Qorv::aVector2 defaultPosition;
    Qorv::aShortRect defaultRect;
    CalcDefaultPosition(defaultPosition, defaultRect);
    Qorv::aVector2 savedPosition = defaultPosition;
    Qorv::aShortRect savedRect = defaultRect;
    SerializeResourceRaw(unit, savedPosition.x);
    SerializeResourceRaw(unit, savedPosition.y);
    SerializeRect(unit, savedRect);
    if (!unit.IsReading()) {
        mRecentre = false;
        return;
    }
    mRecentre =
        savedPosition.x != defaultPosition.x || savedPosition.y != defaultPosition.y || savedRect != defaultRect;
    HideAnimatedItems();
    // The rest concerns only a room that was active when saved. The current personage and the
    // click markers are not part of the data, so the first is taken from the manager and the
    // markers are cleared.
    if (!IsActive()) return;
    mCurrentPersonage = mPersonagesManager ? mPersonagesManager->GetCurrentPersonage() : nullptr;
    GenItemsListForHints();
    mClickMarkers.clear();
    if (mAmbient) mAmbient->Play();
    ClearHintRays();
}

void CRoomBase::SerializeParts(aSerializeUnit& unit)
{
    SerializeInChild(unit, L"", [this](aSerializeUnit& child) { mEvents->Serialize(child); });
    SerializeInChild(unit, L"", [this](aSerializeUnit& child) { mAutoTask.Serialize(child); });
    SerializeInChild(unit, L"", [this](aSerializeUnit& child) { mItemFlights.Serialize(child); });
    Qorv::aSerialize::SerializeStringSet(unit, mHintedNames);
    Qorv::aSerialize::SerializeWStringList(unit, mExtHintItems);

    std::int32_t rays = static_cast<std::int32_t>(mHintRays.size());
    SerializeResourceRaw(unit, rays);
    if (unit.IsReading()) {
        // Each ray is stored in a child unit of its own, so the count cannot exceed the children
        // left: 5 rays with 3 children remaining throw here, before a corrupt number can drive the
        // resize.
        if (rays < 0 || static_cast<std::size_t>(rays) > unit.GetRemainingChildren())
            throw aSerializeException(Qorv::aSerialize::EXC_NO_MORE_CHILDREN);
        mHintRays.resize(static_cast<std::size_t>(rays));
    }
    for (CHintRay& ray : mHintRays)
        SerializeInChild(unit, L"", [&ray](aSerializeUnit& child) { ray.Serialize(child); });

    SerializeInChild(unit, L"", [this](aSerializeUnit& child) { mVideoGroups.Serialize(child); });
    SerializeInChild(unit, L"", [this](aSerializeUnit& child) { mPhysics.Serialize(child); });
}

void CRoomBase::SerializeBaseUnit(aSerializeUnit& unit, CRoomBase& room)
{
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(L"");
    if (!child) return;
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    // The qualified call runs the base version even if room's class overrides Serialize, so only
    // the base part goes into this child.
    room.CRoomBase::Serialize(*child, version);
    child->Finish();
}
