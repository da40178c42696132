#pragma once
// CPersonage: a character the player plays. It reads its per-room script files (".ai"), keeps its view of
// every scene item (reaction texts, use targets, counters) and of every room (task lists, hidden-object
// lists, entry texts), marks tasks, runs item reactions and owns its inventory. Saved as the entity
// "<Personage:" + name + ">". Main thread only.
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/ItemKey.h"
#include "game/SpyGame/Personages/ItemsTask.h"
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class CPersonagesManager;

// One change entry of "ChangeItemInfoAtUse" / "ChangeItemInfoAtPick".
struct ItemInfoChange {
    std::wstring personage;
    std::wstring item;
    std::wstring room;
    std::wstring type;
    std::wstring value;
};

// One entry of "ChangeStateAtUse" (stored, read by nothing).
struct ItemStateChange {
    std::wstring item;
    std::wstring state;
    std::wstring value;
};

// Target words of "UseTo" with a meaning of their own.
inline const std::wstring kUseToOneself = L"ONESELF";
inline const std::wstring kUseToNone = L"NONE";

// One scene item as the personage sees it: current values (changed by reactions, saved) and initial ones.
struct PersonageItemInfo {
    std::int32_t actionCount = 0;
    std::int32_t touchCount = 0;
    std::wstring about, aboutInitial;
    std::wstring clickUse, clickUseInitial;
    std::vector<ItemKey> useTo, useToInitial;
    std::wstring successApply, successApplyInitial;
    std::wstring badUse, badUseInitial;
    std::vector<ItemStateChange> stateChanges;
    std::vector<ItemInfoChange> changesAtUse;
    std::vector<ItemInfoChange> changesAtPick;
    std::int32_t scoreOnPick = 0;
    std::int32_t scoreOnApply = 0;

    // Counts to 0, initial values copied into the current ones.
    void ResetCurrent();
};

// One room as the personage sees it.
struct PersonageRoomInfo {
    std::wstring firstEnterInitial, enterToRoomInitial, roomTaskInitial;
    GroupItemsTaskList taskTemplate;
    std::uint32_t iSpyItemsCount = 0;
    std::uint32_t iSpyDiffLevel = 2; // 0 to 5
    bool shuffleTasks = false;
    std::int32_t enterCount = 0;
    std::wstring firstEnter, enterToRoom;
    std::wstring roomTask; // the room's task title shown by the task panel
    GroupItemsTaskList iSpyTasks; // drawn hidden-object tasks
    GroupItemsTaskList roomTasks; // the room's task list

    // Enter count 0, initial texts copied into the current ones, every record of both lists reset.
    void Reset();
};

// The pending-flight record a room keeps per personage: collected items whose flight to the inventory has
// to be finished on a later entry. The personage only stores, clears and saves it.
struct PersonageRoomState {
    struct Entry {
        ItemKey key;
        float delay = 0.0f; // seconds
    };
    std::list<Entry> entries;
    bool released = false;
    float delay = 0.0f; // seconds
};

class CPersonage : public Qorv::aSerialize::aSerializeEntity {
public:
    explicit CPersonage(const std::wstring& name);
    virtual ~CPersonage();
    CPersonage(const CPersonage&) = delete;
    CPersonage& operator=(const CPersonage&) = delete;

    // Save and load in one symmetric operation.
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    void SetOwner(CPersonagesManager* owner) { mOwner = owner; }
    CPersonagesManager* GetOwner() const { return mOwner; }
    const std::wstring& GetName() const { return mName; }
    // Every live personage, in creation order (change entries for other personages go through it).
    static const std::vector<CPersonage*>& GetLivePersonages();
    CInventory& GetInventory() { return mInventory; }
    const CInventory& GetInventory() const { return mInventory; }

    // Script files and life.
    // Reads folder + name + ".ai" for the room; true when the file was read.
    bool LoadRoomAiData(const std::wstring& folder, const std::wstring& room);
    // Reset for a new or restored game; prepareRooms prepares every room's tasks.
    void Reset(bool prepareRooms);
    // The personage enters the room (current room name, entry counted).
    void EnterToRoom(const std::wstring& room);
    // The player left the room: the room part of the focused item key is emptied.
    void ClearCurrentRoom();
    // Sets the focused item's name; true when an item info exists for (itemName, current room).
    bool SetFocusedItem(const std::wstring& itemName);
    const ItemKey& GetFocusedItem() const { return mFocusedItem; }
    std::wstring GetCurrentRoomName() const;
    // The room's info without inserting; logs and returns null when missing.
    const PersonageRoomInfo* GetRoomInfoConst(const std::wstring& room) const;
    // The room's info, inserted with defaults when missing.
    PersonageRoomInfo& GetRoomInfo(const std::wstring& room) { return mRoomInfos[room]; }
    std::map<std::wstring, PersonageRoomInfo>& GetRoomInfos() { return mRoomInfos; }
    // Whether an item info exists for the key.
    bool HasItemInfo(const ItemKey& key) const;
    // The item's info, or null (no info is made).
    const PersonageItemInfo* FindItemInfo(const ItemKey& key) const;
    // The item's info, inserted empty when missing.
    PersonageItemInfo& GetItemInfo(const ItemKey& key) { return mItemInfos[key]; }
    const std::map<ItemKey, PersonageItemInfo>& GetItemInfos() const { return mItemInfos; }
    // The investigation task title and list.
    std::wstring GetInvTask() const;
    GroupItemsTaskList& GetInvTaskList() { return mInvTaskList; }
    // The current room's task title (its info is inserted when missing).
    std::wstring GetCurrentRoomTaskTitle();
    // The pending-flight record of a room, made on first use, and the running flight delay (seconds).
    PersonageRoomState& GetRoomState(const std::wstring& room) { return mRoomStates[room]; }
    float GetFlightDelay() const { return mFlightDelay; }
    void SetFlightDelay(float seconds) { mFlightDelay = seconds; }

    // Room tasks.
    void ParseTaskList(const std::wstring& listText, GroupItemsTaskList& target, std::int32_t type, bool singleMode);
    void PrepareRoomTasks(const std::wstring& room, PersonageRoomInfo& info);
    void InitRoomTaskList(const std::wstring& room, PersonageRoomInfo& info);
    void MarkItemInTasks(const ItemKey& key);
    void MarkClickInTasks(const ItemKey& key);
    void MarkUseInTasks(const ItemKey& key);
    void MarkApplyInTasks(const ItemKey& key);
    // counter, when given, grows by one per record looked at.
    bool IsAllRoomTasksComplete(const std::wstring& room, int* counter = nullptr) const;
    // number -1 stands for all records of the hidden-object list.
    bool IsRoomISpyComplete(const std::wstring& room, int number) const;
    void EraseRoomTask(const std::wstring& room);

    // Hidden-object task generation: draws up to count tasks for the room.
    void GenISpyTaskInRoom(const std::wstring& room, int count, bool allowRegeneration);

    // Item reactions.
    bool HasItemReaction(const ItemKey& key) const;
    bool IsUseToOneself(const ItemKey& key) const;
    bool IsUseToNone(const ItemKey& key) const;
    bool HasUseToTarget(const std::wstring& heldItemName, const ItemKey& target) const;
    std::wstring GetItemClickUse(const ItemKey& key) const;
    // Marks click tasks, counts a touch and returns the current "About" text.
    std::wstring GetThinkAboutItem(const ItemKey& key);
    std::int32_t GetItemActionCount(const ItemKey& key) const;
    std::int32_t GetItemTouchCount(const ItemKey& key) const;
    void OnClickAtFocusedItem(const ItemKey& key);
    void OnApplyItemToFocusedItem(const std::wstring& heldItemName);
    void OnPickFocusedItem();
    void ApplyItemScripts(const std::vector<ItemInfoChange>& changes);
    void ApplyChangeEntry(const ItemKey& target, const std::wstring& type, const std::wstring& value);
    void ChangeItemInfo(const ItemKey& key, const std::wstring& type, const std::wstring& value);
    void ChangeRoomInfo(const std::wstring& room, const std::wstring& type, const std::wstring& value);

private:
    // Script file pieces.
    void ReadInvestigationSection(const std::list<std::pair<std::wstring, std::wstring>>& entries);
    void ReadRoomSection(const std::list<std::pair<std::wstring, std::wstring>>& entries, PersonageRoomInfo& info);
    void ParseChangeItemInfo(const std::wstring& value, std::vector<ItemInfoChange>& out) const;
    void ParseChangeState(const std::wstring& value, std::vector<ItemStateChange>& out) const;
    // The room's info without inserting (null when missing; logged as GetRoomInfoConst does with log).
    PersonageRoomInfo* FindRoomInfo(const std::wstring& room, bool log);
    // The info of the first key whose item name is the given one (whatever its room), or null.
    const std::pair<const ItemKey, PersonageItemInfo>* FindInfoByItemName(const std::wstring& itemName) const;

    CPersonagesManager* mOwner = nullptr;
    std::wstring mName;
    ItemKey mFocusedItem;
    // Saved but filled by nothing: kept for the save format.
    std::map<std::wstring, std::wstring> mParams, mDefaultParams;
    std::map<ItemKey, PersonageItemInfo> mItemInfos;
    std::map<std::wstring, PersonageRoomState> mRoomStates;
    float mFlightDelay = 0.0f;
    CInventory mInventory;
    std::wstring mInvTask;
    GroupItemsTaskList mInvTaskList;
    std::map<std::wstring, PersonageRoomInfo> mRoomInfos;
};
