#pragma once
// CDialogTaskPanel: the room task panel on the "ItemsTask" widget: one row per listed room task, struck
// through when complete. It follows every task record through the records' class-wide events. Main thread
// only.
//
// aMCBox_Task: one row of the panel, a list-box item showing a task's text under a text group, with an
// accelerating stroke once the task is complete.
#include "game/SpyGame/Personages/ItemsTask.h"
#include "game/SpyGame/Shell/DialogBase.h"
#include "qorv/gui/a_multicolumn_listbox.h"
#include "qorv/util/a_event_connection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
}
namespace Qorv::GUI {
struct EventArgs;
}
namespace QE_Settings::TASK_PANEL {
struct Settings;
}

class aMCBox_Task : public Qorv::Utils::aMCBox_Item {
public:
    // Settings are required (a hard assertion otherwise).
    aMCBox_Task(CGroupItemsTask* task, const std::wstring& textGroup, const Qorv::aTextStyle* style,
                const QE_Settings::TASK_PANEL::Settings* settings);

    // The text width kept within "TaskMinWidth" .. "TaskMaxWidth" (0: no limit).
    uint32_t GetItemRealWidth() const override;
    void Update(float dt) override;
    // The text, then, when struck, the stroke over the words' width (not the whole cell).
    void Draw(const Qorv::Utils::aMCBox_Point& origin) override;
    // Takes the task's text; a new key restarts the row (struck when its count is 0).
    virtual void OnChangeTask(CGroupItemsTask* task);
    virtual void MarkStruck();

    const std::wstring& GetKey() const { return mSecondText; }
    const std::wstring& GetTextGroup() const { return mTextGroup; }
    bool IsStruck() const { return mStruck; }
    float GetProgress() const { return mProgress; }
    float GetSpeed() const { return mSpeed; }

    // The task's key name and its text in the group ("@" + id when the group lacks the string).
    static std::wstring KeyOf(const CGroupItemsTask& task);
    static std::wstring TextOf(const CGroupItemsTask& task, const std::wstring& textGroup);

private:
    // Where the words start in a cell wider than them by `room` pixels, by the style's alignment.
    int32_t WordsOffset(float room) const;

    const QE_Settings::TASK_PANEL::Settings* mSettings;
    std::wstring mTextGroup;
    bool mStruck = false;
    float mProgress = 0.0f;
    float mSpeed = 0.0f;
    const Qorv::aImage* mStrokeImage = nullptr;
};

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

    Qorv::Utils::aMulticolumnListBox& GetListBox() { return mListBox; }
    // The row at an index, or null.
    aMCBox_Task* GetRow(int32_t index) const;
    int32_t GetRowCount() const { return static_cast<int32_t>(mListBox.GetItemCount()); }
    int32_t GetHoveredRow() const { return mHoveredRow; }
    int32_t GetRowsNotFitting() const { return mRowsNotFitting; }
    const std::vector<TaskListEntry>& GetTaskLists() const { return mTaskLists; }

private:
    // The first row whose key equals the key, or -1.
    int32_t FindRow(const std::wstring& key) const;
    TaskListEntry* FindEntry(const GroupItemsTaskList* list);
    // The task a row shows: the one of its key in its group's list.
    CGroupItemsTask* TaskOfRow(int32_t row);
    // The placed row under the point, or -1.
    int32_t RowAt(int x, int y) const;
    void EndHover();
    bool OnEndRender(const Qorv::GUI::EventArgs& args);

    std::vector<TaskListEntry> mTaskLists;
    const QE_Settings::TASK_PANEL::Settings* mSettings = nullptr;
    int32_t mListOffsetX = 0;
    int32_t mListOffsetY = 0;
    Qorv::Utils::aMulticolumnListBox mListBox;
    int32_t mHoveredRow = -1;
    const Qorv::aImage* mSelectorImage = nullptr;
    int32_t mRowsNotFitting = 0;
    Qorv::Utils::aEventConnectionPtr mTaskEvents;
};
