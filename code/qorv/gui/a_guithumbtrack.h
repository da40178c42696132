#pragma once
// The parts of a slider or scroll bar: a thumb dragged along one axis of its owner and two step
// buttons, found below the owner as "<owner>_auto_thumb", "<owner>_auto_incbtn" and
// "<owner>_auto_decbtn". Keeps the grab point (the anchor) so that a thumb stopped at an end follows the
// mouse back only once the mouse has returned to where it grabbed the thumb. Main thread only.
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiwidget.h"

#include <cstdint>
#include <optional>

namespace Qorv::GUI {

class ThumbTrack {
public:
    Widget* thumb = nullptr; // not owned
    Widget* incButton = nullptr;
    Widget* decButton = nullptr;
    bool vertical = false;
    bool dragging = false;
    int32_t anchor = 0; // mouse coordinate inside the thumb where the drag began

    // Binds the thumb's "MouseDown", "MouseUp", "MouseMove" and the buttons' "Click" to the owner's
    // handlers. A part already bound by an earlier Initialize is not bound again. False when the
    // thumb is missing (then nothing is bound).
    template <class T>
    bool Bind(T& owner, bool (T::*down)(const EventArgs&), bool (T::*up)(const EventArgs&),
              bool (T::*move)(const EventArgs&), bool (T::*stepUp)(const EventArgs&),
              bool (T::*stepDown)(const EventArgs&))
    {
        Widget* found = owner.FindChild(owner.GetName() + L"_auto_thumb", true);
        if (!found) {
            thumb = nullptr;
            return false;
        }
        if (found != thumb) {
            thumb = found;
            thumb->SubscribeEvent(L"MouseDown", &owner, down);
            thumb->SubscribeEvent(L"MouseUp", &owner, up);
            thumb->SubscribeEvent(L"MouseMove", &owner, move);
        }
        BindButton(owner, L"_auto_incbtn", incButton, stepUp);
        BindButton(owner, L"_auto_decbtn", decButton, stepDown);
        return true;
    }

    // Along the axis: the thumb's coordinate in its parent and the owner's length less the thumb's
    // (never below 0; a thumb that fills or overflows its owner has no track).
    int32_t Coordinate() const;
    int32_t TrackLength(const Widget& owner) const;
    // Moves the thumb along the axis only; nothing without a thumb.
    void MoveTo(int32_t coordinate);
    // The thumb's length along the axis; nothing without a thumb.
    void SetLength(uint16_t length);
    // The thumb at trunc(track length x share).
    void PlaceAt(const Widget& owner, float share);
    // Left button: starts the drag at the pressed point; false for other buttons.
    bool Press(const MouseEventArgs& args);
    // Left button: ends the drag; false for other buttons.
    bool Release(const MouseEventArgs& args);
    // While dragging, the thumb follows the movement within 0..track as the anchor allows; the new
    // coordinate when it moved.
    std::optional<int32_t> Drag(const MouseEventArgs& args, int32_t track);

private:
    template <class T>
    static void BindButton(T& owner, const wchar_t* suffix, Widget*& button, bool (T::*step)(const EventArgs&))
    {
        Widget* found = owner.FindChild(owner.GetName() + suffix, true);
        if (found && found != button) found->SubscribeEvent(L"Click", &owner, step);
        button = found;
    }
};

} // namespace Qorv::GUI
