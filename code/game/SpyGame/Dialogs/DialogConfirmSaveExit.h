#pragma once
// CDialogConfirmSaveExit: the save-and-exit question on the window "ConfirmSaveExit": "btn_yes" 3 (quit),
// "btn_no" 4 (stay). Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

class CDialogConfirmSaveExit : public CDialogBase {
public:
    enum Command : int32_t { CMD_QUIT = 3, CMD_STAY = 4 };

    CDialogConfirmSaveExit();
    ~CDialogConfirmSaveExit() override;

    void OneTimeInit() override;
};
