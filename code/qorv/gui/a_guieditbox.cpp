/*
 * Turns key events into edits of the widget's text and draws that text with its caret and
 * selection. OnKeyDown clamps the indices, hands the key to an editing, movement or clipboard
 * helper or else to InsertChar, then restarts the blink and scrolls the caret into view. The
 * helpers share one caret and one ordered pair of selection bounds, all indices into the text. An
 * edit passes a changed copy to StoreText before the caret moves, since SetCaretPos clamps to the
 * stored length. Shift selection keeps no separate anchor: a selection collapsed at the caret
 * serves as one.
 */
#include "qorv/gui/a_guieditbox.h"

#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_gdi.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guitextinput.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_string_resource.h"

#include "platform/system/text.h"

#include <algorithm>
#include <cmath>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"editbox", Editbox);

namespace {

// The digit of a numeric-keypad key (7 8 9 / 4 5 6 / 1 2 3 0), 0 for other keys.
wchar_t KeypadDigit(uint32_t scanCode)
{
    // 0 can mean "no digit" because the digit zero is the character L'0' (48); OnKeyDown then
    // falls back to the event's own character.
    switch (scanCode) {
    case 71: return L'7';
    case 72: return L'8';
    case 73: return L'9';
    case 75: return L'4';
    case 76: return L'5';
    case 77: return L'6';
    case 79: return L'1';
    case 80: return L'2';
    case 81: return L'3';
    case 82: return L'0';
    default: return 0;
    }
}

// Latin letters and the basic Cyrillic ones (capitals U+0410 to U+042F, small U+0430 to U+044F) in the
// case asked; other characters (yo among them) as they are. Cyrillic small and capital letters lie 0x20
// apart, but from er on the difference carries past the 0x20 bit: they are folded by adding or taking off.
wchar_t FoldCase(wchar_t character, int32_t charCase)
{
    const bool upper = charCase == Editbox::CaseUpper;
    if (!upper && charCase != Editbox::CaseLower) return character;
    // Setting the 0x20 bit makes a Latin capital small ('A' 0x41 gives 0x61), so one range test
    // covers both cases. Neighbours fall outside it: '[' 0x5B gives 0x7B, just past 'z', and is
    // returned unchanged.
    const wchar_t latin = character | 0x20;
    if (latin >= L'a' && latin <= L'z') return upper ? character & ~wchar_t{0x20} : latin;
    if (upper && character >= 0x430 && character <= 0x44F) return character - 0x20;
    if (!upper && character >= 0x410 && character <= 0x42F) return character + 0x20;
    return character;
}

} // namespace

Editbox::Editbox(const std::wstring& name) : Widget(name)
{
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"Centered", &p.Centered},           {L"MaxLength", &p.MaxLength},
        {L"Charset", &p.Charset},             {L"CharCase", &p.CharCase},
        {L"NormalTextColor", &p.NormalTextColor}, {L"DisabledTextColor", &p.DisabledTextColor},
        {L"CursorOnTime", &p.CursorOnTime},   {L"CursorOffTime", &p.CursorOffTime},
        {L"CursorChar", &p.CursorChar},       {L"CursorColor", &p.CursorColor},
        {L"SelectionColor", &p.SelectionColor}, {L"AllowCopyPaste", &p.AllowCopyPaste},
        {L"ForceIntXY", &p.ForceIntXY},       {L"AllowCyrillic", &p.AllowCyrillic},
    };
    // The records live in mProps, so a value filled in under one of these names is what
    // EndFillProperties reads there.
    for (const auto& [name, record] : records)
        AddProperty(name, record);
    AddEvent(L"PositionChanged");
    AddEvent(L"EditboxFull");
    // The default filter, used until a "Charset" replaces it: codes 0 to 31 are off, so a key
    // without a character (0) inserts nothing.
    for (std::size_t code = 0; code < mAllowed.size(); ++code)
        mAllowed[code] = (code >= 32 && code <= 127) || (code >= 192 && code <= 253);
}

Editbox::~Editbox() = default;

bool Editbox::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Editbox";
}

void Editbox::EndFillProperties()
{
    Widget::EndFillProperties();
    // A property that is not set leaves its member at the default from the header, so each one is
    // tested on its own.
    const Properties& p = mProps;
    if (p.MaxLength.isSet) mMaxLength = static_cast<uint32_t>(StringToInt(p.MaxLength.value));
    if (p.CursorOnTime.isSet) mCursorOnTime = StringToFloat(p.CursorOnTime.value);
    if (p.CursorOffTime.isSet) mCursorOffTime = StringToFloat(p.CursorOffTime.value);
    if (p.CursorChar.isSet && !p.CursorChar.value.empty()) mCursorChar = p.CursorChar.value[0];
    if (p.CursorColor.isSet) mCursorColor = ColorFromArgb(StringToHex(p.CursorColor.value));
    if (p.Charset.isSet) {
        // A given "Charset" replaces the default table instead of adding to it; an empty one drops
        // every code below 256. Characters from 256 up are skipped because the table has no place
        // for them and FilterChar lets them pass anyway.
        mAllowed.fill(false);
        for (const wchar_t character : p.Charset.value)
            if (static_cast<uint32_t>(character) < mAllowed.size()) mAllowed[static_cast<std::size_t>(character)] = true;
    }
    if (p.CharCase.isSet) {
        if (Platform::CompareNoCase(p.CharCase.value, L"upper") == 0)
            mCharCase = CaseUpper;
        else if (Platform::CompareNoCase(p.CharCase.value, L"lower") == 0)
            mCharCase = CaseLower;
        else
            mCharCase = CaseUnchanged;
    }
    if (p.NormalTextColor.isSet) mNormalTextColor = ColorFromArgb(StringToHex(p.NormalTextColor.value));
    if (p.DisabledTextColor.isSet) mDisabledTextColor = ColorFromArgb(StringToHex(p.DisabledTextColor.value));
    if (p.Centered.isSet) mCentered = StringToBool(p.Centered.value);
    if (p.SelectionColor.isSet) mSelectionColor = ColorFromArgb(StringToHex(p.SelectionColor.value));
    if (p.AllowCopyPaste.isSet) mAllowCopyPaste = StringToBool(p.AllowCopyPaste.value);
    if (p.ForceIntXY.isSet) mForceIntXY = StringToBool(p.ForceIntXY.value);
    if (p.AllowCyrillic.isSet) mAllowCyrillic = StringToBool(p.AllowCyrillic.value);
}

// ---- Caret, selection and text ---------------------------------------------------------------------

void Editbox::SetCaretPos(uint32_t index)
{
    // Callers may pass an index beyond the end: MoveRight hands over mCaret + 1 even at the end of
    // the text, where the clamp gives the old index back and no event is launched.
    index = std::min<uint32_t>(index, static_cast<uint32_t>(GetText().size()));
    if (index == mCaret) return;
    mCaret = index;
    WidgetEventArgs e(this);
    OnPositionChanged(e);
}

void Editbox::SetSelection(uint32_t a, uint32_t b)
{
    // Only the order is ensured here, not the range: the readers of the bounds clamp them to the
    // text when they need to.
    mSelectionStart = std::min(a, b);
    mSelectionEnd = std::max(a, b);
}

std::wstring Editbox::GetSelectedText() const
{
    const std::wstring& text = GetText();
    // The text may have been shortened since the selection was made. Without the clamp, a start
    // beyond the end would make substr throw.
    const std::size_t start = std::min<std::size_t>(mSelectionStart, text.size());
    const std::size_t end = std::min<std::size_t>(mSelectionEnd, text.size());
    return start < end ? text.substr(start, end - start) : std::wstring();
}

void Editbox::EraseText(uint32_t index, uint32_t count)
{
    std::wstring text = GetText();
    // erase cuts an excessive count to the end of the text but throws for an index beyond it. An
    // index at the end has nothing to erase, so the text is not stored again.
    if (index >= text.size()) return;
    text.erase(index, count);
    StoreText(std::move(text));
}

void Editbox::TextChangedNow()
{
    WidgetEventArgs e(this);
    OnTextChanged(e);
}

void Editbox::DeleteSelection()
{
    const auto length = static_cast<uint32_t>(GetText().size());
    const uint32_t start = std::min(mSelectionStart, length);
    const uint32_t end = std::min(mSelectionEnd, length);
    if (start >= end) return;
    EraseText(start, end - start);
    // Selection and caret are settled before TextChanged is launched, so its handlers never see
    // indices into the erased part. PositionChanged, if the caret moves, comes first.
    mSelectionStart = mSelectionEnd = start;
    SetCaretPos(start);
    TextChangedNow();
}

wchar_t Editbox::FilterChar(wchar_t character) const
{
    // Folding comes before the filter, so "Charset" is matched against the folded character: with
    // "CharCase" upper and "Charset" ABC, a typed 'a' becomes 'A' and passes, while a "Charset" of
    // abc would drop it.
    character = FoldCase(character, mCharCase);
    const auto code = static_cast<uint32_t>(character);
    const bool allowed = code > 255 || mAllowed[code];
    return allowed ? character : 0;
}

bool Editbox::InsertChar(wchar_t character)
{
    const wchar_t filtered = FilterChar(character);
    if (filtered == 0) return true;
    const std::wstring& text = GetText();
    aFont* font = GetFont(true);
    // A nonzero maximum replaces the width test altogether. Otherwise the whole text, the cursor
    // character and the new character must fit the width together, which leaves room for the caret
    // at the end. With neither a maximum nor a font there is no limit.
    if (mMaxLength != 0) {
        if (text.size() >= mMaxLength) return false;
    } else if (font) {
        const float width = font->GetTextSize(text + mCursorChar + filtered).x * GetFontSize(true);
        if (static_cast<float>(GetWidth()) < width) return false;
    }
    // Replacing a selection takes two steps, each with its own TextChanged: in "abcd" with 1 to 3
    // selected, typing X gives "ad", then "aXd" with the caret at 2. The text and caret are
    // therefore read again below.
    if (mSelectionStart < mSelectionEnd) DeleteSelection();
    std::wstring changed = GetText();
    const uint32_t at = std::min<uint32_t>(mCaret, static_cast<uint32_t>(changed.size()));
    changed.insert(changed.begin() + at, filtered);
    StoreText(std::move(changed));
    TextChangedNow();
    // The caret can step past the new character only after StoreText; with the old length, an
    // insertion at the end would be clamped back. TextChanged handlers still see the caret before
    // the character.
    SetCaretPos(at + 1);
    CollapseSelection();
    return true;
}

void Editbox::Paste()
{
    // Each character goes through the filter, the limit and TextChanged by itself. The first one
    // accepted replaces the selection, and filtered ones are skipped: with "MaxLength" 5 and text
    // "abc", pasting "1234" leaves "abc12".
    for (const wchar_t character : GetClipboardText())
        if (!InsertChar(character)) return;
}

void Editbox::PlaceCaret(uint32_t position, uint32_t anchor, uint32_t modifiers)
{
    // The anchor must be worked out by the caller before this call, because the move overwrites
    // mCaret. The selection then uses mCaret, not the position, as it has been clamped.
    SetCaretPos(position);
    if (modifiers & ModShift)
        SetSelection(mCaret, anchor);
    else
        CollapseSelection();
}

void Editbox::CaretHome(uint32_t modifiers)
{
    // The anchor is the selection bound where the caret is not. With 3 to 6 selected, Shift+Home
    // selects 0 to 6 when the caret is at 3, and 0 to 3 when it is at 6.
    PlaceCaret(0, mCaret == mSelectionStart ? mSelectionEnd : mSelectionStart, modifiers);
}

void Editbox::CaretEnd(uint32_t modifiers)
{
    // The mirror of CaretHome: with 3 to 6 selected and the caret at 6, the anchor is 3 and the
    // selection grows to the end of the text.
    PlaceCaret(static_cast<uint32_t>(GetText().size()), mCaret == mSelectionEnd ? mSelectionStart : mSelectionEnd,
               modifiers);
}

bool Editbox::OnPositionChanged(WidgetEventArgs& e)
{
    return LaunchEvent(L"PositionChanged", e);
}

bool Editbox::OnEditboxFull(WidgetEventArgs& e)
{
    return LaunchEvent(L"EditboxFull", e);
}

// ---- Keys ------------------------------------------------------------------------------------------

// After the last run of blanks before the position, the start of the word before it (0 when none).
uint32_t Editbox::WordStartBefore(uint32_t position) const
{
    const std::wstring& text = GetText();
    uint32_t i = std::min<uint32_t>(position, static_cast<uint32_t>(text.size()));
    // Only the space character separates words. In "one two  " from position 9, this loop stops at
    // 7 and the next one at 4, the start of "two".
    while (i > 0 && text[i - 1] == L' ')
        --i;
    while (i > 0 && text[i - 1] != L' ')
        --i;
    return i;
}

// The first non-blank after the first blank at or after the position (the end of the text when none).
uint32_t Editbox::NextWordStart(uint32_t position) const
{
    const std::wstring& text = GetText();
    const auto length = static_cast<uint32_t>(text.size());
    uint32_t i = std::min(position, length);
    // From inside a word this runs to its end; from a blank it does nothing and only the second
    // loop moves. In "one two" position 0 gives 3, then 4.
    while (i < length && text[i] != L' ')
        ++i;
    while (i < length && text[i] == L' ')
        ++i;
    return i;
}

void Editbox::Backspace(bool word)
{
    if (mSelectionStart < mSelectionEnd) {
        DeleteSelection();
        return;
    }
    if (mCaret == 0) return;
    // With Ctrl, "one two" and the caret at 7 give 4, so "two" goes and "one " stays. The count is
    // taken from the old caret, which is why the caret moves only after the erase.
    const uint32_t from = word ? WordStartBefore(mCaret) : mCaret - 1;
    EraseText(from, mCaret - from);
    SetCaretPos(from);
    CollapseSelection();
    TextChangedNow();
}

void Editbox::Delete(bool word)
{
    if (mSelectionStart < mSelectionEnd) {
        DeleteSelection();
        return;
    }
    if (mCaret >= GetText().size()) return;
    // With Ctrl the blanks after the word go too: "one two" with the caret at 0 becomes "two". The
    // caret keeps its index, so no PositionChanged is launched.
    const uint32_t to = word ? NextWordStart(mCaret) : mCaret + 1;
    EraseText(mCaret, to - mCaret);
    CollapseSelection();
    TextChangedNow();
}

void Editbox::MoveLeft(bool word, bool shift)
{
    SetCaretPos(word ? WordStartBefore(mCaret) : (mCaret > 0 ? mCaret - 1 : 0));
    // The caret has already moved, and its place tells which bound follows it. With 2 to 5
    // selected, going from 5 to 4 shrinks the selection to 2 to 4, and going from 2 to 1 widens it
    // to 1 to 5. The test for 0 keeps a selection that begins at 0 from collapsing when Left is
    // pressed again there.
    if (!shift)
        CollapseSelection();
    else if (mCaret != 0 && mCaret >= mSelectionStart)
        SetSelection(mSelectionStart, mCaret);
    else
        SetSelection(mCaret, mSelectionEnd);
}

void Editbox::MoveRight(bool word, bool shift)
{
    SetCaretPos(word ? NextWordStart(mCaret) : mCaret + 1);
    // The mirror of MoveLeft: with 2 to 5 selected, going from 2 to 3 leaves 3 to 5, and going
    // from 5 to 6 gives 2 to 6. The test for the text's end keeps a selection that ends there when
    // Right is pressed again.
    if (!shift)
        CollapseSelection();
    else if (mCaret != GetText().size() && mCaret <= mSelectionEnd)
        SetSelection(mCaret, mSelectionEnd);
    else
        SetSelection(mSelectionStart, mCaret);
}

// Ctrl+A, C, X, V; false for any other key.
bool Editbox::ClipboardKey(uint32_t scanCode)
{
    switch (scanCode) {
    case KeyA:
        SetSelection(0, static_cast<uint32_t>(GetText().size()));
        SetCaretPos(static_cast<uint32_t>(GetText().size()));
        return true;
    case KeyC: SetClipboardText(GetSelectedText()); return true;
    case KeyX:
        // The copy must come before the erase, which collapses the selection and would leave
        // nothing to copy.
        SetClipboardText(GetSelectedText());
        DeleteSelection();
        return true;
    case KeyV: Paste(); return true;
    default: return false;
    }
}

void Editbox::OnKeyDown(KeybEventArgs& e)
{
    // The text may have changed under the caret and the selection (SetText): they are clamped here.
    const auto length = static_cast<uint32_t>(GetText().size());
    mCaret = std::min(mCaret, length);
    SetSelection(std::min(mSelectionStart, length), std::min(mSelectionEnd, length));

    const bool ctrl = (e.modifiers & ModCtrl) != 0;
    const bool shift = (e.modifiers & ModShift) != 0;
    switch (e.scanCode) {
    case KeyBackspace: Backspace(ctrl); break;
    case KeyDelete: Delete(ctrl); break;
    case KeyLeft: MoveLeft(ctrl, shift); break;
    case KeyRight: MoveRight(ctrl, shift); break;
    case KeyHome: CaretHome(e.modifiers); break;
    case KeyEnd: CaretEnd(e.modifiers); break;
    default: {
        // A clipboard key ends here so that its letter is not typed as well. Other Ctrl
        // combinations, or all of them without "AllowCopyPaste", go on as ordinary characters to
        // the filter.
        if (ctrl && mAllowCopyPaste && ClipboardKey(e.scanCode)) break;
        wchar_t character = KeypadDigit(e.scanCode);
        if (character == 0) character = e.character;
        if (mAllowCyrillic) character = MapKeyboardLayoutChar(character);
        InsertChar(character);
    }
    }
    // Restarting the cycle keeps the caret shown for a full on time after a key, so it does not
    // vanish while typing.
    mBlinkPhase = 0.0f;
    mCaretVisible = true;
    ScrollCaretIntoView();
    // The base runs last, so "KeyDown" handlers find the text, caret and scroll already updated.
    Widget::OnKeyDown(e);
}

void Editbox::OnFocusGain(WidgetEventArgs& e)
{
    const auto length = static_cast<uint32_t>(GetText().size());
    // The selection is made only where Draw would also show it; Backspace right after gaining
    // focus then clears the whole text.
    if (mAllowCopyPaste) SetSelection(0, length);
    mBlinkPhase = 0.0f;
    mCaretVisible = true;
    SetCaretPos(length);
    Widget::OnFocusGain(e);
}

void Editbox::UpdateSelf(float dt)
{
    if (IsFocused()) {
        const float cycle = mCursorOnTime + mCursorOffTime;
        // The phase stays from 0 up to the cycle length: with 0.7 on and 0.7 off, 1.3 plus a step
        // of 0.2 wraps to about 0.1 and shows the caret again. A cycle of 0 is kept away from
        // fmod, which would give NaN.
        mBlinkPhase = cycle > 0.0f ? std::fmod(mBlinkPhase + dt, cycle) : 0.0f;
        mCaretVisible = mBlinkPhase < mCursorOnTime;
    }
    Widget::UpdateSelf(dt);
}

// ---- Measuring and drawing -------------------------------------------------------------------------

float Editbox::MeasurePrefix(const std::wstring& text, std::size_t count) const
{
    aFont* font = GetFont(true);
    if (!font) return 0.0f;
    return font->GetTextSize(text.substr(0, std::min(count, text.size()))).x;
}

void Editbox::ScrollCaretIntoView()
{
    aFont* font = GetFont(true);
    if (!font) return;
    const float size = GetFontSize(true);
    const float caretX = MeasurePrefix(GetText(), mCaret) * size;
    const float cursorWidth = font->GetTextSize(std::wstring(1, mCursorChar)).x * size;
    const auto width = static_cast<float>(GetWidth());
    // In a box 100 wide, a caret at 120 with a cursor 4 wide gives -24, placing the cursor at 96
    // to 100. Moving back to 10 would put it at -14, so the offset becomes -10. The first branch
    // only lowers the offset and the second gives -caretX, so it never rises above 0.
    if (caretX + cursorWidth + mScrollOffset > width)
        mScrollOffset = width - caretX - cursorWidth;
    else if (caretX + mScrollOffset < 0.0f)
        mScrollOffset = -caretX;
}

void Editbox::Draw()
{
    aFont* font = GetFont(true);
    aApplication* app = aApplication::GetApplication();
    aGraphServer* graph = app ? app->GetGraphServer() : nullptr;
    if (!font || !font->GetData() || !graph) return;
    const aShortRect saved = graph->GetClippingRegion();
    aShortRect clip;
    // Intersecting with the region already in force keeps the box inside whatever limits were set
    // around it.
    RectIntersection(saved, GetScreenRect(), clip);
    graph->SetClippingRegion(clip);

    const std::wstring& text = GetText();
    const float size = GetFontSize(true);
    const aVector2 scale(size, size);
    const float lineHeight = static_cast<float>(font->GetData()->mLineHeight) * size;
    const auto left = static_cast<float>(GetScreenX());
    const float y = static_cast<float>(GetScreenY()) + (static_cast<float>(GetHeight()) - lineHeight) / 2.0f;
    float x = left + mScrollOffset;
    // Centring holds only while nothing is scrolled, since a scrolled text has to follow the
    // caret. A text 80 wide in a box 200 wide starts 60 from the left edge.
    if (mCentered && mScrollOffset >= 0.0f)
        x = left + (static_cast<float>(GetWidth()) - MeasurePrefix(text, text.size()) * size) / 2.0f;
    const float alpha = GetAlpha(false);
    const bool enabled = IsEnabled(false);

    // The highlight is drawn before the text so that the letters lie on top of it.
    if (mAllowCopyPaste && mSelectionStart < mSelectionEnd && IsFocused() && enabled) {
        if (aGDI* gdi = SharedGDI()) {
            gdi->mColor = Faded(mSelectionColor, alpha);
            gdi->DrawRect(x + MeasurePrefix(text, mSelectionStart) * size, y,
                          font->GetTextSize(GetSelectedText()).x * size, lineHeight, true);
        }
    }
    font->DrawText(aVector2(x, y), text, mForceIntXY, Faded(enabled ? mNormalTextColor : mDisabledTextColor, alpha),
                   &scale);
    if (IsFocused() && enabled && mCaretVisible) {
        // The caret's offset within the text is cut to whole units, so 37.8 becomes 37; x itself
        // may still have a fraction.
        const float caretX = x + (text.empty() ? 0.0f : std::trunc(MeasurePrefix(text, mCaret) * size));
        font->DrawText(aVector2(caretX, y), std::wstring(1, mCursorChar), mForceIntXY, Faded(mCursorColor, alpha),
                       &scale);
    }
    // Without this, whatever is drawn next would stay cut to this box; the early return above
    // leaves before the region is changed.
    graph->SetClippingRegion(saved);
}

} // namespace Qorv::GUI
