#pragma once
// A radio button ("radiobutton"): a check box that a left click only checks; checking it unchecks the
// checked radio buttons of the same "GroupID" among its siblings (group 0: no group). A layout that
// checks several of one group leaves them all checked (its "Checked" is applied before "GroupID"); the
// next button checked in that group unchecks them all. Launches no "CheckChanged".
// Main thread only.
#include "qorv/gui/a_guicheckbox.h"

namespace Qorv::GUI {

class RadioButton : public Checkbox {
public:
    explicit RadioButton(const std::wstring& name);

    // The check box's, then "GroupID": "Checked" meets the group number the button had before, so a
    // button the block checks unchecks no button of the group it joins.
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"RadioButton"; }
    bool IsA(const std::wstring& typeWord) const override;
    // A left click checks an unchecked button, then "Click" / "DoubleClick".
    void OnClick(MouseEventArgs& e) override;
    void OnDoubleClick(MouseEventArgs& e) override;
    // Checked: unchecks the others of the group.
    bool OnCheckChanged(WidgetEventArgs& e) override;

    int32_t GetGroupID() const { return mGroupID; }

private:
    void UncheckGroup();

    int32_t mGroupID = 0;

    struct Properties {
        PropertyRecord GroupID;
    } mProps;
};

} // namespace Qorv::GUI
