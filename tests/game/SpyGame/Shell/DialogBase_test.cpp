/*
 * Checks how a dialog ties its window's widget events to its state. A small dialog class picks its
 * window by name, commands and extra handlers are bound to widgets, and OneTimeInit then makes the
 * dialog ready and hidden until Show. A fired event writes its command number into the state,
 * where the test reads it back. The widgets belong to the GUI server of the fixture and outlive
 * the dialogs, so handlers have to go when a dialog does.
 */
#include "game/SpyGame/Shell/DialogBase.h"

#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Qorv::GUI::Widget;
using Qorv::GUI::WidgetEventArgs;

// A dialog over the window "Dialog" of the layout below.
class TestDialog : public CDialogBase {
public:
    void Build(const wchar_t* window)
    {
        // A missing root or an unknown name leaves the window null, the case in which the dialog
        // has to stay inert.
        m_widget = GetRootWidget() ? GetRootWidget()->FindChild(window, true) : nullptr;
    }
    void SetState(int32_t state) { m_state = state; }
    bool OnExtra(const Qorv::GUI::EventArgs&)
    {
        ++extraCalls;
        return true;
    }
    int extraCalls = 0;
};

class DialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.MakeServer();
        // "City" asks for render notifications, which the BeginRender test needs; "Other" is a
        // sibling that can cover the dialog in the z-order.
        files.Load("dialog.agui", "widget Other\n{\n}\nwidget Dialog\n{\n AreaRect 10 20 300 200\n widget Ok\n {\n"
                                  "  AreaRect 5 6 50 20\n }\n widget City\n {\n  NotifyRender 1\n }\n}\n");
        files.server->InitializeWidgets();
        ok = files.Find(L"Ok");
    }
    // The event goes straight to the widget, with no pointer position or hit test involved, so a
    // hidden or covered widget can be fired too.
    void Fire(Widget* widget, const wchar_t* event)
    {
        WidgetEventArgs args(widget);
        widget->LaunchEvent(event, args);
    }

    QorvTest::GuiFiles files;
    Widget* ok = nullptr;
};

TEST_F(DialogBaseTest, OneCommandPerWidgetNameWhileFurtherEventsStillFire)
{
    TestDialog dialog;
    dialog.Build(L"Dialog");
    EXPECT_TRUE(dialog.BindCommand(ok, L"Click", 3));
    EXPECT_FALSE(dialog.BindCommand(ok, L"MouseEnter", 4)); // the name carries a command already
    // A plain handler is not held to the limit of one command per name: the single click below
    // both sets state 3 and raises the counter to 1.
    dialog.BindEvent(ok, L"Click", std::make_unique<Qorv::GUI::_memberBinder<TestDialog>>(&dialog, &TestDialog::OnExtra));
    dialog.OneTimeInit();
    EXPECT_EQ(dialog.GetState(), CDialogBase::STATE_HIDDEN);
    EXPECT_FALSE(dialog.IsVisible());
    dialog.Show();
    EXPECT_EQ(dialog.GetState(), CDialogBase::STATE_SHOWN);

    // The refused binding must have left nothing behind; otherwise the state would become 4 here.
    Fire(ok, L"MouseEnter");
    EXPECT_EQ(dialog.GetState(), CDialogBase::STATE_SHOWN);
    Fire(ok, L"Click");
    EXPECT_EQ(dialog.GetState(), 3);
    EXPECT_EQ(dialog.extraCalls, 1);
    EXPECT_EQ(dialog.GetRect(), (Qorv::aShortRect{10, 20, 300, 200}));
}

TEST_F(DialogBaseTest, DestroyedDialogLeavesNoHandlerOnItsWidgets)
{
    auto dialog = std::make_unique<TestDialog>();
    dialog->Build(L"Dialog");
    dialog->BindCommand(ok, L"Click", 3);
    dialog->BindEvent(ok, L"MouseLeave",
                      std::make_unique<Qorv::GUI::_memberBinder<TestDialog>>(dialog.get(), &TestDialog::OnExtra));
    // The widgets are still alive at this point, so the dialog's destructor has to take its
    // handlers off them. The test has no expectation to fail: it passes when both events run
    // without touching the dead dialog.
    dialog.reset();
    Fire(ok, L"Click"); // would reach freed memory through a handler left behind
    Fire(ok, L"MouseLeave");
}

TEST_F(DialogBaseTest, WithoutItsWindowADialogStaysInert)
{
    TestDialog dialog;
    dialog.Build(L"NoSuchWindow");
    // Shown before its set-up, the dialog must not leave the not-set-up state; the second Show
    // below repeats this after a failed OneTimeInit.
    dialog.Show();
    EXPECT_EQ(dialog.GetState(), CDialogBase::STATE_NOT_SET_UP);
    dialog.OneTimeInit();
    EXPECT_TRUE(files.log.HasError(L"CDialogBase::OneTimeInit(). Variable 'm_widget' do not initialized."));
    dialog.Show();
    dialog.Hide();
    EXPECT_EQ(dialog.GetState(), CDialogBase::STATE_NOT_SET_UP);
    EXPECT_FALSE(dialog.IsVisible());
}

TEST_F(DialogBaseTest, ShowFrontsTheWindowAndForgetsTheWidgetUnderThePointer)
{
    TestDialog dialog;
    dialog.Build(L"Dialog");
    dialog.OneTimeInit();
    Widget* root = files.server->GetRoot();
    // Another window is put in front first, so that Show has an order to change.
    files.Find(L"Other")->BringToFront();
    ASSERT_EQ(root->GetZOrder().back(), files.Find(L"Other"));
    files.server->SetMouseOverWidget(ok);
    dialog.Show();
    EXPECT_EQ(root->GetZOrder().back(), files.Find(L"Dialog"));
    EXPECT_EQ(files.server->GetMouseOverWidget(), nullptr);
    dialog.Show(); // again: still shown and in front
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.GetState(), CDialogBase::STATE_SHOWN);
}

TEST_F(DialogBaseTest, ACommandBoundToBeginRenderClearsAPendingCommandAtTheNextDrawing)
{
    TestDialog dialog;
    dialog.Build(L"Dialog");
    // The command number is the shown state itself, so drawing "City" overwrites whatever command
    // is pending: 7 after the click becomes shown again after Render.
    dialog.BindCommand(files.Find(L"City"), L"BeginRender", CDialogBase::STATE_SHOWN);
    dialog.BindCommand(ok, L"Click", 7);
    dialog.OneTimeInit();
    dialog.Show();
    Fire(ok, L"Click");
    EXPECT_EQ(dialog.GetState(), 7); // seen by this frame's update
    files.server->Render();
    EXPECT_EQ(dialog.GetState(), CDialogBase::STATE_SHOWN);
}

} // namespace
