#pragma once
// CDialogHint: the hint window "Hint" with its "text" child and the sound "show_hint"; built and hidden with
// the dialog set, opened by nothing. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <cstdint>

namespace Qorv {
class aSound;
}

class CDialogHint : public CDialogBase {
public:
    CDialogHint();
    // Restores the window's size as found at set-up.
    ~CDialogHint() override;

    void OneTimeInit() override;
    void Hide() override;

private:
    Qorv::GUI::Widget* mText = nullptr; // "text"
    uint16_t mWidth = 0;                // the window's size as found at set-up
    uint16_t mHeight = 0;
    bool mShown = false; // cleared by Hide; nothing in the game sets it
    Qorv::aSound* mSound = nullptr; // "show_hint"; owned by the resource manager
};
