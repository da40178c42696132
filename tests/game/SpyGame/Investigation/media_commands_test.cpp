// The skip stoppers in a running investigation: a video or a screen-wide message starts in the step that
// reaches its line and the script goes on at once; in fast-forward nothing starts; the message's times,
// their defaults and its text.
#include "game/SpyGame/Comics/ComicsPlayer.h"
#include "game/SpyGame/Events/MediaCommands.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "investigation_env.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/engine/audio_engine.h"

#include <gtest/gtest.h>

#include <memory>

using InvestigationTest::Env;
using InvestigationTest::kFrame;
using State = CInvestigation::State;

namespace {

const wchar_t* const kMediaHallEvents = L"Room Reset\n{\n\tint after = 0\n}\n"
                                   L"void Video\n{\n\tPlayVideo(intro)\n\t++after\n}\n"
                                   L"void Comics\n{\n\tPlayComics(01_one)\n\tPlayComics(02_two)\n\t++after\n}\n"
                                   L"void OneComics\n{\n\tPlayComics(01_one)\n}\n"
                                   L"void Message\n{\n\tGlobalMessageShow(msg_found)\n\t++after\n}\n"
                                   L"void Short\n{\n\tGlobalMessageShow(no_such_text, 0, 1, 0.5)\n}\n"
                                   L"void NotANumber\n{\n\tGlobalMessageShow(no_such_text, nan, nan, nan)\n}\n";

struct Hall {
    Env env;
    Hall()
    {
        env.Room("Hall", kMediaHallEvents);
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
    // A comics of one page whose "Track" is a looping sound of its own ("<name>_theme"), which it answers.
    std::shared_ptr<Qorv::aSound> ComicsWithTrack(const std::string& name)
    {
        Qorv::aFileSystem::aFSCore::GetInstance()->SetAssign(L"comics", Qorv::aFileSystem::aPath(L"gamedata:Comics"));
        using namespace QorvTest::AudioFixtures;
        std::shared_ptr<Qorv::aSound> sound = QorvTest::LoadSound(MakeWav(Constant(96000, 0.5f), 1, 48000), {}, L"~Music~");
        const std::wstring track = Env::Wide(name) + L"_theme";
        EXPECT_TRUE(env.resources->AddResource(track, L"", sound));
        const std::string folder = "Comics/" + name + "/";
        env.data.Text(folder + "playlist.ini", L"[General]\r\nTrack = " + track + L"\r\n[a]\r\nTime = 0\r\n");
        env.data.Text(folder + name.substr(0, 2) + "_01.pos", L"a 0 0\r\n");
        env.data.File(folder + "a.png", QorvTest::MakePng(4, 4, std::vector<std::uint32_t>(16, 0xFF00FF00u)));
        return sound;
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

// Without the comics window (these dialogs have no layouts) a comics opens unseen and the room comes back
// on the next frame. Two comics in a row with music tracks of their own: the second stops the first one's
// track before its own starts, so no track is left looping after the room went on, and the room comes
// back once (the second comics does not take the first one's state as the one it interrupted).
TEST(MediaCommands, ASecondUnseenComicsStopsTheFirstOnesTrack)
{
    Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
    Hall hall;
    const std::shared_ptr<Qorv::aSound> tracks[] = {hall.ComicsWithTrack("01_one"), hall.ComicsWithTrack("02_two")};

    hall.Step(L"Comics", kFrame);
    EXPECT_EQ(hall.env.Param(L"Hall", L"after"), L"1") << "both lines ran in the step";
    EXPECT_FALSE(tracks[0]->IsPlaying());
    EXPECT_TRUE(tracks[1]->IsPlaying());
    EXPECT_EQ(hall.env.dialogs->GetComicsPlayer().GetMusicSound(), tracks[1].get());
    EXPECT_EQ(hall.env.investigation->GetPreviousState(), State::STATE_IN_ROOM) << "the second keeps the first's";
    hall.env.Frame();
    EXPECT_EQ(hall.env.State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(tracks[0]->IsPlaying());
}

// Without the comics window the comics plays unseen and the room comes back on the next frame: leaving the
// comics puts the player away, so its track stops and the game music it paused plays again.
TEST(MediaCommands, LeavingAnUnseenComicsStopsItsTrackAndResumesTheGameMusic)
{
    Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
    Hall hall;
    const std::shared_ptr<Qorv::aSound> track = hall.ComicsWithTrack("01_one");
    using namespace QorvTest::AudioFixtures;
    const std::shared_ptr<Qorv::aSound> theme =
        QorvTest::LoadSound(MakeWav(Constant(96000, 0.5f), 1, 48000), {}, L"~Music~");
    ASSERT_TRUE(hall.env.resources->AddResource(L"case_theme", L"", theme));
    Qorv::aMusicPlayer music(0.5f);
    ASSERT_TRUE(music.PlayMusic(L"case_theme", L"", 0, 0, 1.0f, 0.5f, true));

    hall.Step(L"OneComics", kFrame);
    ASSERT_EQ(hall.env.State(), State::STATE_COMICS);
    EXPECT_TRUE(track->IsPlaying());
    music.Update(1.0f); // the game music's fade to a pause
    ASSERT_TRUE(theme->GetPaused());

    hall.env.Frame();
    EXPECT_EQ(hall.env.State(), State::STATE_IN_ROOM);
    EXPECT_FALSE(track->IsPlaying());
    EXPECT_EQ(hall.env.dialogs->GetComicsPlayer().GetMusicSound(), nullptr);
    EXPECT_FALSE(theme->GetPaused());
    music.Update(1.0f);
    EXPECT_TRUE(theme->IsPlaying());
    EXPECT_FALSE(theme->GetPaused());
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

// A message whose times are "nan" reads them as a script reads any argument that is not a number, 0 s, and
// hands the room back at once, rather than darkening it for ever.
TEST(MediaCommands, GlobalMessageOfNotANumberTimesEnds)
{
    Hall hall;
    hall.Step(L"NotANumber", kFrame);
    EXPECT_LE(hall.SecondsOfTransition(), 2 * kFrame);
    EXPECT_EQ(hall.env.investigation->GetRunningTransition(), CInvestigation::TRANSITION_NONE);
    EXPECT_EQ(hall.env.State(), State::STATE_IN_ROOM);
}
