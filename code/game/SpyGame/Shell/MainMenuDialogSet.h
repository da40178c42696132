#pragma once
// The three objects that serve the main menu for the life of the game object: the main menu, the options
// dialog and the pop-up hint. Main thread only.
#include "game/SpyGame/Shell/DialogMainMenu.h"
#include "game/SpyGame/Shell/DialogOptions.h"
#include "game/SpyGame/Shell/PopUpHint.h"

class GameDialogSet;

class MainMenuDialogSet {
public:
    MainMenuDialogSet();
    MainMenuDialogSet(const MainMenuDialogSet&) = delete;
    MainMenuDialogSet& operator=(const MainMenuDialogSet&) = delete;
    ~MainMenuDialogSet();

    // Builds the main menu with the in-game dialog set, sets up the options dialog and the pop-up hint.
    void Init(GameDialogSet* gameDialogs);
    // Hides the main menu, the options dialog and the pop-up hint.
    void HideAll();
    // The GUI server's update, the pop-up hint, the main menu, the options dialog.
    void Update(float frameSeconds);

    CDialogMainMenu& GetMainMenu() { return mMainMenu; }
    CDialogOptions& GetOptions() { return mOptions; }
    CPopUpHint& GetPopUpHint() { return mPopUpHint; }

private:
    CDialogMainMenu mMainMenu;
    CDialogOptions mOptions;
    CPopUpHint mPopUpHint;
};
