// The scene item's own sounds, heard through the mixer: the visible sound starts once when the item shows
// while its room is entered, pauses while it is hidden or the room is left, and sound keys are looked up in
// the room's group before the global one.
#include "support/capture_log.h"
#include "support/engine/audio_engine.h"

#include "items_test_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using QorvTest::AudioFixtures::Constant;
using QorvTest::AudioFixtures::MakeWav;
using QorvTest::AudioFixtures::Rms;

class ItemSound : public SpyTest::ItemsEngine {
protected:
    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        ItemsEngine::SetUp();
    }

    // A steady tone of one second at that level, as a "Sound" of the group.
    Qorv::aSound* AddSound(const std::wstring& name, const std::wstring& group, float level)
    {
        std::shared_ptr<Qorv::aSound> sound =
            QorvTest::LoadSound(MakeWav(Constant(48000, level), 1, 48000), {{L"StreamPlay", L"0"}});
        EXPECT_TRUE(manager->AddResource(name, group, sound));
        return sound.get();
    }

    // A mono tone of 0.5 in the middle heard on the left (equal-power pan).
    static constexpr double kLevel = 0.5 * 0.70710678;

    // The level heard over the next 10 ms.
    static double Heard()
    {
        const auto out = QorvTest::PullEngine(480);
        return Rms(out, 0, 0, 480);
    }
};

TEST_F(ItemSound, VisibleSoundPlaysWhileTheItemShowsInAnEnteredRoom)
{
    Qorv::aSound* chime = AddSound(L"chime", SpyTest::kRoom, 0.5f);
    WriteRoom("", "", "", "[BELL]\nVisible=0\nSoundOnVisible=chime\nLoopSoundOnVisible=1\n");
    CreateReady();
    CSpyItem& bell = Item(L"BELL");

    bell.ResumeSounds(); // the room is entered; the bell is hidden
    EXPECT_FALSE(chime->IsPlaying());
    EXPECT_EQ(Heard(), 0.0);
    bell.SetVisible(true);
    EXPECT_TRUE(chime->IsPlaying());
    EXPECT_NEAR(Heard(), kLevel, 0.01);
    bell.SetVisible(false);
    EXPECT_TRUE(chime->GetPaused());
    EXPECT_EQ(Heard(), 0.0);

    // Leaving the room pauses it; showing the bell while the room is left does not play it.
    bell.SetVisible(true);
    EXPECT_NEAR(Heard(), kLevel, 0.01);
    bell.PauseSounds();
    EXPECT_EQ(Heard(), 0.0);
    bell.SetVisible(false);
    bell.SetVisible(true);
    EXPECT_EQ(Heard(), 0.0);
    bell.ResumeSounds();
    EXPECT_NEAR(Heard(), kLevel, 0.01);
    chime->Stop();
}

TEST_F(ItemSound, AnimationSoundBelongsToTheRunningAnimation)
{
    Qorv::aSound* whirr = AddSound(L"whirr", SpyTest::kRoom, 0.5f);
    AddImages({L"fan"}, 8, 8);
    WriteRoom("fan {}\n", "", "", "[FAN]\nObject=fan\nVisible=0\nSoundOnPlayAnim=whirr\n");
    CreateReady();
    CSpyItem& fan = Item(L"FAN");
    fan.ResumeSounds();

    // Restarted while hidden: the sound waits for the item to show.
    fan.RestartAnimation(false);
    EXPECT_FALSE(whirr->IsPlaying());
    fan.SetVisible(true);
    EXPECT_TRUE(whirr->IsPlaying());
    EXPECT_NEAR(Heard(), kLevel, 0.01);
    // A picture has no animation that runs: the next update ends the sound.
    fan.Update(0.02f);
    EXPECT_FALSE(whirr->IsPlaying());
    EXPECT_EQ(Heard(), 0.0);
    // Ended, it does not come back with the room or the item.
    fan.PauseSounds();
    fan.ResumeSounds();
    fan.SetVisible(false);
    fan.SetVisible(true);
    EXPECT_FALSE(whirr->IsPlaying());
}

TEST_F(ItemSound, SoundKeysFindTheRoomsSoundBeforeTheGlobalOne)
{
    Qorv::aSound* roomPick = AddSound(L"pick", SpyTest::kRoom, 0.1f);
    AddSound(L"pick", L"", 0.2f);
    Qorv::aSound* globalBad = AddSound(L"bad", L"", 0.3f);
    WriteRoom("", "", "", "[CUP]\nSoundOnPick=pick\nSoundOnBadClickUse=bad\nSoundOnBadApplyItem=none\n[PLATE]\n");
    QorvTest::CaptureLog log;
    Create();
    EXPECT_EQ(Item(L"CUP").GetSoundOnPick(), roomPick);
    EXPECT_EQ(Item(L"CUP").GetSoundOnBadClickUse(), globalBad);
    EXPECT_EQ(Item(L"CUP").GetSoundOnBadApplyItem(), nullptr);
    EXPECT_EQ(Item(L"PLATE").GetSoundOnPick(), nullptr);
    EXPECT_EQ(log.errors.size(), 1u) << "only the missing global sound is logged";
}

} // namespace
