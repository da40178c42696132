#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "qorv/util/a_random.h"
#include "support/engine/audio_engine.h"

#include "ScriptFixture.h"

#include <gtest/gtest.h>

#include <memory>

using EventsTest::Lines;

namespace {

[[maybe_unused]] auto* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new QorvTest::NoSoundOutputEnvironment);

using FlowCommands = EventsTest::ScriptFixture;

} // namespace

// WaitSoundEnd holds the run while its sound plays and lets it go on in the step after the mixer has
// played the sound to its end; a sound that is not playing is passed at once.
TEST_F(FlowCommands, WaitSoundEndHoldsTheRunWhileTheSoundPlays)
{
    std::shared_ptr<Qorv::aSound> knock = QorvTest::LoadSound(
        QorvTest::AudioFixtures::MakeWav(QorvTest::AudioFixtures::Constant(4800, 0.5f), 1, 48000),
        {{L"StreamPlay", L"0"}});
    ASSERT_TRUE(mResources.AddResource(L"knock", L"", knock));
    ASSERT_EQ(Load("Room Entry\n{\n\tWaitSoundEnd(knock)\n\tLog(done)\n}\n"), Lines{});

    script.RunFunction(Standard(L"Entry"));
    EXPECT_FALSE(Step(0.1f));
    EXPECT_EQ(TakeLog(), Lines{L"done"});

    knock->Play(false, false);
    script.RunFunction(Standard(L"Entry"));
    EXPECT_TRUE(Step(0.1f));
    EXPECT_TRUE(Step(0.1f));
    EXPECT_EQ(TakeLog(), Lines{});
    QorvTest::PullEngine(9600); // the whole sound and more
    ASSERT_FALSE(knock->IsPlaying());
    EXPECT_FALSE(Step(0.1f));
    EXPECT_EQ(TakeLog(), Lines{L"done"});
}

// The condition on a sound reads it each time: false before it plays, true while it plays, false once the
// mixer has played it to its end.
TEST_F(FlowCommands, SoundConditionFollowsTheSound)
{
    std::shared_ptr<Qorv::aSound> knock = QorvTest::LoadSound(
        QorvTest::AudioFixtures::MakeWav(QorvTest::AudioFixtures::Constant(4800, 0.5f), 1, 48000),
        {{L"StreamPlay", L"0"}});
    ASSERT_TRUE(mResources.AddResource(L"knock", L"", knock));
    ASSERT_EQ(Load("Room Entry\n{\n}\n"), Lines{});
    cCheckEvent playing;
    playing.Build(L"IsSoundPlaying(knock)", *script.GetOperationContext(), nullptr);
    EXPECT_FALSE(playing.Evaluate());
    knock->Play(false, false);
    EXPECT_TRUE(playing.Evaluate());
    QorvTest::PullEngine(9600);
    EXPECT_FALSE(playing.Evaluate());
    EXPECT_EQ(TakeLog(), Lines{});
}

// The waits on a sound, the in-game dialogs and the investigation are dropped at load when the script has
// none of them to wait on.
TEST_F(FlowCommands, WaitsWithoutWhatTheyWaitOnAreDropped)
{
    const Lines errors = Load("Room Entry\n{\n\tWaitSoundEnd(silence)\n\tWaitSoundEnd()\n\tWaitTipEnd()\n"
                              "\tWaitTaskAnim()\n\tWaitComicsShowEnd()\n\tWaitComicsEnd()\n\tLog(only)\n}\n");
    const Lines expected = {
        L"Hall. Bad operation param(s) WaitSoundEnd(silence)", L"Hall. Bad operation param(s) WaitSoundEnd()",
        L"Hall. Bad operation param(s) WaitTipEnd()",          L"Hall. Bad operation param(s) WaitTaskAnim()",
        L"Hall. Bad operation param(s) WaitComicsShowEnd()",   L"Hall. Bad operation param(s) WaitComicsEnd()",
    };
    // The resource manager may name the missing sound first; the script's own lines follow in order.
    Lines scriptLines;
    for (const std::wstring& line : errors)
        if (line.rfind(L"Hall.", 0) == 0) scriptLines.push_back(line);
    EXPECT_EQ(scriptLines, expected);
    script.RunFunction(Standard(L"Entry"));
    EXPECT_FALSE(Step(0.1f));
    EXPECT_EQ(TakeLog(), Lines{L"only"});
}

// WaitTipEnd holds the run while a tip shows; a tip whose balloon the layouts lack cannot be closed, so
// the wait puts it away (one line naming the window) and the run goes on.
TEST_F(FlowCommands, WaitTipEndGoesOnPastATipThatCannotBeClosed)
{
    const auto dialogs = std::make_unique<GameDialogSet>();
    mTemp.Write("tips.ini", "[Map]\n");
    CTipManager& tips = dialogs->GetTipManager();
    tips.Load(L"scripts:tips.ini"); // no GUI: no "ToolTip"
    mTemp.Write("events.ini", "Room Entry\n{\n\tWaitTipEnd()\n\tLog(done)\n}\n");
    cDialogEvents tipScript;
    tipScript.Init(nullptr, nullptr, L"Hall", Qorv::aFileSystem::aPath(L"scripts:events.ini"), dialogs.get());
    tipScript.Load(nullptr, L"Case", nullptr);
    tipScript.Reload();
    ASSERT_EQ(TakeLog(), Lines{});

    ASSERT_TRUE(tips.SetCurrentTip(L"Map"));
    tipScript.RunFunction(tipScript.FindStandardFunction(L"Entry"));
    EXPECT_FALSE(tipScript.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(tips.IsTipShown());
    EXPECT_EQ(TakeLog(), (Lines{L"Window \"ToolTip\" is missing, hidden or without its answer button: its screen "
                               L"ends unanswered.",
                               L"done"}));
}

// A random wait over a range as wide as the floats go is drawn finite: one reaching far below 0 ends on its
// first update, one up to 1e35 waits at most an hour (its top is cut), whatever number the draw takes.
TEST_F(FlowCommands, RandomWaitsOverHugeRangesEnd)
{
    struct Case {
        const char* wait;
        int most; // steps of 4 s
    } const cases[] = {{"WaitRandomTime(-1e35, 0)", 1}, {"WaitRandomTime(-3.4e38, 3.4e38)", 901},
                       {"WaitRandomTime(0, 1e35)", 901}, {"WaitRandomTime(1e35, -1e35)", 901}};
    for (const Case& c : cases) {
        ASSERT_EQ(Load(std::string("Room Entry\n{\n\t") + c.wait + "\n\tLog(done)\n}\n"), Lines{}) << c.wait;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Qorv::SRand(seed);
            script.RunFunction(Standard(L"Entry"));
            EXPECT_LE(RunUntilIdle(4.0f, 2000), c.most) << c.wait << ", seed " << seed;
            EXPECT_EQ(TakeLog(), Lines{L"done"}) << c.wait;
        }
    }
}
