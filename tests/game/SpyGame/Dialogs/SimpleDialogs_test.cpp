// The in-game message boxes, questions and small windows on a layout of their windows: real clicks
// routed by the GUI server, the window read back from the frame.
#include "dialogs_fixture.h"

#include "game/SpyGame/Dialogs/DialogConfirmSaveExit.h"
#include "game/SpyGame/Dialogs/DialogFindAll.h"
#include "game/SpyGame/Dialogs/DialogHint.h"
#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guicheckbox.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Qorv::GUI::Widget;

// The same colour as the FillColor ff3060a0 that Window() writes into the layout. The tests
// compare pixels read from the frame with it, so the two must change together.
constexpr uint32_t kWindowColour = 0xFF3060A0u;

// A window at (100, 100) of 400 x 300 painted in one colour, with buttons in a row at y 200.
std::string Window(const std::string& name, const std::vector<std::string>& buttons, const std::string& more = "")
{
    // The back shape has its own area inside the window, so 0 0 400 300 covers the window exactly.
    // The frame point (110, 110) that the tests read is 10 pixels inside it, above the button row,
    // and shows plain fill colour.
    std::string text = "window " + name + "\n{\n  AreaRect 100 100 400 300\n  shape Back\n  {\n    AreaRect 0 0 400 300\n"
                       "    FillColor ff3060a0\n  }\n" + more;
    // Each button is 60 wide and the step is 64, which leaves gaps of 4. The four buttons of
    // InGameMenu start at 10, 74, 138 and 202 and end at 262, well inside the width of 400.
    int x = 10;
    for (const std::string& button : buttons) {
        text += "  imagebutton " + button + "\n  {\n    AreaRect " + std::to_string(x) + " 200 60 40\n  }\n";
        x += 64;
    }
    return text + "}\n";
}

std::string Layout()
{
    // {0} stands for the check box's name and {1} for its x. The inner widget must carry the same
    // name with _auto_check added, so {0} occurs twice.
    const std::string box = "  checkbox {0}\n  {\n    AreaRect {1} 20 30 30\n    widget {0}_auto_check\n    {\n"
                            "      AreaRect 0 0 10 10\n    }\n  }\n";
    const auto checkbox = [&box](const std::string& name, int x) {
        // Works on a copy, because the template serves both check boxes.
        std::string text = box;
        // Each search starts again from the beginning until no {0} is left, so a name that itself
        // held {0} would never let the loop end.
        for (std::size_t at; (at = text.find("{0}")) != std::string::npos;)
            text.replace(at, 3, name);
        return text.replace(text.find("{1}"), 3, std::to_string(x));
    };
    // The window and button names here are the ones the dialogs and ClickOn() look up; a name
    // changed on one side only leaves a dialog without its window or its button.
    return Window("DialogOkRED", {"btn_Ok"}, "  statictext text\n  {\n    AreaRect 0 0 400 40\n  }\n") +
           Window("DialogYesNo", {"Yes", "No"}, "  statictext Caption\n  {\n    AreaRect 0 0 400 40\n  }\n") +
           Window("InGameMenu", {"resume", "options", "exit", "help"}) + Window("ConfirmSaveExit", {"btn_yes", "btn_no"}) +
           Window("DialogChangeMode", {"Yes"}, checkbox("story", 10) + checkbox("findall", 60)) +
           Window("PickItems", {"Continue"},
                  "  widget panel\n  {\n    AreaRect 20 40 300 100\n  }\n  staticimage inv_cell\n  {\n"
                  "    AreaRect 0 0 50 50\n    NormalImage cellpic\n  }\n") +
           "window Hint\n{\n  AreaRect 0 0 200 40\n  statictext text\n  {\n    AreaRect 0 0 200 40\n  }\n}\n";
}

// Holds one set of dialogs bound to the windows of Layout(). Tests that need missing or incomplete
// windows drop this set first and build their own dialogs.
class SimpleDialogs : public QorvTest::DialogsEngine {
protected:
    void SetUp() override
    {
        DialogsEngine::SetUp();
        // Narrower than the 50 of the inv_cell template that shows it; the difference gives the
        // inset of (50 - 40) / 2 = 5 in the row test.
        QorvTest::AddPicture(*files, L"cellpic", 40, 40, [](int, int) { return 0xFFFFFFFFu; });
        Use(Layout());
        // The layout has to be in place by now: a dialog initialised without its window stays in
        // STATE_NOT_SET_UP.
        dialogs = std::make_unique<Dialogs>();
        dialogs->ok.Init(L"DialogOkRED");
        dialogs->yesNo.Init(L"DialogYesNo");
        dialogs->menu.OneTimeInit();
        dialogs->confirm.OneTimeInit();
        dialogs->mode.Init(L"DialogChangeMode");
        dialogs->pick.OneTimeInit();
    }
    void TearDown() override
    {
        dialogs.reset(); // before the widgets they are bound to
        DialogsEngine::TearDown();
    }

    // Kept in one struct so that a single reset() destroys them all before their widgets go.
    struct Dialogs {
        CDialogOK ok;
        CDialogYesNo yesNo;
        CDialogInGameMenu menu;
        CDialogConfirmSaveExit confirm;
        CDialogFindAll mode;
        CDialogPickItems pick;
    };
    std::unique_ptr<Dialogs> dialogs;
};

TEST_F(SimpleDialogs, AButtonSetsItsCommandInTheFrameOfTheClickAndTheNextDrawingShowsTheDialogAgain)
{
    struct Case {
        CDialogBase* dialog;
        const wchar_t* button;
        // The value GetState() gives after the click, in place of a state. Within a dialog the
        // buttons count up from 3, so the menu's four give 3 to 6.
        int32_t command;
    };
    const Case cases[] = {
        {&dialogs->ok, L"btn_Ok", 3},     {&dialogs->yesNo, L"Yes", 3},      {&dialogs->yesNo, L"No", 4},       {&dialogs->menu, L"resume", 3},
        {&dialogs->menu, L"options", 4},  {&dialogs->menu, L"exit", 5},      {&dialogs->menu, L"help", 6},      {&dialogs->confirm, L"btn_yes", 3},
        {&dialogs->confirm, L"btn_no", 4}, {&dialogs->mode, L"Yes", 3},      {&dialogs->pick, L"Continue", 3},
    };
    // Several cases share a dialog, so each must end hidden again or the next one stops at its
    // first check.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button, c.button + std::wcslen(c.button)));
        ASSERT_EQ(c.dialog->GetState(), CDialogBase::STATE_HIDDEN);
        // Plain black at this point means that no window is drawn there.
        EXPECT_EQ(DrawAndRead(110, 110), 0xFF000000u);
        c.dialog->Show();
        EXPECT_EQ(c.dialog->GetState(), CDialogBase::STATE_SHOWN);
        ClickOn(c.button);
        EXPECT_EQ(c.dialog->GetState(), c.command); // polled after the update, before the draw
        // Drawing is what turns the command back into STATE_SHOWN, so the command has to be read
        // before this line; afterwards it is gone.
        EXPECT_EQ(DrawAndRead(110, 110), kWindowColour);
        EXPECT_EQ(c.dialog->GetState(), CDialogBase::STATE_SHOWN);
        c.dialog->Hide();
        EXPECT_EQ(c.dialog->GetState(), CDialogBase::STATE_HIDDEN);
        EXPECT_EQ(DrawAndRead(110, 110), 0xFF000000u);
    }
}

TEST_F(SimpleDialogs, WithoutTheirWindowsTheDialogsLogAndStayInert)
{
    // The dialogs are bound to the widgets that the next line destroys, so they go first.
    dialogs.reset();
    files->server->GetRoot()->DestroyChildren();
    CDialogOK okBox;
    CDialogYesNo question;
    CDialogInGameMenu inGameMenu;
    CDialogConfirmSaveExit exitQuestion;
    CDialogFindAll modeChoice;
    CDialogPickItems items;
    CDialogHint hint;
    okBox.Init(L"DialogOkRED");
    question.Init(L"DialogYesNo");
    inGameMenu.OneTimeInit();
    exitQuestion.OneTimeInit();
    modeChoice.Init(L"DialogChangeMode");
    items.OneTimeInit();
    hint.OneTimeInit();
    // These calls need a window or an item and have neither; they must do no harm and leave the
    // state as it is.
    okBox.SetText(L"text");
    question.Open(L"solve_confirm", L"");
    items.AddItem(nullptr);
    for (CDialogBase* dialog : std::vector<CDialogBase*>{&okBox, &question, &inGameMenu, &exitQuestion, &modeChoice, &items, &hint}) {
        dialog->Show();
        dialog->Hide();
        EXPECT_EQ(dialog->GetState(), CDialogBase::STATE_NOT_SET_UP);
        EXPECT_FALSE(dialog->IsVisible());
    }
    int logged = 0;
    // Adds 1 for each line that matches exactly, so other errors in the log do not disturb the
    // count.
    for (const std::wstring& line : files->log.errors)
        logged += line == L"CDialogBase::OneTimeInit(). Variable 'm_widget' do not initialized.";
    EXPECT_EQ(logged, 7);
}

// A dialog can be answered only while its window is shown and has its answer button: not before it is
// shown, not once another screen hid its window, and never without its window or its buttons.
TEST_F(SimpleDialogs, ADialogCanBeAnsweredOnlyShownWithItsAnswerButton)
{
    for (CDialogBase* dialog : std::vector<CDialogBase*>{&dialogs->ok, &dialogs->yesNo, &dialogs->pick}) {
        SCOPED_TRACE(std::string(dialog->GetWindowName().begin(), dialog->GetWindowName().end()));
        EXPECT_FALSE(dialog->CanBeAnswered());
        dialog->Show();
        EXPECT_TRUE(dialog->CanBeAnswered());
        // Hidden on the widget itself and not through Hide(), so CanBeAnswered() has to look at
        // the window and cannot rely on what the dialog was last told.
        files->Find(dialog->GetWindowName())->SetVisible(false); // another screen hid it
        EXPECT_FALSE(dialog->CanBeAnswered());
        dialog->Hide();
    }
    EXPECT_EQ(dialogs->ok.GetWindowName(), L"DialogOkRED");
    EXPECT_EQ(dialogs->yesNo.GetWindowName(), L"DialogYesNo");
    EXPECT_EQ(dialogs->pick.GetWindowName(), L"PickItems");

    dialogs.reset();
    files->server->GetRoot()->DestroyChildren();
    // Two windows have no button, one has only a button of a name the question does not know, and
    // HalfQuestion has one of its two answers.
    LoadLayout(*files, Window("DialogOkRED", {}) + Window("DialogYesNo", {"Maybe"}) + Window("PickItems", {}) +
                           Window("HalfQuestion", {"No"}));
    CDialogOK okBox;
    CDialogYesNo question;
    CDialogYesNo halfQuestion;
    CDialogPickItems items;
    CDialogYesNo missing;
    okBox.Init(L"DialogOkRED");
    question.Init(L"DialogYesNo");
    halfQuestion.Init(L"HalfQuestion");
    items.OneTimeInit();
    missing.Init(L"NoSuchWindow");
    for (CDialogBase* dialog : std::vector<CDialogBase*>{&okBox, &question, &items, &missing}) {
        dialog->Show();
        EXPECT_FALSE(dialog->CanBeAnswered());
        dialog->Hide();
    }
    // The name is kept even though no such window was found, so it can still be reported.
    EXPECT_EQ(missing.GetWindowName(), L"NoSuchWindow");
    halfQuestion.Show();
    EXPECT_TRUE(halfQuestion.CanBeAnswered()); // "No" alone answers it
}

TEST_F(SimpleDialogs, TheQuestionShowsItsStringOrSaysWhichStringIsMissing)
{
    files->resources.AddResource(L"solve_confirm", L"", std::make_shared<Qorv::aStringResource>(L"Skip this puzzle?"));
    // Open() sets the caption and also shows the dialog; no Show() is needed.
    dialogs->yesNo.Open(L"solve_confirm", L"");
    EXPECT_EQ(files->Find(L"Caption")->GetText(), L"Skip this puzzle?");
    EXPECT_TRUE(dialogs->yesNo.IsVisible());
    dialogs->yesNo.Hide();
    dialogs->yesNo.Open(L"no_such_text", L"");
    // A missing string does not stop the question: it opens with the key in its caption.
    EXPECT_EQ(files->Find(L"Caption")->GetText(), L"String 'no_such_text' not found!");
    EXPECT_EQ(dialogs->yesNo.GetState(), CDialogBase::STATE_SHOWN);
}

TEST_F(SimpleDialogs, TheModeCheckBoxesExcludeEachOther)
{
    auto* story = dynamic_cast<Qorv::GUI::Checkbox*>(files->Find(L"story"));
    auto* findAll = dynamic_cast<Qorv::GUI::Checkbox*>(files->Find(L"findall"));
    // The casts give null for a widget that is absent or of another type, so the test stops here
    // before using them.
    ASSERT_TRUE(story && findAll);
    dialogs->mode.Show();
    ClickOn(L"findall");
    EXPECT_TRUE(findAll->IsChecked());
    EXPECT_FALSE(story->IsChecked());
    EXPECT_TRUE(dialogs->mode.IsFindAllChecked());
    ClickOn(L"story");
    EXPECT_TRUE(story->IsChecked());
    EXPECT_FALSE(findAll->IsChecked());
    EXPECT_FALSE(dialogs->mode.IsFindAllChecked());
    ClickOn(L"story"); // unchecking one checks the other
    EXPECT_FALSE(story->IsChecked());
    EXPECT_TRUE(findAll->IsChecked());
}

// Cells of 50 (the template's width) with images of 40: a row narrower than the panel of 300 is centred,
// a wider one starts 6 + 12 in; showing twice lays out the same row.
TEST_F(SimpleDialogs, PickItemsCentresANarrowRowStartsAWideOneAtTheMarginAndShowsTheSameRowTwice)
{
    Qorv::aImage item(30, 20);
    const auto cellX = [this](const wchar_t* name) { return files->Find(name)->GetArea().x; };
    dialogs->pick.AddItem(&item);
    // The same image added twice still makes two cells, numbered from 1 in the order added.
    dialogs->pick.AddItem(&item);
    dialogs->pick.Show();
    // Total 2 x (50 + 12) = 124: offset (300 - 124) / 2 = 88; cell left = x + 88 + 12 + (50 - 40) / 2.
    EXPECT_EQ(cellX(L"1_cell"), 105);
    // One step of 50 + 12 = 62 after the first: 105 + 62 = 167.
    EXPECT_EQ(cellX(L"2_cell"), 167);
    EXPECT_EQ(files->Find(L"1_cell")->GetArea().y, 40); // (100 - 20) / 2
    // Left is 88 + 12 = 100 and top is (100 - 50) / 2 = 25. The panel's own position of 20, 40
    // does not enter into it.
    EXPECT_EQ(files->Find(L"1")->GetArea(), (Qorv::aShortRect{100, 25, 50, 50}));
    // The cell from the layout is only a template and stays out of sight.
    EXPECT_FALSE(files->Find(L"inv_cell")->IsVisible(true));
    // Shown again without a Hide() between, so the row must be neither doubled nor moved.
    dialogs->pick.Show();
    EXPECT_EQ(cellX(L"1_cell"), 105);
    EXPECT_EQ(cellX(L"2_cell"), 167);

    // Hide() removes the cells and forgets the items. If the first two stayed, the five added next
    // would make seven, and 6_cell would exist below.
    dialogs->pick.Hide();
    EXPECT_EQ(files->Find(L"1_cell"), nullptr);
    EXPECT_EQ(files->Find(L"2"), nullptr);
    for (int i = 0; i < 5; ++i)
        dialogs->pick.AddItem(&item); // 5 x 62 = 310 > 300: offset 6
    dialogs->pick.Show();
    EXPECT_EQ(cellX(L"1_cell"), 23); // 0 + 6 + 12 + 5
    // Four steps after the first: 23 + 4 x 62 = 271.
    EXPECT_EQ(cellX(L"5_cell"), 271);
    EXPECT_EQ(files->Find(L"6_cell"), nullptr);
}

} // namespace
