#pragma once
// cRoomButtons: the skip and help-puzzle buttons of puzzle rooms ("SkipBtnPanel" of the game panel): the
// skip button charges for "solveLockTime" seconds before it may be used. A plain member of the game panel.
// Main thread only.
#include <cstdint>

namespace Qorv {
namespace GUI {
class Widget;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CDialogBase;
class CPersSpeechManager;

class cRoomButtons {
public:
    cRoomButtons();
    ~cRoomButtons();
    cRoomButtons(const cRoomButtons&) = delete;
    cRoomButtons& operator=(const cRoomButtons&) = delete;

    // Finds the widgets under the game panel's window and binds "HelpPuzzle" and "Skip" to the commands.
    void Init(CDialogBase* dialog, Qorv::GUI::Widget* gamePanelWindow, int32_t helpCommand, int32_t skipCommand,
              CPersSpeechManager* speechManager);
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
};
