#pragma once
// What a room transition asks of the in-game dialogs: the alpha of the room buttons and of the game panel,
// and a frame of the dialogs (a message transition holds the room's own frame). The in-game dialog set
// implements it and is handed to the transitions. Main thread only.
class TransitionDialogs {
public:
    virtual void SetRoomButtonsAlpha(float alpha) = 0;
    virtual void SetGamePanelAlpha(float alpha) = 0;
    virtual void Update(float dt) = 0;

protected:
    ~TransitionDialogs() = default;
};
