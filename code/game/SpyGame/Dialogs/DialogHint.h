#pragma once
// CDialogHint: the hint window "Hint" with its "text" child and the sound "show_hint"; built and hidden with
// the dialog set, opened by nothing. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

class CDialogHint : public CDialogBase {
public:
    CDialogHint();
    // Restores the window's size as found at set-up.
    ~CDialogHint() override;

    void OneTimeInit() override;
    void Hide() override;
};
