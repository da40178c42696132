// The screens that wait for a dialog's answer, answered by real clicks routed by the GUI server: the solve
// question (yes solves the room's puzzle), the key items and the two find-all messages (each once per
// profile). Each returns to the state it interrupted.
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Shell/Profile.h"
#include "investigation_env.h"
#include "platform/testing/display_hooks.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

using State = CInvestigation::State;

namespace {

int gSkips = 0;

// Counts the puzzle skips the solve question asks for.
class SkipRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"SkipRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void SkipPuzzle() override { ++gSkips; }
};
SPY_REGISTER_ROOM_CLASS(SkipRoom);

// Opens the solve question as the panel's skip button does.
class SolvingInvestigation : public CInvestigation {
public:
    void AskSolve()
    {
        GetDialogSet()->GetYesNo().Open(L"solve_confirm", L"");
        PushState(STATE_SOLVE_CONFIRM);
    }
};

// A window at (100, 100) with its buttons in a row at y 200, 60 x 40 each from x 110.
std::string Window(const std::string& name, const std::vector<std::string>& buttons, const std::string& more = "")
{
    std::string text = "window " + name + "\n{\n  AreaRect 100 100 400 300\n" + more;
    int x = 10;
    for (const std::string& button : buttons) {
        text += "  imagebutton " + button + "\n  {\n    AreaRect " + std::to_string(x) + " 200 60 40\n  }\n";
        x += 64;
    }
    return text + "}\n";
}

class ScreenDialogs : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        env = std::make_unique<InvestigationTest::Env>();
        env->investigation.reset();
        env->investigation = std::make_unique<SolvingInvestigation>();
        gui = std::make_unique<Qorv::GUI::Server>();
        const std::string text = "  statictext text\n  {\n    AreaRect 0 0 400 40\n  }\n";
        env->data.Text("ui.agui", InvestigationTest::Env::Wide(
                                      Window("DialogYesNo", {"Yes", "No"},
                                             "  statictext Caption\n  {\n    AreaRect 0 0 400 40\n  }\n") +
                                      Window("PickItems", {"Continue"},
                                             "  widget panel\n  {\n    AreaRect 20 40 300 100\n  }\n"
                                             "  staticimage inv_cell\n  {\n    AreaRect 0 0 50 50\n  }\n") +
                                      Window("FindAllIntro", {"btn_Ok"}, text) +
                                      Window("FindAllFoundItem", {"btn_Ok"}, text)));
        gui->Load(Qorv::aFileSystem::aPath(L"gamedata:ui.agui"));
        gui->InitializeWidgets();
        env->dialogs->GetYesNo().Init(L"DialogYesNo");
        env->dialogs->GetPickItems().OneTimeInit();
        FindAllDialogs& findAll = env->investigation->GetFindAllDialogs();
        findAll.GetIntro().Init(L"FindAllIntro");
        findAll.GetFoundItem().Init(L"FindAllFoundItem");
        gSkips = 0;
        Profile& profile = Profile::GetCurrent();
        profile.SetFindAllChosen(true);
        profile.SetFindAllRoomNoticeShown(false);
        profile.SetFindAllSecondNoticeShown(false);
    }
    void TearDown() override
    {
        Profile& profile = Profile::GetCurrent();
        profile.SetFindAllRoomNoticeShown(false);
        profile.SetFindAllSecondNoticeShown(false);
        env.reset();
        gui.reset();
        HeadlessEngine::TearDown();
    }
    void Start(const std::wstring& mainLines)
    {
        env->Room("Hall", L"", "SkipRoom");
        env->InvestigationFile(L"StartRoom = Hall\r\n" + mainLines);
        env->Load();
        env->investigation->Entry();
        Frames(2);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            input->Update();
            if (env->investigation->Update(InvestigationTest::kFrame) == State::STATE_ENTERING_ROOM)
                env->investigation->OnRoomLoaded();
        }
    }
    // The pointer on the button of that window's row (0 first), pressed in one frame, released in the next.
    void Click(int button)
    {
        Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{100 + 10 + 64 * button + 30, 100 + 200 + 20});
        Frames(1);
        Qorv::Platform::Test::InjectButton(0, true);
        Frames(1);
        Qorv::Platform::Test::InjectButton(0, false);
        Frames(1);
    }
    bool Visible(const wchar_t* window) const { return gui->GetRoot()->FindChild(window, true)->IsVisible(true); }

    std::unique_ptr<InvestigationTest::Env> env;
    std::unique_ptr<Qorv::GUI::Server> gui;
};

} // namespace

TEST_F(ScreenDialogs, SolveQuestionYesSolvesNoDoesNot)
{
    Start(L"");
    ASSERT_EQ(env->State(), State::STATE_IN_ROOM);
    auto& investigation = static_cast<SolvingInvestigation&>(*env->investigation);

    investigation.AskSolve();
    EXPECT_EQ(env->State(), State::STATE_SOLVE_CONFIRM);
    EXPECT_TRUE(Visible(L"DialogYesNo"));
    Frames(3);
    EXPECT_EQ(env->State(), State::STATE_SOLVE_CONFIRM) << "waits for an answer";
    Click(1); // No
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_EQ(gSkips, 0);
    EXPECT_FALSE(Visible(L"DialogYesNo"));

    investigation.AskSolve();
    Click(0); // Yes
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_EQ(gSkips, 1);
    EXPECT_FALSE(Visible(L"DialogYesNo"));
}

TEST_F(ScreenDialogs, KeyItemsWaitForContinue)
{
    Start(L"");
    env->investigation->ShowKeyItems();
    EXPECT_EQ(env->State(), State::STATE_KEY_ITEMS);
    EXPECT_TRUE(Visible(L"PickItems"));
    Frames(3);
    EXPECT_EQ(env->State(), State::STATE_KEY_ITEMS);
    Click(0);
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(Visible(L"PickItems"));
}

// In find-all mode the first message shows when the first room is entered, the second after a pick; each
// only once for the player.
TEST_F(ScreenDialogs, FindAllMessagesShowOncePerProfile)
{
    Start(L"FindAllMode = 1\r\n");
    EXPECT_EQ(env->State(), State::STATE_FINDALL_FIRST);
    EXPECT_TRUE(Visible(L"FindAllIntro"));
    Click(0);
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(Visible(L"FindAllIntro"));

    env->investigation->CheckFindAllDialog();
    EXPECT_EQ(env->State(), State::STATE_FINDALL_SECOND);
    Click(0);
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(Visible(L"FindAllFoundItem"));
    env->investigation->CheckFindAllDialog();
    EXPECT_EQ(env->State(), State::STATE_IN_ROOM) << "shown once";
    EXPECT_TRUE(Profile::GetCurrent().IsFindAllSecondNoticeShown());
}
