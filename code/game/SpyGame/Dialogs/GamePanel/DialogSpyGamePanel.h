#pragma once
// CDialogSpyGamePanel: the game panel over the room: the static panel (task, menu, map and hint buttons
// with the task window), the sliding dynamic panel (inventory strip and room task panel), the skip and help
// buttons of puzzle rooms and three input blockers. Rooms, the investigation and the scripts reach the
// sub-panels only through it. Saved as the entity "<SpyGameInterface>". Main thread only.
#include "game/SpyGame/Personages/ItemsTask.h"
#include "game/SpyGame/Shell/DialogBase.h"
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv::GUI {
struct EventArgs;
}

class PanelSpeech;
class CInventory;
class CGamePanelStatic;
class CGamePanelDynamic;
class cRoomButtons;

class CDialogSpyGamePanel : public CDialogBase, public Qorv::aSerialize::aSerializeEntity {
public:
    // Blocking modes.
    enum Mode : int32_t { MODE_NONE = 0, MODE_BLOCKED = 1, MODE_HOLDING_ITEM = 2 };
    // Dialog states besides 0 to 2: right after Init, and the room buttons' commands.
    enum Command : int32_t { STATE_AFTER_INIT = 3, CMD_SKIP = 4, CMD_HELP_PUZZLE = 5 };

    CDialogSpyGamePanel();
    ~CDialogSpyGamePanel() override;

    void Show() override;

    virtual void Init(PanelSpeech* dialogSet);
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
    // Start of an investigation.
    virtual void Reset(bool giveHint);
    // 0 hides the three blockers, 1 shows the main blocker, 2 all three; the current mode does nothing.
    virtual void SetMode(int32_t mode);
    virtual bool IsModeNone() const;
    // Whether the panel claims the screen point.
    virtual bool HitTest(int x, int y) const;
    virtual bool IsMouseOnArrows() const;
    virtual void ShowInventoryTab();
    virtual void ShowTasksTab();
    virtual void OnIdleMouse();
    // The dynamic panel may close itself (the room is idle).
    virtual void SetAutoHide(bool autoHide);
    virtual void ResetHideTimer();
    virtual void ClearRoomTaskList();
    // The general task-list notification: the panel answers it with nothing.
    virtual void OnChangeTaskList(bool) {}
    // The task titles the investigation and the room-task helper hand over: the investigation's, when a
    // personage is selected, and the current room's (after a load, and when a script sets it). The panel
    // keeps them and shows neither.
    virtual void OnChangeInvTask(const std::wstring& title) { mInvTask = title; }
    virtual void OnChangeRoomTaskTitle(const std::wstring& title, const std::wstring& room)
    {
        mRoomTaskTitle = title;
        mRoomTaskTitleRoom = room;
    }
    const std::wstring& GetInvTask() const { return mInvTask; }
    const std::wstring& GetRoomTaskTitle() const { return mRoomTaskTitle; }
    const std::wstring& GetRoomTaskTitleRoom() const { return mRoomTaskTitleRoom; }
    virtual void SetRoomTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup);
    virtual void OnChangeRoomTaskList(bool reuseRows);
    virtual void RefreshRoomTasks();
    virtual bool HasRoomTasks() const;

    // Forwarders to the sub-panels.
    void SetAlpha(float alpha);
    void HoldDynamicPanel(bool hold);
    void EnableHelpPuzzle(bool enable);
    void ShowDynamicPanel(bool show);
    bool AddTask(const std::wstring& taskId);
    bool MarkTaskComplete(const std::wstring& taskId);
    bool TaskExists(const std::wstring& taskId) const;
    bool IsTaskComplete(const std::wstring& taskId) const;
    void ClearAllTasks();
    bool HasNewTasks() const;
    void ShowTasks(bool show, bool force);
    bool IsTaskAnimating() const;
    bool IsTasksVisible() const;
    void UpdateTasks(float dt);
    void ToggleHelpPuzzle();
    void UseHint();
    void EnableMapButton(bool enable);
    void SetFlashForMap(bool flash);
    bool IsFlashForMap() const;
    void ShowWithMapPanel(bool show);
    void CallRefreshTasks(float dt, bool flag);
    // The inventory strip the dynamic panel draws (the current personage's), or null.
    void SetInventory(CInventory* inventory);
    void Update(float dt);

    int32_t GetMode() const;
    CGamePanelStatic& GetStaticPanel() { return *mStaticPanel; }
    CGamePanelDynamic& GetDynamicPanel() { return *mDynamicPanel; }
    cRoomButtons& GetRoomButtons() { return *mRoomButtons; }

private:
    // Shows and sizes the blockers for the mode (the stored mode is not consulted).
    void ApplyMode(int32_t mode);
    bool OnRendered(const Qorv::GUI::EventArgs& args);

    std::unique_ptr<cRoomButtons> mRoomButtons;
    Qorv::GUI::Widget* mBlocker = nullptr;
    Qorv::GUI::Widget* mBlockerL = nullptr;
    Qorv::GUI::Widget* mBlockerR = nullptr;
    uint16_t mBlockerHeight = 0;
    int32_t mMode = MODE_NONE;
    std::unique_ptr<CGamePanelStatic> mStaticPanel;
    std::unique_ptr<CGamePanelDynamic> mDynamicPanel;
    PanelSpeech* mDialogSet = nullptr;
    std::wstring mInvTask;
    std::wstring mRoomTaskTitle;
    std::wstring mRoomTaskTitleRoom;
};
