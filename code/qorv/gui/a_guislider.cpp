/*
 * Turns drags of a thumb widget and presses of two step buttons into a position from 0 to 1.
 * Initialize binds the part widgets to the handlers and places the thumb. A drag works from pixels
 * to position, while SetPosition works from position to pixels; both end in PositionChanged, which
 * launches the event.
 */
#include "qorv/gui/a_guislider.h"

#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <algorithm>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"slider", Slider);

Slider::Slider(const std::wstring& name) : Widget(name)
{
    AddProperty(L"Vertical", &mProps.Vertical);
    AddProperty(L"StepValue", &mProps.StepValue);
    for (const wchar_t* event : {L"ThumbTrackStarted", L"ThumbTrackFinished", L"PositionChanged"})
        AddEvent(event);
}

bool Slider::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Slider";
}

void Slider::EndFillProperties()
{
    Widget::EndFillProperties();
    if (mProps.Vertical.isSet) mParts.vertical = StringToBool(mProps.Vertical.value);
    if (mProps.StepValue.isSet) mStep = StringToFloat(mProps.StepValue.value);
}

void Slider::Initialize()
{
    Widget::Initialize();
    if (!mParts.Bind(*this, &Slider::OnThumbMouseDown, &Slider::OnThumbMouseUp, &Slider::OnThumbMouseMove,
                     &Slider::StepUp, &Slider::StepDown)) {
        Log::LogError(L"Slider::Initialize - Thumb for slider '" + GetName() + L"' not found");
        return;
    }
    mParts.PlaceAt(*this, mPosition);
}

bool Slider::OnThumbMouseDown(const EventArgs& args)
{
    // The event goes out only when Press accepts the mouse event; the handler answers true either
    // way.
    if (mParts.Press(static_cast<const MouseEventArgs&>(args))) {
        WidgetEventArgs e(this);
        OnThumbTrackStarted(e);
    }
    return true;
}

bool Slider::OnThumbMouseUp(const EventArgs& args)
{
    if (mParts.Release(static_cast<const MouseEventArgs&>(args))) {
        WidgetEventArgs e(this);
        OnThumbTrackFinished(e);
    }
    return true;
}

bool Slider::OnThumbMouseMove(const EventArgs& args)
{
    const int32_t track = mParts.TrackLength(*this);
    const std::optional<int32_t> moved = mParts.Drag(static_cast<const MouseEventArgs&>(args), track);
    if (!moved) return true;
    // A drag result of 30 on a track of 120 gives 30 / 120 = 0.25. A track without length would
    // divide by zero, so the position then stays, though the event is still launched.
    if (track > 0) mPosition = static_cast<float>(*moved) / static_cast<float>(track);
    PositionChanged();
    return true;
}

bool Slider::StepUp(const EventArgs&)
{
    // Capped before SetPosition compares: at 1.0 with a step of 0.1 it passes 1.0 again, so the
    // thumb is not placed anew and only the event is launched.
    SetPosition(std::min(1.0f, mPosition + mStep));
    return true;
}

bool Slider::StepDown(const EventArgs&)
{
    SetPosition(std::max(0.0f, mPosition - mStep));
    return true;
}

bool Slider::OnThumbTrackStarted(WidgetEventArgs& args)
{
    return LaunchEvent(L"ThumbTrackStarted", args);
}

bool Slider::OnThumbTrackFinished(WidgetEventArgs& args)
{
    return LaunchEvent(L"ThumbTrackFinished", args);
}

bool Slider::OnPositionChanged(WidgetEventArgs& args)
{
    return LaunchEvent(L"PositionChanged", args);
}

void Slider::SetPosition(float position)
{
    // A value that is not a number differs from every position, so it reaches the clamp below.
    if (position != mPosition) {
        mPosition = position > 1.0f ? 1.0f : position > 0.0f ? position : 0.0f; // not a number: 0
        mParts.PlaceAt(*this, mPosition);
    }
    PositionChanged();
}

void Slider::PositionChanged()
{
    WidgetEventArgs e(this);
    OnPositionChanged(e);
}

} // namespace Qorv::GUI
