#pragma once
// What an inventory and the personages ask of the game panel that shows the strip: the strip's scroll
// arrows (shown, and the one clicked this frame), whether the panel slides, whether it is in its plain
// mode (the item tooltip shows only then), its hide timer and holding it out. The in-game dialog set
// implements it for its game panel and is handed to the personages manager and the inventories. Main
// thread only.
class InventoryPanel {
public:
    enum class Arrow { None, Left, Right };

    virtual void ShowStripArrows(bool left, bool right) = 0;
    virtual Arrow GetClickedStripArrow() const = 0;
    virtual bool IsStripSliding() const = 0;
    // The strip takes clicks (the inventory is shown).
    virtual void SetStripActive(bool active) = 0;
    virtual bool IsPanelModeNone() const = 0;
    virtual void ResetPanelHideTimer() = 0;
    // The panel stays out (new tasks are shown).
    virtual void HoldPanel() = 0;

protected:
    ~InventoryPanel() = default;
};
