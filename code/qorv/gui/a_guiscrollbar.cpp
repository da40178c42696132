/*
 * Turns a page length and a document length into a thumb size, and keeps one scroll value that
 * dragging, the step buttons and code can change. Initialize binds the parts, whose mouse events
 * then arrive in the handlers here. Steps and outside calls go through SetValue, which clamps,
 * places the thumb and reports; a drag computes the value from the thumb's offset instead. A
 * change of either size goes through UpdateThumb, which adjusts the parts and sends no
 * "PositionChanged".
 */
#include "qorv/gui/a_guiscrollbar.h"

#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"scrollbar", Scrollbar);

Scrollbar::Scrollbar(const std::wstring& name) : Widget(name)
{
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"Vertical", &p.Vertical}, {L"StepValue", &p.StepValue}, {L"Stretch", &p.Stretch}, {L"AutoHide", &p.AutoHide},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
    for (const wchar_t* event : {L"ThumbTrackStarted", L"ThumbTrackFinished", L"PositionChanged"})
        AddEvent(event);
}

bool Scrollbar::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Scrollbar";
}

void Scrollbar::EndFillProperties()
{
    Widget::EndFillProperties();
    const Properties& p = mProps;
    if (p.Stretch.isSet) mStretch = StringToBool(p.Stretch.value);
    if (p.AutoHide.isSet) mAutoHide = StringToBool(p.AutoHide.value);
    if (p.Vertical.isSet) mParts.vertical = StringToBool(p.Vertical.value);
    if (p.StepValue.isSet) mStep = StringToFloat(p.StepValue.value);
}

void Scrollbar::Initialize()
{
    Widget::Initialize();
    if (!mParts.Bind(*this, &Scrollbar::OnThumbMouseDown, &Scrollbar::OnThumbMouseUp, &Scrollbar::OnThumbMouseMove,
                     &Scrollbar::StepUp, &Scrollbar::StepDown)) {
        Log::LogError(L"Scrollbar::Initialize - Thumb for scrollbar '" + GetName() + L"' not found");
        return;
    }
    // Only the thumb is required, so either button may be null here.
    for (Widget* part : {mParts.thumb, mParts.incButton, mParts.decButton})
        if (part) part->SetClipByParent(false);
}

bool Scrollbar::OnThumbMouseDown(const EventArgs& args)
{
    // The cast relies on this handler being bound to mouse events only. "ThumbTrackStarted" goes
    // out just for a press that Press accepts.
    if (mParts.Press(static_cast<const MouseEventArgs&>(args))) {
        WidgetEventArgs e(this);
        OnThumbTrackStarted(e);
    }
    return true;
}

bool Scrollbar::OnThumbMouseUp(const EventArgs& args)
{
    if (mParts.Release(static_cast<const MouseEventArgs&>(args))) {
        WidgetEventArgs e(this);
        OnThumbTrackFinished(e);
    }
    return true;
}

bool Scrollbar::OnThumbMouseMove(const EventArgs& args)
{
    const int32_t track = mParts.TrackLength(*this);
    const std::optional<int32_t> moved = mParts.Drag(static_cast<const MouseEventArgs&>(args), track);
    if (!moved) return true;
    // With document 400, page 100 and a track of 150, a thumb offset of 50 gives 300 * 50 / 150 =
    // 100. A track without length gives 0 instead of a division by zero.
    mValue = track > 0 ? Range() * static_cast<float>(*moved) / static_cast<float>(track) : 0.0f;
    PositionChanged();
    return true;
}

bool Scrollbar::StepUp(const EventArgs&)
{
    // SetValue stops the step at the end: value 290 plus step 20 in a range of 300 becomes 300,
    // and a further step changes and launches nothing.
    SetValue(mValue + mStep);
    return true;
}

bool Scrollbar::StepDown(const EventArgs&)
{
    SetValue(mValue - mStep);
    return true;
}

bool Scrollbar::OnThumbTrackStarted(WidgetEventArgs& args)
{
    return LaunchEvent(L"ThumbTrackStarted", args);
}

bool Scrollbar::OnThumbTrackFinished(WidgetEventArgs& args)
{
    return LaunchEvent(L"ThumbTrackFinished", args);
}

bool Scrollbar::OnPositionChanged(WidgetEventArgs& args)
{
    return LaunchEvent(L"PositionChanged", args);
}

void Scrollbar::SetPageSize(float size)
{
    if (size == 0.0f) Log::SoftAssertFailed("Qorv::GUI::Scrollbar::SetPageSize", "size", "gui/a_guiscrollbar.cpp", 319);
    mPageSize = size;
    UpdateThumb();
}

void Scrollbar::SetDocumentSize(float size)
{
    mDocumentSize = size;
    UpdateThumb();
}

float Scrollbar::Range() const
{
    return mDocumentSize - mPageSize;
}

void Scrollbar::SetValue(float value)
{
    // A document shorter than its page has a negative range, which every value above 0 becomes.
    const float clamped = value < 0.0f ? 0.0f : (value > Range() ? Range() : value);
    // NaN fails both comparisons above and would come through the clamp, so it is refused here and
    // the old value stays. Returning on an equal value also stops a listener that sets the same
    // value again from looping.
    if (clamped == mValue || std::isnan(clamped)) return;
    mValue = clamped;
    PlaceThumb();
    PositionChanged();
}

// The thumb at the value's share of the track (an empty range, which has no share, at the start).
void Scrollbar::PlaceThumb()
{
    const float range = Range();
    const float share = range != 0.0f ? mValue / range : 0.0f;
    mParts.PlaceAt(*this, std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f);
}

void Scrollbar::UpdateThumb()
{
    mParts.MoveTo(0);
    const uint16_t length = mParts.vertical ? GetHeight() : GetWidth();
    // A page of 0 cannot divide: any document longer than 0 then counts as infinitely too long,
    // while an empty one counts as fitting.
    const float ratio = mPageSize > 0.0f ? mDocumentSize / mPageSize
                                         : (mDocumentSize > 0.0f ? std::numeric_limits<float>::infinity() : 1.0f);
    if (ratio > 1.0f) {
        ShowFit(false);
        // A track side of 200 with document 400 and page 100 has ratio 4 and a thumb of 50. The
        // ratio is above 1 here, so the result stays below the bar's own length and fits 16 bits.
        if (mStretch) mParts.SetLength(static_cast<uint16_t>(static_cast<float>(length) / ratio));
        SetVisible(true);
    } else if (mAutoHide) {
        SetVisible(false);
    } else if (mStretch) {
        mParts.SetLength(length);
    } else if (mParts.thumb) {
        ShowFit(true);
    }
}

// A document that fits hides a thumb that does not stretch and disables the buttons; a longer one
// undoes exactly that.
void Scrollbar::ShowFit(bool fits)
{
    // The flag records that this method switched the parts off. Without it, a document that is
    // long from the start would show a thumb or enable a button that something else had turned
    // off.
    if (fits == mPartsHiddenByFit) return;
    mPartsHiddenByFit = fits;
    if (mParts.thumb) mParts.thumb->SetVisible(!fits);
    if (mParts.incButton) mParts.incButton->SetEnabled(!fits);
    if (mParts.decButton) mParts.decButton->SetEnabled(!fits);
}

void Scrollbar::PositionChanged()
{
    WidgetEventArgs e(this);
    OnPositionChanged(e);
}

} // namespace Qorv::GUI
