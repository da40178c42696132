/*
 * Keeps a number within limits and exchanges it with the text of an edit box. A button press reads
 * the text with GetValue, adds or subtracts the step and passes the result to SetValue, which
 * clamps and stores it, writes it back through FormatValue and launches the event. The input mode
 * governs both the reading and the writing. Until Initialize has bound the edit box, a value is
 * stored and reported but not shown.
 */
#include "qorv/gui/a_guispinner.h"

#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_text_numbers.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <sstream>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"spinner", Spinner);

Spinner::Spinner(const std::wstring& name) : Widget(name)
{
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"Minimum", &p.Minimum}, {L"Maximum", &p.Maximum}, {L"Value", &p.Value}, {L"Step", &p.Step},
        {L"InputMode", &p.InputMode},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
    for (const wchar_t* event :
         {L"MinimumValueChanged", L"MaximumValueChanged", L"ValueChanged", L"StepChanged", L"InputModeChanged"})
        AddEvent(event);
}

bool Spinner::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Spinner";
}

void Spinner::EndFillProperties()
{
    Widget::EndFillProperties();
    const Properties& p = mProps;
    // Limits and input mode come before the value, because SetValue clamps and formats with those
    // in force at that moment. With "Maximum" 500 and "Value" 300 the value stays 300; read in the
    // other order, it would be held at the default maximum of 100.
    if (p.Minimum.isSet) SetMinimum(StringToFloat(p.Minimum.value));
    if (p.Maximum.isSet) SetMaximum(StringToFloat(p.Maximum.value));
    if (p.Step.isSet) SetStep(StringToFloat(p.Step.value));
    if (p.InputMode.isSet) SetInputMode(StringToInt(p.InputMode.value));
    if (p.Value.isSet) SetValue(StringToFloat(p.Value.value));
}

// The part "<name><suffix>" bound once to the handler; a missing part is logged.
template <class Member>
Widget* Spinner::BindPart(const wchar_t* suffix, const wchar_t* what, Widget* bound, const wchar_t* event, Member handler)
{
    Widget* part = FindChild(GetName() + suffix, true);
    if (!part) {
        Log::LogError(L"Spinner::Initialize - " + std::wstring(what) + L" for spinner '" + GetName() + L"' not found");
        return nullptr;
    }
    // Subscribing the same part again on a second Initialize would run the handler twice for one
    // press, so only a newly found part is subscribed.
    if (part != bound) part->SubscribeEvent(event, this, handler);
    return part;
}

void Spinner::Initialize()
{
    Widget::Initialize();
    mEditbox = BindPart(L"_auto_editbox", L"Editbox", mEditbox, L"TextChanged", &Spinner::OnEditTextChanged);
    mIncButton = BindPart(L"_auto_incbtn", L"Increment button", mIncButton, L"MouseDown", &Spinner::Increment);
    mDecButton = BindPart(L"_auto_decbtn", L"Decrement button", mDecButton, L"MouseDown", &Spinner::Decrement);
    for (Widget* button : {mIncButton, mDecButton})
        if (button) button->SetMouseAutoRepeat(true);
}

float Spinner::GetValue() const
{
    if (!mEditbox) return 0.0f;
    const wchar_t* text = mEditbox->GetText().c_str();
    wchar_t* end = nullptr;
    switch (mInputMode) {
    case ModeDecimal: {
        // Numbers beyond the 32-bit range are held at its ends (wcstoll does the same at 64 bits).
        const long long value = std::wcstoll(text, &end, 10);
        // An end pointer still at the start means that no digit was read. Reading stops at the
        // first character that does not fit, so "12abc" gives 12.
        return end == text ? 0.0f : static_cast<float>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    }
    case ModeHexadecimal: {
        // Beyond 32 bits (a negative number among them) the greatest value.
        const unsigned long long value = std::wcstoull(text, &end, 16);
        return end == text ? 0.0f : static_cast<float>(std::min<unsigned long long>(value, UINT32_MAX));
    }
    case ModeFloat: {
        float value = 0.0f;
        Text::ReadFiniteNumber(text, value);
        return value;
    }
    default: return 0.0f;
    }
}

std::wstring Spinner::FormatValue() const
{
    const float value = mValue.value_or(0.0f);
    // Truncated toward zero; values beyond the integer range are held at its ends, and a value that is not
    // a number (a step that is not one makes it) shows as 0.
    const auto whole = Math::SaturatingCast<int32_t>(value);
    switch (mInputMode) {
    case ModeDecimal: return std::to_wstring(whole);
    case ModeHexadecimal: {
        wchar_t text[16];
        // The cast keeps the bits, so -1 is written as FFFFFFFF. Eight digits are the most it can
        // take, and they fit the buffer with the terminator.
        std::swprintf(text, 16, L"%X", static_cast<unsigned>(whole));
        return text;
    }
    case ModeFloat: {
        std::wostringstream out;
        out << value;
        return out.str();
    }
    default: return {};
    }
}

bool Spinner::Increment(const EventArgs&)
{
    // The sum starts from the text, not from mValue: with 10 stored, 50 typed and a step of 1, the
    // new value is 51.
    SetValue(GetValue() + mStep);
    return true;
}

bool Spinner::Decrement(const EventArgs&)
{
    SetValue(GetValue() - mStep);
    return true;
}

bool Spinner::OnEditTextChanged(const EventArgs&)
{
    return true;
}

void Spinner::SetValue(float value)
{
    // The requested value is compared before it is clamped. With 100 stored as the maximum, a
    // request for 101 passes this test, is held at 100, and the text is written and the event
    // launched again. As mValue starts empty, even a first SetValue(0) goes through.
    if (mValue && value == *mValue) return;
    if (value < mMinimum)
        value = mMinimum;
    else if (value > mMaximum)
        value = mMaximum;
    mValue = value;
    // The number and the text are both updated before the event, so its handlers find the new
    // state.
    if (mEditbox) mEditbox->SetText(FormatValue());
    WidgetEventArgs e(this);
    OnValueChanged(e);
}

// A new limit does not touch the stored value; SetValue applies it to the next different value.
void Spinner::SetMinimum(float minimum)
{
    mMinimum = minimum;
    WidgetEventArgs e(this);
    OnMinimumValueChanged(e);
}

void Spinner::SetMaximum(float maximum)
{
    mMaximum = maximum;
    WidgetEventArgs e(this);
    OnMaximumValueChanged(e);
}

void Spinner::SetStep(float step)
{
    mStep = step;
    WidgetEventArgs e(this);
    OnStepChanged(e);
}

// Changes how the text is read and written from now on, but leaves the text as it is: "10" reads
// as 10 in decimal mode and as 16 in hexadecimal mode.
void Spinner::SetInputMode(int32_t mode)
{
    mInputMode = mode;
    WidgetEventArgs e(this);
    OnInputModeChanged(e);
}

bool Spinner::OnMinimumValueChanged(WidgetEventArgs& e)
{
    return LaunchEvent(L"MinimumValueChanged", e);
}

bool Spinner::OnMaximumValueChanged(WidgetEventArgs& e)
{
    return LaunchEvent(L"MaximumValueChanged", e);
}

bool Spinner::OnValueChanged(WidgetEventArgs& e)
{
    return LaunchEvent(L"ValueChanged", e);
}

bool Spinner::OnStepChanged(WidgetEventArgs& e)
{
    return LaunchEvent(L"StepChanged", e);
}

bool Spinner::OnInputModeChanged(WidgetEventArgs& e)
{
    return LaunchEvent(L"InputModeChanged", e);
}

} // namespace Qorv::GUI
