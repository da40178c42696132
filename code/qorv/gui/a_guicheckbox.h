#pragma once
// A check box ("checkbox"): an image button whose box is its normal image's size, with the label text
// beside it (the box at the left, or at the right with "RightAlign"), a checked flag that left clicks
// toggle, and a check mark: the descendant "<name>_auto_check", shown while checked. Launches
// "CheckChanged" before the click's "Click". Main thread only.
#include "qorv/gui/a_guiimagebutton.h"

namespace Qorv::GUI {

class Checkbox : public ImageButton {
public:
    explicit Checkbox(const std::wstring& name);

    // Then "Checked" through SetChecked, then "RightAlign".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Checkbox"; }
    bool IsA(const std::wstring& typeWord) const override;
    // Binds the check mark (a missing one is logged) and shows it as the flag says.
    void Initialize() override;
    // The box image in the box area, then the label in the rest of the button.
    void Draw() override;
    // A left click toggles the flag, then "Click" / "DoubleClick".
    void OnClick(MouseEventArgs& e) override;
    void OnDoubleClick(MouseEventArgs& e) override;

    // Shows or hides the check mark; a changed flag runs OnCheckChanged.
    virtual void SetChecked(bool checked);
    // Launches "CheckChanged".
    virtual bool OnCheckChanged(WidgetEventArgs& e);

    bool IsChecked() const { return mChecked; }
    bool IsRightAlign() const { return mRightAlign; }
    Widget* GetCheckWidget() const { return mCheckWidget; }

protected:
    Widget* mCheckWidget = nullptr;
    bool mChecked = false;
    bool mRightAlign = false;

private:
    struct Properties {
        PropertyRecord Checked, RightAlign;
    } mProps;
};

} // namespace Qorv::GUI
