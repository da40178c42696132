/*
 * Runs the main menu dialog over a small layout of its own, on an engine with real files and
 * rendering. The menu's state drives everything: queuing the title resources lets Build run, Build
 * leaves the menu hidden, Show makes it visible, and a button click puts its command number in the
 * state until the next frame is drawn. Further tests cover which buttons are switched together, a
 * layout without the menu's window, and how two numbers are read from the title screen's settings.
 */
#include "game/SpyGame/Shell/DialogMainMenu.h"

#include "game/SpyGame/Shell/Profile.h"
#include "platform/system/native_path.h"
#include "platform/system/text.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/layout_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Qorv::aFileSystem::aPath;
using Qorv::GUI::Widget;

// The names matter more than the places, since the tests reach the widgets by name. "City" has to
// be there because its drawing clears a clicked command.
const char* const kLayout = R"(window MainMenu
{
  AreaRect 0 0 1024 768
  staticimage City
  {
    AreaRect 0 0 1024 768
  }
  widget LentaLayer
  {
    AreaRect 0 0 10 10
  }
  widget Logo
  {
    AreaRect 0 0 10 10
  }
  statictext UserName
  {
    AreaRect 0 0 100 20
  }
  imagebutton Play
  {
    AreaRect 0 100 100 20
  }
  imagebutton Options
  {
    AreaRect 0 130 100 20
  }
  imagebutton ChangeProfile
  {
    AreaRect 0 160 100 20
  }
  imagebutton Help
  {
    AreaRect 0 190 100 20
  }
  imagebutton Credits
  {
    AreaRect 0 220 100 20
  }
  imagebutton Exit
  {
    AreaRect 0 250 100 20
  }
}
)";

class MainMenuTest : public QorvTest::LayoutEngine {
protected:
    void SetUp() override
    {
        LayoutEngine::SetUp();
        StartLayout(kLayout);
    }
    // The menu goes first, while the engine and the widgets it works with still exist.
    void TearDown() override
    {
        menu.reset();
        LayoutEngine::TearDown();
    }
    void Click(const wchar_t* name)
    {
        Widget* widget = Find(name);
        Qorv::GUI::MouseEventArgs args(widget);
        widget->LaunchEvent(L"Click", args);
    }
    // The order is required: Build does nothing until the title resources have been queued.
    void Build()
    {
        menu->QueueTitleResources();
        menu->Build(nullptr);
    }

    // Made with the fixture, before SetUp runs, so constructing a menu must not need an engine or
    // a layout.
    std::unique_ptr<CDialogMainMenu> menu = std::make_unique<CDialogMainMenu>();
    QorvTest::CaptureLog log;
};

TEST_F(MainMenuTest, BuildRunsOnceAndOnlyAfterTheTitleResourcesAreQueued)
{
    menu->Build(nullptr); // resources never queued: nothing happens
    EXPECT_EQ(menu->GetState(), CDialogMainMenu::STATE_RESOURCES_NOT_QUEUED);
    EXPECT_TRUE(Find(L"MainMenu")->IsVisible(true));

    // Queuing moves the state from 3 to 0, the one state from which Build goes on to hide the
    // window.
    menu->QueueTitleResources();
    EXPECT_EQ(menu->GetState(), CDialogBase::STATE_NOT_SET_UP);
    menu->Build(nullptr);
    EXPECT_EQ(menu->GetState(), CDialogBase::STATE_HIDDEN);
    EXPECT_FALSE(Find(L"MainMenu")->IsVisible(true));
    menu->QueueTitleResources(); // only from state 3
    menu->Build(nullptr);        // only from state 0
    EXPECT_EQ(menu->GetState(), CDialogBase::STATE_HIDDEN);
}

TEST_F(MainMenuTest, AClickIsTheStateUntilTheNextRenderedFrame)
{
    Build();
    menu->Show();
    struct Case {
        const wchar_t* button;
        int32_t command;
    };
    // A command is the state number itself, so these values must stay distinct from the hidden and
    // shown states.
    const Case cases[] = {{L"Credits", 4}, {L"Play", 5}, {L"Options", 6}, {L"ChangeProfile", 7}, {L"Exit", 8},
                          {L"Help", 10}};
    for (const Case& c : cases) {
        Click(c.button);
        EXPECT_EQ(menu->GetState(), c.command);
        RenderFrame(); // "City" draws: back to shown with nothing pending
        EXPECT_EQ(menu->GetState(), CDialogMainMenu::CMD_SHOWN);
    }
}

TEST_F(MainMenuTest, ShowButtonsTouchesExactlyTheFourMainButtonsAndTheNameIsTheCurrentPlayers)
{
    Build();
    menu->Show();
    // Hidden by hand beforehand: if ShowButtons(true) touched more than its four buttons,
    // "Credits" would come back.
    Find(L"Credits")->SetVisible(false);
    menu->ShowButtons(false);
    for (const wchar_t* name : {L"Play", L"Options", L"ChangeProfile", L"Exit"})
        EXPECT_FALSE(Find(name)->IsVisible(false)) << Qorv::Platform::ToUtf8(name);
    EXPECT_TRUE(Find(L"Help")->IsVisible(false));
    EXPECT_TRUE(Find(L"UserName")->IsVisible(false));
    menu->ShowButtons(true);
    EXPECT_TRUE(Find(L"Exit")->IsVisible(false));
    EXPECT_FALSE(Find(L"Credits")->IsVisible(false)); // left as it was

    Profile::GetCurrent().SetName(L"Ann Lee");
    menu->SetUserName();
    EXPECT_EQ(Find(L"UserName")->GetText(), L"Ann Lee");
    // The current profile is not part of the fixture, so the name is cleared to keep it from
    // reaching later tests.
    Profile::GetCurrent().SetName(L"");
}

TEST_F(MainMenuTest, WithoutItsWindowTheMenuStaysInert)
{
    // The new layout lacks "MainMenu" but has an "Exit" button, which ShowButtons(false) must not
    // hide just because the name matches.
    temp.Write("home/GameData/GUI/other.agui", "window Other\n{\n  imagebutton Exit\n  {\n  }\n}\n");
    gui.reset();
    gui = std::make_unique<Qorv::GUI::Server>();
    gui->Load(aPath(L"gui:other.agui"));
    gui->InitializeWidgets();
    Build();
    menu->Show();
    menu->ShowButtons(false);
    menu->SetUserName();
    menu->Update(0.1f);
    EXPECT_EQ(menu->GetState(), CDialogBase::STATE_NOT_SET_UP);
    EXPECT_TRUE(Find(L"Exit")->IsVisible(false));
}

// The second slice's columns are two integers as "%li %li" reads them: a number stops at its first
// character that is not part of an integer, and a column that does not read keeps its default (0 1).
TEST_F(MainMenuTest, TheWaterColumnsReadAsTwoIntegers)
{
    struct Case {
        const char* value;
        int32_t first, last;
    };
    // Reading stops at the first failure. "12.7 40" gives 12, then meets ".7" and leaves the
    // second column at 1; "nan 7" fails at once, so the 7 is not reached either. "0x20" reads as
    // 32 because %li accepts the hexadecimal prefix.
    const Case cases[] = {
        {"3 250", 3, 250}, {"nan 1", 0, 1}, {"nan 7", 0, 1}, {"12.7 40", 12, 1},
        {"1e10 3", 1, 1},  {"-5 0x20", -5, 32}, {"inf", 0, 1}, {"", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        temp.Write("home/GameData/TitleScreen/settings.ini", std::string("[water]\nPos2_TextureX=") + c.value + "\n");
        // Build runs once per menu, so each row needs a new one to read the file just written.
        menu = std::make_unique<CDialogMainMenu>();
        Build();
        EXPECT_EQ(menu->GetWaterColumns(), std::make_pair(c.first, c.last));
    }
}

} // namespace
