#pragma once
// An offset into a document longer than its page ("scrollbar"), with a thumb whose length shows the
// visible share. The layout declares the parts as descendants named after the bar: "<name>_auto_thumb"
// (required), "<name>_auto_incbtn" and "<name>_auto_decbtn". Static texts, memos and scroll containers
// drive it through SetPageSize, SetDocumentSize and SetValue and follow "PositionChanged".
//
// The value runs from 0 to document size - page size; a document that fits its page has the single
// value 0. The step buttons move the value by "StepValue" (0 by default: they do nothing).
// Main thread only.
#include "qorv/gui/a_guithumbtrack.h"
#include "qorv/gui/a_guiwidget.h"

namespace Qorv::GUI {

class Scrollbar : public Widget {
public:
    explicit Scrollbar(const std::wstring& name);

    // Then "Stretch", "AutoHide", "Vertical", "StepValue".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Scrollbar"; }
    bool IsA(const std::wstring& typeWord) const override;
    // Binds the thumb and the buttons (drawn outside the bar too); a missing thumb is logged and leaves
    // the bar inert.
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

    // The visible length (0 is logged and accepted) and the whole length; both move the thumb to the
    // start of its track, size it, and leave the value.
    void SetPageSize(float size);
    void SetDocumentSize(float size);
    // Below 0 gives 0, above document - page gives document - page (negative when the document is
    // shorter than the page); a changed value moves the thumb and launches "PositionChanged".
    void SetValue(float value);

    float GetPageSize() const { return mPageSize; }
    float GetDocumentSize() const { return mDocumentSize; }
    float GetValue() const { return mValue; }
    float GetStep() const { return mStep; }
    bool IsVertical() const { return mParts.vertical; }
    bool IsDragging() const { return mParts.dragging; }
    Widget* GetThumb() const { return mParts.thumb; }

private:
    // Document size - page size.
    float Range() const;
    void PlaceThumb();
    void UpdateThumb();
    void ShowFit(bool fits);
    void PositionChanged();

    ThumbTrack mParts;
    float mPageSize = 0.0f;
    float mDocumentSize = 0.0f;
    float mValue = 0.0f;
    float mStep = 0.0f;
    bool mAutoHide = false;
    bool mStretch = true;
    bool mPartsHiddenByFit = false; // the thumb hidden and the buttons disabled because the document fitted

    struct Properties {
        PropertyRecord Vertical, StepValue, Stretch, AutoHide;
    } mProps;
};

} // namespace Qorv::GUI
