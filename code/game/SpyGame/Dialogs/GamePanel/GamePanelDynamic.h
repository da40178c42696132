#pragma once
// CGamePanelDynamic: the sliding part of the game panel ("GamePanelDynamic"): the inventory strip tab with
// its scroll arrows and the room task panel tab; it slides out under the mouse and hides itself after a
// while when no room task is listed. Main thread only.
#include "game/SpyGame/Personages/ItemsTask.h"
#include "game/SpyGame/Shell/DialogBase.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/util/a_event_connection.h"
#include "qorv/util/a_short_rect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv::GUI {
struct EventArgs;
}

class CInventory;
class CGamePanelStatic;
class CDialogTaskPanel;

class CGamePanelDynamic : public CDialogBase, public Qorv::Utils::aEventReceiver {
public:
    // Commands: the arrows (polled by the inventory) and the tabs.
    enum Command : int32_t { CMD_ARROW_LEFT = 4, CMD_ARROW_RIGHT = 5, CMD_TAB_INVENTORY = 6, CMD_TAB_TASKS = 7 };
    enum Tab : int32_t { TAB_NONE = 0, TAB_INVENTORY = 1, TAB_TASKS = 2 };
    enum SlideState : int32_t {
        SLIDE_SHOWN = 0,
        SLIDE_HIDDEN = 1,
        SLIDE_OPENING = 2,
        SLIDE_CLOSING = 3,
        SLIDE_HELD = 4,
        SLIDE_BEFORE_INIT = 5,
    };

    CGamePanelDynamic();
    ~CGamePanelDynamic() override;

    void Init(Qorv::GUI::Widget* gamePanelWindow, CGamePanelStatic* staticPanel);
    void SetAlpha(float alpha);
    void ShowArrows(bool left, bool right);
    void SetInventoryActive(bool active);
    // True while the panel slides (the inventory ignores clicks on the strip then).
    bool IsSliding() const;
    bool IsMouseOnArrows() const;
    void SetTab(int32_t tab);
    void ShowInventoryTab();
    void ShowTasksTab();
    void SetAutoHide(bool autoHide);
    void ResetHideTimer();
    void SetHold(bool hold);
    void SetRoomTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup);
    void OnChangeRoomTaskList(bool reuseRows);
    void ClearRoomTaskList();
    // The cross-out pass over the shown room task list.
    void RefreshRoomTasks();
    bool HasRoomTasks() const;
    bool HitTest(int x, int y) const;
    void OnIdleMouse();
    void Reset();
    // The full update (task panel, slide, tab commands) and the slide-only update of the blocked modes.
    void Update(float dt);
    void UpdateSlideOnly(float dt);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    void SetInventory(CInventory* inventory);
    CInventory* GetInventory() const;
    // The screen rectangle of the strip window "InventoryArea".
    Qorv::aShortRect GetInventoryStripRect() const;
    CDialogTaskPanel& GetTaskPanel() { return *mTaskPanel; }

    int32_t GetTab() const { return mTab; }
    int32_t GetSlideState() const { return mSlideState; }
    float GetHideTimer() const { return mHideTimer; }
    bool IsAutoHide() const { return mAutoHide; }
    bool IsHold() const { return mHold; }
    bool IsInventoryActive() const { return mInventoryActive; }
    GroupItemsTaskList* GetRoomTaskList() const { return mRoomTaskList; }
    float GetShownY() const { return mShownY; }
    float GetHiddenY() const { return mHiddenY; }
    float GetCurrentY() const { return mCurrentY; }
    const QE_Settings::DYNAMIC_PANEL::Settings& GetSettings() const { return mSettings; }

private:
    bool OnShown(const Qorv::GUI::EventArgs& args);
    bool OnDrawInventory(const Qorv::GUI::EventArgs& args);
    void Slide(float dt, bool forced);
    // The mouse reached the strip, or crossed its top or bottom edge since the last frame.
    bool MouseApproaches(int x, int y) const;
    void SnapHidden();
    void PlaceWindow();

    Qorv::GUI::Widget* mInventoryPanel = nullptr;
    Qorv::GUI::Widget* mInventoryArea = nullptr;
    Qorv::GUI::Widget* mArrowLeft = nullptr;
    Qorv::GUI::Widget* mArrowRight = nullptr;
    Qorv::GUI::Widget* mInventoryCells = nullptr;
    Qorv::GUI::Widget* mTabInv = nullptr;
    bool mInventoryActive = false;
    CInventory* mInventory = nullptr;
    CGamePanelStatic* mStaticPanel = nullptr;
    int32_t mTab = TAB_NONE;
    std::unique_ptr<QE_Settings::TASK_PANEL::Settings> mTaskSettings;
    std::unique_ptr<CDialogTaskPanel> mTaskPanel;
    GroupItemsTaskList* mRoomTaskList = nullptr;
    int32_t mSlideState = SLIDE_BEFORE_INIT;
    float mShownX = 0.0f;
    float mShownY = 0.0f;
    float mCurrentX = 0.0f;
    float mCurrentY = -8.0f;
    float mHiddenX = 0.0f;
    float mHiddenY = -8.0f;
    float mHideTimer = 0.0f;
    QE_Settings::DYNAMIC_PANEL::Settings mSettings;
    int mLastMouseX = -1;
    int mLastMouseY = -1;
    bool mAutoHide = false;
    float mPulseTimer = 0.0f;
    bool mHold = false;
};
