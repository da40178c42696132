// The skip stoppers in a running investigation: a video or a screen-wide message starts in the step that
// reaches its line and the script goes on at once; in fast-forward nothing starts; the message's times,
// their defaults and its text.
#include "game/SpyGame/Events/MediaCommands.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "investigation_env.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <gtest/gtest.h>

#include <memory>

using InvestigationTest::Env;
using InvestigationTest::kFrame;
using State = CInvestigation::State;

namespace {

const wchar_t* const kHallEvents = L"Room Reset\n{\n\tint after = 0\n}\n"
                                   L"void Video\n{\n\tPlayVideo(intro)\n\t++after\n}\n"
                                   L"void Message\n{\n\tGlobalMessageShow(msg_found)\n\t++after\n}\n"
                                   L"void Short\n{\n\tGlobalMessageShow(no_such_text, 0, 1, 0.5)\n}\n"
                                   L"void NotANumber\n{\n\tGlobalMessageShow(no_such_text, nan, nan, nan)\n}\n";

struct Hall {
    Env env;
    Hall()
    {
        env.Room("Hall", kHallEvents);
        // The investigation's text group is named after it.
        env.resources->AddResource(L"msg_found", L"Case", std::make_shared<Qorv::aStringResource>(L"Found it"));
        env.InvestigationFile(L"StartRoom = Hall\r\n");
        env.Start();
    }
    cDialogEvents& Script() { return env.Script(L"Hall"); }
    // Starts the function and runs one step of dt.
    void Step(const wchar_t* function, float dt)
    {
        Script().RunFunction(Script().FindUserFunction(function));
        Script().Execute(dt, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // Frames until the room transition ends; the seconds they took.
    float SecondsOfTransition()
    {
        int frames = 0;
        while (env.investigation->GetRunningTransition() != CInvestigation::TRANSITION_NONE && frames < 1000) {
            env.Frame();
            ++frames;
        }
        return static_cast<float>(frames) * kFrame;
    }
};

} // namespace

// With the conversation window closed the video starts in the step that reaches its line, and the next
// line runs in the same step; in fast-forward the line is passed and no video starts.
TEST(MediaCommands, VideoStartsInTheSameStepAndNeverInFastForward)
{
    Hall hall;
    ASSERT_EQ(hall.env.State(), State::STATE_IN_ROOM);
    hall.Step(L"Video", kFrame);
    EXPECT_EQ(hall.env.State(), State::STATE_VIDEO);
    EXPECT_EQ(hall.env.Param(L"Hall", L"after"), L"1");
    EXPECT_TRUE(hall.Script().IsIdle());
    hall.env.Frame(); // the test data has no video: the room comes back
    ASSERT_EQ(hall.env.State(), State::STATE_IN_ROOM);

    hall.Step(L"Video", 5.0f);
    EXPECT_EQ(hall.env.State(), State::STATE_IN_ROOM);
    EXPECT_EQ(hall.env.Param(L"Hall", L"after"), L"2");
    EXPECT_TRUE(hall.Script().IsIdle());
}

// The message with no times given lasts 0.25 + 5 + 0.25 seconds and shows the investigation's text of its
// id; an unknown id shows an empty message for the times given. Fast-forward starts none.
TEST(MediaCommands, GlobalMessageTimesAndText)
{
    Hall hall;
    auto* message = dynamic_cast<GlobalMessageShow*>(
        hall.Script().FindUserFunction(L"Message")->mFunction.GetFirstOperation());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText(), L"Found it");
    auto* unknown =
        dynamic_cast<GlobalMessageShow*>(hall.Script().FindUserFunction(L"Short")->mFunction.GetFirstOperation());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetText(), L"");

    hall.Step(L"Message", 5.0f);
    EXPECT_EQ(hall.env.investigation->GetRunningTransition(), CInvestigation::TRANSITION_NONE) << "fast-forward";
    EXPECT_EQ(hall.env.Param(L"Hall", L"after"), L"1");

    hall.Step(L"Message", kFrame);
    EXPECT_EQ(hall.env.investigation->GetRunningTransition(), CInvestigation::TRANSITION_MESSAGE_SHOW);
    EXPECT_EQ(hall.env.Param(L"Hall", L"after"), L"2") << "the script goes on at once";
    EXPECT_NEAR(hall.SecondsOfTransition(), 5.5f, 2 * kFrame);
    EXPECT_EQ(hall.env.State(), State::STATE_IN_ROOM);

    hall.Step(L"Short", kFrame);
    EXPECT_EQ(hall.env.investigation->GetRunningTransition(), CInvestigation::TRANSITION_MESSAGE_SHOW);
    EXPECT_NEAR(hall.SecondsOfTransition(), 1.5f, 2 * kFrame);
    EXPECT_EQ(hall.env.Errors(), InvestigationTest::Lines{});
}

// A message whose times are not numbers takes the script's defaults (0.25 + 5 + 0.25 s) and hands the
// room back, rather than darkening it for ever.
TEST(MediaCommands, GlobalMessageOfNotANumberTimesEnds)
{
    Hall hall;
    hall.Step(L"NotANumber", kFrame);
    EXPECT_EQ(hall.env.investigation->GetRunningTransition(), CInvestigation::TRANSITION_MESSAGE_SHOW);
    EXPECT_NEAR(hall.SecondsOfTransition(), 5.5f, 2 * kFrame);
    EXPECT_EQ(hall.env.investigation->GetRunningTransition(), CInvestigation::TRANSITION_NONE);
    EXPECT_EQ(hall.env.State(), State::STATE_IN_ROOM);
}
