#pragma once
// CDialogTaskPanel: the room task panel on the "ItemsTask" widget: one row per listed room task, struck
// through when complete. It follows every task record through the records' class-wide events. Main thread
// only.
#include "game/SpyGame/Personages/ItemsTask.h"
#include "game/SpyGame/Shell/DialogBase.h"
#include "qorv/util/a_event_connection.h"

#include <cstdint>
#include <string>

namespace QE_Settings::TASK_PANEL {
struct Settings;
}

class CDialogTaskPanel : public CDialogBase,
                         public Qorv::Utils::aEventSender<CDialogTaskPanel>,
                         public Qorv::Utils::aEventReceiver {
public:
    // Events sent to subscribers (the dynamic panel).
    enum Event : int {
        EVENT_ROW_HOVERED = 0, // with the task of the newly hovered row
        EVENT_HOVER_ENDED = 1, // no task
        EVENT_HOVERED_TASK_CHANGED = 2,
    };
    // One shown task list and the text group of its names.
    struct TaskListEntry {
        GroupItemsTaskList* list = nullptr;
        std::wstring textGroup;
    };

    CDialogTaskPanel();
    ~CDialogTaskPanel() override;

    virtual void Init(Qorv::GUI::Widget* widget, const QE_Settings::TASK_PANEL::Settings* settings);
    virtual void SetAlpha(float alpha);
    virtual void Update(float dt);
    virtual void ClearTaskLists();
    virtual void AddTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup);
    virtual void RemoveTaskList(GroupItemsTaskList* taskList);
    virtual void OnChangeTaskList(GroupItemsTaskList* taskList, bool reuseRows);
    virtual void StyleFromWidget(Qorv::GUI::Widget* widget);
    virtual void AddTaskRow(CGroupItemsTask* task, const std::wstring& textGroup);
    virtual void Layout();
    virtual TaskListEntry* FindTaskList(CGroupItemsTask* task);
    virtual void OnRender();
    // The class-wide task record events: 0 shown changed, 1 changed, 2 completed.
    virtual void OnTaskEvent(CGroupItemsTask* task, int type, void* argument);
    virtual void OnTaskShownChanged(CGroupItemsTask* task);
    virtual void OnTaskChanged(CGroupItemsTask* task);
    virtual void OnTaskCompleted(CGroupItemsTask* task);
    // The window moved: the list follows it.
    void OnWindowMoved();
};
