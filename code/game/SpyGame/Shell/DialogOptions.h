#pragma once
// The options dialog (window "OptionsMenu"): three volume sliders, full screen, vertical sync and
// high-quality effects switches, Apply and Cancel. Edits the current player options and applies them to
// the sound groups, the ambience and the graphics server. One instance, shared by the main menu and the
// gameplay controller. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

namespace Qorv {
class aResManager;
class aSound;
namespace GUI {
class Checkbox;
class Slider;
} // namespace GUI
} // namespace Qorv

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

private:
    bool OnApply(const Qorv::GUI::EventArgs& args);
    bool OnCancel(const Qorv::GUI::EventArgs& args);
    bool OnMusicMoved(const Qorv::GUI::EventArgs& args);
    bool OnSoundMoved(const Qorv::GUI::EventArgs& args);
    bool OnSoundReleased(const Qorv::GUI::EventArgs& args);
    bool OnAmbienceMoved(const Qorv::GUI::EventArgs& args);
    bool OnAmbienceReleased(const Qorv::GUI::EventArgs& args);
    void PlayTest(Qorv::aSound* sound, const Qorv::GUI::Slider* slider);

    Qorv::aResManager* mResManager = nullptr;
    Qorv::aSound* mSoundTest = nullptr;   // "test_volume"; not owned
    Qorv::aSound* mAmbienceTest = nullptr; // the same resource
    Qorv::GUI::Slider* mSoundSlider = nullptr;
    Qorv::GUI::Slider* mAmbienceSlider = nullptr;
    Qorv::GUI::Slider* mMusicSlider = nullptr;
    Qorv::GUI::Checkbox* mFullscreen = nullptr;
    Qorv::GUI::Widget* mFullscreenLabel = nullptr;
    Qorv::GUI::Checkbox* mVSync = nullptr;
    Qorv::GUI::Checkbox* mEffects = nullptr;
    bool mFullscreenSwitchable = true;
    bool mEffectsAtOpen = true;
};
