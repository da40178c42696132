#pragma once
// CDialogInGameMenu: the in-game menu on the window "InGameMenu": "resume" 3, "options" 4, "exit" 5,
// "help" 6. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

class CDialogInGameMenu : public CDialogBase {
public:
    enum Command : int32_t { CMD_RESUME = 3, CMD_OPTIONS = 4, CMD_EXIT = 5, CMD_HELP = 6 };

    CDialogInGameMenu();
    ~CDialogInGameMenu() override;

    void OneTimeInit() override;
    // Brings the window to the front first, then makes it visible.
    void Show() override;
};
