#pragma once
// CGamePanelStatic: the static part of the game panel ("PanelLeft" and "PanelRight"): the task, menu, map
// and hint buttons, the hint recharge, the map-button flash and the task window. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"
#include "qorv/util/a_short_rect.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>
#include <memory>

namespace Qorv {
class aSound;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}
namespace Qorv::GUI {
struct EventArgs;
}

class CGameTasks;

class CGamePanelStatic : public CDialogBase {
public:
    // Commands the investigation polls after the dialog-set update.
    enum Command : int32_t { CMD_MAP = 4, CMD_MENU = 5, CMD_HINT = 6 };

    CGamePanelStatic();
    ~CGamePanelStatic() override;

    void Show() override;
    void Hide() override;

    void Init(Qorv::GUI::Widget* gamePanelWindow);
    void ShowMapPanel(bool show);
    bool IsMapPanelShown() const;
    void SetAlpha(float alpha);
    // The hint button is enabled only when allowed and a hint is ready.
    void EnableHints(bool allow);
    void SetHintCount(int count);
    int GetHintCount() const;
    // One ready hint is used; the recharge restarts.
    void UseHint();
    void EnableMapButton(bool enable);
    void SetFlashForMap(bool flash);
    bool IsFlashForMap() const;
    // The map button's screen rectangle; empty at the origin without the button.
    Qorv::aShortRect GetMapButtonRect() const;
    void Reset();
    bool HitTest(int x, int y) const;
    // Mode 0 of the game panel: hint recharge, task window, map flash pulse.
    void Update(float dt);
    // Modes 1 and 2: the task window, and the hint recharge only in a room or on the map.
    void UpdateBlocked(float dt);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    CGameTasks& GetTasks() { return *mTasks; }
    int GetCountDefault() const { return mCountDefault; }
    float GetHintTime() const { return mHintTime; }
    float GetRechargeTimer() const { return mRechargeTimer; }
    bool IsHintButtonEnabled() const;
    // The command pressed is dropped (it otherwise stands until the panel draws again).
    void DropCommand() { m_state = STATE_SHOWN; }
    // The charge row for a timer: whole segments and the fraction of the next one (Tag segments).
    struct Charge {
        int full = 0;
        float fraction = 0.0f;
    };
    static Charge ChargeOf(float timer, float hintTime, int segments);
    // A HintTime that gives a charge row: above 0 and finite.
    static bool HasChargeTime(float hintTime);
    // A recharge timer read from a save, held within 0 .. HintTime (0 for NaN, or without a charge time).
    static float HeldRechargeTimer(float saved, float hintTime);
    // How many copies of a row starting at `left`, `step` pixels apart, can show left of the clip's right
    // edge: the charge row draws no more, whatever the indicator's Tag.
    static int ShownCopies(float left, float step, const Qorv::aShortRect& clip);

private:
    // The recharge of one hint while none is ready, in a room that is not global and not in transition.
    void Recharge(float dt);
    bool OnTaskToggle(const Qorv::GUI::EventArgs& args);
    bool OnHintClick(const Qorv::GUI::EventArgs& args);
    bool OnShown(const Qorv::GUI::EventArgs& args);
    bool OnDrawCharge(const Qorv::GUI::EventArgs& args);
    bool OnDrawMapFlash(const Qorv::GUI::EventArgs& args);

    Qorv::GUI::Widget* mLeftMapPanel = nullptr;
    Qorv::GUI::Widget* mRightPanel = nullptr;
    Qorv::GUI::Widget* mHintButton = nullptr;
    Qorv::GUI::Widget* mTasksButton = nullptr;
    Qorv::GUI::Widget* mMenuButton = nullptr;
    Qorv::GUI::Widget* mMapButton = nullptr;
    Qorv::GUI::Widget* mMapPanel = nullptr;
    Qorv::GUI::Widget* mHintIndicator = nullptr;
    Qorv::aSound* mReadySound = nullptr;
    int mCountDefault = 1;
    float mHintTime = 1.0f;
    int mReadyHints = 0;
    float mRechargeTimer = 0.0f;
    bool mHintsAllowed = false;
    float mPulseTimer = 0.0f;
    Qorv::Math::aInterpolator<float> mPulse;
    bool mMapFlash = false;
    bool mMapPanelShown = false;
    std::unique_ptr<CGameTasks> mTasks;
};
