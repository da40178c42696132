/*
 * Makes checked buttons exclusive among siblings that share a group number. A left click checks
 * the button, and the resulting check change reaches OnCheckChanged, which has UncheckGroup clear
 * the others.
 */
#include "qorv/gui/a_guiradiobutton.h"

#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/resources_manager/a_string_resource.h"

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"radiobutton", RadioButton);

RadioButton::RadioButton(const std::wstring& name) : Checkbox(name)
{
    AddProperty(L"GroupID", &mProps.GroupID);
}

bool RadioButton::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"RadioButton" || Checkbox::IsA(typeWord);
}

void RadioButton::EndFillProperties()
{
    Checkbox::EndFillProperties();
    // "Checked" was applied before the group was known: several checked ones of a group stay checked.
    if (mProps.GroupID.isSet) mGroupID = StringToInt(mProps.GroupID.value);
}

void RadioButton::OnClick(MouseEventArgs& e)
{
    if (e.button == MouseLeft && !mChecked) SetChecked(true);
    // Calls the Widget handler directly, bypassing Checkbox::OnClick; the button is already
    // checked when this runs.
    Widget::OnClick(e);
}

void RadioButton::OnDoubleClick(MouseEventArgs& e)
{
    if (e.button == MouseLeft && !mChecked) SetChecked(true);
    Widget::OnDoubleClick(e);
}

bool RadioButton::OnCheckChanged(WidgetEventArgs&)
{
    // This test ends the recursion: a sibling being cleared by UncheckGroup is no longer checked,
    // so it does not sweep the group in turn.
    if (mChecked) UncheckGroup();
    return false;
}

void RadioButton::UncheckGroup()
{
    if (mGroupID == 0 || !GetParent()) return;
    for (Widget* sibling : GetParent()->GetChildren()) {
        auto* radio = sibling != this && sibling->IsA(L"RadioButton") ? dynamic_cast<RadioButton*>(sibling) : nullptr;
        if (radio && radio->mGroupID == mGroupID && radio->mChecked) radio->SetChecked(false);
    }
}

} // namespace Qorv::GUI
