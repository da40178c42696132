// The screens over the room: each one keeps the state it interrupted and gives it back when it ends, also
// when one opens over another; what refuses the menu and the pause.
#include "game/SpyGame/Shell/GameIni.h"
#include "investigation_env.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

using InvestigationTest::Env;
using State = CInvestigation::State;

namespace {

const wchar_t* const kHallEvents = L"void Busy\n{\n\tWaitTime(10)\n}\n";

} // namespace

TEST(InvestigationScreens, EachScreenGivesBackTheStateItInterrupted)
{
    Env env;
    env.Room("Hall", kHallEvents);
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    CInvestigation& investigation = *env.investigation;
    ASSERT_EQ(env.State(), State::STATE_IN_ROOM);

    // Menu, pause over it, and back.
    EXPECT_TRUE(investigation.OpenMenu());
    EXPECT_EQ(env.State(), State::STATE_MENU);
    EXPECT_FALSE(investigation.OpenMenu()) << "already open";
    investigation.SetPause(true);
    EXPECT_EQ(env.State(), State::STATE_PAUSED);
    investigation.SetPause(true);
    env.Frames(3);
    EXPECT_EQ(env.State(), State::STATE_PAUSED) << "a second pause keeps the first saved state";
    investigation.SetPause(false);
    EXPECT_EQ(env.State(), State::STATE_MENU);
    investigation.SetPause(false);
    EXPECT_EQ(env.State(), State::STATE_MENU) << "resuming when not paused does nothing";
    env.Frames(2);
    EXPECT_EQ(env.State(), State::STATE_MENU) << "the menu stays until Resume";
    investigation.Resume();
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    investigation.Resume();
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);

    // A video that cannot play still enters 12 and returns on the next frame, to the state it interrupted.
    investigation.PlayVideo(L"intro", false);
    EXPECT_EQ(env.State(), State::STATE_VIDEO);
    EXPECT_EQ(investigation.GetPreviousState(), State::STATE_IN_ROOM);
    env.Frame();
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);

    // A comics that cannot be opened changes nothing.
    investigation.PlayComics(L"nothing");
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);

    // The survey has no screen: the room comes back on the next frame.
    investigation.ShowSurveyDialog();
    EXPECT_EQ(env.State(), State::STATE_SURVEY);
    env.Frame();
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
}

// The menu is refused while a script runs; nothing changes then.
TEST(InvestigationScreens, MenuRefusedWhileTheRoomScriptRuns)
{
    Env env;
    env.Room("Hall", kHallEvents);
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    ASSERT_EQ(env.State(), State::STATE_IN_ROOM);
    ASSERT_TRUE(env.Script(L"Hall").RunUserFunction(L"Busy"));
    const std::int32_t previous = env.investigation->GetPreviousState();
    EXPECT_FALSE(env.investigation->OpenMenu());
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_EQ(env.investigation->GetPreviousState(), previous);
}

namespace {

class ConsoleKeys : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        input = std::make_unique<QorvTest::ScriptedInput>();
    }
    // One room frame in which these keys went down (scan codes).
    void Press(Env& env, std::initializer_list<int> codes)
    {
        for (int code : codes)
            input->mKeyStates[code] = Qorv::aInputServer::STATE_PRESSED;
        env.Frame();
        for (int code : codes)
            input->mKeyStates[code] = Qorv::aInputServer::STATE_UP;
    }
};

} // namespace

// The developer console reads the keyboard in room frames: letters are typed, Backspace clears, Enter
// moves to the typed room.
TEST_F(ConsoleKeys, TypedRoomNameMovesThere)
{
    Env env;
    env.Room("hall", L"");
    env.Room("den", L"");
    env.InvestigationFile(L"StartRoom = hall\r\n");
    env.Start();
    CGameIni gameIni;
    gameIni.EnableCheatKeys = true;
    constexpr int kD = 0x20, kE = 0x12, kN = 0x31, kX = 0x2D, kBackspace = 0x0E, kReturn = 0x1C;
    Press(env, {kX});
    Press(env, {kBackspace});
    for (int key : {kD, kE, kN})
        Press(env, {key});
    EXPECT_EQ(env.CurrentRoomName(), L"hall");
    Press(env, {kReturn});
    env.Frames(2);
    EXPECT_EQ(env.CurrentRoomName(), L"den");
    EXPECT_EQ(env.StackNames(), std::vector<std::wstring>{L"hall"});
}
