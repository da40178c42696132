#pragma once
// A position from 0 to 1 ("slider"), set by dragging a thumb or by step buttons. The layout declares
// the parts as descendants named after the slider: "<name>_auto_thumb" (required), "<name>_auto_incbtn"
// and "<name>_auto_decbtn"; Initialize binds them. The slider draws nothing itself. Main thread only.
#include "qorv/gui/a_guithumbtrack.h"
#include "qorv/gui/a_guiwidget.h"

namespace Qorv::GUI {

class Slider : public Widget {
public:
    explicit Slider(const std::wstring& name);

    // Then "Vertical", "StepValue".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Slider"; }
    bool IsA(const std::wstring& typeWord) const override;
    // Binds the thumb and the buttons and places the thumb; a missing thumb is logged and leaves the
    // slider inert.
    void Initialize() override;

    // Handlers of the parts' events; each answers true.
    virtual bool OnThumbMouseDown(const EventArgs& args);
    virtual bool OnThumbMouseUp(const EventArgs& args);
    virtual bool OnThumbMouseMove(const EventArgs& args);
    virtual bool StepUp(const EventArgs& args);
    virtual bool StepDown(const EventArgs& args);
    // Launch "ThumbTrackStarted", "ThumbTrackFinished", "PositionChanged".
    virtual bool OnThumbTrackStarted(WidgetEventArgs& args);
    virtual bool OnThumbTrackFinished(WidgetEventArgs& args);
    virtual bool OnPositionChanged(WidgetEventArgs& args);

    // A different position is clamped to 0..1, stored and shown by the thumb; "PositionChanged" is
    // launched every time, also for the same position.
    void SetPosition(float position);
    float GetPosition() const { return mPosition; }
    float GetStep() const { return mStep; }
    bool IsVertical() const { return mParts.vertical; }
    bool IsDragging() const { return mParts.dragging; }
    Widget* GetThumb() const { return mParts.thumb; }

private:
    void PositionChanged();

    ThumbTrack mParts;
    float mPosition = 0.0f;
    float mStep = 0.1f;

    struct Properties {
        PropertyRecord Vertical, StepValue;
    } mProps;
};

} // namespace Qorv::GUI
