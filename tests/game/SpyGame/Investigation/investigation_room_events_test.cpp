#include "investigation_env.h"

#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"

#include <gtest/gtest.h>

using InvestigationTest::Env;
using InvestigationTest::Lines;
using State = CInvestigation::State;

namespace {

// The hall's butler has two subjects; talking to him and closing the choice are counted.
const wchar_t* const kButlerEvents = L"Room Reset\n{\n\tint talks = 0\n\tint closed = 0\n\tint hellos = 0\n}\n"
                                     L"Item Butler\n{\n\t++talks\n}\nSubj Hello\n{\n\t++hellos\n}\nSubj Bye\n{\n}\n"
                                     L"Item Porter\n{\n\t++talks\n\tJumpRoom(Study)\n}\nSubj Hello\n{\n}\n"
                                     L"Room CloseSubjects\n{\n\t++closed\n}\n";

void EnableSubjects(Env& env, const wchar_t* item)
{
    cDialogEvents& hall = env.Script(L"Hall");
    EXFUNC* block = hall.FindItemBlock(item);
    for (auto& [name, subject] : block->mSubjects)
        hall.SetSubjectEnabled(&subject, item, true);
}

} // namespace

// After the character's click function the investigation offers its subjects (state 11); the choice
// closed without a subject runs "CloseSubjects" and clears the click, so nothing is offered again.
TEST(InvestigationRoomEvents, SubjectsAreOfferedAfterTheClickAndClosingRunsCloseSubjects)
{
    Env env;
    env.Room("Hall", kButlerEvents);
    env.Room("Study", L"");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    EnableSubjects(env, L"Butler");
    env.Script(L"Hall").ClickItem(L"Butler");
    std::vector<std::int32_t> states;
    for (int i = 0; i < 4; ++i)
        states.push_back(env.Frame());
    // The click's run (10), the choice (11), its close running "CloseSubjects" (10), back in the room.
    EXPECT_EQ(states, (std::vector<std::int32_t>{State::STATE_ROOM_EVENTS, State::STATE_SUBJECTS,
                                                 State::STATE_IN_ROOM, State::STATE_IN_ROOM}));
    EXPECT_EQ(env.Param(L"Hall", L"talks"), L"1");
    EXPECT_EQ(env.Param(L"Hall", L"closed"), L"1");
    EXPECT_EQ(env.Param(L"Hall", L"hellos"), L"0");
    EXPECT_FALSE(env.Script(L"Hall").GetClickFlag());
    EXPECT_TRUE(env.investigation->GetInterruptedStates().empty());
}

// The choice is offered for the clicked character although the click's run (and with it the current item
// block) has ended: the window gets the character's name, so a choice is not taken for a close.
TEST(InvestigationRoomEvents, TheChoiceBelongsToTheClickedCharacter)
{
    Env env;
    env.Room("Hall", kButlerEvents);
    env.Room("Study", L"");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    EnableSubjects(env, L"Butler");
    env.Script(L"Hall").ClickItem(L"Butler");
    EXPECT_EQ(env.Frame(), State::STATE_ROOM_EVENTS);
    EXPECT_EQ(env.Frame(), State::STATE_SUBJECTS);
    ASSERT_EQ(env.State(), State::STATE_SUBJECTS);
    EXPECT_EQ(env.dialogs->GetConversation().GetQuestionContext(), L"Butler");
}

// The subject choice is held back only by the room's own recorded jump or zoom target: a room that asked
// for a jump never opens it; a script's JumpRoom (a request of the investigation, no target of the room)
// lets the choice open first, and the jump follows once it is closed.
TEST(InvestigationRoomEvents, OnlyTheRoomsRecordedTargetSuppressesTheSubjects)
{
    for (const bool roomTarget : {true, false}) {
        Env env;
        env.Room("Hall", kButlerEvents);
        env.Room("Study", L"");
        env.InvestigationFile(L"StartRoom = Hall\r\n");
        env.Start();
        EnableSubjects(env, roomTarget ? L"Butler" : L"Porter");
        env.Script(L"Hall").ClickItem(roomTarget ? L"Butler" : L"Porter");
        if (roomTarget) env.Get(L"Hall")->JumpToRoom(L"Study");
        bool offered = false;
        for (int i = 0; i < 40; ++i)
            offered = env.Frame() == State::STATE_SUBJECTS || offered;
        EXPECT_EQ(offered, !roomTarget) << roomTarget;
        EXPECT_EQ(env.CurrentRoomName(), L"Study") << roomTarget;
    }
}

// A script whose run never waits cannot hold the game: its run is stopped within the frame, the error
// says where, and the room goes on.
TEST(InvestigationRoomEvents, RunawayScriptIsStoppedWithinTheFrame)
{
    Env env;
    env.Room("Hall", L"void Ping\n{\n\tPong()\n}\nvoid Pong\n{\n\tPing()\n}\nItem Bell\n{\n\tPing()\n}\n");
    env.InvestigationFile(L"StartRoom = Hall\r\n");
    env.Start();
    env.Errors();
    env.Script(L"Hall").ClickItem(L"Bell");
    env.Frames(3);
    EXPECT_EQ(env.State(), State::STATE_IN_ROOM);
    EXPECT_TRUE(env.Script(L"Hall").IsIdle());
    const Lines errors = env.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(L"Hall. Script runs stopped"), std::wstring::npos) << errors[0];
}
