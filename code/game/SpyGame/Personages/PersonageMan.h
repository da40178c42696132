#pragma once
// cPersonageMan: the one room-task helper. It works on one task list of the bound personage (a room's task
// list or the investigation-level list) for the notepad commands, task conditions, the mouse-freeze penalty
// and the task panel. Created and deleted by the investigation, reached through a process-wide pointer.
// Main thread only.
#include "game/SpyGame/Personages/ItemsTask.h"

#include <cstdint>
#include <string>

class CPersonage;
class PersonageTaskPanel;

class cPersonageMan {
public:
    cPersonageMan();
    ~cPersonageMan();
    cPersonageMan(const cPersonageMan&) = delete;
    cPersonageMan& operator=(const cPersonageMan&) = delete;

    // The instance the investigation published, or null while no investigation exists.
    static cPersonageMan* GetInstance() { return sInstance; }
    static void SetInstance(cPersonageMan* instance) { sInstance = instance; }

    // Binding; a later call rebinds (the notepad room is selected again in the new personage).
    void Init(CPersonage* personage, PersonageTaskPanel* dialogSet, const std::wstring& investigationName);
    // Makes the room's task list current (its info is made when missing); clears the dirty flag.
    void SetRoom(const std::wstring& room);
    // Makes the investigation-level list current; empties the room name.
    void Reset();

    // Adding to the current list (task list syntax of CPersonage::ParseTaskList).
    void AddRoomMustClickItem(const std::wstring& list);
    void AddRoomMustUseItem(const std::wstring& list);
    void AddRoomMustPickItem(const std::wstring& list);
    void AddRoomMustPickGroup(const std::wstring& list);

    // Queries and changes on the current list.
    CGroupItemsTask* FindTask(const std::wstring& name);
    bool IsRoomTaskExist(const std::wstring& name);
    // The task of that name in the room's list, found without selecting the room or making its record (null
    // when absent).
    const CGroupItemsTask* PeekRoomTask(const std::wstring& room, const std::wstring& name) const;
    bool IsRoomTaskComplete(const std::wstring& name);
    // Whether something was newly marked.
    bool MarkRoomTaskComplete(const std::wstring& name);
    void MarkRoomTaskFromOtherRoom(const std::wstring& name);
    void EraseRoomTask(const std::wstring& name);
    void EraseAllRoomTasks();
    void SetTaskForRoom(const std::wstring& title);
    // An open task that the task panel lists.
    bool HasOpenVisibleTask() const;
    void AddRoomISpy(std::int32_t count, std::int32_t limit);
    // Draws one new hidden-object task in the current room.
    void AddOneISpyTask();
    void RefreshTaskPanel();
    void UpdateTaskPanel();

    const std::wstring& GetRoomName() const { return mRoomName; }
    CPersonage* GetPersonage() const { return mPersonage; }
    // The list the operations work on, or null before Init.
    GroupItemsTaskList* GetCurrentList() const { return mCurrentList; }

private:
    static inline cPersonageMan* sInstance = nullptr;

    // The add operations' common part.
    void Add(const std::wstring& list, std::int32_t type, bool singleMode);
    // The room-task-list notification; erasing sends it whatever room the notepad is on.
    void SendRoomTaskListChanged();
    // The same, sent only while the personage stands in the notepad room.
    void NotifyRoomTaskList();
    void GenISpy(std::int32_t count);

    CPersonage* mPersonage = nullptr;
    PersonageTaskPanel* mDialogSet = nullptr;
    GroupItemsTaskList* mCurrentList = nullptr;
    bool mDirty = false;
    std::wstring mRoomName;
};
