#pragma once
// A scene item: a hidden-object item, quest item, clickable prop or background of a room. It binds up to
// seven scene objects (one per visual state) of the room's object manager and shows, moves, tints,
// animates and hit-tests them as one; it carries the item's mode, lock, highlight, magic stars, sounds and
// cursor. Owned by its room's item manager, also while it sits in an inventory. Main thread only.
#include "game/SpyGame/Items/ScrAdapter.h"
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/util/a_event_connection.h"
#include "qorv/util/a_play_progress.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"
#include "qorv_base/templates/a_obj_factory.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ItemRoomView;
class CSpyItemManager;
class CSpyObjManager;
class CSpyObject;
class CSpyObjEdit;
class CSpyObjVideo;

namespace Qorv {
class aParticleSystem;
class aSound;
}
namespace Qorv::aFileSystem {
class aOptionsFile;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}

// Visual states (stored in saves). 0 to 3 are the room states; 4 to 6 the item on the cursor or in the
// inventory; 7 (used up, set by scripts) has no object of its own.
enum ItemVisualState : std::int32_t {
    ITEM_STATE_MAIN = 0,
    ITEM_STATE_HOVER = 1,
    ITEM_STATE_PUSHED = 2,
    ITEM_STATE_DISABLED = 3,
    ITEM_STATE_CURSOR = 4,
    ITEM_STATE_CURSOR_ICON = 5,
    ITEM_STATE_ICON = 6,
    ITEM_STATE_USED_UP = 7,
};

// Key "IsQuestItem": "Inventory", "Cursor", "OnlyCursor", "DropEnabled"; anything else is none.
enum ItemMode : std::int32_t {
    ITEM_MODE_NONE = 0,
    ITEM_MODE_INVENTORY = 1,
    ITEM_MODE_CURSOR = 2,
    ITEM_MODE_ONLY_CURSOR = 3,
    ITEM_MODE_DROP_ENABLED = 4,
};

// Key "Flash": "Rapid", "Smooth"; anything else is none.
enum FlashMode : std::int32_t { FLASH_NONE = 0, FLASH_RAPID = 1, FLASH_SMOOTH = 2 };

enum MagicStarsState : std::int32_t {
    MAGIC_STARS_NONE = 0x8000,
    MAGIC_STARS_WAITING = 0x8001,
    MAGIC_STARS_FADING_IN = 0x8002,
    MAGIC_STARS_SHOWN = 0x8003,
    MAGIC_STARS_STOPPING = 0x8004,
};

class CSpyItem : public Qorv::Utils::aEventSender<CSpyItem>, public Qorv::aSerialize::aSerializeEntity {
public:
    using ScrAdapter = CScrAdapter<CSpyItem>;
    using ScrAdapterPtr = std::shared_ptr<ScrAdapter>;
    using ItemList = std::vector<CSpyItem*>;
    // (item name, room name)
    using ItemNames = std::pair<std::wstring, std::wstring>;

    static constexpr std::int32_t kStateCount = 8;

    CSpyItem();
    CSpyItem(const CSpyItem&) = delete;
    // Copies every field, the state-object and linked-item references and both shared references.
    CSpyItem& operator=(const CSpyItem& other);

    // Virtual operations, in the order of their slots.
    virtual ~CSpyItem();
    virtual std::wstring GetTypeName() const;
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint32_t version);
    virtual void Init(const ItemNames& names, ItemRoomView* roomsManager, CSpyItemManager* itemManager,
                      CSpyObjManager* objManager);
    // Reads the item keys of the options file's current section.
    virtual void Load(Qorv::aFileSystem::aOptionsFile& file);
    // Binds the state objects by suffix and the linked "#S" items; after all items of the room exist.
    virtual void BindObjects();
    virtual void QueueResources();
    virtual void InitResources(bool reset);
    virtual void ClearResources();
    virtual void Reset();
    // Null until the first Reset.
    virtual ScrAdapterPtr GetScrAdapter() const;
    virtual Qorv::aVector2 GetPos() const;
    virtual Qorv::aVector2 GetOrigPos() const;
    virtual void SetPosXY(std::int16_t x, std::int16_t y, bool linked);
    virtual void SetPos(const Qorv::aVector2& pos, bool linked);
    virtual float GetAngle() const;
    virtual void SetAngle(float angle, bool linked);
    virtual Qorv::aVector2 GetPivot() const;
    virtual void SetPivot(const Qorv::aVector2& pivot, bool linked);
    virtual Qorv::aVector2 GetZoom() const;
    virtual Qorv::aVector2 GetOrigZoom() const;
    virtual void SetZoom(const Qorv::aVector2& zoom, bool keepCentre, bool linked);
    virtual float GetWidth() const;
    virtual std::int16_t GetPixelWidth() const;
    virtual std::uint32_t GetBaseWidth() const;
    virtual float GetHeight() const;
    virtual std::int16_t GetPixelHeight() const;
    virtual std::uint32_t GetBaseHeight() const;
    virtual std::uint32_t GetColor() const;
    virtual void SetColor(std::uint32_t argb, bool linked);
    virtual std::uint32_t GetOrigColor() const;
    // "" removes the stars.
    virtual void SetMagicStars(const std::wstring& name);
    // true: the stars of the "MagicStars" key; false: none.
    virtual void EnableMagicStars(bool enable);
    virtual bool IsMagicStars() const;
    virtual void SetHighlight(bool highlight);
    virtual bool IsHighlight() const;
    virtual void SetHighlightOnHover(bool highlight);
    virtual void SetFlashMode(std::int32_t mode);
    virtual void SetHighlightForLocked(bool highlight);
    virtual bool IsHighlightForLocked() const;
    virtual void SetText(const std::wstring& text);
    virtual std::wstring GetText() const;
    virtual void RestartAnimation(bool linked);
    virtual bool IsAnimPlaying() const;
    virtual void SetAnimPause(bool pause, bool linked, bool withSound);
    virtual bool IsAnimPaused() const;
    // What a wait for the end of the item's animation reads (GetMainAnimProgress): it advances only while the
    // item's frames step its main object, which is then the object it shows: in its room's states while
    // visible and its room is played (not while a "_disabled" object stands in for it; a "_hover" or
    // "_pushed" one stands in only while the pointer rests on the item, so it counts as advancing), on the
    // cursor of the room being played or in the current personage's strip, never when used up.
    virtual Qorv::aPlayProgress GetAnimProgress() const;
    // Only the player's input moves the item's animation now (a puzzle room steps it by a turn or a drag):
    // a wait on it counts no time (aPlayProgress::inputOnly). Not saved; the room sets it.
    void SetMovedOnlyByInput(bool inputOnly) { mMovedOnlyByInput = inputOnly; }
    bool IsMovedOnlyByInput() const { return mMovedOnlyByInput; }
    virtual void SetFlipMode(std::int32_t mode, bool linked);
    virtual void Update(float dt);
    virtual void Draw(bool outsideRoomStates);
    // The current object's Update only; for an item held on the cursor.
    virtual void UpdateCurrentObject(float dt);
    // Draws an item on the cursor or in the inventory at whole-pixel coordinates (states 4 to 6 only).
    virtual void DrawIcon();
    virtual void DrawLinkedItems();
    virtual void ResumeSounds();
    virtual void PauseSounds();
    virtual CSpyObject* GetCurrentObject() const;
    virtual CSpyObject* GetDrawObject() const;
    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const;
    virtual void SetState(std::int32_t state);
    virtual std::int32_t GetState() const;
    virtual void SetMainState();
    virtual bool IsInRoomState() const;
    virtual void SetCursorState();
    virtual void SetCursorIconState();
    virtual bool IsCursorState() const;
    virtual bool IsCursorIconState() const;
    virtual bool HasCursorObject() const;
    virtual void SetIconState();
    virtual bool IsIconState() const;
    virtual bool HitTest(std::int32_t x, std::int32_t y);
    virtual bool IsUnlocked() const;
    virtual bool IsQuestItem() const;
    virtual bool IsDropEnabled() const;
    virtual bool IsCursorItem() const;
    virtual bool ReservedQuery(std::int32_t argument) const;
    virtual void SetLocked(bool locked);
    virtual void SetAlphaClick(std::uint8_t threshold);
    virtual std::uint8_t GetAlphaClick() const;
    virtual std::wstring GetGroup() const;
    virtual void SetMagicStarsActive(bool active);

    // Non-virtual operations.
    CSpyObject* GetStateObject(std::int32_t state) const;
    bool NameEquals(const std::wstring& name) const;
    Qorv::aVector2 GetCenter() const;
    Qorv::aShortRect GetRect() const;
    void SetAlpha(float alpha, bool linked);
    float GetAlpha() const;
    void SetLinkedItemsVisible(bool visible);
    // Replaces the vector's content with the linked items; false when there are none.
    bool GetLinkedItems(ItemList& items) const;
    CSpyItem* GetLinkedItem() const;
    // The manager that holds the item (its room's), or null before Init.
    CSpyItemManager* GetItemManager() const { return mItemManager; }
    // Prepares an item that enters the inventory when its room is entered (state 6 at (170, 560)).
    void PutToInventory();
    bool IsMagicStarsGrouped() const;
    std::uint32_t GetMagicStarsParticleCount() const;
    void CollectResources(std::list<std::wstring>& names) const;
    void CloneFrom(const CSpyItem& source, const std::wstring& newName, const Qorv::aVector2* origPos,
                   const Qorv::aVector2* origZoom, const std::uint32_t* origColor);

    // The state object of that number when it is an edit object, else null.
    CSpyObjEdit* GetEditObject(std::int32_t state) const;
    // The main object when it is a video object, else null.
    CSpyObjVideo* GetVideoObject() const;
    // The main object's animation as it plays by itself (CSpyObject::GetPlayProgress), whatever the item's
    // look and room, marked input-only as the room set it: for a puzzle room that shows, hides and steps its
    // own items.
    Qorv::aPlayProgress GetMainAnimProgress() const;

    // The auxiliary text: empty after every reset, saved with the item; rooms remember places in it.
    const std::wstring& GetTag() const;
    void SetTag(const std::wstring& tag);

    const std::wstring& GetName() const;
    const std::wstring& GetRoomName() const;
    // The base name of the state objects ("Object").
    const std::wstring& GetObjectName() const;
    // "ISpyGroup".
    const std::wstring& GetISpyGroup() const;
    // The hidden-object flag ("IsISpyItem"; cleared by PutToInventory).
    bool IsISpyItem() const;
    // "DiffLevel".
    std::uint8_t GetDiffLevel() const;
    std::int32_t GetMode() const;
    // The name is longer than "#S" and begins with "#S".
    bool IsLinkedItem() const;
    bool IsResourcesInitialized() const;
    // The sounds the room and the scripts play ("SoundOnPick", "SoundOnBadClickUse", "SoundOnBadApplyItem").
    Qorv::aSound* GetSoundOnPick() const;
    Qorv::aSound* GetSoundOnBadClickUse() const;
    Qorv::aSound* GetSoundOnBadApplyItem() const;
    // Offset of the mouse position at which the room places the item while it is held on the cursor.
    Qorv::aVector2 GetCursorHotSpot() const;
    void SetCursorHotSpot(const Qorv::aVector2& hotSpot);
    // The cursor shown over the unlocked item while nothing is held ("UserCursor"; empty: the default).
    const std::wstring& GetUserCursor() const;
    void SetUserCursor(const std::wstring& cursor);

    // Read by rooms and tests: the magic-star run-time and the flash.
    std::int32_t GetMagicStarsState() const { return mMagicStarsState; }
    std::uint8_t GetMagicStarsFlags() const { return mMagicStarsFlags; }
    const std::wstring& GetMagicStarsName() const { return mMagicStarsName; }
    Qorv::aParticleSystem* GetMagicStarsSystem() const { return mMagicStars.get(); }
    std::int32_t GetFlashMode() const { return mFlashMode; }
    float GetFlashPhase() const { return mFlashPhase; }
    bool IsHovered() const { return mHovered; }
    bool IsHighlightOnHover() const { return mHighlightOnHover; }
    bool IsLinkedFollow() const { return mLinkedFollow; }
    bool AreSoundsActive() const { return mSoundsActive; }
    // "AutoRestartAnim" (-1, -1 when absent) and the time left to the next restart.
    float GetRestartDelayMin() const { return mRestartDelayMin; }
    float GetRestartDelayMax() const { return mRestartDelayMax; }
    float GetRestartTimer() const { return mRestartTimer; }
    bool IsInitialVisible() const { return mInitialVisible; }
    // The glow strength the next Draw uses for the object (0 none, 1 full).
    float GetGlowStrength(const CSpyObject* object) const;

private:
    // "Sound" of the key: the room's group first (quietly), then the global group (logged).
    Qorv::aSound* LoadSound(Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key) const;
    // Emission area and rate of the stars from the main object (DynamicSize).
    void SetStarsEmitterShape();
    // Places the stars on the main object (the magic-star position, or its centre).
    void PlaceStars();
    void SizeStars();
    void UpdateMagicStars(float dt);
    void UpdateFlash(float dt);
    // The state objects that are bound, in increasing state order.
    template <class Fn>
    void ForEachObject(Fn&& fn) const
    {
        for (const auto& [state, object] : mStateObjects)
            if (object) fn(object);
    }
    float DrawRestartDelay() const;

    // Identity and bindings.
    std::wstring mName;
    std::wstring mRoomName;
    ItemRoomView* mRoomsManager = nullptr;
    CSpyItemManager* mItemManager = nullptr;
    CSpyObjManager* mObjManager = nullptr;
    ScrAdapterPtr mScrAdapter;
    std::map<std::int32_t, CSpyObject*> mStateObjects;
    ItemList mLinkedItems;
    bool mIsLinkedItem = false;

    // Run-time state.
    bool mMovedOnlyByInput = false;
    std::int32_t mState = ITEM_STATE_MAIN;
    bool mResourcesInitialized = false;
    bool mSoundsActive = false;
    bool mVisible = true;
    bool mLocked = false;
    bool mHighlight = false;
    bool mHighlightForLocked = false;
    bool mHighlightOnHover = false;
    bool mHovered = false;
    bool mLinkedFollow = true;
    bool mAnimSoundActive = false;
    bool mVisibleSoundStarted = false;
    std::int32_t mFlashMode = FLASH_NONE;
    float mFlashPhase = 0.0f;
    bool mFlashRising = true;
    std::shared_ptr<Qorv::aParticleSystem> mMagicStars;
    std::int32_t mMagicStarsState = MAGIC_STARS_NONE;
    float mMagicStarsTimer = 0.0f;
    float mMagicStarsFadeTime = 0.0f;
    float mMagicStarsTargetRate = 0.0f;
    std::uint8_t mMagicStarsFlags = 0;
    std::wstring mMagicStarsName;
    float mRestartTimer = 0.0f;
    Qorv::aVector2 mCursorHotSpot;
    std::wstring mUserCursor;
    std::wstring mTag;

    // Values of the item section.
    std::wstring mObjectName;
    std::wstring mGroup;
    std::wstring mISpyGroup;
    std::int32_t mMode = ITEM_MODE_NONE;
    float mRestartDelayMin = 0.0f;
    float mRestartDelayMax = 0.0f;
    bool mInitialVisible = true;
    bool mInitialHighlightOnHover = false;
    std::wstring mMagicStarsKeyName;
    Qorv::aVector2 mMagicStarsPosition{-1.0f, -1.0f};
    bool mInitialHighlightForLocked = false;
    bool mInitialISpyItem = false;
    bool mISpyItem = false;
    std::uint8_t mDiffLevel = 1;
    std::int32_t mInitialFlashMode = FLASH_NONE;
    Qorv::aVector2 mInitialCursorHotSpot;
    std::wstring mInitialUserCursor;
    Qorv::aSound* mSoundOnBadClickUse = nullptr;
    Qorv::aSound* mSoundOnBadApplyItem = nullptr;
    Qorv::aSound* mSoundOnPick = nullptr;
    Qorv::aSound* mAnimSound = nullptr;
    Qorv::aSound* mVisibleSound = nullptr;
    bool mLoopAnimSound = false;
    bool mLoopVisibleSound = false;
};

// The registry from item class word (exact text) to creator; "Item" is the only word.
using ItemClassRegistry = Qorv::Templates::aObjFactory<CSpyItem, std::less<std::wstring>>;

// A new item of the class word's class, or null for an unknown word.
std::unique_ptr<CSpyItem> CreateItemByClass(const std::wstring& classWord);
// Registers "Item" during static initialisation; false when it was there already.
bool RegisterItemClass();

// Saves an item of any room as (item name, room name), or restores the pointer through the rooms manager
// on loading; a null item is saved with empty names. An unknown room or item fails the load (code 11).
// Declared beside the item class so that the archive's vector form finds it; defined with the rooms
// manager, whose item-pointer serializer it calls.
void SerializeSpyItemRef(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item);
// The entries of a map keyed by one room's items in the order of the items' names (a null key first), the
// order a save writes them in: the order of the items' addresses changes from one program run to the next.
template <class Map>
std::vector<typename Map::value_type*> EntriesByItemName(Map& map)
{
    std::vector<typename Map::value_type*> entries;
    entries.reserve(map.size());
    for (auto& entry : map)
        entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
        return b->first && (!a->first || a->first->GetName() < b->first->GetName());
    });
    return entries;
}
// The item in the child unit named by its entity name: a version byte 0, then its Serialize.
void SerializeSpyItem(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem& item);
