#pragma once
// CGamePanelStatic: the static part of the game panel ("PanelLeft" and "PanelRight"): the task, menu, map
// and hint buttons, the hint recharge, the map-button flash and the task window. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <cstdint>
#include <memory>

namespace Qorv::aSerialize {
class aSerializeUnit;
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
    void Reset();
    bool HitTest(int x, int y) const;
    // Mode 0 of the game panel: hint recharge, task window, map flash pulse.
    void Update(float dt);
    // Modes 1 and 2: the task window, and the hint recharge only in a room or on the map.
    void UpdateBlocked(float dt);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    CGameTasks& GetTasks() { return *mTasks; }

private:
    std::unique_ptr<CGameTasks> mTasks;
};
