/*
 * Keeps a checked flag in step with a separate check mark widget and lays out a box with a label
 * beside it. Properties and left clicks both go through SetChecked, which updates the mark, stores
 * the flag and launches the event. The flag may be set before Initialize has bound the mark, which
 * then takes its visibility from the flag.
 */
#include "qorv/gui/a_guicheckbox.h"

#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <algorithm>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"checkbox", Checkbox);

Checkbox::Checkbox(const std::wstring& name) : ImageButton(name)
{
    AddProperty(L"Checked", &mProps.Checked);
    AddProperty(L"RightAlign", &mProps.RightAlign);
    AddEvent(L"CheckChanged");
}

bool Checkbox::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Checkbox" || ImageButton::IsA(typeWord);
}

void Checkbox::EndFillProperties()
{
    ImageButton::EndFillProperties();
    if (mProps.Checked.isSet) SetChecked(StringToBool(mProps.Checked.value));
    if (mProps.RightAlign.isSet) mRightAlign = StringToBool(mProps.RightAlign.value);
}

void Checkbox::Initialize()
{
    ImageButton::Initialize();
    mCheckWidget = FindChild(GetName() + L"_auto_check", true);
    if (!mCheckWidget) {
        Log::LogError(L"Checkbox::Initialize - Check widget for checkbox '" + GetName() + L"' not found");
        return;
    }
    mCheckWidget->SetVisible(mChecked);
}

void Checkbox::SetChecked(bool checked)
{
    // Done before the comparison so that the mark is brought back in line even when the flag does
    // not change.
    if (mCheckWidget) mCheckWidget->SetVisible(checked);
    if (checked == mChecked) return;
    // Stored before the event, so a handler reads the new state, and one that sets the same value
    // again stops at the comparison above.
    mChecked = checked;
    WidgetEventArgs e(this);
    OnCheckChanged(e);
}

bool Checkbox::OnCheckChanged(WidgetEventArgs& e)
{
    return LaunchEvent(L"CheckChanged", e);
}

void Checkbox::OnClick(MouseEventArgs& e)
{
    if (e.button == MouseLeft) SetChecked(!mChecked);
    ImageButton::OnClick(e);
}

void Checkbox::OnDoubleClick(MouseEventArgs& e)
{
    if (e.button == MouseLeft) SetChecked(!mChecked);
    ImageButton::OnDoubleClick(e);
}

void Checkbox::Draw()
{
    const aShortRect area = GetScreenRect();
    const uint16_t boxWidth = GetRect(Normal).width;
    const uint16_t boxHeight = GetRect(Normal).height;
    aShortRect box = area;
    if (mRightAlign) box.x = static_cast<int16_t>(box.x + (area.width - boxWidth));
    // A 16 high box in a 20 high button moves down by 2; a box taller than the button gets a
    // negative offset and sticks out evenly.
    box.y = static_cast<int16_t>(box.y + (area.height - boxHeight) / 2);
    box.width = boxWidth;
    box.height = boxHeight;
    DrawStateImage(box);
    aShortRect label = area;
    if (!mRightAlign) label.x = static_cast<int16_t>(area.x + boxWidth);
    // Without the floor of 0, a box wider than the button would wrap the unsigned width to a huge
    // value.
    label.width = static_cast<uint16_t>(std::max(0, area.width - boxWidth));
    DrawCaption(label);
}

} // namespace Qorv::GUI
