// The memo: how its text breaks into lines (line feeds, word wrap, characters without width, read only),
// the line step and content height, scrolling a line into view, moving the caret by lines, the undo
// history of typing, erasing and pasting, a read-only memo refusing insertion, and its drawing read back.
// Keys arrive as the GUI server delivers them; the font "mono" is 6 pixels a character, lines 10 high.
#include "widget_fixture.h"
#include "qorv/gui/a_guikeyboard.h"
#include "qorv/gui/a_guimemo.h"
#include "qorv/gui/a_guiscrollbar.h"
#include "qorv/gui/a_guitextinput.h"

#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Qorv::GUI;

namespace {

const std::filesystem::path kMemoHere = std::filesystem::path(QORV_TEST_DIR);

constexpr uint32_t kMemoBackspace = 14, kY = 21, kMemoEnter = 28, kZ = 44, kMemoX = 45, kMemoV = 47, kMemoHome = 199, kUp = 200,
                   kPageUp = 201, kMemoEnd = 207, kDown = 208, kPageDown = 209, kMemoDelete = 211;

// A memo "Note" of width x height with the mono font, a vertical scroll bar and the further property lines.
std::string MemoLayout(int width, int height, const std::string& properties)
{
    return "fontlist\n{\n  Mono mono\n}\nmemo Note\n{\n  AreaRect 0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\n  Font Mono\n" + properties +
           "  scrollbar Note_auto_vscroll\n  {\n    AreaRect 0 0 10 10\n    Vertical 1\n"
           "    imagebutton Note_auto_vscroll_auto_thumb\n    {\n      AreaRect 0 0 10 10\n    }\n  }\n}\n";
}

void Key(Memo* memo, uint32_t scanCode, uint32_t modifiers = 0)
{
    KeybEventArgs args = QorvTest::KeyArgs(memo, scanCode, ScanCodeToChar(scanCode, modifiers), modifiers);
    memo->OnKeyDown(args);
}

// One property set as a layout sets it.
void SetProperty(Memo* memo, const std::wstring& name, const std::wstring& value)
{
    memo->BeginFillProperties();
    memo->Set(name, value);
    memo->EndFillProperties();
}

// Lower-case letters and digits key by key.
void Type(Memo* memo, const std::wstring& text)
{
    for (const wchar_t character : text)
        for (uint32_t code = 1; code < 256; ++code)
            if (ScanCodeToChar(code, 0) == character) {
                Key(memo, code);
                break;
            }
}

class GuiMemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.MakeServer();
        QorvTest::AddMonoFont(files, false);
    }
    Memo* Make(int width, int height, const std::string& properties = "")
    {
        files.server->GetRoot()->DestroyChildren();
        files.log.Clear();
        QorvTest::LoadLayout(files, MemoLayout(width, height, properties));
        for (const std::wstring& error : files.log.errors)
            if (error.find(L"already exists") == std::wstring::npos) // the font list of an earlier layout
                ADD_FAILURE() << std::string(error.begin(), error.end());
        return QorvTest::FindAs<Memo>(files, L"Note");
    }
    // The text, laid out.
    static std::vector<std::wstring> Lines(Memo* memo, const std::wstring& text)
    {
        memo->SetText(text);
        memo->RebuildLayout();
        std::vector<std::wstring> out;
        for (const Memo::Line& line : memo->GetLines())
            out.push_back(line.text);
        return out;
    }

    QorvTest::GuiFiles files;
};

} // namespace

TEST_F(GuiMemo, TextBreaksAtLineFeedsAndWrapsWholeWords)
{
    using L = std::vector<std::wstring>;
    struct Case {
        int width;
        const char* properties;
        const wchar_t* text;
        L lines;
    };
    const Case cases[] = {
        {40, "", L"aa bbbbbb", {L"aa ", L"bbbbbb"}},              // the word moves whole, its blank stays
        {40, "", L"aaaaaa bb", {L"aaaaaa ", L"bb"}},              // a blank that does not fit stays too
        {40, "", L"cccccccccc", {L"cccccc", L"cccc"}},            // a word longer than the box is split
        {40, "", L"aa bb cc dd", {L"aa bb ", L"cc dd"}},
        {40, "  WordWrap 0\n", L"aa bbbbbb cc", {L"aa bbbbbb cc"}},
        {3, "", L"abc", {L"a", L"b", L"c"}},                      // narrower than a glyph: one each
        {100, "", L"ab\ncd\n", {L"ab\n", L"cd\n", L""}},          // a closing line feed: an empty last line
        {100, "  ReadOnly 1\n", L"  x\n   ", {L"x\n", L"   "}},   // read only shows no leading blanks
        {100, "", L"", {}},
    };
    for (const Case& c : cases) {
        Memo* memo = Make(c.width, 100, c.properties);
        EXPECT_EQ(Lines(memo, c.text), c.lines) << c.width << " " << c.properties << std::string(c.text, c.text + wcslen(c.text));
    }
    // Indices of the lines; the extra line after a closing line feed holds the caret at the end.
    Memo* memo = Make(40, 100);
    Lines(memo, L"aa bbbbbb\n");
    const auto& lines = memo->GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ((std::vector<uint32_t>{lines[0].start, lines[0].end, lines[1].start, lines[1].end, lines[2].start,
                                     lines[2].end}),
              (std::vector<uint32_t>{0, 3, 3, 10, 10, 11}));
    EXPECT_EQ(memo->FindLine(3), 1) << "a position at a wrap belongs to the following line";
    EXPECT_EQ(memo->FindLine(10), 2);
    EXPECT_EQ(memo->FindLine(11), 2);
    EXPECT_EQ(memo->FindLine(12), -1);
    EXPECT_EQ(memo->GetWidestLine(), 36.0f);
}

TEST_F(GuiMemo, LineStepAndContentHeightFollowSpacingAndFontSize)
{
    struct Case {
        const char* properties;
        float step;
    };
    for (const Case& c : {Case{"", 10.0f}, Case{"  LineSpacing 4\n", 14.0f}, Case{"  LineSpacing 4\n  FontSize 2\n", 28.0f}}) {
        Memo* memo = Make(100, 100, c.properties);
        const auto rebuilt = QorvTest::CountEvent(memo, L"RebuildLayout");
        EXPECT_EQ(memo->GetLineStep(), c.step) << c.properties;
        Lines(memo, L"one\ntwo\nsix");
        EXPECT_EQ(memo->GetContentHeight(), 4.0f * c.step) << "one line step more than the lines";
        EXPECT_EQ(memo->GetVertScrollbar()->GetDocumentSize(), 4.0f * c.step);
        EXPECT_EQ(*rebuilt, 1);
        Lines(memo, L"");
        EXPECT_EQ(memo->GetContentHeight(), 0.0f);
    }
}

TEST_F(GuiMemo, EnsureLineVisibleKeepsTheLineTwoStepsAboveTheBottom)
{
    // Line step 20 in a box 100 high.
    Memo* memo = Make(100, 100, "  LineSpacing 10\n");
    Lines(memo, L"0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11");
    Scrollbar* bar = memo->GetVertScrollbar();
    struct Case {
        float from;
        int line;
        float to;
    };
    for (const Case& c : {Case{0, 6, 60}, Case{0, 3, 0}, Case{0, 4, 20}, Case{100, 2, 40}, Case{100, 5, 100}}) {
        bar->SetValue(c.from);
        memo->EnsureLineVisible(c.line);
        EXPECT_EQ(bar->GetValue(), c.to) << "line " << c.line << " from " << c.from;
        EXPECT_EQ(memo->GetVertOffset(), c.to);
    }
    // The caret's line follows it; the wheel and Ctrl+Up / Ctrl+Down scroll by one step.
    bar->SetValue(0.0f);
    memo->SetCaretPos(16); // line 8
    EXPECT_EQ(bar->GetValue(), 100.0f);
    Key(memo, kUp, ModCtrl);
    EXPECT_EQ(bar->GetValue(), 120.0f);
    Key(memo, kDown, ModCtrl);
    Key(memo, kDown, ModCtrl);
    EXPECT_EQ(bar->GetValue(), 80.0f);
    MouseEventArgs wheel = QorvTest::MouseArgs(memo, MouseNone);
    wheel.wheel = -1.0f;
    memo->OnMouseWheel(wheel);
    EXPECT_EQ(bar->GetValue(), 100.0f);
}

TEST_F(GuiMemo, ScrollBarsFollowTheCaretAndANewLayoutKeepsTheLastLineInView)
{
    // A line of 20 characters (120 pixels) in a box 60 wide: the horizontal document is 120 + 10.
    files.server->GetRoot()->DestroyChildren();
    QorvTest::LoadLayout(files, MemoLayout(60, 20, "  WordWrap 0\n  scrollbar Note_auto_hscroll\n  {\n"
                                                   "    AreaRect 0 20 60 10\n    imagebutton Note_auto_hscroll_auto_thumb\n"
                                                   "    {\n      AreaRect 0 0 10 10\n    }\n  }\n"));
    auto* memo = QorvTest::FindAs<Memo>(files, L"Note");
    Scrollbar* across = memo->GetHorzScrollbar();
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(across->GetParent(), memo);
    Lines(memo, L"abcdefghijklmnopqrst");
    EXPECT_EQ(across->GetDocumentSize(), 130.0f);
    memo->SetCaretPos(20); // x 120: the value leaves a line height after the caret
    EXPECT_EQ(across->GetValue(), 70.0f);
    EXPECT_EQ(memo->GetHorzOffset(), 70.0f);
    memo->SetCaretPos(2); // x 12, left of the view
    EXPECT_EQ(across->GetValue(), 12.0f);

    // Lines 10 apart in a box 20 high. A new layout with the caret on the last line moves the vertical
    // bar to the new end; with the caret elsewhere the value stays.
    memo = Make(100, 20);
    Scrollbar* down = memo->GetVertScrollbar();
    Lines(memo, L"a\nb\nc\nd\ne");
    EXPECT_EQ(down->GetDocumentSize(), 60.0f);
    memo->SetCaretPos(9);
    down->SetValue(0.0f);
    Lines(memo, L"abc\nd"); // the caret, clamped to 5, ends the last line
    EXPECT_EQ(down->GetDocumentSize(), 30.0f);
    EXPECT_EQ(down->GetValue(), 10.0f);
    memo->SetCaretPos(0);
    down->SetValue(0.0f);
    Lines(memo, L"abc\nd\ne\nf");
    EXPECT_EQ(down->GetValue(), 0.0f);
}

TEST_F(GuiMemo, CaretMovesByLinesPagesAndToTheEndsOfItsLine)
{
    Memo* memo = Make(40, 30);
    Lines(memo, L"abcdef\nab\nabcdefgh xy\nz"); // lines "abcdef\n" "ab\n" "abcdef" "gh xy\n" "z"
    memo->SetCaretPos(4);
    struct Step {
        uint32_t key, modifiers, caret, selectionStart, selectionEnd;
    };
    const Step steps[] = {
        {kDown, 0, 9, 9, 9},             // "ab" is shorter: before its line feed
        {kDown, 0, 12, 12, 12},          // same distance from the start of the line
        {kMemoEnd, 0, 15, 15, 15},           // before the wrapped line's last character
        {kMemoHome, 0, 10, 10, 10},
        {kDown, ModShift, 16, 10, 16},
        {kUp, ModShift, 10, 10, 10},
        {kPageDown, 0, 22, 22, 22},      // 30 / 10 = 3 lines, limited to the last
        {kMemoEnd, 0, 23, 23, 23},           // the last line: the end of the text
        {kPageUp, 0, 8, 8, 8},
        {kMemoEnd, ModCtrl, 23, 23, 23},
        {kMemoHome, ModCtrl, 0, 0, 0},
        {kUp, 0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        Key(memo, s.key, s.modifiers);
        EXPECT_EQ(memo->GetCaretPos(), s.caret) << "key " << s.key;
        EXPECT_EQ(memo->GetSelectionStart(), s.selectionStart) << "key " << s.key;
        EXPECT_EQ(memo->GetSelectionEnd(), s.selectionEnd) << "key " << s.key;
    }
    // Enter breaks the line at the caret.
    memo->SetCaretPos(2);
    Key(memo, kMemoEnter);
    EXPECT_EQ(memo->GetText(), L"ab\ncdef\nab\nabcdefgh xy\nz");
    EXPECT_EQ(memo->GetCaretPos(), 3u);
}

// A page is the integer part of box height / line step, for any font size: a tiny step gives more lines
// than 32 bits hold and still moves only to the last line; a step that is not above 0 does not move.
TEST_F(GuiMemo, PageKeysStayInsideTheTextForAnyFontSize)
{
    Memo* memo = Make(40, 20);
    Lines(memo, L"ab\ncd\nef\ngh"); // lines start at 0, 3, 6, 9
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float fontSize;
        uint32_t afterPageDown;
    };
    const Case cases[] = {{1.0f, 6},  {1e-9f, 9}, {1e-39f, 9}, {0.4f, 9}, {kNaN, 0},
                          {kInf, 0},  {1e30f, 0}, {0.0f, 0},   {-1.0f, 0}, {-kInf, 0}};
    for (const Case& c : cases) {
        memo->SetFontSize(c.fontSize);
        memo->SetCaretPos(0);
        Key(memo, kPageDown);
        EXPECT_EQ(memo->GetCaretPos(), c.afterPageDown) << c.fontSize;
        Key(memo, kPageUp);
        EXPECT_EQ(memo->GetCaretPos(), 0u) << c.fontSize;
    }
}

TEST_F(GuiMemo, UndoAndRedoWalkTypingErasingAndPastingAsWholeEdits)
{
    Memo* memo = Make(200, 100, "  HistorySize 64\n  AllowCopyPaste 1\n");
    Type(memo, L"abc");
    EXPECT_TRUE(memo->IsLayoutDirty()) << "a typed character leaves the layout to the next update";
    for (const wchar_t* text : {L"ab", L"a", L"", L""}) {
        Key(memo, kZ, ModCtrl);
        EXPECT_EQ(memo->GetText(), text);
    }
    Key(memo, kY, ModCtrl);
    Key(memo, kY, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"ab");
    EXPECT_EQ(memo->GetCaretPos(), 2u);
    Type(memo, L"x"); // a new edit drops what could be redone
    Key(memo, kY, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"abx");

    // An erased selection comes back selected; one Backspace comes back with the caret after it.
    memo->SetSelection(0, 2);
    Key(memo, kMemoDelete);
    EXPECT_EQ(memo->GetText(), L"x");
    Key(memo, kMemoBackspace); // nothing before the caret
    memo->SetCaretPos(1);
    Key(memo, kMemoBackspace);
    EXPECT_EQ(memo->GetText(), L"");
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"x");
    EXPECT_EQ(memo->GetCaretPos(), 1u);
    EXPECT_EQ(memo->GetSelectedText(), L"");
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"abx");
    EXPECT_EQ(memo->GetSelectedText(), L"ab");

    // Typing over a selection: the erasure and the insertion, undone one after the other.
    Type(memo, L"q");
    EXPECT_EQ(memo->GetText(), L"qx");
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"x");
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"abx");
    EXPECT_EQ(memo->GetSelectedText(), L"ab");

    // A paste over a selection: the erasure, then the whole paste (line feed kept, return dropped).
    SetClipboardText(L"1\r\n2");
    Key(memo, kMemoV, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"1\n2x");
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"x");
    Key(memo, kY, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"1\n2x");
    EXPECT_EQ(memo->GetSelectedText(), L"1\n2");
    EXPECT_EQ(memo->GetCaretPos(), 3u);
    EXPECT_EQ(memo->GetHistory()->GetUndoCount(), 5u);

    // A paste that inserts nothing is one (empty) event all the same, and drops what could be redone.
    Key(memo, kZ, ModCtrl);
    ASSERT_EQ(memo->GetHistory()->GetRedoCount(), 1u);
    SetClipboardText(L"");
    Key(memo, kMemoV, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"x");
    EXPECT_EQ(memo->GetHistory()->GetUndoCount(), 5u);
    EXPECT_EQ(memo->GetHistory()->GetRedoCount(), 0u);
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"x") << "undoing the empty paste changes nothing";
}

// A character the layout drops (a glyph without width) is left out as it is typed: Ctrl+Z undoes the edit
// before it instead of erasing the character that took its place, and a paste keeps the rest in order.
TEST_F(GuiMemo, UndoSkipsCharactersTheLayoutDrops)
{
    Memo* memo = Make(200, 100, "  HistorySize 64\n  AllowCopyPaste 1\n");
    Type(memo, L"ab");
    memo->SetCaretPos(0);
    EXPECT_TRUE(memo->InsertChar(L'\u200B'));
    memo->RebuildLayout();
    EXPECT_EQ(memo->GetText(), L"ab");
    EXPECT_EQ(memo->GetCaretPos(), 0u);
    EXPECT_EQ(memo->GetHistory()->GetUndoCount(), 2u);
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"a") << "the typed b goes, not the a";

    memo->SetCaretPos(0);
    SetClipboardText(L"x\u200By");
    Key(memo, kMemoV, ModCtrl);
    memo->RebuildLayout();
    EXPECT_EQ(memo->GetText(), L"xya");
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"a");
}

TEST_F(GuiMemo, HistoryKeepsItsSizeAndGoesWithANonPositiveOne)
{
    Memo* memo = Make(200, 100, "  HistorySize 2\n");
    Type(memo, L"abcde");
    for (int i = 0; i < 5; ++i)
        Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"abc");
    SetProperty(memo, L"HistorySize", L"0");
    EXPECT_EQ(memo->GetHistory(), nullptr);
    Type(memo, L"z");
    EXPECT_EQ(memo->GetText(), L"abcz");
    memo = Make(200, 100);
    EXPECT_EQ(memo->GetHistory(), nullptr);

    // Edits recorded before the program replaced the text undo and redo within the new text.
    memo = Make(200, 100, "  HistorySize 8\n");
    Type(memo, L"abcdef");
    memo->SetText(L"xy");
    for (int i = 0; i < 3; ++i)
        Key(memo, kZ, ModCtrl); // "f", "e", "d" lay past the end
    EXPECT_EQ(memo->GetText(), L"xy");
    for (int i = 0; i < 3; ++i)
        Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"");
    Key(memo, kY, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"a");
    EXPECT_LE(memo->GetCaretPos(), memo->GetText().size());
}

// A read-only memo refuses typing, Enter and paste; Backspace, Delete and EraseText still erase (and are
// recorded in the history).
TEST_F(GuiMemo, ReadOnlyRefusesInsertionButStillErases)
{
    Memo* memo = Make(200, 100, "  ReadOnly 1\n  HistorySize 8\n  AllowCopyPaste 1\n");
    SetProperty(memo, L"ReadOnly", L"0");
    Type(memo, L"ab"); // recorded while it could be edited
    SetProperty(memo, L"ReadOnly", L"1");
    memo->SetText(L"fixed text");
    memo->SetCaretPos(5);
    SetClipboardText(L"pasted");
    Type(memo, L"x");
    EXPECT_FALSE(memo->InsertChar(L'y'));
    Key(memo, kMemoEnter);
    memo->Paste();
    Key(memo, kMemoV, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"fixed text");

    const auto changed = QorvTest::CountEvent(memo, L"TextChanged");
    Key(memo, kMemoBackspace);
    EXPECT_EQ(memo->GetText(), L"fixe text");
    Key(memo, kMemoDelete);
    EXPECT_EQ(memo->GetText(), L"fixetext");
    memo->EraseText(0, 3);
    EXPECT_EQ(memo->GetText(), L"etext");
    EXPECT_GE(*changed, 2);
    Key(memo, kZ, ModCtrl);
    EXPECT_EQ(memo->GetText(), L"fixetext");
    memo->SetText(L"fixed text");
    memo->SetSelection(0, 5);

    // Reading still works: the text can be copied and the caret moves.
    Key(memo, 46, ModCtrl);
    EXPECT_EQ(GetClipboardText(), L"fixed");
    Key(memo, kMemoEnd);
    EXPECT_EQ(memo->GetCaretPos(), 10u);
    // Gaining the focus selects nothing and leaves the caret.
    memo->SetCaretPos(3);
    WidgetEventArgs focus(memo);
    memo->OnFocusGain(focus);
    EXPECT_TRUE(memo->IsFocused());
    EXPECT_EQ(memo->GetCaretPos(), 3u);
    EXPECT_EQ(memo->GetSelectedText(), L"");
}

// A long run of random keys, widths and pastes: after each step the lines cover the text exactly, in order,
// and the caret and the selection lie inside it.
TEST_F(GuiMemo, RandomEditsKeepTheLinesCoveringTheText)
{
    Memo* memo = Make(40, 30, "  HistorySize 16\n  AllowCopyPaste 1\n");
    std::mt19937 random(19);
    const uint32_t keys[] = {30, 48, 46, 57, 57, kMemoEnter, kMemoBackspace, kMemoDelete, 203, 205, kUp, kDown, kMemoHome, kMemoEnd,
                             kPageUp, kPageDown, kZ, kY, kMemoV, kMemoX, 30};
    const wchar_t* pastes[] = {L"", L"one two three four", L"\n\n", L"x\r\ny z", L"longlonglonglongword"};
    std::size_t longest = 0, mostLines = 0;
    for (int step = 0; step < 2000; ++step) {
        const uint32_t key = keys[random() % std::size(keys)];
        uint32_t modifiers = random() % 4 == 0 ? uint32_t{ModShift} : 0u;
        if (key == kZ || key == kY || key == kMemoV || key == kMemoX || random() % 8 == 0) modifiers |= ModCtrl;
        if (key == kMemoV) SetClipboardText(pastes[random() % std::size(pastes)]);
        if (random() % 200 == 0) memo->SetSize(static_cast<uint16_t>(3 + random() % 80), 30);
        Key(memo, key, modifiers);
        memo->RebuildLayout();

        const std::wstring& text = memo->GetText();
        const auto& lines = memo->GetLines();
        std::wstring joined;
        uint32_t next = 0;
        for (const Memo::Line& line : lines) {
            ASSERT_EQ(line.start, next) << "step " << step;
            joined += line.text;
            next = line.end;
        }
        ASSERT_EQ(joined, text) << "step " << step;
        if (!text.empty() && text.back() == L'\n') {
            ASSERT_EQ(lines.back().start, text.size()) << "step " << step;
            ASSERT_EQ(lines.back().end, text.size() + 1) << "step " << step;
        } else {
            ASSERT_EQ(next, text.size()) << "step " << step;
        }
        ASSERT_LE(memo->GetCaretPos(), text.size()) << "step " << step;
        ASSERT_LE(memo->GetSelectionStart(), memo->GetSelectionEnd()) << "step " << step;
        ASSERT_LE(memo->GetSelectionEnd(), text.size()) << "step " << step;
        longest = std::max(longest, text.size());
        mostLines = std::max(mostLines, lines.size());
    }
    EXPECT_GT(longest, 40u) << "the run wrapped long texts";
    EXPECT_GT(mostLines, 6u);
}

class GuiMemoPicture : public QorvTest::GuiEngine {};

// Two lines scrolled by one step: the second and third lines show, clipped to the box; the caret after
// "ab" on the third line, the selection "gh" behind the text; read only shows neither.
TEST_F(GuiMemoPicture, VisibleLinesCaretAndSelectionAreDrawn)
{
    QorvTest::AddMonoFont(*files, true);
    QorvTest::LoadLayout(*files, "fontlist\n{\n  Mono mono\n}\nmemo Note\n{\n  AreaRect 10 10 60 20\n  Font Mono\n"
                                 "  AllowCopyPaste 1\n  NormalTextColor ff00ff00\n  CursorColor ffff0000\n"
                                 "  SelectionColor ff0000ff\n  scrollbar Note_auto_vscroll\n  {\n    AreaRect 70 0 10 20\n"
                                 "    Vertical 1\n    imagebutton Note_auto_vscroll_auto_thumb\n    {\n"
                                 "      AreaRect 0 0 10 10\n    }\n  }\n}\n");
    auto* memo = QorvTest::FindAs<Memo>(*files, L"Note");
    memo->SetText(L"top\nefgh\nab cd\nlast");
    files->server->SetFocus(memo);
    files->server->Update(0.0f);
    memo->SetSelection(6, 8); // "gh"
    memo->SetCaretPos(11);    // after "ab"
    memo->GetVertScrollbar()->SetValue(10.0f);
    ASSERT_EQ(memo->GetVertOffset(), 10.0f);
    ASSERT_TRUE(memo->IsCaretVisible());
    const auto render = [&] {
        graph->mClearColor = 0xFF000000u;
        EXPECT_TRUE(graph->beginScene());
        graph->SetLinearFiltering(false);
        memo->Render();
        graph->endScene();
        return graph->GetDevice().ReadPixels(0, 0, 80, 40);
    };
    struct Canvas {
        std::vector<uint32_t> pixels = std::vector<uint32_t>(80 * 40, 0xFF000000u);
        void Fill(int x, int y, int w, int h, uint32_t c)
        {
            for (int j = std::max(y, 10); j < std::min(y + h, 30); ++j)
                for (int i = std::max(x, 10); i < std::min(x + w, 70); ++i)
                    pixels[static_cast<std::size_t>(j * 80 + i)] = c;
        }
        void Text(int x, int y, const std::wstring& text, uint32_t c)
        {
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] != L' ') Fill(x + 6 * static_cast<int>(i), y, 5, 10, c);
        }
    };
    Canvas editing;
    editing.Fill(22, 10, 12, 10, 0xFF0000FFu);
    editing.Text(10, 10, L"efgh", 0xFF00FF00u);
    editing.Text(10, 20, L"ab cd", 0xFF00FF00u);
    editing.Fill(22, 20, 2, 10, 0xFFFF0000u);
    QorvTest::ComparePicture(render(), 80, 40, [&](int x, int y) { return editing.pixels[static_cast<std::size_t>(y * 80 + x)]; },
                             kMemoHere / "a_guimemo.png");

    SetProperty(memo, L"ReadOnly", L"1");
    files->server->Update(0.0f);
    Canvas reading;
    reading.Text(10, 10, L"efgh", 0xFF00FF00u);
    reading.Text(10, 20, L"ab cd", 0xFF00FF00u);
    QorvTest::ComparePicture(render(), 80, 40, [&](int x, int y) { return reading.pixels[static_cast<std::size_t>(y * 80 + x)]; },
                             kMemoHere / "a_guimemo_readonly.png");
}

// Scrolled by a fraction of a pixel: the text is drawn with the memo's "ForceIntXY" flag (exactly at
// 9.6 without it, at whole pixels with it), and the caret sits on the whole pixel its text position
// rounds to, as the glyph there does.
TEST_F(GuiMemoPicture, TextFollowsForceIntXYAndTheCaretItsTextPosition)
{
    namespace Hooks = Qorv::Platform::Test;
    QorvTest::AddMonoFont(*files, true);
    QorvTest::LoadLayout(*files, "fontlist\n{\n  Mono mono\n}\nmemo Note\n{\n  AreaRect 10 10 60 20\n  Font Mono\n"
                                 "  WordWrap 0\n  ForceIntXY 0\n  scrollbar Note_auto_hscroll\n  {\n    AreaRect 0 20 60 10\n"
                                 "    imagebutton Note_auto_hscroll_auto_thumb\n    {\n      AreaRect 0 0 10 10\n    }\n  }\n}\n");
    auto* memo = QorvTest::FindAs<Memo>(*files, L"Note");
    memo->SetText(L"abcdefghijklmn");
    files->server->SetFocus(memo);
    files->server->Update(0.0f);
    memo->SetCaretPos(2);
    memo->GetHorzScrollbar()->SetValue(0.4f);
    ASSERT_FLOAT_EQ(memo->GetHorzOffset(), 0.4f);
    ASSERT_TRUE(memo->IsCaretVisible());
    // The left x of the first glyph and of the caret (the last quad).
    const auto drawn = [&] {
        Hooks::ClearRecordedDraws();
        Hooks::RecordDraws(true);
        EXPECT_TRUE(graph->beginScene());
        memo->Render();
        graph->endScene();
        Hooks::RecordDraws(false);
        std::vector<float> lefts;
        for (const auto& call : Hooks::RecordedDraws())
            if (call.kind == Hooks::DrawCall::Kind::Sprite) lefts.push_back(call.vertices[0].x);
        Hooks::ClearRecordedDraws();
        return lefts.empty() ? std::pair(-1.0f, -1.0f) : std::pair(lefts.front(), lefts.back());
    };
    for (const auto& [flag, glyph] : {std::pair(L"0", 9.6f), std::pair(L"1", 10.0f)}) {
        SetProperty(memo, L"ForceIntXY", flag);
        const auto [first, caret] = drawn();
        EXPECT_NEAR(first, glyph, 1e-4f) << flag;
        EXPECT_EQ(caret, 22.0f) << "the third glyph at 21.6 shows on pixel 22";
    }
}
