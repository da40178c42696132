#pragma once
// GameDialogSet: every in-game dialog: the game panel, the in-game menu, the end caption, the hint window,
// the save-and-exit question, the cut-scene player, the tips, the yes/no and message boxes, the key-items
// window, the speech panels, the comics player and the conversation window. Owned by the gameplay
// controller; the investigation and every room borrow it. Main thread only.
#include "game/SpyGame/Dialogs/GamePanel/PanelSpeech.h"
#include "game/SpyGame/Personages/InventoryPanel.h"
#include "game/SpyGame/Personages/PersonageTaskPanel.h"
#include "game/SpyGame/Rooms/RoomDialogs.h"
#include "game/SpyGame/Rooms/TransitionDialogs.h"

#include <memory>

namespace Qorv::GUI {
class Widget;
}

class CDialogSpyGamePanel;
class CDialogInGameMenu;
class CInvestigationCompleteMsg;
class CDialogHint;
class CDialogConfirmSaveExit;
class CScenePlayer;
class CTipManager;
class CDialogYesNo;
class CDialogOK;
class CDialogPickItems;
class CPersSpeechManager;
class CComicsPlayer;
class CDialogEventsAndSpeakPers;

class GameDialogSet final : public PanelSpeech,
                            public PersonageTaskPanel,
                            public InventoryPanel,
                            public TransitionDialogs,
                            public RoomDialogs {
public:
    // Builds every dialog (the cut-scene player, the tips and the speech panels are singletons, so a
    // second set fails here).
    GameDialogSet();
    ~GameDialogSet();
    GameDialogSet(const GameDialogSet&) = delete;
    GameDialogSet& operator=(const GameDialogSet&) = delete;

    // The speech panels, for the game panel.
    bool IsSpeechIdle() const override;
    void DrawSpeech() override;
    // While a screen covers the room the speech panels are held: they neither move nor draw, and a room
    // left under the screen (a film's or a comics' start) keeps them; they go on when the room is back.
    void HoldSpeech(bool held) { mSpeechHeld = held; }
    bool IsSpeechHeld() const { return mSpeechHeld; }
    // The personages' task changes, for the game panel.
    void RoomTaskTitleChanged(const std::wstring& title, const std::wstring& roomName) override;
    void RoomTaskListChanged() override;
    void TaskListChanged() override;
    // The inventory strip of the game panel, for the inventories.
    void ShowStripArrows(bool left, bool right) override;
    Arrow GetClickedStripArrow() const override;
    bool IsStripSliding() const override;
    void SetStripActive(bool active) override;
    bool IsPanelModeNone() const override;
    void ResetPanelHideTimer() override;
    void HoldPanel() override;
    // The room transitions' side.
    void SetRoomButtonsAlpha(float alpha) override;
    void SetGamePanelAlpha(float alpha) override;
    // The rooms' side.
    void SetPanelMode(PanelMode mode) override;
    bool IsOverPanel(int x, int y) const override;
    void SetPanelAutoHide(bool autoHide) override;
    void OnIdleMouse() override;
    void ShowInventoryTab() override;
    bool IsInventoryPartOpen() const override;
    void ReleasePanel() override;
    void SetRoomTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup) override;
    bool HasRoomTasks() const override;
    void RefreshRoomTasks() override;
    void RefreshTasksFrame(float dt, bool hold) override;
    void UseHint() override;
    void EnableHintButton(bool enable) override;
    void ShowPanelForMap() override;
    void UpdateRoomButtons(float dt, float* elapsed, bool blocked, bool hold) override;
    void ShowRoomButtons(bool show, float elapsed) override;
    void ClearSpeech() override;
    void AddPickedPicture(Qorv::aImage* picture) override;
    GameDialogSet* GetDialogSet() override { return this; }

    // Sets every dialog up from the GUI layouts (once, after they are loaded).
    void Init();
    // One frame of every dialog: GUI server, pop-up hint, tips, game panel, end caption, cut-scene player,
    // conversation window, speech panels (not while the in-game menu shows nor while held), comics player.
    void Update(float dt) override;
    // The GUI, then the end caption over everything.
    void Draw();
    void HideAll();
    void HideAllAndGamePanel();
    void ShowPauseWindow(bool show);
    bool IsPauseWindowVisible() const;
    static constexpr const wchar_t* kPauseWindowName = L"InGamePause";

    CDialogSpyGamePanel& GetGamePanel() { return *mGamePanel; }
    CDialogInGameMenu& GetInGameMenu() { return *mInGameMenu; }
    CInvestigationCompleteMsg& GetCompleteMsg() { return *mCompleteMsg; }
    CDialogHint& GetHintDialog() { return *mHintDialog; }
    CDialogConfirmSaveExit& GetConfirmSaveExit() { return *mConfirmSaveExit; }
    CScenePlayer& GetScenePlayer() { return *mScenePlayer; }
    CTipManager& GetTipManager() { return *mTipManager; }
    CDialogYesNo& GetYesNo() { return *mYesNo; }
    CDialogOK& GetMessageBox() { return *mMessageBox; }
    CDialogPickItems& GetPickItems() { return *mPickItems; }
    CPersSpeechManager& GetSpeechManager() { return *mSpeechManager; }
    CComicsPlayer& GetComicsPlayer() { return *mComicsPlayer; }
    CDialogEventsAndSpeakPers& GetConversation() { return *mConversation; }

private:
    Qorv::GUI::Widget* mPauseWindow = nullptr; // "InGamePause", owned by the GUI server
    bool mSpeechHeld = false;
    std::unique_ptr<CDialogSpyGamePanel> mGamePanel;
    std::unique_ptr<CDialogInGameMenu> mInGameMenu;
    std::unique_ptr<CInvestigationCompleteMsg> mCompleteMsg;
    std::unique_ptr<CDialogHint> mHintDialog;
    std::unique_ptr<CDialogConfirmSaveExit> mConfirmSaveExit;
    std::unique_ptr<CScenePlayer> mScenePlayer;
    std::unique_ptr<CTipManager> mTipManager;
    std::unique_ptr<CDialogYesNo> mYesNo;
    std::unique_ptr<CDialogOK> mMessageBox;
    std::unique_ptr<CDialogPickItems> mPickItems;
    std::unique_ptr<CPersSpeechManager> mSpeechManager;
    std::unique_ptr<CComicsPlayer> mComicsPlayer;
    std::unique_ptr<CDialogEventsAndSpeakPers> mConversation;
};
