#pragma once
// What a room asks of the in-game dialogs: the game panel (its mode, hit test, auto-hide, inventory tab and
// slide, room tasks, hint and map buttons), the room buttons, the speech panels and the picked-items row.
// The in-game dialog set implements it and is handed to the rooms manager, which hands it to every room it
// creates. Main thread only.
#include "game/SpyGame/Personages/ItemsTask.h"

#include <string>

namespace Qorv {
class aImage;
}

class GameDialogSet;

class RoomDialogs {
public:
    enum class PanelMode { None, Blocked, HoldingItem };

    // The game panel.
    virtual void SetPanelMode(PanelMode mode) = 0;
    virtual bool IsOverPanel(int x, int y) const = 0;
    virtual void SetPanelAutoHide(bool autoHide) = 0;
    virtual void OnIdleMouse() = 0;
    virtual void ShowInventoryTab() = 0;
    // The inventory part is out (shown or held).
    virtual bool IsInventoryPartOpen() const = 0;
    virtual void ReleasePanel() = 0;
    virtual void SetRoomTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup) = 0;
    virtual bool HasRoomTasks() const = 0;
    virtual void RefreshRoomTasks() = 0;
    // A room frame's task refresh (hold: the tasks keep still).
    virtual void RefreshTasksFrame(float dt, bool hold) = 0;
    virtual void UseHint() = 0;
    virtual void EnableHintButton(bool enable) = 0;
    // The map button is enabled and the panel shows without its map part.
    virtual void ShowPanelForMap() = 0;

    // The room buttons: a frame (elapsed: the room's skip timer), and showing them fully opaque.
    virtual void UpdateRoomButtons(float dt, float* elapsed, bool blocked, bool hold) = 0;
    virtual void ShowRoomButtons(bool show, float elapsed) = 0;

    // The speech panels are emptied (not while a screen over the room holds them); a picked item's picture
    // joins the picked-items row.
    virtual void ClearSpeech() = 0;
    virtual void AddPickedPicture(Qorv::aImage* picture) = 0;

    // The whole set, for the code above the rooms that holds its class (the room's script, puzzle rooms).
    virtual GameDialogSet* GetDialogSet() = 0;

protected:
    ~RoomDialogs() = default;
};
