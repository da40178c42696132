#pragma once
// CRoomBase: the room every scene, close-up and puzzle screen derives from (items, script, resources,
// lifecycle, frame, input, hints, saved state). Main thread only.
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/HintRay.h"
#include "game/SpyGame/Rooms/RoomAutoTask.h"
#include "game/SpyGame/Rooms/RoomItemFlights.h"
#include "game/SpyGame/Rooms/RoomPhysicsManager.h"
#include "game/SpyGame/Rooms/RoomScript.h"
#include "game/SpyGame/Rooms/RoomSwayItems.h"
#include "game/SpyGame/Rooms/RoomVideoGroups.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/util/a_event_connection.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Qorv {
class aAmbientSoundSystem;
class aImage;
class aResManager;
class aSound;
} // namespace Qorv

class CGroupItemsTask;
class CInvestigation;
class CPersonage;
class CPersonagesManager;
class CRoomsManager;
class CSpyItem;
class CSpyObjParticlesGroup;
class GameDialogSet;
class RoomDialogs;
class RoomInvestigation;

// The room state; a room is active in the states 6 to 10 and takes clicks only in 10.
enum class RoomState : int {
    New = 0,
    Created = 1,
    Loaded = 2,
    InitedLoading = 3,
    Inited = 4,
    Idle = 5,
    JumpPending = 6,
    ZoomPending = 7,
    ItemThought = 8,
    ItemArrived = 9,
    Active = 10,
};

// The state of the room's media in the resource manager.
enum class ResourceState : int {
    NoResources = 0,
    Queued = 1,
    Loaded = 2,
    FreeRequested = 3,
};

// The four room switches, in saved order; room classes change the defaults in their constructors.
struct RoomFlags {
    // Set until the room has been set up on its media since its reset: a later set-up (its media freed
    // and made ready again) keeps the state the room had.
    bool first = true;
    bool showInventory = true;
    bool solveButton = false;
    bool clickMarkers = true;
};

// Section "Hints" of "room_ext.ini": nine switches (each on unless its key says 0) and two lists of
// entries, each an item name or a personage name, a colon and an item name.
struct RoomHintSettings {
    bool roomTaskQuestItems = true;
    bool roomTaskClickItems = true;
    bool roomTaskUseItems = true;
    bool invTaskQuestItems = true;
    bool invTaskClickItems = true;
    bool invTaskUseItems = true;
    bool questItems = true;
    bool clickUseItems = true;
    bool lockedItems = true;
    std::vector<std::wstring> oneClickItems;
    std::vector<std::wstring> excludeItems;
};

// A wrong-action marker: screen position and age (0 when added, gone at 1).
struct ClickMarker {
    Qorv::aVector2 position;
    float age = 0.0f;
};

class CRoomBase : public Qorv::Utils::aEventReceiver, public Qorv::aSerialize::aSerializeEntity {
public:
    CRoomBase();

    // The registry key of this class (also answered by GetClassName).
    static std::wstring GetClassStaticName() { return L"RoomBase"; }

    // Virtual operations, in the order room classes rely on.
    ~CRoomBase() override;
    virtual std::wstring GetClassName() const { return GetClassStaticName(); }
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
    virtual void Create(CRoomsManager* roomsManager, CPersonagesManager* personagesManager, RoomDialogs* dialogs);
    virtual void Load(const std::wstring& roomName, const std::wstring& ownerName, const std::wstring& roomFolder,
                      const std::wstring& dataFolder, const Qorv::aFileSystem::aPath& roomIniPath, bool loadResources);
    // The argument is the investigation's inventory room (or null); the base ignores it.
    virtual void AfterLoadInit(CRoomBase* inventoryRoom);
    virtual void Unload();
    // The flag is handed to the event script's reset.
    virtual void Reset(bool full);
    virtual void InitAfterResources();
    virtual void Enter(CSpyItem* entryItem);
    virtual void Leave();
    // One frame; busy while a transition or a modal in-game dialog runs. Returns the room state.
    virtual RoomState Update(float dt, bool busy);
    virtual CSpyItem* GetEntryItem();
    virtual void Render();
    virtual void DrawHeldItem();
    virtual const std::wstring& GetRoomName() const { return mRoomName; }
    virtual bool IsRoomName(const std::wstring& name) const { return name == mRoomName; }
    virtual RoomState GetState() const { return mRoomState; }
    // The current flags; rooms may change them directly (the solve-button flag among them).
    virtual RoomFlags& GetFlags() { return mFlags; }
    virtual void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr);
    virtual const Qorv::aVector2& GetPosition() const { return mPosition; }
    // The position member itself: items map room coordinates to the screen through it.
    virtual Qorv::aVector2& GetPositionRef() { return mPosition; }
    virtual std::uint16_t GetScreenWidth() const;
    virtual std::uint16_t GetScreenHeight() const;
    virtual void SetZoom(const Qorv::aVector2& zoom, bool keepCentre);
    virtual const Qorv::aVector2& GetZoom() const { return mZoom; }
    virtual Qorv::aVector2& GetZoomRef() { return mZoom; }
    // The "RoomZoom" of room.ini, which Reset applies.
    virtual const Qorv::aVector2& GetDefaultZoom() const { return mRoomZoom; }
    virtual void SetAlpha(float alpha);
    virtual CSpyItem* GetItemUnderCursor();
    virtual CSpyItemManager& GetItems() { return mItems; }
    virtual bool HasItem(const std::wstring& name) const { return mItems.ItemExists(name); }
    // The item of that name (a missing name is logged), or null; two slots hold this lookup.
    virtual CSpyItem* GetItem(const std::wstring& name);
    virtual const CSpyItem* GetItem(const std::wstring& name) const;
    virtual void SetHeldItem(CSpyItem* item);
    virtual CSpyItem* GetHeldItem() const { return mHeldItem; }
    // In state 6 (7): leaves the room and hands back the requested room (cleared); else empty.
    virtual std::wstring TakeJumpTarget();
    virtual std::wstring TakeZoomTarget();
    // The jump or zoom target recorded by JumpToRoom or ZoomToRoom and not yet taken (empty when none).
    const std::wstring& GetTargetRoomName() const { return mTargetRoomName; }
    virtual CSpyItem* GetFlyingItem() const;
    virtual void FinishItemFlight(bool arrivedByFlight);
    virtual void RefreshPersonage();
    virtual void SkipPuzzle();
    virtual void PressHint(const std::wstring& itemName, bool record, bool fireScript);
    virtual bool CanShowHint() const;
    // Script-callable routines of a room class; empty in the base.
    virtual void RunUserFuncFromCode(const std::wstring& functionName);
    virtual void RunUserFuncFromCodeArgs(const std::vector<std::wstring>& arguments);
    virtual void RunUserFunction(const std::wstring& functionName);
    virtual bool IsUserFunctionExist(const std::wstring& functionName);
    virtual bool RunUserFunctionIfExist(const std::wstring& functionName);
    // Empty and never called; keeps the slot.
    virtual void ReservedHook();
    // Called at the end of Enter; empty in the base.
    virtual void OnEntered();
    virtual void InitResources();
    virtual void RequestFreeResources();
    virtual void FreeResources();
    virtual bool IsFreeResourcesRequested() const { return mResourceState == ResourceState::FreeRequested; }
    virtual void OnAddToInventory(CSpyItem* item);
    virtual void OnRemFromInventory(CSpyItem* item);
    virtual void GenItemsListForHints();
    // True for the global map and the global inventory rooms.
    virtual bool IsGlobalRoom() const { return false; }
    virtual bool IsActive() const
    {
        return mRoomState >= RoomState::JumpPending && mRoomState <= RoomState::Active;
    }
    virtual void UpdateScreenPosition();
    virtual void AddAnimatedItem(CSpyItem* item);
    virtual void AddMagicStarsItem(CSpyItem* item);
    virtual void RemoveMagicStarsItem(CSpyItem* item);
    virtual void DrawClickMarkers();
    virtual void AddClickMarker(int x, int y);
    virtual void PutHeldItemBack(bool inventoryFlag);
    // Every scene item's events arrive here (subscribed at the end of AfterLoadInit); empty in the base.
    virtual void OnItemEvent(CSpyItem* item, int event, void* value);
    virtual void CompleteInitResources();
    virtual bool CheckItemsFoundInOrigPlace(const std::wstring& groupName);
    virtual void ProcessMouseWithItem(float dt);
    virtual bool UseHeldItem();
    virtual void ProcessMouse(float dt);
    virtual bool ClickFocusedItem();
    virtual bool CollectItem(CSpyItem* item, bool fly, bool sound, bool toInventory);
    virtual bool PickItemToCursor(CSpyItem* item);
    virtual void OnItemPicked(CSpyItem* item);
    virtual void ShowHintForItem(const std::wstring& itemName, bool record);
    virtual void StopHintForItem(CSpyItem* item);
    virtual void AddTaskItemsForHints(const std::vector<CGroupItemsTask>& tasks, bool quest, bool use, bool click);
    virtual void UpdateHeldItem(float dt);
    virtual void Draw();
    virtual void StopSounds();
    virtual void FinishAllItemFlights();
    // Number of passes; -1 repeats while a pass clicked an item (at most 63 passes).
    virtual void CollectAllItems(int passes);
    virtual void SetCursor(const std::wstring& cursorName);
    virtual void UpdateObjects(float dt);
    virtual void UpdateMagicStars(float dt);

    // Saved state: opens an unnamed child unit with a version byte and runs the base Serialize of the
    // room in it. Every room class's serializer calls it first.
    static void SerializeBaseUnit(Qorv::aSerialize::aSerializeUnit& unit, CRoomBase& room);

    // Sounds and texts of the room's own group first, then the shared ones; null when absent.
    Qorv::aSound* GetSound(const std::wstring& name);
    Qorv::aSound* GetSoundFromKey(const Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key);
    void PlayPickSound(CSpyItem* item, bool soundFlag);
    // Whether the "puzzle_help" text exists; with an output, also copies it.
    bool GetPuzzleHelp(std::wstring* text = nullptr);

    // Geometry.
    const Qorv::aVector2* GetPhoneZoom() const;
    bool GetBackgroundRect(Qorv::aShortRect& rect) const;
    const Qorv::aShortRect& GetOverlayRect() const { return mScreenRect; }
    const Qorv::aShortRect& GetScreenRect() const { return mScreenRect; }
    bool IsPointInView(int x, int y) const;
    void CalcDefaultPosition(Qorv::aVector2& position, Qorv::aShortRect& rect) const;
    const Qorv::aVector2& GetLastMoveDelta() const { return mLastMoveDelta; }
    float GetAlpha() const { return mAlpha; }

    // Resources.
    bool IsLoadingOrLoaded() const
    {
        return mResourceState == ResourceState::Queued || mResourceState == ResourceState::Loaded;
    }
    ResourceState GetResourceState() const { return mResourceState; }
    bool WarmUpParticleGroups(float dt, bool allAtOnce);
    void CollectParticleGroups();
    // Deletes the room's media of the group, keeping the images, advanced animations, masks, fonts and
    // particle systems named in the keep list (each kind matched on its own, names without regard to
    // case); ambient sets go; particle groups, sounds and texts stay.
    static void DeleteRoomMedia(Qorv::aResManager& resManager, const std::wstring& group,
                                const std::list<std::wstring>& keep);

    // Hand-over to other rooms.
    void JumpToRoom(const std::wstring& roomName);
    void ZoomToRoom(const std::wstring& roomName);
    void GoBackRoom();
    const std::wstring& GetBackRoomName() const { return mBackRoomName; }
    void SetBackRoomName(const std::wstring& name) { mBackRoomName = name; }
    const std::wstring& GetArrivalItemName() const { return mArrivalItemName; }
    void SetArrivalItemName(const std::wstring& name) { mArrivalItemName = name; }

    // Items, flights and the held item.
    void StartItemFlight(CSpyItem* item, int flightMode, float delay);
    bool IsItemFlying(CSpyItem* item) const;
    void DrawItemFlights();
    void ShowKeyItems(const std::wstring& roomName);
    CSpyItem* GetFocusedItem() const { return mFocusedItem; }
    CSpyItem* GetBackgroundItem() const { return mBackgroundItem; }
    RoomItemFlights& GetItemFlights() { return mItemFlights; }

    // Hints.
    bool HasHintTargets() const;
    bool IsHintButtonBlocked() const;
    void AddExtItemForShowHint(const std::wstring& itemName);
    void DelExtItemForShowHint(const std::wstring& itemName);
    bool IsHintRayOn(const CSpyItem* item) const;
    // The hint candidates of the higher and of the lower priority, and the rays running now.
    const std::vector<std::wstring>& GetFirstHintList() const { return mFirstHintList; }
    const std::vector<std::wstring>& GetSecondHintList() const { return mSecondHintList; }
    const std::vector<CHintRay>& GetHintRays() const { return mHintRays; }
    const std::set<std::wstring>& GetHintedNames() const { return mHintedNames; }
    // The two hint switches, saved with the room and set directly by the scripts.
    bool& RoomHintsSwitch() { return mRoomHintsEnabled; }
    bool& HintButtonSwitch() { return mHintButtonEnabled; }

    // Members forwarded to the room's parts.
    void SetSolveButtonEnabled(bool enabled);
    void SetVisibleVideoGroup(const std::wstring& groupName, bool visible, CSpyItem* clip,
                              const std::wstring& functionName);
    void SetLockItemPhysics(CSpyItem* item, bool locked);
    RoomAutoTask& GetAutoTask() { return mAutoTask; }

    // What the room works with.
    // The room's "events.ini" script.
    cDialogEvents& GetEvents() { return mEvents->GetDialogEvents(); }
    // The same script as the folders below the event scripts ask it.
    RoomScript& GetScript() { return *mEvents; }
    // What the room asks of the investigation its script works for, and of the in-game dialogs it was
    // given; null without them.
    RoomInvestigation* GetRoomInvestigation() const { return mEvents->GetRoomInvestigation(); }
    RoomDialogs* GetDialogs() const { return mDialogs; }
    // The whole investigation and dialog set, for the code above the rooms that holds their classes.
    CInvestigation* GetInvestigation() const;
    GameDialogSet* GetDialogSet() const;
    CRoomsManager* GetRoomsManager() const { return mRoomsManager; }
    CPersonagesManager* GetPersonagesManager() const { return mPersonagesManager; }
    CPersonage* GetCurrentPersonage() const { return mCurrentPersonage; }
    Qorv::aResManager* GetResManager() const { return mResManager; }
    Qorv::aFileSystem::aOptionsFile& GetRoomIni() { return mRoomIni; }
    Qorv::aFileSystem::aOptionsFile& GetRoomExtIni() { return mRoomExtIni; }
    const std::wstring& GetRoomFolder() const { return mRoomFolder; }
    const std::wstring& GetDataFolder() const { return mDataFolder; }
    // The second argument of Load (the investigation's name for its rooms).
    const std::wstring& GetOwnerName() const { return mOwnerName; }
    bool IsEveryFullReset() const { return mEveryFullReset; }
    bool IsAlwaysRender() const { return mAlwaysRender; }
    Qorv::aSound* GetBackSound() const { return mBackSound; }
    // Seconds the skip panel has been shown; advanced by the room buttons and saved with the room.
    float& GetSkipTimer() { return mSkipTimer; }
    int GetSkipCount() const { return mSkipCount; }
    // The size at zoom 1 ("RoomSize", else the background item's base size).
    const Qorv::aVector2& GetRoomSize() const { return mRoomSize; }
    const std::wstring& GetMusicName() const { return mMusicName; }
    const RoomHintSettings& GetHintSettings() const { return mHintSettings; }
    // The item whose rectangle clips the drawing of the room's items ("ClipItem"), or null.
    CSpyItem* GetClipItem() const { return mClipItem; }
    Qorv::aImage* GetBadUseImage() const { return mBadUseImage; }
    // A zoom brought within the bounds of "RoomZoom" (0.01 to 100 on each axis, 1 for a part that is not a
    // number), logged as "RoomZoom" is when it changes, with the operation that asks and the key or script
    // word the value came from.
    Qorv::aVector2 ClampedZoom(const wchar_t* operation, const wchar_t* key, const Qorv::aVector2& zoom) const;

protected:
    // Logs "CRoomBase::" + operation + "(). Room \"<name>\", " + text.
    void LogRoomError(const wchar_t* operation, const std::wstring& text) const;
    // A vector key of "room.ini" within [low, high] (a part that is not a number becomes fallback); a
    // value out of range is logged with the operation and the key's name.
    Qorv::aVector2 ClampedRoomKey(const wchar_t* operation, const wchar_t* key, Qorv::aVector2 value, float low,
                                  float high, float fallback) const;
    // The live resource manager (the one taken at creation, while it exists).
    Qorv::aResManager* ResManager() const;
    void QueueLoadTimeResources();
    void TakeSharedSounds();
    void ReadRoomIniKeys();
    void ReadRoomExtKeys();
    void ReadHintKeys();
    void CheckHintEntries(const wchar_t* key, const std::vector<std::wstring>& entries);
    // A room without "RoomSize" takes its background's base size once the background has its picture;
    // a room placed while it had no size is placed again.
    void TakeBackgroundSize();
    void CheckItemsAreQuest();
    void AutoPickItems();
    void ShuffleItemGroups();
    void ReleasePendingFlights();
    void ReturnHeldItem();
    void ClearHintRays();
    // Whether the entry of "OneClickItems" / "ExcludeItems" is for the current personage; its item name.
    bool IsHintEntryForPersonage(const std::wstring& entry, std::wstring& itemName) const;
    void HideAnimatedItems();
    // The saved state of the room's parts, each in an unnamed child unit behind a version byte.
    void SerializeParts(Qorv::aSerialize::aSerializeUnit& unit);
    void RestoreResourceState(ResourceState saved);
    // The set-up on media made ready again after a free: the puzzle sets itself up (it finds its pictures
    // again), then takes back the flags, items and own state it had, as a save written just before holds them.
    void SetUpKeepingState();
    // While set: Serialize covers only what a set-up may change (the flags and the items) besides the class's
    // own part.
    void SerializeKeptBase(Qorv::aSerialize::aSerializeUnit& unit);
    // The four switches and the items, in saved order.
    void SerializeFlagsAndItems(Qorv::aSerialize::aSerializeUnit& unit);
    // Frame steps: the oldest finished flight arrives; the wanted cursor is applied.
    void TakeArrivedItem(RoomDialogs* dialogs);
    void ApplyWantedCursor();

    RoomItemFlights mItemFlights;
    RoomAutoTask mAutoTask;
    std::unique_ptr<RoomScript> mEvents = RoomScript::Make();
    std::wstring mArrivalItemName;
    std::wstring mRoomName;
    std::wstring mDataFolder;
    std::wstring mRoomFolder;
    Qorv::aFileSystem::aOptionsFile mRoomIni;
    Qorv::aFileSystem::aOptionsFile mRoomExtIni;
    Qorv::aResManager* mResManager = nullptr;
    CRoomsManager* mRoomsManager = nullptr;
    CPersonagesManager* mPersonagesManager = nullptr;
    RoomDialogs* mDialogs = nullptr;
    std::wstring mMusicName;
    bool mEveryFullReset = false;
    bool mAlwaysRender = false;
    std::vector<std::wstring> mShuffleGroups;
    // Personage name to the items Reset puts into that personage's inventory.
    std::map<std::wstring, std::vector<std::wstring>> mAutoPickItems;
    RoomHintSettings mHintSettings;
    CSpyItem* mBackgroundItem = nullptr;
    Qorv::aVector2 mRoomSize;
    std::optional<Qorv::aVector2> mDefRoomPos;
    std::optional<Qorv::aVector2> mPhoneZoom;
    Qorv::aVector2 mRoomZoom{1.0f, 1.0f};
    Qorv::aImage* mBadUseImage = nullptr;
    std::wstring mOwnerName;
    CSpyItem* mFlyingItem = nullptr;
    CSpyItem* mFocusedItem = nullptr;
    float mSkipTimer = 0.0f;
    std::wstring mBackRoomName;
    CSpyItem* mClipItem = nullptr;
    Qorv::aAmbientSoundSystem* mAmbient = nullptr;
    Qorv::aSound* mEntrySound = nullptr;
    Qorv::aSound* mBackSound = nullptr;
    Qorv::aSound* mBadClickSound = nullptr;
    Qorv::aSound* mWrongUseSound = nullptr;
    Qorv::aSound* mGoodClickSound = nullptr;
    Qorv::aSound* mPickQuestSound = nullptr;
    Qorv::aSound* mPickToCursorSound = nullptr;
    Qorv::aSound* mFoundClueSound = nullptr;
    Qorv::aSound* mCursorChangeSound = nullptr;
    CPersonage* mCurrentPersonage = nullptr;
    std::deque<ClickMarker> mClickMarkers;
    std::wstring mWantedCursor;
    std::wstring mAppliedCursor;
    Qorv::aVector2 mLastMoveDelta;
    bool mRecentre = false;
    RoomState mRoomState = RoomState::New;
    ResourceState mResourceState = ResourceState::NoResources;
    RoomFlags mDefaultFlags;
    RoomFlags mFlags;
    bool mKeepingState = false;
    CSpyItemManager mItems;
    Qorv::aVector2 mPosition;
    Qorv::aVector2 mZoom{1.0f, 1.0f};
    float mAlpha = 1.0f;
    Qorv::aShortRect mScreenRect;
    bool mCursorOverRoom = true;
    bool mCursorOutsideRoom = true;
    CSpyItem* mHeldItem = nullptr;
    CSpyItem* mEntryItem = nullptr;
    std::vector<CHintRay> mHintRays;
    std::vector<std::wstring> mFirstHintList;
    std::vector<std::wstring> mSecondHintList;
    std::set<std::wstring> mHintedNames;
    std::list<std::wstring> mExtHintItems;
    int mSkipCount = 0;
    bool mRoomHintsEnabled = true;
    bool mHintButtonEnabled = true;
    bool mActionFlag = false;
    std::wstring mTargetRoomName;
    RoomVideoGroups mVideoGroups;
    CRoomPhysicsManager mPhysics;
    std::vector<CSpyItem*> mMagicStarItems;
    std::uint32_t mMagicStarIndex = 0;
    bool mMagicStarFresh = true;
    std::vector<CSpyItem*> mAnimatedItems;
    std::vector<CSpyObjParticlesGroup*> mWarmUpGroups;
    float mWarmUpBudget = 5.0f;
    float mWarmUpTime = 5.0f;
    RoomSwayItems mSwayItems;
    // The class-wide item-event subscription, kept so a second after-load initialisation replaces it.
    Qorv::Utils::aEventConnectionPtr mItemEvents;
};
