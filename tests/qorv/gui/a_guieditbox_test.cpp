// The edit box: what typing does (filter, case folding, length and width limits, word moves, Shift
// selection, clipboard keys, keyboard-layout mapping), the caret's scrolling into view and its blink.
// Keys arrive as the GUI server delivers them: scan code, modifiers and the United States character.
#include "widget_fixture.h"
#include "qorv/gui/a_guieditbox.h"
#include "qorv/gui/a_guikeyboard.h"
#include "qorv/gui/a_guitextinput.h"

#include "platform/display/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qorv::GUI;
using QorvTest::FindAs;

namespace {

// Scan codes of the editing keys.
constexpr uint32_t kBackspace = 14, kDelete = 211, kLeft = 203, kRight = 205, kHome = 199, kEnd = 207, kTab = 15,
                   kEnter = 28, kA = 30, kC = 46, kV = 47, kX = 45, kKeypad7 = 71;

// Drives an edit box through OnKeyDown with made-up keys. The mono font gives every character the
// same width, so limits and scroll offsets can be worked out by hand.
class GuiEditbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.MakeServer();
        QorvTest::AddMonoFont(files, false);
    }
    // The forced layout belongs to the platform and outlives the fixture, so it is set back here;
    // otherwise the layout of one test would reach the next.
    void TearDown() override { Qorv::Platform::ForceKeyboardLayoutName(L""); }

    // An edit box "Edit" of the width with the mono font (6 pixels a character, the caret bar 2) and the
    // further property lines.
    Editbox* Make(int width, const std::string& properties = "")
    {
        // The name "Edit" is used again by each call, so the old box has to go first. A pointer
        // from an earlier Make is dead after this.
        files.server->GetRoot()->DestroyChildren();
        // The closing brace follows the properties directly, so each property line must bring its
        // own line break.
        QorvTest::LoadLayout(files, "fontlist\n{\n  Mono mono\n}\neditbox Edit\n{\n  AreaRect 0 0 " + std::to_string(width) +
                                        " 20\n  Font Mono\n" + properties + "}\n");
        return FindAs<Editbox>(files, L"Edit");
    }

    // One key as the server delivers it.
    static void Key(Editbox* edit, uint32_t scanCode, uint32_t modifiers = 0)
    {
        // The character is worked out from the scan code and the modifiers, so a test names the
        // key only. No key release is sent.
        KeybEventArgs args = QorvTest::KeyArgs(edit, scanCode, ScanCodeToChar(scanCode, modifiers), modifiers);
        edit->OnKeyDown(args);
    }

    // Types printable ASCII text key by key (Shift where the United States layout needs it).
    static void Type(Editbox* edit, const std::wstring& text)
    {
        // Tries the scan codes upwards, each without Shift and then with it, and presses the first
        // that gives the character. The break ends the search, so a character is typed once; one
        // that no key gives is skipped silently.
        for (const wchar_t character : text)
            for (uint32_t code = 1; code < 256; ++code) {
                if (ScanCodeToChar(code, 0) == character) {
                    Key(edit, code);
                    break;
                }
                if (ScanCodeToChar(code, ModShift) == character) {
                    Key(edit, code, ModShift);
                    break;
                }
            }
    }

    static std::wstring Selected(const Editbox* edit) { return edit->GetSelectedText(); }

    QorvTest::GuiFiles files;
};

} // namespace

TEST_F(GuiEditbox, TypingFiltersAndFoldsCharacters)
{
    // 1000 pixels are far more than the text needs, so the width limit stays out of the way.
    Editbox* edit = Make(1000);
    const auto changed = QorvTest::CountEvent(edit, L"TextChanged");
    const auto moved = QorvTest::CountEvent(edit, L"PositionChanged");
    Type(edit, L"Ab1.");
    Key(edit, kTab);
    Key(edit, kEnter);
    EXPECT_TRUE(edit->InsertChar(L'\t')) << "a dropped character does not stop a paste";
    EXPECT_TRUE(edit->InsertChar(L'\r'));
    Key(edit, kKeypad7, ModShift); // the keypad gives its digit whatever the keyboard state
    EXPECT_EQ(edit->GetText(), L"Ab1.7");
    EXPECT_EQ(edit->GetCaretPos(), 5u);
    // A, b, 1, the dot and 7 make five. Tab, Enter and the two dropped characters launch neither
    // event.
    EXPECT_EQ(*changed, 5);
    EXPECT_EQ(*moved, 5);

    struct Case {
        const char* charCase;
        const char* charset;
        wchar_t typed;
        wchar_t kept; // 0: dropped
    };
    // Folding moves Cyrillic letters by 0x20, as 0x44F to 0x42F, but leaves 0x451 and 0x401 as
    // they are. The CharCase word is read in any case. Charset drops the unlisted 5, yet 0x2116
    // passes without being listed.
    for (const Case& c : {Case{"upper", "", L'a', L'A'}, Case{"upper", "", 0x44F, 0x42F}, Case{"upper", "", 0x430, 0x410},
                          Case{"upper", "", 0x451, 0x451}, Case{"lower", "", 0x401, 0x401}, Case{"lower", "", 0x420, 0x440},
                          Case{"upper", "", L'[', L'['}, Case{"lower", "", L'Q', L'q'}, Case{"LOWER", "", 0x416, 0x436},
                          Case{"keep", "", L'Q', L'Q'}, Case{"keep", "", 0xFF, 0}, Case{"keep", "", 0xC0, 0xC0},
                          Case{"keep", "  Charset 0123\n", L'5', 0}, Case{"keep", "  Charset 0123\n", L'2', L'2'},
                          Case{"keep", "  Charset 0123\n", 0x2116, 0x2116}}) {
        edit = Make(1000, std::string("  CharCase ") + c.charCase + "\n" + c.charset);
        EXPECT_EQ(edit->FilterChar(c.typed), c.kept) << c.charCase << " " << static_cast<int>(c.typed);
    }
}

TEST_F(GuiEditbox, MaxLengthOrTheWidthLimitsTheText)
{
    // Three characters at most; a paste stops at the first refused one.
    Editbox* edit = Make(1000, "  MaxLength 3\n  AllowCopyPaste 1\n");
    Type(edit, L"abcd");
    EXPECT_EQ(edit->GetText(), L"abc");
    // A full box answers false, unlike a filtered character, which answers true; this is what ends
    // a paste.
    EXPECT_FALSE(edit->InsertChar(L'x'));
    edit->SetText(L"");
    edit->SetCaretPos(0);
    SetClipboardText(L"uvwxyz");
    Key(edit, kV, ModCtrl);
    EXPECT_EQ(edit->GetText(), L"uvw");

    // Without a maximum the text, the caret bar and the new character fit 30 pixels: 4 characters.
    edit = Make(30);
    // The fourth character needs 18 + 2 + 6 = 26 pixels and fits in 30; the fifth would need 24 +
    // 2 + 6 = 32.
    Type(edit, L"abcde");
    EXPECT_EQ(edit->GetText(), L"abcd");
}

TEST_F(GuiEditbox, CtrlMovesAndDeletesByWords)
{
    Editbox* edit = Make(1000);
    struct Case {
        const wchar_t* text;
        uint32_t caret;
        uint32_t key;
        const wchar_t* after;
        uint32_t caretAfter;
    };
    // Backspace skips the spaces before the caret and then takes the word up to its start: from 9
    // it removes "two  ". Delete takes the rest of the word with the space after it, or only the
    // space when the caret stands on one. Right goes to the start of the next word, or to the end
    // of the text after the last one.
    for (const Case& c : {Case{L"one two  ", 9, kBackspace, L"one ", 4}, Case{L"one two", 5, kBackspace, L"one wo", 4},
                          Case{L"   ", 2, kBackspace, L" ", 0}, Case{L"one two", 0, kDelete, L"two", 0},
                          Case{L"one two", 5, kDelete, L"one t", 5}, Case{L"one two", 3, kDelete, L"onetwo", 3},
                          Case{L"alpha beta gamma", 2, kRight, L"alpha beta gamma", 6},
                          Case{L"alpha beta gamma", 12, kRight, L"alpha beta gamma", 16},
                          Case{L"alpha beta gamma", 8, kLeft, L"alpha beta gamma", 6},
                          Case{L"alpha beta gamma", 6, kLeft, L"alpha beta gamma", 0}}) {
        edit->SetText(c.text);
        edit->SetCaretPos(c.caret);
        // An empty selection at the caret, so that the key acts on words and not on a selection
        // left over from the row before.
        edit->SetSelection(c.caret, c.caret);
        Key(edit, c.key, ModCtrl);
        EXPECT_EQ(edit->GetText(), c.after) << c.text << " at " << c.caret << " key " << c.key;
        EXPECT_EQ(edit->GetCaretPos(), c.caretAfter) << c.text << " at " << c.caret << " key " << c.key;
    }
    // Plain keys move and delete one character; nothing happens at the ends.
    edit->SetText(L"ab");
    edit->SetCaretPos(0);
    Key(edit, kBackspace);
    Key(edit, kLeft);
    EXPECT_EQ(edit->GetText(), L"ab");
    EXPECT_EQ(edit->GetCaretPos(), 0u);
    // Removes the a and leaves the caret at 0 before the b. End then moves it to 1, where the next
    // Delete and Right find nothing to do.
    Key(edit, kDelete);
    Key(edit, kEnd);
    Key(edit, kDelete);
    Key(edit, kRight);
    EXPECT_EQ(edit->GetText(), L"b");
    EXPECT_EQ(edit->GetCaretPos(), 1u);
}

TEST_F(GuiEditbox, ShiftExtendsTheSelectionFromItsAnchor)
{
    Editbox* edit = Make(1000);
    Type(edit, L"abcdef");
    struct Step {
        uint32_t key;
        uint32_t modifiers;
        uint32_t caret;
        const wchar_t* selected;
    };
    // The steps build on each other. Typing left the caret at 6, which is the anchor until a key
    // without Shift: reaching 6 again gives an empty selection. The plain Right moves from 0 to 1
    // and drops the selection, so the next Shift selects from 1.
    for (const Step& s : {Step{kLeft, ModShift, 5, L"f"}, Step{kLeft, ModShift, 4, L"ef"}, Step{kRight, ModShift, 5, L"f"},
                          Step{kHome, ModShift, 0, L"abcdef"}, Step{kRight, ModShift, 1, L"bcdef"},
                          Step{kEnd, ModShift, 6, L""}, Step{kLeft, ModShift | ModCtrl, 0, L"abcdef"},
                          Step{kRight, 0, 1, L""}, Step{kEnd, ModShift, 6, L"bcdef"}, Step{kHome, 0, 0, L""}}) {
        Key(edit, s.key, s.modifiers);
        EXPECT_EQ(edit->GetCaretPos(), s.caret) << s.key << " " << s.modifiers;
        EXPECT_EQ(Selected(edit), s.selected) << s.key << " " << s.modifiers;
    }
    // Typing replaces the selection.
    Key(edit, kEnd, ModShift);
    // The Z is typed with Shift held, which must replace the six selected letters and not extend
    // the selection.
    Type(edit, L"Z");
    EXPECT_EQ(edit->GetText(), L"Z");
}

TEST_F(GuiEditbox, CopyCutAndPasteRoundTripThroughTheClipboard)
{
    Editbox* edit = Make(1000, "  AllowCopyPaste 1\n  Text hello world\n");
    files.server->SetFocus(edit);
    EXPECT_EQ(Selected(edit), L"hello world") << "the focus selects all";
    EXPECT_EQ(edit->GetCaretPos(), 11u);
    // Moves from 11 to 6, the start of "world", and drops the selection made by the focus; Shift
    // and End then select that word alone.
    Key(edit, kLeft, ModCtrl);
    Key(edit, kEnd, ModShift);
    Key(edit, kX, ModCtrl);
    EXPECT_EQ(GetClipboardText(), L"world");
    EXPECT_EQ(edit->GetText(), L"hello ");
    Key(edit, kHome);
    Key(edit, kV, ModCtrl);
    EXPECT_EQ(edit->GetText(), L"worldhello ");
    // The caret ends behind the five pasted characters, not at the 0 where they went in.
    EXPECT_EQ(edit->GetCaretPos(), 5u);
    Key(edit, kA, ModCtrl);
    Key(edit, kC, ModCtrl);
    EXPECT_EQ(GetClipboardText(), L"worldhello ");
    EXPECT_EQ(edit->GetText(), L"worldhello ") << "copying leaves the text";

    // Without copy and paste the keys are letters.
    edit = Make(1000);
    // AllowCopyPaste is off unless the layout sets it; the Ctrl keys then type their characters.
    Key(edit, kC, ModCtrl);
    Key(edit, kV, ModCtrl);
    EXPECT_EQ(edit->GetText(), L"cv");
}

TEST_F(GuiEditbox, CyrillicUnderEveryLayoutButTheUnitedStatesOne)
{
    struct Case {
        const wchar_t* layout;
        bool allow;
        const wchar_t* typed;
        std::wstring text;
    };
    // The mapping needs both AllowCyrillic and a layout other than 00000409, so the German and
    // French layouts map as the Russian one does. It goes by the United States character: q gives
    // 0x0439, and the shifted Q, ~ and # have entries of their own.
    for (const Case& c : {Case{L"00000419", true, L"q", L"\x0439"}, Case{L"00000419", true, L"Q~#", L"\x0419\x0401\x2116"},
                          Case{L"00000419", false, L"q", L"q"}, Case{L"00000409", true, L"q", L"q"},
                          Case{L"00000407", true, L"q;", L"\x0439\x0436"}, Case{L"0000040C", true, L"q", L"\x0439"}}) {
        Qorv::Platform::ForceKeyboardLayoutName(c.layout);
        Editbox* edit = Make(1000, c.allow ? "  AllowCyrillic 1\n" : "");
        Type(edit, c.typed);
        EXPECT_EQ(edit->GetText(), c.text) << c.layout << " " << c.allow;
    }
    // The layout of the last row is still forced here, so the digit passes unchanged although
    // mapping is on.
    EXPECT_EQ(MapKeyboardLayoutChar(L'5'), L'5');
}

// A box of 100 pixels keeps the caret bar's right edge at its border while the text runs on, and
// scrolls back to the start with the caret.
TEST_F(GuiEditbox, CaretStaysInViewAndBlinks)
{
    // The maximum replaces the width limit; without it the box would refuse text wider than its
    // 100 pixels and never scroll.
    Editbox* edit = Make(100, "  MaxLength 40\n");
    Type(edit, std::wstring(30, L'm'));
    // 30 characters of 6 pixels end at 180, and the caret bar adds 2: the text moves left by 82.
    EXPECT_EQ(edit->GetScrollOffset(), 100.0f - 180.0f - 2.0f);
    Key(edit, kLeft);
    // The caret now stands at 29 * 6 - 82 = 92 and its bar ends at 94, inside the box, so nothing
    // scrolls.
    EXPECT_EQ(edit->GetScrollOffset(), -82.0f) << "the caret is still in view";
    Key(edit, kHome);
    EXPECT_EQ(edit->GetScrollOffset(), 0.0f);

    files.server->SetFocus(edit);
    struct Frame {
        float dt;
        bool visible;
    };
    // The times add up to 0.5, 0.7, 1.39 and 1.41 seconds. The caret is hidden by 0.7 and shows
    // again past 1.4, where the phase starts over.
    for (const Frame& f : {Frame{0.5f, true}, Frame{0.2f, false}, Frame{0.69f, false}, Frame{0.02f, true}}) {
        files.server->Update(f.dt);
        EXPECT_EQ(edit->IsCaretVisible(), f.visible) << edit->GetBlinkPhase();
    }
    // 1.41 less one full period of 1.4; the tolerance takes up the rounding of the added floats.
    EXPECT_NEAR(edit->GetBlinkPhase(), 0.01f, 1e-4f);
    // Takes the phase to about 0.51, so that the 0 below can only come from the key.
    files.server->Update(0.5f);
    Key(edit, kRight);
    EXPECT_TRUE(edit->IsCaretVisible()) << "a key restarts the blink";
    EXPECT_EQ(edit->GetBlinkPhase(), 0.0f);
}
