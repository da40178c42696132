#pragma once
// Task records of the personages: RoomTaskItem (one thing to do with one scene item) and CGroupItemsTask
// (one task: a single item, a named group of items, or a named record still to be resolved). A record
// raises its events first to the class-wide subscribers of all records (the task panel), then to its own.
// Main thread only.
#include "game/SpyGame/Personages/ItemKey.h"
#include "qorv/util/a_event_connection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

// Task type bits: what has to be done with an item.
enum RoomTaskType : std::int32_t {
    TASK_PICK = 1,
    TASK_CLICK = 2,
    TASK_USE = 4,
    TASK_APPLY = 8,
};

struct RoomTaskItem {
    std::wstring name; // scene item name
    std::int32_t type = 0; // one RoomTaskType bit
    bool done = false;

    RoomTaskItem() = default;
    RoomTaskItem(std::wstring itemName, std::int32_t taskType) : name(std::move(itemName)), type(taskType) {}
};

class CGroupItemsTask : public Qorv::Utils::aEventSender<CGroupItemsTask> {
public:
    // Event numbers sent to subscribers (no argument).
    enum Event : int {
        EVENT_SHOWN_CHANGED = 0, // the working replace flag (whether the task panel lists it) changed
        EVENT_CHANGED = 1,       // the open count changed
        EVENT_COMPLETED = 2,     // the open count reached 0 (after EVENT_CHANGED)
    };

    // A default record: empty name, no items, replace flag set, type pick.
    CGroupItemsTask();
    // A single-item task.
    CGroupItemsTask(const std::wstring& itemName, std::int32_t type, bool replace);
    // A group task (or, with no items, a named record).
    CGroupItemsTask(const std::wstring& name, const std::vector<RoomTaskItem>& items, std::int32_t type,
                    bool replace);

    // The item to show: the first item of an unnamed record with items, else the record's own name and type.
    RoomTaskItem GetCurrentItem() const;
    // The first item; the record must have items.
    const RoomTaskItem& GetFindItem() const;
    // The last item whose name equals the key's item name (the room is not compared), or null.
    RoomTaskItem* FindItem(const ItemKey& key);

    // Every item not done, open count = item count (so a named record without items is complete), working
    // replace flag = replace flag, from-other-room flag cleared. Raises no event.
    void Reset();
    // Stores n and raises EVENT_CHANGED, then EVENT_COMPLETED when n is 0.
    void SetOpenCount(std::int32_t n);

    // Mark the item of the key's name when it has the operation's type and is not done yet.
    bool MarkPickItem(const ItemKey& key);
    bool MarkClickItem(const ItemKey& key);
    bool MarkUseItem(const ItemKey& key);
    bool MarkApplyItem(const ItemKey& key);
    // Marks the item of that name whatever its type; false when there is none.
    bool MarkAnyItem(const ItemKey& key, bool& wasDone);
    // Every item done, open count 0 (both events).
    void MarkAll();
    // Appends a not-done item; the open count grows by one.
    void AddItem(const std::wstring& itemName, std::int32_t type);

    // Name, open count, working replace flag, items, from-other-room flag (type and replace flag not saved).
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    const std::wstring& GetName() const { return mName; }
    std::int32_t GetType() const { return mType; }
    const std::vector<RoomTaskItem>& GetItems() const { return mTasksList; }
    std::int32_t GetOpenCount() const { return mOpenCount; }
    bool IsComplete() const { return mOpenCount == 0; }
    bool GetReplaceFlag() const { return mReplace; }
    // Whether the task panel lists the record.
    bool GetWorkingReplaceFlag() const { return mWorkingReplace; }
    bool IsFromOtherRoom() const { return mFromOtherRoom; }
    void SetFromOtherRoom(bool fromOtherRoom) { mFromOtherRoom = fromOtherRoom; }
    // Resolution against a room turns a named record into a single-item task.
    void ClearName() { mName.clear(); }
    // A named record that has no items (yet).
    bool IsPlaceholder() const;

private:
    bool MarkTyped(const ItemKey& key, std::int32_t type);

    std::wstring mName;
    std::int32_t mType = 0;
    std::vector<RoomTaskItem> mTasksList;
    std::int32_t mOpenCount = 0;
    bool mReplace = true;
    bool mWorkingReplace = true;
    bool mFromOtherRoom = false;
};

// A list of task records: a room's task list, its hidden-object list, the investigation task list.
using GroupItemsTaskList = std::vector<CGroupItemsTask>;

// Save format of a task list: count, then each record in an unnamed child unit.
void SerializeTaskList(Qorv::aSerialize::aSerializeUnit& unit, GroupItemsTaskList& list);
