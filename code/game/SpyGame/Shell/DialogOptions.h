#pragma once
// The options dialog (window "OptionsMenu"): three volume sliders, full screen, vertical sync and
// high-quality effects switches, Apply and Cancel. Edits the current player options and applies them to
// the sound groups, the ambience and the graphics server. One instance, shared by the main menu and the
// gameplay controller. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

class CDialogOptions : public CDialogBase {
public:
    // Results.
    enum Result : int32_t { RESULT_CANCELLED = 3, RESULT_APPLIED = 4 };

    CDialogOptions();
    ~CDialogOptions() override;

    void OneTimeInit() override;
    // Fills the widgets from the current options and shows the dialog; the flag is not used.
    virtual void Open(bool flag = false);

    // Applies the current options: volumes, full screen, vertical sync.
    void ApplyOptions();
    // The current options' high-quality effects flag differs from the remembered one.
    bool IsEffectsQualityChanged() const;
    void RememberEffectsQuality();
    // Enables the full-screen switch exactly when the application may switch (set-up dialogs only).
    void UpdateFullscreenSwitch();
    // Advances the process-wide pop-up hint.
    void Update(float frameSeconds);
    // Whether the full-screen switch is offered; set by the gameplay controller before opening.
    void SetFullscreenSwitchable(bool switchable);
};
