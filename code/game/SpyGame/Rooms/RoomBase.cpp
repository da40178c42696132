/*
 * Carries a room from creation through loading, set-up, reset, entry and leaving, with mRoomState
 * as the gate at each step. Create, Load, AfterLoadInit, Reset and Enter run in that order; a call
 * that comes too early returns without effect. Load opens the ini files, AfterLoadInit creates the
 * items and reads the keys that name them, Reset restores the play state, and Enter and Leave
 * switch sounds and the current personage. A jump or zoom only marks the room as pending; the
 * matching Take call leaves it and hands over the target name.
 */
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/HeldItemReturn.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomDialogs.h"
#include "game/SpyGame/Rooms/RoomInvestigation.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_random.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <utility>

SPY_REGISTER_ROOM_CLASS(CRoomBase);

using Qorv::aFileSystem::aOptionsFile;
using Qorv::aFileSystem::aPath;

namespace {

constexpr wchar_t kRoomSection[] = L"Room";
constexpr wchar_t kHintsSection[] = L"Hints";
constexpr wchar_t kRoomExtFile[] = L"room_ext.ini";

// A list key of the rooms' ini files: the pieces between runs of commas and blanks.
std::vector<std::wstring> ReadList(const aOptionsFile& file, const std::wstring& key)
{
    std::list<std::wstring> pieces;
    // A missing key gives an empty list, so callers can loop over the result without asking for
    // the key first.
    if (file.HasKey(key)) file.GetCurrentStringList(key, pieces, L", ");
    return {pieces.begin(), pieces.end()};
}

// An entry "personage:item" split at its first colon; without a colon all of it is the item part.
std::pair<std::wstring, std::wstring> SplitEntry(const std::wstring& entry)
{
    // "Ann:box:2" gives "Ann" and "box:2"; "box" gives an empty personage, which the hint lists
    // accept and AutoPickItems rejects.
    const std::size_t colon = entry.find(L':');
    if (colon == std::wstring::npos) return {std::wstring(), entry};
    return {entry.substr(0, colon), entry.substr(colon + 1)};
}

bool ReadSwitch(const aOptionsFile& file, const std::wstring& key)
{
    // A switch that is not in the file counts as on; only an explicit 0 turns it off.
    return file.GetCurrentInt(key, 1) != 0;
}

// A float of an ini file truncated towards zero into 16 bits; values beyond the 32-bit range saturate first.
template <class Int>
Int Truncate16(float value)
{
    // The narrowing to 16 bits wraps and does not saturate: 70000.0 becomes 4464 as an unsigned
    // 16-bit value.
    return static_cast<Int>(Qorv::Math::SaturatingCast<std::int32_t>(value, 0));
}

Qorv::aGraphServer* GraphServer()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

Qorv::aSound* AsSound(Qorv::aResource* resource)
{
    return dynamic_cast<Qorv::aSound*>(resource);
}

} // namespace

CRoomBase::CRoomBase() = default;

CRoomBase::~CRoomBase()
{
    // Connections are dropped before Unload deletes the items. The call to Unload is qualified
    // because derived parts of the room are already gone in this destructor, so only the base
    // version can run.
    DisconnectAll();
    CRoomBase::Unload();
}

void CRoomBase::LogRoomError(const wchar_t* operation, const std::wstring& text) const
{
    Qorv::Log::LogError(std::wstring(L"CRoomBase::") + operation + L"(). Room \"" + mRoomName + L"\", " + text);
}

Qorv::aResManager* CRoomBase::ResManager() const
{
    // The stored pointer is only compared, never handed out: if the manager that Create saw has
    // been destroyed or replaced, the result is null and callers skip their resource work. If none
    // was stored, whichever manager is live now is taken.
    Qorv::aResManager* live = Qorv::aResManager::GetSingletonPtr();
    return live && (live == mResManager || !mResManager) ? live : nullptr;
}

void CRoomBase::Create(CRoomsManager* roomsManager, CPersonagesManager* personagesManager, RoomDialogs* dialogs)
{
    // Works once per room: a second call keeps the managers and dialogs of the first.
    if (mRoomState != RoomState::New) return;
    mRoomsManager = roomsManager;
    mPersonagesManager = personagesManager;
    mDialogs = dialogs;
    mResManager = Qorv::aResManager::GetSingletonPtr();
    mRoomState = RoomState::Created;
}

void CRoomBase::Load(const std::wstring& roomName, const std::wstring& ownerName, const std::wstring& roomFolder,
                     const std::wstring& dataFolder, const aPath& roomIniPath, bool loadResources)
{
    if (mRoomState == RoomState::New) return;
    // Must run before mRoomName changes, because Unload deletes the resource group by that name.
    // With the new name already set, the old room's group would stay behind. It also brings a
    // loaded room back to Created, so Load can be repeated.
    Unload();
    mRoomName = roomName;
    SetEntityName(GetClassName() + L" : " + roomName);
    mOwnerName = ownerName;
    mRoomIni.Clear();
    mRoomIni.Load(roomIniPath);
    mRoomFolder = roomFolder;
    mDataFolder = dataFolder;
    mRoomExtIni.Clear();
    const aPath extPath(dataFolder + kRoomExtFile);
    if (Qorv::aFileSystem::aFileSys::IsFileExist(extPath)) mRoomExtIni.Load(extPath);
    if (loadResources) InitResources();
    QueueLoadTimeResources();
    mEvents->Init(mRoomsManager, mPersonagesManager, mRoomName, aPath(dataFolder + L"events.ini"), GetDialogSet());
    mAutoTask.Init(mEvents.get(), this, mResManager);
    mRoomState = RoomState::Loaded;
}

void CRoomBase::AfterLoadInit(CRoomBase*)
{
    if (mRoomState != RoomState::Loaded) return;
    Qorv::aResManager* resManager = ResManager();
    // While resources are still loading the state stays Loaded, so the call has no effect yet and
    // has to be repeated later.
    if (resManager && resManager->IsLoading()) return;

    if (resManager)
        mBadUseImage = dynamic_cast<Qorv::aImage*>(resManager->GetResource(L"bad_use_item", L"", Qorv::ResKind::Image));
    // The items come before the ini keys, since ClipItem, ShuffleGroups, AutoPickItems and the
    // hint lists are all looked up among them.
    mItems.CreateItems(mRoomsManager, mRoomName, mRoomFolder, mDataFolder);
    // The shared sounds come before the room's keys, so that SoundOnBadClick can replace the
    // shared bad-click sound; in the other order the shared one would overwrite it.
    TakeSharedSounds();
    if (mRoomIni.SetCurrentSection(kRoomSection)) ReadRoomIniKeys();
    if (mRoomExtIni.SetCurrentSection(kRoomSection)) ReadRoomExtKeys();
    ReadHintKeys();

    mBackgroundItem = mItems.GetBackground();
    TakeBackgroundSize();

    // A room that is loaded again passes here again; the old connection goes first so that each
    // item event arrives once.
    if (mItemEvents) RemoveConnection(mItemEvents);
    mItemEvents = CSpyItem::ConnectStatic(this, &CRoomBase::OnItemEvent);
    // InitedLoading tells Reset that it still has to complete the resources before it can go on.
    mRoomState = IsLoadingOrLoaded() ? RoomState::InitedLoading : RoomState::Inited;
}

void CRoomBase::TakeBackgroundSize()
{
    // A size from the ini file wins; the background's size only fills in when both sides are 0. A
    // background that still measures 0 by 0 leaves the size open for a later call.
    if (mRoomSize.x != 0.0f || mRoomSize.y != 0.0f || !mBackgroundItem) return;
    mRoomSize = Qorv::aVector2(static_cast<float>(mBackgroundItem->GetBaseWidth()),
                               static_cast<float>(mBackgroundItem->GetBaseHeight()));
    if (mRoomSize.x == 0.0f && mRoomSize.y == 0.0f) return;
    // Before Idle there is nothing to place yet, as Reset builds the screen rectangle from
    // mRoomSize itself.
    if (mRoomState < RoomState::Idle) return;
    // Reset gave the room an empty screen rectangle: place it as the investigation places a reset room.
    Qorv::aVector2 position;
    Qorv::aShortRect rect{};
    CalcDefaultPosition(position, rect);
    SetPosition(position, &rect);
}

void CRoomBase::TakeSharedSounds()
{
    Qorv::aResManager* resManager = ResManager();
    if (!resManager) return;
    const auto shared = [resManager](const wchar_t* name) {
        return AsSound(resManager->GetResource(name, L"", Qorv::ResKind::Sound));
    };
    mGoodClickSound = shared(L"object_click_good");
    mPickQuestSound = shared(L"pick_quest_item");
    mPickToCursorSound = shared(L"pick_item_on_cursor");
    mFoundClueSound = shared(L"found_clue");
    mBadClickSound = shared(L"object_click_bad");
    mWrongUseSound = shared(L"inventory_item_use_wrong");
    mCursorChangeSound = shared(L"cursor_change");
}

Qorv::aVector2 CRoomBase::ClampedRoomKey(const wchar_t* operation, const wchar_t* key, Qorv::aVector2 value,
                                         float low, float high, float fallback) const
{
    // NaN is tested first because it compares false with both limits, and std::clamp would hand it
    // back unchanged.
    const auto clamp = [&](float part) { return std::isnan(part) ? fallback : std::clamp(part, low, high); };
    const Qorv::aVector2 clamped(clamp(value.x), clamp(value.y));
    if (clamped.x != value.x || clamped.y != value.y) // also true for a part that is not a number
        LogRoomError(operation, L"\"" + std::wstring(key) + L"\" " + std::to_wstring(value.x) + L" " +
                                    std::to_wstring(value.y) + L" is out of range; clamped to " +
                                    std::to_wstring(clamped.x) + L" " + std::to_wstring(clamped.y) + L".");
    return clamped;
}

Qorv::aVector2 CRoomBase::ClampedZoom(const wchar_t* operation, const wchar_t* key, const Qorv::aVector2& zoom) const
{
    // A zoom at which the room can still be shown and clicked (0 or less would leave it nothing to hit, a
    // huge one would put every item off the screen).
    static constexpr float kMinZoom = 0.01f;
    static constexpr float kMaxZoom = 100.0f;
    // A zoom of 0 250 is logged and becomes 0.01 100, while a part that is not a number becomes 1.
    return ClampedRoomKey(operation, key, zoom, kMinZoom, kMaxZoom, 1.0f);
}

void CRoomBase::ReadRoomIniKeys()
{
    // A side beyond the largest picture the engine reads.
    static constexpr float kMaxSide = 8192.0f;
    const aOptionsFile& ini = mRoomIni;
    mRoomSize = ClampedRoomKey(L"AfterLoadInit", L"RoomSize",
                               ini.GetCurrentVec2(L"RoomSize", Qorv::aVector2(0.0f, 0.0f)), 0.0f, kMaxSide, 0.0f);
    mRoomZoom = ClampedZoom(L"AfterLoadInit", L"RoomZoom", ini.GetCurrentVec2(L"RoomZoom", Qorv::aVector2(1.0f, 1.0f)));
    const Qorv::aGraphServer* graphics = GraphServer();
    // The key counts only on a screen 1024 wide; at other widths, or without a graphics server, it
    // is ignored.
    if (ini.HasKey(L"DefRoomPos") && graphics && graphics->GetScreenWidth() == 1024)
        mDefRoomPos = ini.GetCurrentVec2(L"DefRoomPos", Qorv::aVector2(0.0f, 0.0f));
    if (ini.HasKey(L"PhoneZoom")) mPhoneZoom = ini.GetCurrentVec2(L"PhoneZoom", Qorv::aVector2(1.0f, 1.0f));
    mEveryFullReset = ini.GetCurrentBool(L"EveryFullReset", false);
    mAlwaysRender = ini.GetCurrentBool(L"AlwaysRender", false);
    mEntrySound = GetSoundFromKey(ini, L"SoundOnEntry");
    mBackSound = GetSoundFromKey(ini, L"SoundOnBack");
    // Assigned only when a sound was found, so a missing key or sound keeps the shared one from
    // TakeSharedSounds.
    if (Qorv::aSound* badClick = GetSoundFromKey(ini, L"SoundOnBadClick")) mBadClickSound = badClick;
    const std::wstring clipName = ini.HasKey(L"ClipItem") ? ini.GetValue(L"ClipItem") : std::wstring();
    if (!clipName.empty()) mClipItem = mItems.GetItemConst(clipName, true);
}

void CRoomBase::ReadRoomExtKeys()
{
    const std::wstring prefix = std::wstring(L"error in ") + kRoomExtFile + L",";
    const aOptionsFile& ext = mRoomExtIni;
    mMusicName = ext.HasKey(L"Music") ? ext.GetValue(L"Music") : std::wstring();

    for (const std::wstring& group : ReadList(ext, L"ShuffleGroups")) {
        // Unknown groups are logged and left out, so ShuffleItemGroups works from names that
        // existed at set-up.
        if (CSpyItemManager::FindItemGroup(mItems.GetGroups(), group))
            mShuffleGroups.push_back(group);
        else
            LogRoomError(L"AfterLoadInit", prefix + L" ShuffleGroups - group '" + group + L"' not exist!");
    }
    for (const std::wstring& entry : ReadList(ext, L"AutoPickItems")) {
        const auto [personage, item] = SplitEntry(entry);
        // Both parts are required here: "box" and "Ann:" are logged as bad syntax. The personage's
        // own existence is not checked until AutoPickItems runs.
        if (personage.empty() || item.empty())
            LogRoomError(L"AfterLoadInit", prefix + L" bad syntax in key 'AutoPickItems'!");
        else if (!mItems.ItemExists(item))
            LogRoomError(L"AfterLoadInit", prefix + L" AutoPickItems - item '" + item + L"' not exist!");
        else
            mAutoPickItems[personage].push_back(item);
    }
}

void CRoomBase::ReadHintKeys()
{
    // Starts from the defaults, so settings of an earlier load do not survive when the file has no
    // hints section.
    mHintSettings = RoomHintSettings();
    if (!mRoomExtIni.SetCurrentSection(kHintsSection)) return;
    const aOptionsFile& ext = mRoomExtIni;
    RoomHintSettings& hints = mHintSettings;
    hints.roomTaskQuestItems = ReadSwitch(ext, L"HintsForRoomTaskQuestItems");
    hints.roomTaskClickItems = ReadSwitch(ext, L"HintsForRoomTaskClickItems");
    hints.roomTaskUseItems = ReadSwitch(ext, L"HintsForRoomTaskUseItems");
    hints.invTaskQuestItems = ReadSwitch(ext, L"HintsForInvTaskQuestItems");
    hints.invTaskClickItems = ReadSwitch(ext, L"HintsForInvTaskClickItems");
    hints.invTaskUseItems = ReadSwitch(ext, L"HintsForInvTaskUseItems");
    hints.questItems = ReadSwitch(ext, L"HintsForQuestItems");
    hints.clickUseItems = ReadSwitch(ext, L"HintsForClickUseItems");
    hints.lockedItems = ReadSwitch(ext, L"HintsForLockedItems");
    hints.oneClickItems = ReadList(ext, L"OneClickItems");
    hints.excludeItems = ReadList(ext, L"ExcludeItems");
    CheckHintEntries(L"OneClickItems", hints.oneClickItems);
    CheckHintEntries(L"ExcludeItems", hints.excludeItems);
}

// Reports only: entries with unknown names are logged but stay in the lists. The personage part
// may be empty, the item must exist in this room.
void CRoomBase::CheckHintEntries(const wchar_t* key, const std::vector<std::wstring>& entries)
{
    const std::wstring prefix = std::wstring(L"error in ") + kRoomExtFile + L", " + key;
    for (const std::wstring& entry : entries) {
        const auto [personage, item] = SplitEntry(entry);
        if (!personage.empty() && !(mPersonagesManager && mPersonagesManager->FindPersonage(personage)))
            LogRoomError(L"AfterLoadInit", prefix + L" - personage '" + personage + L"' not exist!");
        if (!mItems.ItemExists(item))
            LogRoomError(L"AfterLoadInit", prefix + L" - item '" + item + L"' not exist!");
    }
}

void CRoomBase::Unload()
{
    // In these two states nothing has been loaded, so a repeated Unload, or the one at the start
    // of a first Load, ends here.
    if (mRoomState == RoomState::New || mRoomState == RoomState::Created) return;
    mAmbient = nullptr;
    mMusicName.clear();
    ClearHintRays();
    mItems.DeleteAllItems();
    // The held item was one of those just deleted or may have been, so the pointer must not
    // outlive them.
    mHeldItem = nullptr;
    mShuffleGroups.clear();
    mAutoPickItems.clear();
    mHintedNames.clear();
    mItemFlights.Clear();
    if (Qorv::aResManager* resManager = ResManager()) resManager->DeleteGroup(mRoomName);
    // The room's sounds went with its group; the media with them, so a reload queues them again.
    mEntrySound = mBackSound = mBadClickSound = nullptr;
    mResourceState = ResourceState::NoResources;
    mBackgroundItem = nullptr;
    mRoomState = RoomState::Created;
}

void CRoomBase::Reset(bool)
{
    if (mRoomState == RoomState::InitedLoading) CompleteInitResources();
    // States are compared by their order, so anything before InitedLoading is turned away: items
    // and keys are not set up until AfterLoadInit has run.
    if (mRoomState < RoomState::InitedLoading) return;

    StopSounds();
    mRoomHintsEnabled = mHintButtonEnabled = true;
    mFlags = mDefaultFlags;
    mItems.Reset();

    mPosition = Qorv::aVector2(0.0f, 0.0f);
    mRecentre = false;
    mLastMoveDelta = Qorv::aVector2(0.0f, 0.0f);
    // The rectangle gets the unzoomed size and mZoom is set to 1, so the two agree when SetZoom
    // then applies the ini file's zoom.
    mScreenRect.width = Truncate16<std::uint16_t>(mRoomSize.x);
    mScreenRect.height = Truncate16<std::uint16_t>(mRoomSize.y);
    mZoom = Qorv::aVector2(1.0f, 1.0f);
    SetZoom(mRoomZoom, false);
    SetAlpha(1.0f);

    mSkipTimer = 0.0f;
    mFocusedItem = mHeldItem = mFlyingItem = mEntryItem = nullptr;
    mCursorOverRoom = mCursorOutsideRoom = true;
    mCurrentPersonage = nullptr;
    mSkipCount = 0;
    mMagicStarItems.clear();
    mMagicStarIndex = 0;
    mMagicStarFresh = true;
    mWarmUpGroups.clear();
    mWarmUpBudget = mWarmUpTime;

    CheckItemsAreQuest();
    // Comes after mItems.Reset, so the items enter the inventories from their reset state and that
    // reset cannot undo the picking.
    AutoPickItems();

    mHintedNames.clear();
    ClearHintRays();
    mItemFlights.Clear();
    mVideoGroups.Build(mItems);
    mPhysics.Load(mRoomIni, mItems);
    mEvents->ResetRoomScript();
    mAutoTask.Reset();
    mArrivalItemName.clear();
    mFlyingItem = mFocusedItem = nullptr;

    ShuffleItemGroups();
    mRoomState = RoomState::Idle;
    // With the resources already loaded, the first set-up is done now and the first flag cleared.
    // Otherwise the flag stays as the defaults set it, and Enter does this work when it finds the
    // resources queued.
    if (mResourceState == ResourceState::Loaded) {
        mVideoGroups.ResetAll();
        InitAfterResources();
        mFlags.first = false;
    }
    mSwayItems.Load(mItems, mRoomIni);
}

// Changes nothing and only logs. It looks for personages that react to an item of this room which
// is neither a quest, a cursor nor an I-spy item, a mismatch between the personage's data and the
// item's.
void CRoomBase::CheckItemsAreQuest()
{
    if (!mPersonagesManager) return;
    for (CSpyItem* item : mItems.GetItems()) {
        if (item->IsQuestItem() || item->IsCursorItem() || item->IsISpyItem()) continue;
        const ItemKey key(item->GetName(), mRoomName);
        for (const std::wstring& name : mPersonagesManager->GetPersonagesList()) {
            const CPersonage* personage = mPersonagesManager->FindPersonage(name);
            if (personage && personage->HasItemReaction(key))
                LogRoomError(L"Reset", L"error in " + name + L".ai, item '" + item->GetName() + L"' is not quest!");
        }
    }
}

void CRoomBase::AutoPickItems()
{
    for (const auto& [name, items] : mAutoPickItems) {
        CPersonage* personage = mPersonagesManager ? mPersonagesManager->FindPersonage(name) : nullptr;
        // A missing personage costs only its own entries; the remaining ones are still served.
        if (!personage) {
            Qorv::Log::LogError(L"CRoomBase::Reset(). AutoPickItems - personage \"" + name + L"\" not exist!");
            continue;
        }
        for (const std::wstring& itemName : items)
            if (CSpyItem* item = GetItem(itemName)) personage->GetInventory().AddItem(item, true, true);
    }
}

void CRoomBase::ShuffleItemGroups()
{
    for (const std::wstring& groupName : mShuffleGroups) {
        const CSpyItemManager::ItemList* group = CSpyItemManager::FindItemGroup(mItems.GetGroups(), groupName);
        // The check for an empty group also keeps the modulo below from dividing by zero.
        if (!group || group->empty()) continue;
        const std::size_t count = group->size();
        for (std::size_t i = 0; i < count; ++i) {
            // The partner is drawn from the whole group and may be the item itself, which then
            // stays put. Positions are only exchanged, never invented: items at A, B, C with i = 0
            // and j = 2 end up at C, B, A.
            const std::size_t j = static_cast<std::size_t>(Qorv::Rand()) % count;
            CSpyItem* first = (*group)[i];
            CSpyItem* second = (*group)[j];
            const Qorv::aVector2 firstPos = first->GetPos();
            first->SetPos(second->GetPos(), false);
            second->SetPos(firstPos, false);
        }
    }
}

void CRoomBase::Enter(CSpyItem* entryItem)
{
    // Accepts a room that is Idle after Reset or Leave, or one that is active already; in other
    // states nothing is played or changed.
    if (!IsActive() && mRoomState != RoomState::Idle) return;

    // Fade in from the start, the previous music fading out to a pause; volume 1, the value 0.5 that the
    // game passes to every music call, looping.
    if (Qorv::aMusicPlayer* music = Qorv::aMusicPlayer::GetSingletonPtr(); music && !mMusicName.empty())
        music->PlayMusic(mMusicName, L"", 2, 3, 1.0f, 0.5f, true);
    mAppliedCursor.clear();
    mWantedCursor.clear();
    if (mResourceState == ResourceState::Queued) {
        // On the first entry since Reset the resources are completed and the room is set up from
        // scratch. Later entries, whose resources were queued again in between, go through
        // SetUpKeepingState so that the player's progress in the room remains.
        if (mFlags.first) {
            CompleteInitResources();
            mVideoGroups.ResetAll();
            InitAfterResources();
        } else {
            SetUpKeepingState();
        }
        mFlags.first = false;
        WarmUpParticleGroups(0.0f, true);
    }
    if (mAmbient) mAmbient->Play();
    mEntryItem = entryItem;
    mClickMarkers.clear();

    // Has to precede the dialog and inventory lines, which use the mCurrentPersonage it sets.
    RefreshPersonage();
    if (RoomDialogs* dialogs = GetDialogs(); mCurrentPersonage && dialogs)
        dialogs->SetRoomTaskList(
            &mCurrentPersonage->GetRoomInfo(mCurrentPersonage->GetCurrentRoomName()).roomTasks, mRoomName);
    if (mCurrentPersonage) mCurrentPersonage->GetInventory().SetVisible(mFlags.showInventory);
    if (mEntrySound && !mEntrySound->IsPlaying()) mEntrySound->Play(false, false);
    for (CSpyItem* item : mItems.GetItems())
        item->ResumeSounds();
    // The state is Active before the waiting flights start and before OnEntered runs, so both meet
    // a room that is already entered.
    mRoomState = RoomState::Active;
    ReleasePendingFlights();
    OnEntered();
}

void CRoomBase::ReleasePendingFlights()
{
    if (mBackRoomName.empty() || !mCurrentPersonage) return;
    PersonageRoomState& record = mCurrentPersonage->GetRoomState(mBackRoomName);
    // Leave sets this flag on the record of the room being left. While it is unset, the entries
    // and mBackRoomName are kept for a later entry.
    if (!record.released) return;
    for (const PersonageRoomState::Entry& entry : record.entries) {
        CSpyItem* item = mRoomsManager ? mRoomsManager->GetItem(entry.key.room, entry.key.item) : nullptr;
        // An item that can no longer be found is skipped, and its entry is dropped with the others
        // below.
        if (!item) continue;
        item->PutToInventory();
        StartItemFlight(item, RoomItemFlights::ModeFast, entry.delay);
    }
    // Emptied once the flights have started; otherwise the next entry would send the same items
    // again.
    record.entries.clear();
    record.released = false;
    record.delay = 0.0f;
    mCurrentPersonage->SetFlightDelay(0.0f);
    mBackRoomName.clear();
}

void CRoomBase::Leave()
{
    if (!IsActive()) return;

    if (Qorv::aGraphServer* graphics = GraphServer()) graphics->SetCursor(L"arrow", L"");
    mEvents->ResetOwnerState();
    if (mCurrentPersonage) {
        PersonageRoomState& record = mCurrentPersonage->GetRoomState(mRoomName);
        // Items wait in the record until the room is finished: there must be at least one entry,
        // every room task must be complete and so must the I-spy search. The next room entered
        // then starts their flights in ReleasePendingFlights.
        record.released = !record.entries.empty() && mCurrentPersonage->IsAllRoomTasksComplete(mRoomName) &&
                          mCurrentPersonage->IsRoomISpyComplete(mRoomName, -1);
    }
    StopSounds();
    ClearHintRays();
    FinishAllItemFlights();
    for (CSpyItem* item : mItems.GetItems())
        item->PauseSounds();
    // Needs mCurrentPersonage still in this room, as a held quest item goes back to that
    // personage's inventory; hence it comes before ClearCurrentRoom.
    ReturnHeldItem();
    mItemFlights.Clear();
    if (mCurrentPersonage) mCurrentPersonage->ClearCurrentRoom();

    mRoomState = RoomState::Idle;
    // A request to free the resources that came while the room was in use is carried out only now,
    // when the room is Idle.
    if (mResourceState == ResourceState::FreeRequested) FreeResources();
    if (RoomDialogs* dialogs = GetDialogs()) {
        dialogs->ReleasePanel();
        dialogs->ClearSpeech();
    }
    HideAnimatedItems();
}

bool ReturnItemFromCursor(CSpyItem& item, CPersonage* personage)
{
    // An item that exists only on the cursor returns to its main state at its original place, even
    // if it is a quest item as well. Other quest items go to the inventory, which needs a
    // personage. In the remaining cases the result is false, the item is untouched and
    // ReturnHeldItem keeps it held.
    if (item.GetMode() == ITEM_MODE_ONLY_CURSOR) {
        item.SetState(ITEM_STATE_MAIN);
        item.SetPos(item.GetOrigPos(), false);
        return true;
    }
    if (item.IsQuestItem() && personage) {
        personage->GetInventory().AddItem(&item, true, false);
        return true;
    }
    return false;
}

void CRoomBase::ReturnHeldItem()
{
    if (mHeldItem && ReturnItemFromCursor(*mHeldItem, mCurrentPersonage)) SetHeldItem(nullptr);
}

void CRoomBase::ClearHintRays()
{
    for (CHintRay& ray : mHintRays)
        ray.Stop();
    mHintRays.clear();
}

void CRoomBase::HideAnimatedItems()
{
    for (CSpyItem* item : mAnimatedItems)
        item->SetVisible(false);
    mAnimatedItems.clear();
}

void CRoomBase::RefreshPersonage()
{
    mCurrentPersonage = mPersonagesManager ? mPersonagesManager->GetCurrentPersonage() : nullptr;
    // EnterToRoom is skipped when the personage is already recorded in this room, so a refresh
    // does not count as a new entry. The hint list is rebuilt either way, even without a
    // personage.
    if (mCurrentPersonage && mCurrentPersonage->GetCurrentRoomName() != mRoomName)
        mCurrentPersonage->EnterToRoom(mRoomName);
    GenItemsListForHints();
}

void CRoomBase::StopSounds()
{
    if (mAmbient) mAmbient->Stop();
    if (mEntrySound && mEntrySound->IsPlaying()) mEntrySound->Stop();
}

Qorv::aSound* CRoomBase::GetSound(const std::wstring& name)
{
    Qorv::aResManager* resManager = ResManager();
    if (!resManager) return nullptr;
    // The group named after the room is asked first, so a room can have its own version of a
    // shared sound. A resource of that name that is not a sound casts to null, and the search goes
    // on.
    if (Qorv::aSound* own = AsSound(resManager->GetResource(name, mRoomName, Qorv::ResKind::Sound, false))) return own;
    return AsSound(resManager->GetResource(name, L"", Qorv::ResKind::Sound, false));
}

Qorv::aSound* CRoomBase::GetSoundFromKey(const aOptionsFile& file, const std::wstring& key)
{
    Qorv::aResManager* resManager = ResManager();
    // A missing key returns null without any look-up, which lets ReadRoomIniKeys tell an unset
    // sound from a replacement.
    if (!resManager || !file.HasKey(key)) return nullptr;
    const std::wstring name = file.GetValue(key);
    if (Qorv::aSound* own = AsSound(resManager->GetResource(name, mRoomName, Qorv::ResKind::Sound, false))) return own;
    return AsSound(resManager->GetResource(name, L"", Qorv::ResKind::Sound, true));
}

bool CRoomBase::GetPuzzleHelp(std::wstring* text)
{
    Qorv::aResManager* resManager = ResManager();
    // The text pointer may be null when a caller only asks whether help exists; on false the text
    // is left as it was.
    if (!resManager || !resManager->GetResource(L"puzzle_help", mRoomName, Qorv::ResKind::String, false))
        return false;
    if (text) *text = resManager->GetStringText(L"puzzle_help", mRoomName, false);
    return true;
}

const Qorv::aVector2* CRoomBase::GetPhoneZoom() const
{
    // The pointer leads into the room's own member, so it must not be kept longer than the room;
    // null means that no PhoneZoom was given.
    return mPhoneZoom ? &*mPhoneZoom : nullptr;
}

bool CRoomBase::GetBackgroundRect(Qorv::aShortRect& rect) const
{
    // On false the rectangle is left as the caller passed it.
    if (!mBackgroundItem) return false;
    const Qorv::aVector2 position = mBackgroundItem->GetPos();
    rect.x = Truncate16<std::int16_t>(position.x);
    rect.y = Truncate16<std::int16_t>(position.y);
    rect.width = Truncate16<std::uint16_t>(mBackgroundItem->GetWidth());
    rect.height = Truncate16<std::uint16_t>(mBackgroundItem->GetHeight());
    return true;
}

CSpyItem* CRoomBase::GetItem(const std::wstring& name)
{
    return mItems.GetItemConst(name, true);
}

const CSpyItem* CRoomBase::GetItem(const std::wstring& name) const
{
    return mItems.GetItemConst(name, true);
}

CSpyItem* CRoomBase::GetFlyingItem() const
{
    // The item is given out only in the ItemArrived state; at other times the result is null even
    // if mFlyingItem is set.
    return mRoomState == RoomState::ItemArrived ? mFlyingItem : nullptr;
}

CInvestigation* CRoomBase::GetInvestigation() const
{
    RoomInvestigation* investigation = GetRoomInvestigation();
    return investigation ? investigation->GetInvestigation() : nullptr;
}

GameDialogSet* CRoomBase::GetDialogSet() const { return mDialogs ? mDialogs->GetDialogSet() : nullptr; }

// Operations of the room frame, input, hints and flights.

CSpyItem* CRoomBase::GetEntryItem()
{
    return nullptr;
}

void CRoomBase::SetAlpha(float alpha)
{
    mAlpha = alpha;
}

std::wstring CRoomBase::TakeJumpTarget()
{
    if (mRoomState != RoomState::JumpPending) return {};
    Leave();
    std::wstring target = std::move(mTargetRoomName);
    // A moved-from string holds an unspecified value, so it is cleared explicitly and no old
    // target can linger.
    mTargetRoomName.clear();
    mEvents->SetPendingEvent(L"");
    return target;
}

std::wstring CRoomBase::TakeZoomTarget()
{
    // Mirrors TakeJumpTarget but answers only to ZoomPending, so a caller can ask both and get a
    // name from at most the one that was requested.
    if (mRoomState != RoomState::ZoomPending) return {};
    Leave();
    std::wstring target = std::move(mTargetRoomName);
    mTargetRoomName.clear();
    mEvents->SetPendingEvent(L"");
    return target;
}

void CRoomBase::RunUserFuncFromCode(const std::wstring&) {}

void CRoomBase::RunUserFuncFromCodeArgs(const std::vector<std::wstring>&) {}

void CRoomBase::ReservedHook() {}

// Enter calls this as its last step; the base room has nothing to add.
void CRoomBase::OnEntered() {}

void CRoomBase::OnItemEvent(CSpyItem*, int, void*) {}

void CRoomBase::JumpToRoom(const std::wstring& roomName)
{
    if (RoomInvestigation* investigation = GetRoomInvestigation()) investigation->JumpRoom(roomName, nullptr, nullptr);
    mTargetRoomName = roomName;
    // Set last, after the investigation has been told, so the room ends up pending whatever that
    // call did to its state. The room is not left here; that waits for TakeJumpTarget.
    mRoomState = RoomState::JumpPending;
}

void CRoomBase::ZoomToRoom(const std::wstring& roomName)
{
    if (RoomInvestigation* investigation = GetRoomInvestigation()) investigation->ZoomRoom(roomName, nullptr);
    mTargetRoomName = roomName;
    mRoomState = RoomState::ZoomPending;
}

