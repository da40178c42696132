#include "game/SpyGame/Events/GlobalEventsMan.h"
#include "investigation_env.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using InvestigationTest::Env;
using InvestigationTest::Lines;
using State = CInvestigation::State;

namespace {

// Counts its entries in user parameters: "firsts" (FirstEntry) and "entries" (Entry).
const wchar_t* const kCountingEvents = L"Room Reset\n{\n\tint firsts = 0\n\tint entries = 0\n}\n"
                                       L"Room FirstEntry\n{\n\t++firsts\n}\n"
                                       L"Room Entry\n{\n\t++entries\n}\n";

} // namespace

// The load steps walk the states in the controller's order; each step taken out of turn changes nothing.
TEST(InvestigationLifecycle, LoadStepsWalkTheStatesAndIgnoreCallsOutOfTurn)
{
    Env env;
    env.Room("Hall", kCountingEvents);
    env.Room("Study", L"");
    env.InvestigationFile(L"StartRoom = Hall\r\nMusic = theme\r\n");
    CInvestigation& investigation = *env.investigation;

    investigation.Load(L"gamedata:_Investigations/", L"Case", {});
    EXPECT_EQ(investigation.GetState(), State::STATE_CONSTRUCTED) << "Load before Init";
    EXPECT_EQ(investigation.Update(0.1f), State::STATE_CONSTRUCTED);

    env.rooms->Create(env.personages.get(), env.dialogs.get());
    investigation.Init(env.dialogs.get(), env.rooms.get(), env.personages.get());
    EXPECT_EQ(investigation.GetState(), State::STATE_INITIALISED);
    investigation.Begin(true);
    EXPECT_EQ(investigation.GetState(), State::STATE_INITIALISED) << "Begin in 1";

    investigation.Load(L"gamedata:_Investigations/", L"Case", {});
    EXPECT_EQ(investigation.GetState(), State::STATE_LOADING_ROOMS);
    EXPECT_TRUE(env.log.HasMessage(L"Load investigation: \"Case\""));
    EXPECT_EQ(investigation.GetEntityName(), L"<Investigation: Case>");
    EXPECT_EQ(investigation.GetFolder(), L"gamedata:_Investigations/Case/");
    EXPECT_EQ(investigation.GetStartRoomName(), L"Hall");
    EXPECT_EQ(investigation.GetCurrentMusic(), L"theme");
    EXPECT_FALSE(investigation.IsFindAllMode());
    EXPECT_FALSE(investigation.CreatePersonagesAndAi()) << "before the rooms are loaded";

    int frames = 0;
    while (investigation.IsLoading())
        ++frames;
    EXPECT_EQ(frames, 1) << "one room per call, the last call reports the end";
    EXPECT_EQ(investigation.GetState(), State::STATE_PREPARING);
    investigation.Begin(true);
    EXPECT_EQ(investigation.GetState(), State::STATE_PREPARING) << "Begin in 3";
    EXPECT_EQ(investigation.Update(0.1f), State::STATE_PREPARING);

    ASSERT_TRUE(investigation.CreatePersonagesAndAi());
    while (investigation.IsRoomsLoading()) {
    }
    investigation.AfterLoadInit();
    EXPECT_EQ(investigation.GetState(), State::STATE_PREPARED);
    // Both passes read every script: the counters exist and the entry functions have their lines.
    EXPECT_TRUE(env.Script(L"Hall").FindStandardFunction(L"FirstEntry")->mFunction.HasOperations());

    investigation.Entry();
    EXPECT_EQ(investigation.GetState(), State::STATE_PREPARED) << "Entry before Begin";
    investigation.Begin(true);
    EXPECT_EQ(investigation.GetState(), State::STATE_READY);
    EXPECT_EQ(investigation.Update(0.1f), State::STATE_READY);
    EXPECT_EQ(investigation.GetPreviousState(), -1);
    EXPECT_FALSE(investigation.IsAutoSaveProgress());

    investigation.Entry();
    EXPECT_EQ(investigation.GetState(), State::STATE_ENTERING_ROOM);
    EXPECT_EQ(env.CurrentRoomName(), L"Hall");
    EXPECT_EQ(investigation.Update(0.1f), State::STATE_ENTERING_ROOM) << "until the room's resources are ready";
    investigation.OnRoomLoaded();
    // The entry events ran in one step (they have no wait) and the room is playable at once.
    EXPECT_EQ(investigation.GetState(), State::STATE_IN_ROOM);
    EXPECT_TRUE(env.Get(L"Hall")->IsActive());
    EXPECT_EQ(env.Param(L"Hall", L"firsts"), L"1");
    EXPECT_EQ(env.Param(L"Hall", L"entries"), L"1");

    investigation.Leave();
    EXPECT_EQ(investigation.GetState(), State::STATE_PREPARED);
    EXPECT_EQ(investigation.GetCurrentRoom(), nullptr);
    EXPECT_FALSE(env.Get(L"Hall")->IsActive());
    investigation.Unload();
    EXPECT_EQ(investigation.GetState(), State::STATE_INITIALISED);
    EXPECT_EQ(investigation.GetName(), L"");
    EXPECT_FALSE(env.rooms->IsRoomExist(L"Hall"));
    EXPECT_EQ(env.Errors(), Lines{});
}

// Entry without a room to enter: the error says why and the investigation ends the game instead of
// staying on a screen that never changes.
TEST(InvestigationLifecycle, EntryWithoutAUsableStartRoomLogsAndEndsTheGame)
{
    const struct {
        const wchar_t* mainLines;
        const wchar_t* error;
    } cases[] = {
        {L"", L"CInvestigation::Entry(). Not exist map and not define start room!"},
        {L"StartRoom = Attic\r\n", L"CInvestigation::Entry(). Not find start room \"Attic\""},
    };
    for (const auto& c : cases) {
        Env env;
        env.Room("Hall", L"");
        env.InvestigationFile(c.mainLines);
        env.Load();
        ASSERT_EQ(env.State(), State::STATE_READY);
        env.Errors();
        env.investigation->Entry();
        EXPECT_EQ(env.Errors(), Lines{c.error});
        EXPECT_EQ(env.State(), State::STATE_FINISHED_GAME);
        EXPECT_EQ(env.Frame(), State::STATE_FINISHED_GAME);
    }
}

// No start room but a global map: the investigation starts on the map, and that counts as progress for
// the automatic save.
TEST(InvestigationLifecycle, EntryWithoutStartRoomGoesToTheGlobalMap)
{
    Env env;
    env.GlobalMap();
    env.Room("Hall", L"");
    env.InvestigationFile(L"");
    env.Load();
    EXPECT_FALSE(env.investigation->CanAutoSave());
    env.investigation->Entry();
    EXPECT_EQ(env.State(), State::STATE_ENTERING_ROOM);
    EXPECT_EQ(env.investigation->GetPendingState(), State::STATE_GLOBAL_MAP);
    env.Frames(3);
    EXPECT_EQ(env.State(), State::STATE_GLOBAL_MAP);
    EXPECT_TRUE(env.investigation->IsInGlobalMap());
    EXPECT_FALSE(env.investigation->CanAutoSave()) << "the map fades in";
    env.SettleTransition();
    EXPECT_TRUE(env.investigation->CanAutoSave());
}

// A request for the map (its button) does not hold the automatic save back, and a save leaves it to be
// carried out.
TEST(InvestigationLifecycle, AMapRequestSurvivesTheSave)
{
    Env env;
    env.GlobalMap(L"", L"Hall");
    ASSERT_NO_FATAL_FAILURE(env.StartAndWalkFromHallToStudy());
    ASSERT_TRUE(env.investigation->CanAutoSave());

    env.investigation->PressMapButton();
    EXPECT_TRUE(env.investigation->CanAutoSave()) << "the map is requested";
    env.Frame();
    EXPECT_EQ(env.investigation->GetRunningTransition(), CInvestigation::TRANSITION_BACK_HIDE);
    env.SettleTransition();
    EXPECT_TRUE(env.investigation->IsInGlobalMap());
    EXPECT_TRUE(env.investigation->CanAutoSave()) << "the map is progress";
}

// A move a script asked for holds the automatic save back until it is made, wherever it leads: a save
// written in between would come back without it (the move waits for the lines said before it). The map
// button's own request does not (above).
TEST(InvestigationLifecycle, AScriptedMoveHoldsTheSaveBackUntilItIsMade)
{
    const struct {
        const char* name;
        void (*request)(CInvestigation&);
    } moves[] = {
        {"go-back", [](CInvestigation& investigation) { investigation.RequestGoBack(); }},
        {"map request", [](CInvestigation& investigation) { investigation.RequestGlobalMap(); }},
        {"jump", [](CInvestigation& investigation) { investigation.JumpRoom(L"Hall", nullptr, nullptr); }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        Env env;
        env.GlobalMap(L"", L"Hall");
        ASSERT_NO_FATAL_FAILURE(env.StartAndWalkFromHallToStudy());
        ASSERT_TRUE(env.investigation->CanAutoSave());
        move.request(*env.investigation);
        EXPECT_FALSE(env.investigation->CanAutoSave()) << "the move is recorded";
        env.Frame();
        env.SettleTransition();
        EXPECT_NE(env.CurrentRoomName(), L"Study");
        EXPECT_TRUE(env.investigation->CanAutoSave()) << "the move is made";
    }
}

// A room script that ends the investigation: the complete message (state 14) comes once the script is
// idle and the room has left; once the message is over the investigation is finished (15); the game
// end flag, also when set before the message closes, finishes with 16, in the frame the script ends.
TEST(InvestigationLifecycle, EndFlagsFinishTheInvestigationOnceTheScriptIsIdle)
{
    const struct {
        const wchar_t* line;
        std::int32_t firstState;
        std::int32_t finalState;
        bool setGameEndDuringMessage;
    } cases[] = {
        {L"InvEnd()", State::STATE_COMPLETE_MESSAGE, State::STATE_FINISHED_NEXT, false},
        {L"InvEnd()", State::STATE_COMPLETE_MESSAGE, State::STATE_FINISHED_GAME, true},
        {L"GameEnd()", State::STATE_FINISHED_GAME, State::STATE_FINISHED_GAME, false},
        {L"InvEnd()\n\tGameEnd()", State::STATE_FINISHED_GAME, State::STATE_FINISHED_GAME, false},
    };
    for (const auto& c : cases) {
        Env env;
        env.Room("Hall", std::wstring(L"Room Entry\n{\n\tWaitTime(0.05)\n\t") + c.line + L"\n}\n");
        env.InvestigationFile(L"StartRoom = Hall\r\n");
        env.Load();
        env.investigation->Entry();
        env.Frame();
        ASSERT_EQ(env.State(), State::STATE_ROOM_EVENTS);
        std::int32_t state = State::STATE_ROOM_EVENTS;
        for (int i = 0; i < 10 && state == State::STATE_ROOM_EVENTS; ++i)
            state = env.Frame();
        EXPECT_EQ(state, c.firstState) << c.line;
        EXPECT_TRUE(env.Script(L"Hall").IsIdle());
        EXPECT_FALSE(env.Get(L"Hall")->IsActive()) << "the room has left";
        if (c.setGameEndDuringMessage) env.investigation->GetGlobalEvents()->SetGameEnd(true);
        EXPECT_EQ(env.Frame(), c.finalState) << c.line;
        EXPECT_EQ(env.Frame(), c.finalState) << c.line;
    }
}

// The automatic save waits for progress (a jump, the map) and then for a quiet moment.
TEST(InvestigationLifecycle, AutoSaveNeedsProgressAndAnIdleRoom)
{
    Env env;
    env.Room("Hall", L"Item Door\n{\n\tJumpRoom(Study)\n}\n");
    env.Room("Study", L"Room Click\n{\n\tWaitTime(1)\n}\n");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    ASSERT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(env.investigation->CanAutoSave()) << "no progress yet";

    env.Script(L"Hall").ClickItem(L"Door");
    env.Frames(2);
    EXPECT_TRUE(env.investigation->IsAutoSaveProgress());
    EXPECT_TRUE(env.investigation->GetJumpKind() == CInvestigation::JUMP_JUMP ||
                env.investigation->GetRunningTransition() == CInvestigation::TRANSITION_JUMP_HIDE);
    EXPECT_FALSE(env.investigation->CanAutoSave()) << "a jump is under way";
    env.SettleTransition();
    ASSERT_EQ(env.CurrentRoomName(), L"Study");
    ASSERT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_TRUE(env.investigation->CanAutoSave());

    ASSERT_TRUE(env.Script(L"Study").OnClick());
    EXPECT_FALSE(env.investigation->CanAutoSave()) << "the room's script runs";
    env.Frame();
    EXPECT_EQ(env.State(), State::STATE_ROOM_EVENTS);
    EXPECT_FALSE(env.investigation->CanAutoSave()) << "state 10";
}

// Interruptions stack: the survey (which has no screen) opened over the script state remembers 10 above the
// room state 10 remembers; each end returns one level, and the room frame has nothing left interrupted.
TEST(InvestigationLifecycle, InterruptionsReturnOneLevelEach)
{
    Env env;
    env.Room("Hall", L"Room Entry\n{\n\tWaitTime(0.1)\n}\n");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Load();
    env.investigation->Entry();
    EXPECT_EQ(env.investigation->GetPendingState(), State::STATE_IN_ROOM);
    env.Frame();
    ASSERT_EQ(env.State(), State::STATE_ROOM_EVENTS);
    ASSERT_EQ(env.investigation->GetPreviousState(), State::STATE_IN_ROOM);
    env.investigation->ShowSurveyDialog();
    EXPECT_EQ(env.State(), State::STATE_SURVEY);
    EXPECT_EQ(env.investigation->GetInterruptedStates(),
              (std::vector<std::int32_t>{State::STATE_IN_ROOM, State::STATE_ROOM_EVENTS}));
    env.investigation->ShowSurveyDialog();
    EXPECT_EQ(env.investigation->GetInterruptedStates().size(), 2u) << "entered again, it takes its own place";
    EXPECT_EQ(env.Frame(), State::STATE_ROOM_EVENTS);
    EXPECT_EQ(env.investigation->GetPreviousState(), State::STATE_IN_ROOM);
    env.Frames(10);
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_TRUE(env.investigation->GetInterruptedStates().empty());
    EXPECT_EQ(env.investigation->GetPendingState(), -1);
}
