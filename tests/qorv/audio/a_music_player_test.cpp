/*
 * Tests a player with two slots, a current and a previous track. PlayMusic puts the requested
 * sound into the current slot and lets the track it replaces leave through the previous one, by
 * modes passed as numbers. Fades move only when Update is given elapsed time, and they take one
 * second here, so the volume changes by the seconds passed. PullEngine moves playback itself,
 * which the tests need for positions, for mixed levels and for a track that ends.
 */
#include "qorv/audio/a_music_player.h"
#include "support/engine/audio_engine.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

using namespace Qorv;
using namespace QorvTest;
using namespace QorvTest::AudioFixtures;

namespace {

// Registered during static initialization, ahead of the tests; googletest takes ownership of the
// environment.
[[maybe_unused]] auto* const gMusicEnvironment = ::testing::AddGlobalTestEnvironment(new NoSoundOutputEnvironment);

// Offers two tracks of two seconds and one of about 42 milliseconds, the last short enough to be
// played to its end.
class MusicPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add(L"a", MakeWav(Constant(96000, 0.5f), 1, 48000));
        Add(L"b", MakeWav(Constant(96000, 0.5f), 1, 48000));
        Add(L"short", MakeWav(Constant(2000, 0.5f), 1, 48000));
    }
    // The engine is shared by the tests, and a pause left on would freeze the fades of the next
    // one.
    void TearDown() override { aSound::GetEngine().SetGlobalPause(false); }

    void Add(const std::wstring& name, const std::string& wav)
    {
        std::shared_ptr<aSound> sound = LoadSound(wav, {}, L"~Music~");
        // A plain pointer that owns nothing: the shared pointer handed to the manager keeps the
        // sound alive.
        sounds[name] = sound.get();
        ASSERT_TRUE(manager.AddResource(name, L"Music", sound));
    }
    using Track = aMusicPlayer::aMusic;
    // An empty slot reads as -1, so a state check on it fails with a message instead of reading
    // through null.
    int State(const std::shared_ptr<Track>& track) const { return track ? track->mState : -1; }

    aResManager manager;
    aMusicPlayer player{1.0f};
    std::map<std::wstring, aSound*> sounds;
};

TEST_F(MusicPlayer, CrossFadeLowersTheOldTrackAndRaisesTheNewOneEachFrame)
{
    ASSERT_TRUE(player.PlayMusic(L"a", L"Music", 0, 0, 1.0f, 0.0f, true));
    EXPECT_EQ(State(player.GetCurrentTrack()), aMusicPlayer::StatePlaying);
    // Start mode 3 fades the new track in and stop mode 2 fades the old one out, so b starts at
    // volume zero in the current slot while a leaves from the previous one.
    ASSERT_TRUE(player.PlayMusic(L"b", L"Music", 3, 2, 1.0f, 0.0f, true));
    aSound& a = *sounds[L"a"];
    aSound& b = *sounds[L"b"];
    EXPECT_EQ(State(player.GetPreviousTrack()), aMusicPlayer::StateFadeStop);
    EXPECT_EQ(State(player.GetCurrentTrack()), aMusicPlayer::StateFadeIn);
    EXPECT_FLOAT_EQ(b.GetVolume(), 0.0f);
    for (int frame = 1; frame <= 3; ++frame) {
        player.Update(0.1f);
        EXPECT_NEAR(a.GetVolume(), 1.0f - 0.1f * frame, 1e-5);
        EXPECT_NEAR(b.GetVolume(), 0.1f * frame, 1e-5);
    }
    // The mixer hears both at their levels (constant-power centre pan).
    const auto out = PullEngine(256);
    // Both tracks hold a constant 0.5 and their volumes add up to 1, so the mix is 0.5 * 0.7071,
    // about 0.354, at the first channel of frame 100.
    EXPECT_NEAR(out[100 * 2], 0.5f * (0.7f + 0.3f) * std::sqrt(0.5f), 1e-3);

    // Back to A while it still fades out: revived from the previous slot, it fades up from 0.7.
    ASSERT_TRUE(player.PlayMusic(L"a", L"Music", 3, 2, 1.0f, 0.0f, true));
    // It is the same sound object, not a second copy, and b has taken its place in the previous
    // slot.
    EXPECT_EQ(player.GetCurrentSound(), &a);
    EXPECT_EQ(State(player.GetPreviousTrack()), aMusicPlayer::StateFadeStop);
    player.Update(0.1f);
    EXPECT_NEAR(a.GetVolume(), 0.8f, 1e-5);
    EXPECT_NEAR(b.GetVolume(), 0.2f, 1e-5);
    EXPECT_TRUE(a.IsPlaying());
    // Three more steps would take a to 1.1 and b to -0.1. The volume stops at 1, and b ends its
    // fade and is stopped.
    for (int i = 0; i < 3; ++i)
        player.Update(0.1f);
    EXPECT_EQ(State(player.GetCurrentTrack()), aMusicPlayer::StatePlaying);
    EXPECT_FLOAT_EQ(a.GetVolume(), 1.0f);
    EXPECT_EQ(State(player.GetPreviousTrack()), aMusicPlayer::StateStopped);
    EXPECT_FALSE(b.IsPlaying());
}

TEST_F(MusicPlayer, StartModesRestartOrContinueTheCurrentTrack)
{
    aSound& a = *sounds[L"a"];
    struct Case {
        int startMode;
        bool restarts;
    };
    // Modes 0 and 2 start the track again and modes 1 and 3 let it run on. This matters only when
    // the track asked for is already the current one.
    for (const Case c : {Case{1, false}, Case{3, false}, Case{0, true}, Case{2, true}}) {
        SCOPED_TRACE(c.startMode);
        // Mode 0 rewinds the track for each row, so the position reached in the row before does
        // not carry over.
        ASSERT_TRUE(player.PlayMusic(L"a", L"Music", 0, 0, 1.0f, 0.0f, true));
        // 24,000 frames at 48,000 a second are half a second, which is the position of 500
        // milliseconds expected when the track runs on.
        PullEngine(24000);
        ASSERT_TRUE(player.PlayMusic(L"a", L"Music", c.startMode, 0, 1.0f, 0.0f, true));
        if (c.restarts)
            EXPECT_EQ(a.GetPosition(), 0u);
        else
            EXPECT_EQ(a.GetPosition(), 500u);
    }
}

TEST_F(MusicPlayer, FadesHoldWhileTheGlobalPauseIsSet)
{
    ASSERT_TRUE(player.PlayMusic(L"a", L"Music", 2, 0, 1.0f, 0.0f, true));
    player.Update(0.25f);
    aSound::GetEngine().SetGlobalPause(true);
    // Time passed to Update during the pause is not made up later: the volume stays at 0.25 and
    // the next quarter second brings it to 0.5, not 0.75.
    player.Update(0.25f);
    EXPECT_NEAR(sounds[L"a"]->GetVolume(), 0.25f, 1e-5);
    aSound::GetEngine().SetGlobalPause(false);
    player.Update(0.25f);
    EXPECT_NEAR(sounds[L"a"]->GetVolume(), 0.5f, 1e-5);
}

TEST_F(MusicPlayer, FadedStopLeavesStoredVolumeZeroAndTrackThatEndsIsStopped)
{
    ASSERT_TRUE(player.PlayMusic(L"a", L"Music", 0, 0, 1.0f, 0.0f, false));
    player.StopMusic(1);
    // Steps of 0.4 take the volume from 1.0 to 0.6 and 0.2, and the third one ends the fade.
    for (int i = 0; i < 3; ++i)
        player.Update(0.4f);
    EXPECT_EQ(State(player.GetCurrentTrack()), aMusicPlayer::StateStopped);
    EXPECT_FALSE(sounds[L"a"]->IsPlaying());
    EXPECT_EQ(sounds[L"a"]->GetVolume(), 0.0f);

    ASSERT_TRUE(player.PlayMusic(L"short", L"Music", 0, 0, 0.6f, 0.0f, false));
    player.Update(0.01f);
    EXPECT_EQ(State(player.GetCurrentTrack()), aMusicPlayer::StatePlaying);
    EXPECT_FLOAT_EQ(sounds[L"short"]->GetVolume(), 0.6f);
    // More than the sound's 2000 frames, so the unlooped track runs out in the mixer. The player's
    // state changes only with the Update that follows.
    PullEngine(4096);
    player.Update(0.01f);
    EXPECT_EQ(State(player.GetCurrentTrack()), aMusicPlayer::StateStopped);
}

TEST_F(MusicPlayer, PauseAtOnceAndWithFade)
{
    ASSERT_TRUE(player.PlayMusic(L"a", L"Music", 0, 0, 1.0f, 0.0f, true));
    player.PauseMusic(true, 0);
    EXPECT_TRUE(sounds[L"a"]->GetPaused());
    // Resuming with a fade lifts the pause at once and raises the volume over time.
    player.PauseMusic(false, 1);
    EXPECT_FALSE(sounds[L"a"]->GetPaused());
    EXPECT_EQ(State(player.GetCurrentTrack()), aMusicPlayer::StateFadeIn);
    player.PauseMusic(true, 1);
    // Eleven steps make 1.1 seconds, enough to finish the fade even if the sum of tenths falls
    // slightly short. Only then is the sound itself paused.
    for (int i = 0; i < 11; ++i)
        player.Update(0.1f);
    EXPECT_EQ(State(player.GetCurrentTrack()), aMusicPlayer::StatePaused);
    EXPECT_TRUE(sounds[L"a"]->GetPaused());
}

TEST_F(MusicPlayer, BadRequestsAreLoggedAndRefused)
{
    CaptureLog log;
    EXPECT_FALSE(player.PlayMusic(L"", L"Music", 0, 0, 1.0f, 0.0f, true));
    EXPECT_TRUE(log.HasError(L"Qorv::aMusicPlayer::PlayMusic(). The name of the music is empty!"));

    ASSERT_TRUE(player.PlayMusic(L"a", L"Music", 0, 0, 1.0f, 0.0f, true));
    EXPECT_FALSE(player.PlayMusic(L"b", L"Music", 9, 0, 1.0f, 0.0f, true));
    EXPECT_TRUE(log.HasError(L"Qorv::aMusicPlayer::PlayMusic(). Invalid parameter 'musicStartMode'!"));
    // The refused request still took a out of the current slot; it now waits in the previous one.
    EXPECT_EQ(player.GetCurrentTrack(), nullptr);
    float volume = 0.0f;
    // With no current track there is no volume to report, which the return value says.
    EXPECT_FALSE(player.GetVolume(volume));

    // A is revived from the previous slot while no track is current: it leaves that slot, so its
    // fade steps once per frame.
    ASSERT_TRUE(player.PlayMusic(L"a", L"Music", 2, 0, 1.0f, 0.0f, true));
    EXPECT_EQ(player.GetPreviousTrack(), nullptr);
    player.Update(0.1f);
    EXPECT_NEAR(sounds[L"a"]->GetVolume(), 0.1f, 1e-5);
    // Unlike a bad start mode, a bad stop mode does not refuse the request: b plays, and a is
    // dropped without passing through the previous slot.
    ASSERT_TRUE(player.PlayMusic(L"b", L"Music", 0, 7, 1.0f, 0.0f, true));
    EXPECT_TRUE(log.HasError(L"Qorv::aMusicPlayer::PlayMusic(). Invalid parameter 'prevMusicStopMode'!"));
    EXPECT_EQ(player.GetPreviousTrack(), nullptr);
    EXPECT_FALSE(sounds[L"a"]->IsPlaying()); // dropped, so stopped
    std::wstring name;
    std::wstring group;
    ASSERT_TRUE(player.GetCurrentMusic(name, group));
    EXPECT_EQ(name, L"b");

    EXPECT_FALSE(player.PlayMusic(L"missing", L"Music", 0, 2, 1.0f, 0.0f, true));
    // A name that cannot be found leaves the player with no current track, not with the old one.
    EXPECT_EQ(player.GetCurrentTrack(), nullptr);
    EXPECT_EQ(State(player.GetPreviousTrack()), aMusicPlayer::StateFadeStop); // b leaves all the same
}

} // namespace
