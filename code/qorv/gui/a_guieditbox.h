#pragma once
// The one-line text entry ("editbox"): a focusable widget showing its text in one line with a blinking
// caret. Typed characters are filtered ("Charset") and case-folded ("CharCase", Latin and Cyrillic),
// limited by "MaxLength" or, without it, by the box width; the caret moves by characters, by words
// (Ctrl) and to the ends; Shift extends a selection; with "AllowCopyPaste" Ctrl+A, C, X, V select,
// copy, cut and paste through the system clipboard; with "AllowCyrillic" typed keys give Russian
// letters under any keyboard layout but the United States one. The text scrolls to keep the caret in
// view.
// Measuring and drawing use the box's own font and font size, never an ancestor's: a box without its
// own "Font" draws nothing and is limited by "MaxLength" only. The memo derives from it.
// Main thread only.
#include "qorv/gui/a_guiwidget.h"
#include "qorv/util/a_color.h"

#include <array>
#include <cstdint>

namespace Qorv {
class aFont;
}

namespace Qorv::GUI {

class Editbox : public Widget {
public:
    enum CharCase : int32_t { CaseUpper = 0, CaseLower = 1, CaseUnchanged = 2 };

    explicit Editbox(const std::wstring& name);
    ~Editbox() override;

    // Then "MaxLength", "CursorOnTime", "CursorOffTime", "CursorChar", "CursorColor", "Charset",
    // "CharCase", "NormalTextColor", "DisabledTextColor", "Centered", "SelectionColor",
    // "AllowCopyPaste", "ForceIntXY", "AllowCyrillic".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Editbox"; }
    bool IsA(const std::wstring& typeWord) const override;
    // Selection, text and caret, clipped to the box.
    void Draw() override;
    // The caret blinks while focused.
    void UpdateSelf(float dt) override;
    bool IsFocusable() const override { return true; }
    // Selects all (with copy and paste), shows the caret at the end of the text.
    void OnFocusGain(WidgetEventArgs& e) override;
    // The editing keys, then "KeyDown".
    void OnKeyDown(KeybEventArgs& e) override;

    // Clamped to the text length; a change launches "PositionChanged".
    virtual void SetCaretPos(uint32_t index);
    // Filters and inserts a typed character at the caret, replacing the selection. False when it does
    // not fit (which stops a paste); a character the filter drops answers true.
    virtual bool InsertChar(wchar_t character);
    // Removes count characters at index (clamped to the text); launches nothing.
    virtual void EraseText(uint32_t index, uint32_t count);
    // The clipboard's characters one by one until one does not fit.
    virtual void Paste();
    // Caret to the start or the end; with Shift (modifier bit 1) the selection runs from the old
    // selection's far end to the caret.
    virtual void CaretHome(uint32_t modifiers);
    virtual void CaretEnd(uint32_t modifiers);
    // Launch "PositionChanged", "EditboxFull".
    virtual bool OnPositionChanged(WidgetEventArgs& e);
    virtual bool OnEditboxFull(WidgetEventArgs& e);

    // Orders the indices.
    void SetSelection(uint32_t a, uint32_t b);
    // Erases a non-empty selection, puts caret and collapsed selection at its start, "TextChanged".
    void DeleteSelection();
    // The typed character after the filter and case folding; 0 when it is dropped.
    wchar_t FilterChar(wchar_t character) const;

    uint32_t GetCaretPos() const { return mCaret; }
    uint32_t GetSelectionStart() const { return mSelectionStart; }
    uint32_t GetSelectionEnd() const { return mSelectionEnd; }
    std::wstring GetSelectedText() const;
    float GetScrollOffset() const { return mScrollOffset; }
    bool IsCaretVisible() const { return mCaretVisible; }
    float GetBlinkPhase() const { return mBlinkPhase; }
    uint32_t GetMaxLength() const { return mMaxLength; }

protected:
    // Width of the text's first `count` characters in the own font, unscaled; 0 without font.
    float MeasurePrefix(const std::wstring& text, std::size_t count) const;
    // The scroll offset that keeps the caret and its cursor character inside the box.
    void ScrollCaretIntoView();
    void CollapseSelection() { mSelectionStart = mSelectionEnd = mCaret; }
    // Puts the caret at the position; with Shift the selection runs from the anchor to it, else it collapses.
    void PlaceCaret(uint32_t position, uint32_t anchor, uint32_t modifiers);
    void TextChangedNow();
    // Word boundaries for Ctrl: the start of the word before the position, the start of the next word.
    uint32_t WordStartBefore(uint32_t position) const;
    uint32_t NextWordStart(uint32_t position) const;

    wchar_t mCursorChar = L'|';
    aFColor mNormalTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    aFColor mDisabledTextColor{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};
    aFColor mCursorColor{1.0f, 1.0f, 1.0f, 1.0f};
    aFColor mSelectionColor{0.0f, 0.0f, 1.0f, 128.0f / 255.0f};
    bool mCentered = false;
    uint32_t mMaxLength = 0; // 0: as much as fits the width
    uint32_t mCaret = 0;
    float mCursorOnTime = 0.7f;
    float mCursorOffTime = 0.7f;
    float mBlinkPhase = 0.0f;
    bool mCaretVisible = false;
    std::array<bool, 256> mAllowed{};
    int32_t mCharCase = CaseUnchanged;
    uint32_t mSelectionStart = 0;
    uint32_t mSelectionEnd = 0;
    bool mAllowCopyPaste = false;
    float mScrollOffset = 0.0f; // 0 or negative
    bool mForceIntXY = true;
    bool mAllowCyrillic = false;

private:
    void Backspace(bool word);
    void Delete(bool word);
    void MoveLeft(bool word, bool shift);
    void MoveRight(bool word, bool shift);
    bool ClipboardKey(uint32_t scanCode);

    struct Properties {
        PropertyRecord Centered, MaxLength, Charset, CharCase, NormalTextColor, DisabledTextColor, CursorOnTime,
            CursorOffTime, CursorChar, CursorColor, SelectionColor, AllowCopyPaste, ForceIntXY, AllowCyrillic;
    } mProps;
};

} // namespace Qorv::GUI
