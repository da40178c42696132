#pragma once
// A number in an edit box with increase and decrease buttons ("spinner"). The layout declares the
// parts as descendants named after the spinner: "<name>_auto_editbox", "<name>_auto_incbtn" and
// "<name>_auto_decbtn" (each logged when missing). The buttons repeat while held; each step starts from
// the number typed in the edit box. The number is read and shown in decimal (input mode 0),
// hexadecimal (1) or as a float (2), and kept within minimum and maximum. Layout properties "Minimum",
// "Maximum", "Step", "InputMode" and "Value" set them (each launching its event). Main thread only.
#include "qorv/gui/a_guiwidget.h"

#include <optional>

namespace Qorv::GUI {

class Spinner : public Widget {
public:
    enum InputMode : int32_t { ModeDecimal = 0, ModeHexadecimal = 1, ModeFloat = 2 };

    explicit Spinner(const std::wstring& name);

    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Spinner"; }
    bool IsA(const std::wstring& typeWord) const override;
    // Finds and binds the parts, nothing more: a value set before (a layout's "Value") is not written
    // into the edit box, which shows it from the next SetValue of another value.
    void Initialize() override;

    // The edit box's text read in the input mode; 0 for a text that does not read or without edit box.
    virtual float GetValue() const;
    // The value as the input mode writes it; empty for an unknown mode.
    virtual std::wstring FormatValue() const;
    // Handlers of the buttons' "MouseDown" (any button, with each repeat) and the edit box's
    // "TextChanged" (which changes nothing). Answer true.
    virtual bool Increment(const EventArgs& args);
    virtual bool Decrement(const EventArgs& args);
    virtual bool OnEditTextChanged(const EventArgs& args);
    // Launch the events of their names.
    virtual bool OnMinimumValueChanged(WidgetEventArgs& e);
    virtual bool OnMaximumValueChanged(WidgetEventArgs& e);
    virtual bool OnValueChanged(WidgetEventArgs& e);
    virtual bool OnStepChanged(WidgetEventArgs& e);
    virtual bool OnInputModeChanged(WidgetEventArgs& e);

    // A different value is kept within minimum and maximum, stored, shown and reported ("ValueChanged").
    void SetValue(float value);
    void SetMinimum(float minimum);
    void SetMaximum(float maximum);
    void SetStep(float step);
    void SetInputMode(int32_t mode);

    float GetMinimum() const { return mMinimum; }
    float GetMaximum() const { return mMaximum; }
    float GetStep() const { return mStep; }
    int32_t GetInputMode() const { return mInputMode; }
    // The stored value; none before the first SetValue.
    std::optional<float> GetStoredValue() const { return mValue; }
    Widget* GetEditbox() const { return mEditbox; }

private:
    template <class Member>
    Widget* BindPart(const wchar_t* suffix, const wchar_t* what, Widget* bound, const wchar_t* event, Member handler);

    Widget* mIncButton = nullptr;
    Widget* mDecButton = nullptr;
    Widget* mEditbox = nullptr;
    float mMinimum = 0.0f;
    float mMaximum = 100.0f;
    std::optional<float> mValue;
    float mStep = 1.0f;
    int32_t mInputMode = ModeDecimal;

    struct Properties {
        PropertyRecord Minimum, Maximum, Value, Step, InputMode;
    } mProps;
};

} // namespace Qorv::GUI
