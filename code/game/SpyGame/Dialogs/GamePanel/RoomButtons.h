#pragma once
// cRoomButtons: the skip and help-puzzle buttons of puzzle rooms ("SkipBtnPanel" of the game panel): the
// skip button charges for "solveLockTime" seconds before it may be used. A plain member of the game panel.
// Main thread only.
#include <cstdint>
#include <memory>

namespace Qorv {
class aParticlesGroup;
namespace GUI {
class Widget;
struct EventArgs;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CDialogBase;
class PanelSpeech;

class cRoomButtons {
public:
    cRoomButtons();
    ~cRoomButtons();
    cRoomButtons(const cRoomButtons&) = delete;
    cRoomButtons& operator=(const cRoomButtons&) = delete;

    // Finds the widgets under the game panel's window and binds "HelpPuzzle" and "Skip" to the commands.
    void Init(CDialogBase* dialog, Qorv::GUI::Widget* gamePanelWindow, int32_t helpCommand, int32_t skipCommand,
              PanelSpeech* speechManager);
    // The skip button is enabled only when shown and the elapsed time is past the skip delay.
    void Show(bool show, float elapsed);
    void SetAlpha(float alpha);
    void EnableHelp(bool enable);
    // Advances the room's skip time (elapsed) while the skip panel shows; the fourth flag is ignored.
    void Update(float dt, float* elapsed, bool blocked, bool hold);
    bool HitTest(int x, int y) const;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
    // One widget's own state as a child unit named after the widget.
    static void SerializeWidget(Qorv::aSerialize::aSerializeUnit& unit, Qorv::GUI::Widget* widget);

    float GetSkipDelay() const { return mSkipDelay; }
    uint16_t GetFillWidth() const { return mFillWidth; }
    bool IsSkipEnabled() const;
    bool IsHelpEnabled() const;
    const Qorv::aParticlesGroup* GetParticles() const { return mParticles.get(); }

private:
    // Every widget the buttons need is there (checked once at Init; without one the buttons stay inert).
    bool IsComplete() const { return mSkipPanel && mSkip && mHelp && mSkipText; }
    bool OnDrawCharge(const Qorv::GUI::EventArgs& args);

    Qorv::GUI::Widget* mSkipPanel = nullptr;
    Qorv::GUI::Widget* mSkip = nullptr;
    Qorv::GUI::Widget* mHelp = nullptr;
    Qorv::GUI::Widget* mSkipText = nullptr;
    PanelSpeech* mSpeech = nullptr;
    float mSkipDelay = 0.0f;
    float mSkipWidth = 0.0f;
    int16_t mPanelX = 0;
    int16_t mPanelY = 0;
    uint16_t mFillWidth = 0;
    std::shared_ptr<Qorv::aParticlesGroup> mParticles;
};
