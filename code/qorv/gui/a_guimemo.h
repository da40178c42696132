#pragma once
// The multi-line text widget ("memo"): an edit box whose text is broken into lines at line feeds and,
// with "WordWrap" (on by default), at the box width, a word that does not fit moving whole to the next
// line. Two optional scroll bars, declared among its descendants as "<name>_auto_hscroll" and
// "<name>_auto_vscroll" and made its children, scroll it; the caret moves by lines (Up, Down) and pages,
// Home and End go to the ends of the caret's line (with Ctrl to the ends of the text), Enter inserts a
// line feed, the wheel and Ctrl+Up/Down scroll. "ReadOnly" refuses insertion (typing, Enter, paste) and
// draws no caret or selection; Backspace, Delete, cut, undo and redo still change the text. With
// "HistorySize" above 0 the memo keeps that many edits for Ctrl+Z (undo) and Ctrl+Y (redo): a typed
// character, an erasure and a whole paste are one edit each. There is no width limit; "MaxLength"
// limits the characters. Layout changes are made lazily (next update, caret move, undo or redo) and end
// with "RebuildLayout". Measuring uses the memo's own font, unscaled. Main thread only.
#include "qorv/gui/a_guieditbox.h"
#include "qorv/util/a_history.h"

#include <memory>
#include <string>
#include <vector>

namespace Qorv::GUI {

class Scrollbar;

class Memo : public Editbox {
public:
    // One laid-out line: text indices [start, end) and its characters (a closing line feed included).
    // A text ending in a line feed has an extra empty last line: start = length, end = length + 1.
    struct Line {
        uint32_t start = 0;
        uint32_t end = 0;
        std::wstring text;
    };

    // An insertion of its text at its position; wrapped in a reverser, the erasure of that text there.
    // Undo and redo change the memo's text directly and record nothing.
    class cInsertTextEvent : public Utils::aHistory::aEvent {
    public:
        cInsertTextEvent(uint32_t position, std::wstring text, Memo& memo, bool selectOnRedo)
            : mPosition(position), mText(std::move(text)), mMemo(memo), mSelectOnRedo(selectOnRedo)
        {
        }
        void Undo() override;
        void Redo() override;

    private:
        uint32_t mPosition;
        std::wstring mText;
        Memo& mMemo;
        bool mSelectOnRedo;
    };

    explicit Memo(const std::wstring& name);
    ~Memo() override;

    // The edit box's, then "LineSpacing", "WordWrap", "HistorySize", "ReadOnly".
    void EndFillProperties() override;
    const wchar_t* GetTypeName() const override { return L"Memo"; }
    bool IsA(const std::wstring& typeWord) const override;
    // Finds and adopts the scroll bars; both offsets 0.
    void Initialize() override;
    // The visible lines, the caret and the selection, clipped to the box along the axes with a bar.
    void Draw() override;
    // Lays out when due, then the caret blink.
    void UpdateSelf(float dt) override;
    // One line step per wheel step through the vertical bar, then "MouseWheel".
    void OnMouseWheel(MouseEventArgs& e) override;
    void OnFocusGain(WidgetEventArgs& e) override;
    void OnKeyDown(KeybEventArgs& e) override;
    void OnTextChanged(WidgetEventArgs& e) override;
    void OnFontChanged(WidgetEventArgs& e) override;
    void OnSized(WidgetEventArgs& e) override;
    // Then lays out when due and scrolls the caret's line and column into view.
    void SetCaretPos(uint32_t index) override;
    // A line feed as it is, other characters through the filter; false when read only or full. A character
    // the layout drops (a glyph without width) is accepted and left out. Leaves the layout flagged for the
    // next update (after moving the caret, which lays out first).
    bool InsertChar(wchar_t character) override;
    // Erases in every case (read only too); recorded in the history.
    void EraseText(uint32_t index, uint32_t count) override;
    // One history event for the whole paste (also an empty one when nothing went in); nothing when read
    // only.
    void Paste() override;
    // Start and end of the caret's line.
    void CaretHome(uint32_t modifiers) override;
    void CaretEnd(uint32_t modifiers) override;

    // "PositionChanged" of the bars: the offsets follow the values (a negative one is set back to 0).
    virtual bool OnHScroll(const EventArgs& args);
    virtual bool OnVScroll(const EventArgs& args);

    void RebuildLayout();
    // The line of the text position: the last line at its end, else the line with start <= position < end
    // (a position at a wrap belongs to the following line); -1 for none.
    int32_t FindLine(uint32_t position) const;
    // Own font size x (line height + the font's line spacing + "LineSpacing"); 0 without a font.
    float GetLineStep() const;
    void EnsureLineVisible(int32_t line);
    void EnsureCaretVisible();
    // Moves the caret by lines, keeping its distance from the line start; Shift (bit 1) extends the selection.
    void MoveCaretLines(uint32_t modifiers, int32_t delta);
    // Above 0: the history with that limit; else none.
    void SetHistorySize(int32_t size);

    const std::vector<Line>& GetLines() const { return mLines; }
    float GetContentHeight() const { return mContentHeight; }
    float GetWidestLine() const { return mWidestLine; }
    bool IsLayoutDirty() const { return mLayoutDirty; }
    float GetHorzOffset() const { return mHorzOffset; }
    float GetVertOffset() const { return mVertOffset; }
    Scrollbar* GetHorzScrollbar() const { return mHorzScroll; }
    Scrollbar* GetVertScrollbar() const { return mVertScroll; }
    bool IsWordWrap() const { return mWordWrap; }
    bool IsReadOnly() const { return mReadOnly; }
    Utils::aHistory* GetHistory() const { return mHistory.get(); }

private:
    void UpdateScrollRange(Scrollbar* bar, float size);
    Scrollbar* AdoptScrollbar(const wchar_t* suffix, bool (Memo::*handler)(const EventArgs&), Scrollbar* bound);
    // Lays out the text into mLines; true when characters without width were dropped.
    bool BreakLines(const std::wstring& text);
    // A character that the layout drops (a glyph without width).
    bool IsDroppedByLayout(wchar_t character) const;
    float MeasureWidth(const std::wstring& text) const;
    // The direct text changes of undo and redo.
    void UndoInsert(uint32_t position, const std::wstring& text);
    void RedoInsert(uint32_t position, const std::wstring& text, bool select);

    std::vector<Line> mLines;
    float mContentHeight = 0.0f;
    float mWidestLine = 0.0f;
    bool mLayoutDirty = false;
    float mHorzOffset = 0.0f;
    float mVertOffset = 0.0f;
    Scrollbar* mHorzScroll = nullptr;
    Scrollbar* mVertScroll = nullptr;
    bool mWordWrap = true;
    bool mReadOnly = false;
    float mLineSpacing = 0.0f;
    std::unique_ptr<Utils::aHistory> mHistory;
    bool mHistoryGuard = false;

    struct Properties {
        PropertyRecord LineSpacing, WordWrap, HistorySize, ReadOnly;
    } mMemoProps;
};

} // namespace Qorv::GUI
