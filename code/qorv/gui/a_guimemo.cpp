/*
 * Turns the edit box's single text into laid-out lines and keeps caret, scrolling, drawing and
 * history working on them. Edits store new text and flag the layout; the next update or caret move
 * runs RebuildLayout, which fills mLines through BreakLines and then sizes the scroll bars.
 * FindLine maps a text index to its line, and caret moves, scrolling into view and Home or End
 * build on it. The bars report back through OnHScroll and OnVScroll, whose offsets Draw uses. Draw
 * itself does not lay out, so it shows the lines of the last layout.
 */
#include "qorv/gui/a_guimemo.h"

#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_gdi.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiscrollbar.h"
#include "qorv/gui/a_guiscrolledtext.h"
#include "qorv/gui/a_guitextinput.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"memo", Memo);

// ---- History events ---------------------------------------------------------------------------------

void Memo::cInsertTextEvent::Undo()
{
    // The memo owns the history that holds this event, so the reference to the memo stays valid
    // for the event's life.
    mMemo.UndoInsert(mPosition, mText);
}

void Memo::cInsertTextEvent::Redo()
{
    mMemo.RedoInsert(mPosition, mText, mSelectOnRedo);
}

// The text may have been replaced since the edit was recorded: positions are clamped to it.
void Memo::UndoInsert(uint32_t position, const std::wstring& text)
{
    // The edit is made on a copy and handed back through StoreText, not through InsertChar or
    // EraseText, which would record it as a new event.
    std::wstring changed = GetText();
    position = std::min<uint32_t>(position, static_cast<uint32_t>(changed.size()));
    // A count that runs past the end of the text is cut by erase, so a text that has become
    // shorter loses just what is left there.
    changed.erase(position, text.size());
    StoreText(std::move(changed));
    // The lines must match the new text before SetCaretPos, which looks the caret up in them to
    // scroll it into view.
    RebuildLayout();
    SetSelection(position, position);
    SetCaretPos(position);
    TextChangedNow();
}

// Puts the text back at its clamped position. With "abc" at 3, the caret goes to 6 and the
// selection is 3 to 6 when select is set, else empty at 6. The undo of an erasure also arrives
// here, through the reverser.
void Memo::RedoInsert(uint32_t position, const std::wstring& text, bool select)
{
    std::wstring changed = GetText();
    position = std::min<uint32_t>(position, static_cast<uint32_t>(changed.size()));
    changed.insert(position, text);
    StoreText(std::move(changed));
    RebuildLayout();
    const auto after = static_cast<uint32_t>(position + text.size());
    SetSelection(select ? position : after, after);
    SetCaretPos(after);
    TextChangedNow();
}

// ---- Set-up -----------------------------------------------------------------------------------------

Memo::Memo(const std::wstring& name) : Editbox(name)
{
    // The registered pointers lead to members of the memo, so they stay valid as long as it does.
    Properties& p = mMemoProps;
    AddProperty(L"LineSpacing", &p.LineSpacing);
    AddProperty(L"WordWrap", &p.WordWrap);
    AddProperty(L"HistorySize", &p.HistorySize);
    AddProperty(L"ReadOnly", &p.ReadOnly);
    AddEvent(L"RebuildLayout");
}

Memo::~Memo() = default;

// Answers from these two words alone and does not ask the base class, unlike MainMenu::IsA; a
// further word must be added here.
bool Memo::IsA(const std::wstring& typeWord) const
{
    return typeWord == L"Memo" || typeWord == L"Editbox";
}

// Applies just the properties that were set, so the others keep their present values. A layout is
// asked for only when a value that shapes it really changes.
void Memo::EndFillProperties()
{
    Editbox::EndFillProperties();
    const Properties& p = mMemoProps;
    if (p.LineSpacing.isSet) {
        const float spacing = StringToFloat(p.LineSpacing.value);
        if (spacing != mLineSpacing) mLayoutDirty = true;
        mLineSpacing = spacing;
    }
    if (p.WordWrap.isSet) {
        const bool wrap = StringToBool(p.WordWrap.value);
        if (wrap != mWordWrap) mLayoutDirty = true;
        mWordWrap = wrap;
    }
    if (p.HistorySize.isSet) SetHistorySize(StringToInt(p.HistorySize.value));
    if (p.ReadOnly.isSet) {
        const bool readOnly = StringToBool(p.ReadOnly.value);
        // Read only counts as a layout change because RebuildLayout strips leading blanks from the
        // lines in that mode.
        if (readOnly != mReadOnly) mLayoutDirty = true;
        mReadOnly = readOnly;
    }
}

// A size of 0 or below throws away the recorded edits along with the history. A new positive size
// on an existing history changes its limit and keeps the object.
void Memo::SetHistorySize(int32_t size)
{
    if (size <= 0) {
        mHistory.reset();
        return;
    }
    if (!mHistory) mHistory = std::make_unique<Utils::aHistory>(64);
    mHistory->SetLimit(static_cast<uint32_t>(size));
}

// Looks the bar up by the memo's name plus the suffix. A missing widget, or one of that name that
// is not a Scrollbar, gives null, and the code that uses the bars checks for it.
Scrollbar* Memo::AdoptScrollbar(const wchar_t* suffix, bool (Memo::*handler)(const EventArgs&), Scrollbar* bound)
{
    auto* bar = dynamic_cast<Scrollbar*>(FindChild(GetName() + suffix, true));
    if (!bar) return nullptr;
    if (bar->GetParent() != this) AddChild(bar);
    // A second Initialize finds the bar bound already: it stays subscribed once.
    if (bar != bound) bar->SubscribeEvent(L"PositionChanged", this, handler);
    return bar;
}

void Memo::Initialize()
{
    Widget::Initialize();
    mHorzScroll = AdoptScrollbar(L"_auto_hscroll", &Memo::OnHScroll, mHorzScroll);
    mVertScroll = AdoptScrollbar(L"_auto_vscroll", &Memo::OnVScroll, mVertScroll);
    // The offsets are cleared after this call, so a position event raised while the pages are set
    // cannot leave another start value.
    SetScrollPages(mHorzScroll, mVertScroll, GetWidth(), GetHeight());
    mHorzOffset = 0.0f;
    mVertOffset = 0.0f;
}

// ---- Layout -----------------------------------------------------------------------------------------

float Memo::GetLineStep() const
{
    return FontLineStep(GetFont(true), GetFontSize(true), mLineSpacing);
}

// Measures the string as a whole with the font, whereas BreakLines adds up single glyph widths to
// find the wrap. Without a font the width is 0.
float Memo::MeasureWidth(const std::wstring& text) const
{
    aFont* font = GetFont(true);
    return font ? font->GetTextSize(text).x : 0.0f;
}

// Needs a font with data, an empty mLines and a zero mWidestLine, which RebuildLayout provides.
// With glyphs 10 wide and a box of 50, "ab cdef" takes "ab cd" up to d, where 40 + 10 reaches the
// box; the line goes back to "ab " as [0, 3) and "cdef" becomes [3, 7).
bool Memo::BreakLines(const std::wstring& text)
{
    aFontDetail::aQorvFontData& data = *GetFont(true)->GetData();
    const auto boxWidth = static_cast<float>(GetWidth());
    const std::size_t length = text.size();
    bool dropped = false;
    uint32_t running = 0; // index in the laid-out text (characters without width left out)
    std::size_t at = 0;   // index in the given text
    while (at < length) {
        Line line;
        line.start = running;
        float width = 0.0f;
        std::size_t lastSpace = std::wstring::npos; // in line.text
        // Needed because dropped characters make an index in line.text differ from the one in the
        // given text; going back to a blank has to find its place in the latter.
        std::vector<std::size_t> from;              // the given text's index of each character taken
        while (at < length) {
            const wchar_t c = text[at];
            // A line feed closes its line and is taken before the glyph lookup, so it is kept
            // whatever width the font gives it.
            if (c == L'\n') {
                line.text += c;
                from.push_back(at);
                ++running;
                ++at;
                break;
            }
            const int32_t advance = data.GetGlyph(static_cast<uint32_t>(c)).rect.width;
            // The test for an empty line guarantees progress: in a box narrower than one glyph,
            // each line still takes a character instead of looping for ever.
            if (mWordWrap && !line.text.empty() && static_cast<float>(advance) + width >= boxWidth) {
                if (c == L' ') {
                    // A blank that does not fit stays at the end of the line.
                    line.text += c;
                    ++running;
                    ++at;
                } else if (lastSpace != std::wstring::npos && lastSpace + 1 < line.text.size()) {
                    // The word moves whole to the next line; its blank stays here.
                    at = from[lastSpace] + 1;
                    // The characters given back are read again for the next line, so they must
                    // leave the count. In the example 4 were taken and the blank is at 2: 4 - (4 -
                    // 2 - 1) = 3.
                    running -= static_cast<uint32_t>(line.text.size() - lastSpace - 1);
                    line.text.resize(lastSpace + 1);
                }
                // With no blank to go back to, a long word is split here and the current character
                // opens the next line.
                break;
            }
            // A line that has taken nothing takes one character whatever its width: the layout goes on.
            if (advance == 0) {
                // Reported to the caller, which must then store the shortened text, since the line
                // indices already leave this character out.
                dropped = true;
                ++at;
                continue;
            }
            if (c == L' ') lastSpace = line.text.size();
            line.text += c;
            from.push_back(at);
            ++running;
            ++at;
            width += static_cast<float>(advance);
        }
        line.end = running;
        mWidestLine = std::max(mWidestLine, MeasureWidth(line.text));
        mLines.push_back(std::move(line));
    }
    // After a closing line feed the caret has a line of its own.
    if (!mLines.empty() && !mLines.back().text.empty() && mLines.back().text.back() == L'\n')
        mLines.push_back(Line{running, running + 1, std::wstring()});
    return dropped;
}

// Must agree with BreakLines on what is dropped, the line feed's exemption included. Without font
// data nothing counts as dropped.
bool Memo::IsDroppedByLayout(wchar_t character) const
{
    if (character == L'\n') return false;
    aFont* font = GetFont(true);
    return font && font->GetData() && font->GetData()->GetGlyph(static_cast<uint32_t>(character)).rect.width == 0;
}

// Without a font or its data the old lines and the dirty flag stay as they are, so a later update
// tries again.
void Memo::RebuildLayout()
{
    aFont* font = GetFont(true);
    if (!font || !font->GetData()) return;
    mLayoutDirty = false;
    mWidestLine = 0.0f;
    mLines.clear();
    if (!GetText().empty() && BreakLines(GetText())) {
        std::wstring joined;
        // The text is joined before the read-only trimming below; done after it, the stored text
        // would lose its leading blanks.
        for (const Line& line : mLines)
            joined += line.text;
        StoreText(std::move(joined));
    }
    // The text may have become shorter, and the caret must not lie past its end when
    // UpdateScrollRange looks for its line.
    mCaret = std::min<uint32_t>(mCaret, static_cast<uint32_t>(GetText().size()));
    if (mReadOnly)
        for (Line& line : mLines) {
            // Changes the line's text but not start and end, so the text can be shorter than end -
            // start; readers of a column clamp to the text's size. A line of blanks alone is kept.
            const std::size_t first = line.text.find_first_not_of(L' ');
            if (first != std::wstring::npos) line.text.erase(0, first);
        }
    // One line more than there are leaves room below the last: 3 lines with a step of 20 give 80.
    mContentHeight = mLines.empty() ? 0.0f : static_cast<float>(mLines.size() + 1) * GetLineStep();
    UpdateScrollRange(mHorzScroll, mWidestLine + static_cast<float>(font->GetData()->mLineHeight));
    UpdateScrollRange(mVertScroll, mContentHeight);
    // Raised last, when the lines, the caret limit and the bars' ranges are up to date for the
    // handlers.
    WidgetEventArgs e(this);
    LaunchEvent(L"RebuildLayout", e);
}

// Keeps the bar's value when the range changes, except that with the caret on the last line it
// asks for the end, so the view follows text being added. The first range, from a size of 0, keeps
// the value too.
void Memo::UpdateScrollRange(Scrollbar* bar, float size)
{
    if (!bar || bar->GetDocumentSize() == size) return;
    float value = bar->GetValue();
    const int32_t line = FindLine(mCaret);
    if (bar->GetDocumentSize() != 0.0f && (mLines.empty() || line == static_cast<int32_t>(mLines.size()) - 1))
        value = size;
    // The range goes first, so that the value is set against the new size and not the old one.
    bar->SetDocumentSize(size);
    bar->SetValue(value);
}

int32_t Memo::FindLine(uint32_t position) const
{
    if (mLines.empty()) return -1;
    // The end of the text lies in no half-open range, so it is tested first: for "abc" as [0, 3),
    // position 3 would otherwise give -1. "ab\n" has the extra line [3, 4), which the loop finds
    // for position 3.
    if (position == mLines.back().end) return static_cast<int32_t>(mLines.size()) - 1;
    for (std::size_t i = 0; i < mLines.size(); ++i)
        if (mLines[i].start <= position && position < mLines[i].end) return static_cast<int32_t>(i);
    return -1;
}

void Memo::EnsureLineVisible(int32_t line)
{
    if (!mVertScroll || !mVertScroll->IsVisible(false) || line < 0 || line >= static_cast<int32_t>(mLines.size()))
        return;
    const float step = GetLineStep();
    const float top = static_cast<float>(line) * step;
    const float value = mVertScroll->GetValue();
    const float d = top - value;
    const auto height = static_cast<float>(GetHeight());
    if (d < 0.0f)
        mVertScroll->SetValue(top);
    else if (d >= height - step)
        mVertScroll->SetValue(value + (d - height) + 2.0f * step);
}

void Memo::EnsureCaretVisible()
{
    aFont* font = GetFont(true);
    const int32_t index = FindLine(mCaret);
    if (!mHorzScroll || !mHorzScroll->IsVisible(false) || index < 0 || !font || !font->GetData()) return;
    const Line& line = mLines[static_cast<std::size_t>(index)];
    // The caret may lie past a line's text, as when leading blanks were stripped, and is held at
    // its end.
    const std::size_t offset = std::min<std::size_t>(mCaret - line.start, line.text.size());
    const float x = MeasureWidth(line.text.substr(0, offset));
    const float value = mHorzScroll->GetValue();
    const auto lineHeight = static_cast<float>(font->GetData()->mLineHeight);
    if (x - value < 0.0f)
        mHorzScroll->SetValue(x);
    else if (x - value >= static_cast<float>(GetWidth()) - lineHeight)
        mHorzScroll->SetValue(x - mHorzScroll->GetPageSize() + lineHeight);
}

// ---- Caret ------------------------------------------------------------------------------------------

void Memo::SetCaretPos(uint32_t index)
{
    Editbox::SetCaretPos(index);
    // Lines of an older text would give a wrong line or none, so a flagged layout is brought up to
    // date before the caret is looked up.
    if (mLayoutDirty) RebuildLayout();
    EnsureLineVisible(FindLine(mCaret));
    EnsureCaretVisible();
}

void Memo::MoveCaretLines(uint32_t modifiers, int32_t delta)
{
    if (GetText().empty() || mLines.empty()) return;
    const int32_t found = FindLine(mCaret);
    const int32_t current = found < 0 ? 0 : found;
    const int32_t last = static_cast<int32_t>(mLines.size()) - 1;
    // Added in 64 bits because a page move may pass the greatest 32-bit delta; the sum is then
    // held to the existing lines.
    const auto target = static_cast<int32_t>(std::clamp<int64_t>(int64_t{current} + delta, 0, last));
    if (target == current) return;
    const Line& from = mLines[static_cast<std::size_t>(current)];
    const Line& to = mLines[static_cast<std::size_t>(target)];
    int64_t caret = int64_t{mCaret} + to.start - from.start;
    // A shorter target line stops the caret at its last own position, since its end belongs to the
    // next line. From 8 in [3, 10) up to [0, 3): 8 + 0 - 3 = 5, held at 2.
    if (caret >= int64_t{to.end} - 1) caret = int64_t{to.end} - 1;
    caret = std::max<int64_t>(caret, to.start);
    // The anchor is the end of the selection opposite the caret, so extending it moves the caret's
    // side.
    PlaceCaret(static_cast<uint32_t>(caret), mCaret == mSelectionStart ? mSelectionEnd : mSelectionStart, modifiers);
}

// A caret without a line goes to 0.
void Memo::CaretHome(uint32_t modifiers)
{
    const uint32_t anchor = mCaret == mSelectionStart ? mSelectionEnd : mSelectionStart;
    const int32_t line = FindLine(mCaret);
    PlaceCaret(line < 0 ? 0 : mLines[static_cast<std::size_t>(line)].start, anchor, modifiers);
}

void Memo::CaretEnd(uint32_t modifiers)
{
    const uint32_t anchor = mCaret == mSelectionEnd ? mSelectionStart : mSelectionEnd;
    const int32_t line = FindLine(mCaret);
    const bool lastOrNone = line < 0 || line == static_cast<int32_t>(mLines.size()) - 1;
    // On an inner line end is already the next line's start, so the caret stops one before it: in
    // [0, 3) at 2, ahead of the closing line feed or blank.
    PlaceCaret(lastOrNone ? static_cast<uint32_t>(GetText().size()) : mLines[static_cast<std::size_t>(line)].end - 1,
               anchor, modifiers);
}

// ---- Editing ----------------------------------------------------------------------------------------

bool Memo::InsertChar(wchar_t character)
{
    if (mReadOnly) return false;
    if (character != L'\n') {
        character = FilterChar(character);
        // A filtered character counts as handled: true lets Paste go on with the next one, while
        // false ends the paste.
        if (character == 0) return true;
    }
    // The layout would take it out again, leaving the caret and the history past it.
    if (IsDroppedByLayout(character)) return true;
    if (mMaxLength != 0 && GetText().size() >= mMaxLength) return false;
    // Goes before the text is copied and the caret read, because it changes both.
    if (mSelectionStart < mSelectionEnd) DeleteSelection();
    std::wstring changed = GetText();
    const uint32_t at = std::min<uint32_t>(mCaret, static_cast<uint32_t>(changed.size()));
    changed.insert(changed.begin() + at, character);
    StoreText(std::move(changed));
    if (mHistory && !mHistoryGuard)
        mHistory->AddEvent(std::make_unique<cInsertTextEvent>(at, std::wstring(1, character), *this, false));
    TextChangedNow();
    SetCaretPos(at + 1);
    CollapseSelection();
    mLayoutDirty = true;
    return true;
}

// Records the erasure as a reversed insertion, so its undo puts the text back. Several characters
// come back selected, a single one leaves just the caret after it.
void Memo::EraseText(uint32_t index, uint32_t count)
{
    const std::wstring& text = GetText();
    if (index >= text.size()) return; // nothing there to erase
    // Copied before the base class erases, as text refers to the memo's live text; substr also
    // cuts a count that runs past the end.
    const std::wstring erased = text.substr(index, count);
    if (mHistory && !mHistoryGuard)
        mHistory->AddEvent(std::make_unique<Utils::aHistory::aEventReverser>(
            std::make_unique<cInsertTextEvent>(index, erased, *this, erased.size() > 1)));
    Editbox::EraseText(index, count);
}

void Memo::Paste()
{
    if (mReadOnly) return;
    if (!mHistory || mHistoryGuard) {
        Editbox::Paste();
        return;
    }
    // Done before the guard is raised, so removing the selection can be recorded as an edit apart
    // from the paste.
    if (mSelectionStart < mSelectionEnd) DeleteSelection();
    const uint32_t at = mCaret;
    std::wstring inserted;
    // While it is set, InsertChar and EraseText record nothing; otherwise a paste of ten
    // characters would take ten undo steps.
    mHistoryGuard = true;
    for (const wchar_t character : GetClipboardText()) {
        const std::size_t before = GetText().size();
        if (!InsertChar(character)) break;
        // Collects what really went in, read back from before the caret: the filter may change or
        // swallow a character, and redo must insert the same text that undo removes.
        if (GetText().size() > before && mCaret > 0) inserted += GetText()[mCaret - 1];
    }
    mHistoryGuard = false;
    // Also when nothing went in: an empty event, which clears the redo list.
    mHistory->AddEvent(std::make_unique<cInsertTextEvent>(at, inserted, *this, true));
}

// ---- Events -----------------------------------------------------------------------------------------

void Memo::OnKeyDown(KeybEventArgs& e)
{
    const bool ctrl = (e.modifiers & ModCtrl) != 0;
    const float step = GetLineStep();
    switch (e.scanCode) {
    case KeyBackspace:
    case KeyC:
    case KeyV:
    // Flagged ahead of the edit box's own handling, so a caret move made there lays out first.
    case KeyDelete: mLayoutDirty = true; break;
    case KeyEnter: InsertChar(L'\n'); break;
    case KeyZ:
    case KeyY:
        if (ctrl && mHistory) {
            if (e.scanCode == KeyZ)
                mHistory->Undo();
            else
                mHistory->Redo();
            // Goes round the edit box's key handling, so Ctrl+Z and Ctrl+Y do no more than the
            // history step at that level.
            Widget::OnKeyDown(e);
            return;
        }
        break;
    case KeyUp:
        if (ctrl) {
            if (mVertScroll) mVertScroll->SetValue(mVertScroll->GetValue() + step);
        } else {
            MoveCaretLines(e.modifiers, -1);
        }
        break;
    case KeyDown:
        if (ctrl) {
            if (mVertScroll) mVertScroll->SetValue(mVertScroll->GetValue() - step);
        } else {
            MoveCaretLines(e.modifiers, 1);
        }
        break;
    case KeyPageUp:
    case KeyPageDown: {
        // A tiny line step gives more lines than 32 bits hold: held at the greatest, which the move
        // limits to the text's lines.
        const int32_t page = step > 0.0f ? Math::SaturatingCast<int32_t>(static_cast<float>(GetHeight()) / step) : 0;
        // A box 110 high with a step of 20 moves 5 whole lines, and a step of 0 moves none.
        MoveCaretLines(e.modifiers, e.scanCode == KeyPageUp ? -page : page);
        break;
    }
    case KeyHome:
        // Names the edit box's version because a plain CaretHome here is the memo's own and would
        // stop at the start of the line.
        if (ctrl) Editbox::CaretHome(e.modifiers);
        break;
    case KeyEnd:
        if (ctrl) Editbox::CaretEnd(e.modifiers);
        break;
    default: break;
    }
    Editbox::OnKeyDown(e);
}

// A read-only memo takes the plain widget's path and leaves out the edit box's focus handling.
void Memo::OnFocusGain(WidgetEventArgs& e)
{
    if (mReadOnly)
        Widget::OnFocusGain(e);
    else
        Editbox::OnFocusGain(e);
}

// Flags the layout instead of building it, so several changes before the next update cost one
// layout.
void Memo::OnTextChanged(WidgetEventArgs& e)
{
    mLayoutDirty = true;
    Widget::OnTextChanged(e);
}

void Memo::OnFontChanged(WidgetEventArgs& e)
{
    mLayoutDirty = true;
    Widget::OnFontChanged(e);
}

// The wrap depends on the box width, so the lines must be broken again; the bars' pages follow the
// new size at once.
void Memo::OnSized(WidgetEventArgs& e)
{
    mLayoutDirty = true;
    SetScrollPages(mHorzScroll, mVertScroll, GetWidth(), GetHeight());
    Widget::OnSized(e);
}

void Memo::OnMouseWheel(MouseEventArgs& e)
{
    WheelScroll(mVertScroll, e.wheel, GetLineStep());
    Widget::OnMouseWheel(e);
}

bool Memo::OnHScroll(const EventArgs&)
{
    if (!mHorzScroll) return true;
    mHorzOffset = mHorzScroll->GetValue();
    // The offset is set here as well, so it is right whether or not SetValue raises the event
    // again.
    if (mHorzOffset < 0.0f) {
        mHorzScroll->SetValue(0.0f);
        mHorzOffset = 0.0f;
    }
    return true;
}

bool Memo::OnVScroll(const EventArgs&)
{
    if (!mVertScroll) return true;
    mVertOffset = mVertScroll->GetValue();
    // Draw turns this offset into a line index without a sign, so it must not stay negative.
    if (mVertOffset < 0.0f) {
        mVertScroll->SetValue(0.0f);
        mVertOffset = 0.0f;
    }
    return true;
}

void Memo::UpdateSelf(float dt)
{
    // Runs ahead of the edit box's update, so changes flagged since the last frame are in the
    // lines before they are drawn.
    if (mLayoutDirty) RebuildLayout();
    Editbox::UpdateSelf(dt);
}

// ---- Drawing ----------------------------------------------------------------------------------------

void Memo::Draw()
{
    aFont* font = GetFont(true);
    aApplication* app = aApplication::GetApplication();
    aGraphServer* graph = app ? app->GetGraphServer() : nullptr;
    if (!font || !font->GetData() || !graph) return;
    // Taken after the early return above; from here on both ways out must put the saved region
    // back, or later drawing would stay clipped to this box.
    const aShortRect saved = ClipScrolledAxes(*graph, GetScreenRect(), mHorzScroll != nullptr, mVertScroll != nullptr);

    const float alpha = GetAlpha(false);
    aFColor colour = IsEnabled(false) ? mNormalTextColor : mDisabledTextColor;
    colour.a = alpha;
    const uint32_t textColour = ArgbFromColor(colour);
    const float size = GetFontSize(true);
    const aVector2 scale(size, size);
    const float inherited = GetFontSize(false);
    const aVector2 caretScale(inherited, inherited);
    const float lineHeight = static_cast<float>(font->GetData()->mLineHeight);
    const bool editing = IsFocused() && IsEnabled(false) && !mReadOnly;
    // Horizontal scrolling shifts the drawing by the exact offset, while vertical scrolling below
    // goes by whole lines.
    const float x = static_cast<float>(GetScreenX()) - mHorzOffset;
    const auto drawCaret = [&](float caretX, float y) {
        if (editing && mCaretVisible)
            font->DrawText(aVector2(caretX, y), std::wstring(1, mCursorChar), true, Faded(mCursorColor, alpha),
                           &caretScale);
    };
    // Empty text has no lines, so the caret is drawn at the box's start.
    if (mLines.empty()) {
        drawCaret(x, static_cast<float>(GetScreenY()));
        graph->SetClippingRegion(saved);
        return;
    }
    const float step = GetLineStep();
    const auto bottom = static_cast<float>(GetScreenY() + GetHeight());
    const std::size_t first = step > 0.0f ? Math::SaturatingCast<std::size_t>(mVertOffset / step) : 0;
    float y = static_cast<float>(GetScreenY());
    for (std::size_t i = first; i < mLines.size() && y < bottom; ++i, y += step) {
        const Line& line = mLines[i];
        // The last line also takes a caret at the very end of the text; on other lines that
        // position belongs to the next one.
        const uint32_t end = i + 1 == mLines.size() ? line.end + 1 : line.end;
        if (mAllowCopyPaste && editing && mSelectionStart < mSelectionEnd) {
            // Cuts the selection to this line: 2 to 6 over [0, 4) and [4, 9) gives 2 to 4, then 4
            // to 6.
            const uint32_t from = std::max(mSelectionStart, line.start);
            const uint32_t to = std::min(mSelectionEnd, line.end);
            if (from < to) {
                if (aGDI* gdi = SharedGDI()) {
                    // The start is clamped because substr throws when it lies past the end of the
                    // string.
                    const std::wstring before = line.text.substr(0, std::min<std::size_t>(from - line.start, line.text.size()));
                    const std::wstring part = line.text.substr(std::min<std::size_t>(from - line.start, line.text.size()), to - from);
                    gdi->mColor = Faded(mSelectionColor, alpha);
                    gdi->DrawRect(x + MeasureWidth(before), y, MeasureWidth(part), inherited * lineHeight, true);
                }
            }
        }
        // Drawn after the selection's rectangle, so the characters stay visible on top of it.
        font->DrawText(aVector2(x, y), line.text, mForceIntXY, textColour, &scale);
        if (line.start <= mCaret && mCaret < end) {
            const std::size_t offset = std::min<std::size_t>(mCaret - line.start, line.text.size());
            drawCaret(x + MeasureWidth(line.text.substr(0, offset)), y);
        }
    }
    graph->SetClippingRegion(saved);
}

} // namespace Qorv::GUI
