/*
 * Plays small generated WAV, Ogg and MP3 sounds through the audio system and checks the mixed
 * output, channel positions and handle errors. In the fixture's tests the encoded bytes go through
 * Create, a channel starts through Play, and Pull mixes a stated number of stereo frames at 48000
 * Hz, left value first. The AudioNoSound tests move a faked clock instead, and the AudioOutput
 * tests cover a device that fails to open and SDL's dummy device. The faked clock, the forced
 * output and the forced device failure outlive a single system, so the tests that set them also
 * undo them.
 */
#include "platform/audio/audio.h"
#include "platform/testing/audio_hooks.h"
#include "platform/testing/system_hooks.h"
#include "support/allocation_watch.h"
#include "support/platform/audio_fixtures.h"
#include "support/platform/sound_file_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

using namespace Qorv::Platform::Audio;
using namespace QorvTest::AudioFixtures;

namespace {

// The "no sound" output on a clock that stands still: only Mix moves the channels.
class AudioSystem : public ::testing::Test {
protected:
    // The output type has to be chosen between Create and Init, because SetOutput answers
    // kErrInitialized on a running system.
    void SetUp() override
    {
        // Starting or changing a channel also mixes up to the current time on this output. With
        // the clock held at one value those calls add no frames, so positions in the tests are
        // exactly the frames pulled.
        Qorv::Platform::Test::SetFakeClockNs(1'000'000'000'000);
        ASSERT_EQ(System::Create(&system), kOk);
        ASSERT_EQ(system->SetOutput(OutputType::kNoSound), kOk);
        ASSERT_EQ(system->Init(kMaxChannels, 0, nullptr), kOk);
    }
    void TearDown() override
    {
        // The system goes first, while the clock is still faked. The bytes in `data` are destroyed
        // later, with the fixture itself, so sounds a test left open never outlive what they read.
        system->Release();
        Qorv::Platform::Test::ClearFakeClock();
    }

    // Keeps the bytes alive as long as the fixture (streams read them while playing).
    Sound* Create(const std::string& bytes, uint32_t mode)
    {
        // Each string sits behind its own pointer because the system is given its address. If the
        // vector held the strings directly, growing it could move the characters of a short one
        // under an open sound.
        data.push_back(std::make_unique<std::string>(bytes));
        CreateSoundExInfo ex;
        ex.length = uint32_t(bytes.size());
        Sound* s = nullptr;
        // An EXPECT is used because ASSERT macros need a function returning void. A failed open is
        // therefore reported here, but the test goes on with whatever `s` holds.
        EXPECT_EQ(system->CreateSound(data.back()->data(), mode | kOpenMemory | kAccurateTime, &ex, &s), kOk);
        return s;
    }
    // Starting paused lets a test set volume, pan or position before the first frame is mixed. The
    // returned Channel is a handle, which can go stale when the sound ends or its slot is reused.
    Channel Play(Sound* s, bool paused = false)
    {
        Channel c;
        EXPECT_EQ(system->PlaySound(kChannelFree, s, paused, &c), kOk);
        return c;
    }

    // Created in SetUp and released in TearDown; tests borrow it and do not release it.
    System* system = nullptr;
    std::vector<std::unique_ptr<std::string>> data;
};

// Mono and stereo follow different pan laws. A centred mono sound gets sqrt(0.5) on each side, so
// 0.5 comes out as about 0.354, while a full pan gives 1 on one side and 0 on the other. Stereo
// keeps both sides whole at the centre and only lowers the side panned away from: volume 0.5 and
// pan 0.5 give 0.5 * 0.5 * 0.5 = 0.125 left and -0.25 * 0.5 = -0.125 right.
TEST_F(AudioSystem, WavSamplePlaysAtItsVolumeAndPan)
{
    struct Case {
        int channels;
        float volume;
        float pan;
        float left;
        float right;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {1, 1.0f, 0.0f, 0.5f * h, 0.5f * h},  // mono: constant power
        {1, 0.5f, -1.0f, 0.25f, 0.0f},
        {1, 1.0f, 1.0f, 0.0f, 0.5f},
        {2, 1.0f, 0.0f, 0.5f, -0.25f},        // stereo: balance
        {2, 0.5f, 0.5f, 0.125f, -0.125f},
        {2, 1.0f, -1.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch, volume " << c.volume << ", pan " << c.pan);
        std::vector<float> pcm;
        for (int i = 0; i < 4800; ++i) {
            pcm.push_back(0.5f);
            if (c.channels == 2)
                pcm.push_back(-0.25f);
        }
        Sound* s = Create(MakeWav(pcm, c.channels, 48000), kCreateSample);
        // Started paused so that volume and pan already hold for the first mixed frame.
        Channel ch = Play(s, true);
        ASSERT_EQ(ch.SetVolume(c.volume), kOk);
        ASSERT_EQ(ch.SetPan(c.pan), kOk);
        ASSERT_EQ(ch.SetPaused(false), kOk);
        // Frame 500 lies well inside the 4800 frames of the sound, so the level read there is the
        // steady one.
        const auto out = Pull(system, 1000);
        EXPECT_NEAR(out[500 * 2], c.left, 1e-3);
        EXPECT_NEAR(out[500 * 2 + 1], c.right, 1e-3);
        // Only 1000 of the 4800 frames were mixed, so the channel is still active here. It must
        // fall silent before the next case, whose levels are compared exactly.
        s->Release();
    }
}

// A handle tells two kinds of stale apart: after the end of its sound it is invalid, and once a
// new sound has taken its slot it is stolen.
TEST_F(AudioSystem, SampleEndsAndItsHandleReportsInvalidThenStolen)
{
    Sound* s = Create(MakeWav(Constant(1000, 0.5f), 1, 48000), kCreateSample);
    uint32_t ms = 0;
    ASSERT_EQ(s->GetLength(&ms, TimeUnit::kMs), kOk);
    // 1000 frames at 48000 Hz are 20.83 ms; the length is cut down to whole milliseconds, not
    // rounded.
    EXPECT_EQ(ms, 20u);
    Channel ch = Play(s);
    bool playing = false;
    EXPECT_EQ(ch.IsPlaying(&playing), kOk);
    EXPECT_TRUE(playing);
    const auto out = Pull(system, 1024);
    // The constant 0.5 in mono at the centre gives about 0.354. Frame 998 is still sound and frame
    // 1010 is past the 1000 frames, so the end falls inside this one mix.
    EXPECT_GT(out[998 * 2], 0.3f);
    EXPECT_EQ(out[1010 * 2], 0.0f);
    EXPECT_EQ(ch.IsPlaying(&playing), kErrInvalidHandle);

    Channel next = Play(s); // takes the first free slot again
    EXPECT_EQ(ch.IsPlaying(&playing), kErrChannelStolen);
    EXPECT_EQ(next.IsPlaying(&playing), kOk);
}

TEST_F(AudioSystem, LowerRateIsResampledLinearly)
{
    std::vector<float> ramp;
    for (int i = 0; i < 2400; ++i)
        ramp.push_back(float(i % 100) / 200.0f);
    Sound* s = Create(MakeWav(ramp, 1, 24000), kCreateSample);
    Channel ch = Play(s);
    // Full left gives a mono sound a gain of 1 on that side, so the output can be compared with
    // the ramp values directly.
    ch.SetPan(-1.0f);
    const auto out = Pull(system, 6000);
    // Output frame 2k+1 lies halfway between source frames k and k+1.
    EXPECT_NEAR(out[21 * 2], (10.5f / 200.0f), 2e-4);
    EXPECT_NEAR(out[20 * 2], (10.0f / 200.0f), 2e-4);
    // Output frame 4790 reads source frame 2395, whose ramp value is 95 / 200, so it must not be
    // zero yet.
    EXPECT_GT(std::fabs(out[4790 * 2]), 0.0f);
    EXPECT_EQ(out[4810 * 2], 0.0f); // 2400 frames at half rate end after 4800 output frames
}

// Volume, pause, mute and pitch set on the parent act on a channel that belongs only to its child
// group. Pause and mute both silence it, but only pause stops its position.
TEST_F(AudioSystem, ChannelGroupVolumeMultipliesAndPauseAndMuteReachMembers)
{
    Sound* s = Create(MakeWav(Constant(48000, 0.5f), 2, 48000), kCreateSample);
    ChannelGroup* parent = nullptr;
    ChannelGroup* child = nullptr;
    ASSERT_EQ(system->CreateChannelGroup("parent", &parent), kOk);
    ASSERT_EQ(system->CreateChannelGroup("child", &child), kOk);
    ASSERT_EQ(parent->AddGroup(child), kOk);
    Channel ch = Play(s);
    ASSERT_EQ(ch.SetChannelGroup(child), kOk);
    parent->SetVolume(0.5f);
    child->SetVolume(0.5f);
    // The sound was never assigned to a sound group, yet the master sound group's volume applies
    // to it. The level is 0.5 * 0.5 * 0.5 * 0.8 = 0.1, and stereo at the centre loses nothing to
    // pan.
    SoundGroup* master = nullptr;
    system->GetMasterSoundGroup(&master);
    master->SetVolume(0.8f);
    auto out = Pull(system, 100);
    EXPECT_NEAR(out[50 * 2], 0.5f * 0.25f * 0.8f, 1e-3);

    uint32_t before = 0;
    uint32_t after = 0;
    ch.GetPosition(&before, TimeUnit::kPcm);
    parent->SetPaused(true);
    out = Pull(system, 480);
    ch.GetPosition(&after, TimeUnit::kPcm);
    EXPECT_EQ(Rms(out, 0, 0, 480), 0.0);
    EXPECT_EQ(after, before); // paused channels stand still
    bool paused = true;
    child->GetPaused(&paused);
    EXPECT_FALSE(paused); // inherited, not copied

    parent->SetPaused(false);
    parent->SetMute(true);
    out = Pull(system, 480);
    ch.GetPosition(&after, TimeUnit::kPcm);
    EXPECT_EQ(Rms(out, 0, 0, 480), 0.0);
    EXPECT_EQ(after, before + 480); // muted channels go on

    parent->SetMute(false);
    // At double pitch 100 output frames use up 200 source frames, on top of the 480 that passed
    // while muted.
    parent->SetPitch(2.0f);
    Pull(system, 100);
    ch.GetPosition(&after, TimeUnit::kPcm);
    EXPECT_EQ(after, before + 480 + 200);

    // Four bytes hold three characters and the terminator, so the name "child" must come back cut,
    // not overrun the buffer.
    char name[4];
    child->GetName(name, sizeof name);
    EXPECT_STREQ(name, "chi");
    // Stopping a group ends the channels of its child groups too, which makes their handles
    // invalid.
    parent->Stop();
    bool playing = false;
    EXPECT_EQ(ch.IsPlaying(&playing), kErrInvalidHandle);
}

// A larger priority number means less important. With every slot taken, a new sound replaces the
// channel with the largest number, and among equals the one started first.
TEST_F(AudioSystem, ThirtyThirdSoundStealsTheLeastImportantChannel)
{
    Sound* s = Create(MakeWav(Constant(4800, 0.1f), 1, 48000), kCreateSample);
    std::vector<Channel> channels;
    for (int i = 0; i < kMaxChannels; ++i) {
        channels.push_back(Play(s));
        // Nothing is mixed between the starts, so no channel ends and frees its slot before the
        // extra sound arrives.
        channels.back().SetPriority(i == 7 || i == 20 ? 200 : 100);
    }
    Channel extra;
    ASSERT_EQ(system->PlaySound(kChannelFree, s, false, &extra), kOk);
    bool playing = false;
    EXPECT_EQ(channels[7].IsPlaying(&playing), kErrChannelStolen); // highest number, older of the two
    EXPECT_EQ(channels[20].IsPlaying(&playing), kOk);
    EXPECT_EQ(extra.IsPlaying(&playing), kOk);

    // Every channel more important than a new sound (128): nothing is stolen.
    extra.SetPriority(0);
    // Now two channels have priority 0 and the others 100, all below the 128 of a new sound. The
    // play must fail and leave its handle null.
    channels[20].SetPriority(0);
    Channel none;
    EXPECT_EQ(system->PlaySound(kChannelFree, s, false, &none), kErrChannelAlloc);
    EXPECT_TRUE(none.IsNull());
}

TEST_F(AudioSystem, PausedStartWaitsAndReuseIndexReplacesTheChannel)
{
    Sound* s = Create(MakeWav(Constant(4800, 0.5f), 1, 48000), kCreateSample);
    Channel ch = Play(s, true);
    auto out = Pull(system, 256);
    // Starts at 1 so that the expected 0 can only come from the call having written it.
    uint32_t pos = 1;
    ch.GetPosition(&pos, TimeUnit::kPcm);
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(Rms(out, 0, 0, 256), 0.0);
    ch.SetPaused(false);
    out = Pull(system, 256);
    EXPECT_GT(Rms(out, 0, 0, 256), 0.3);

    // The handle passed with kChannelReuse is both input and output: it names the slot to take
    // over and receives the new handle. The copy leaves `ch` holding the old one, which must then
    // report stolen, while only one channel is playing.
    Channel same = ch;
    ASSERT_EQ(system->PlaySound(kChannelReuse, s, false, &same), kOk);
    int playing = 0;
    system->GetChannelsPlaying(&playing);
    EXPECT_EQ(playing, 1);
    bool p = false;
    EXPECT_EQ(ch.IsPlaying(&p), kErrChannelStolen);
}

TEST_F(AudioSystem, PositionIsSetAndReadInMilliseconds)
{
    Sound* s = Create(MakeWav(Constant(48000, 0.5f), 1, 48000), kCreateSample);
    Channel ch = Play(s);
    ASSERT_EQ(ch.SetPosition(250, TimeUnit::kMs), kOk);
    Pull(system, 4800);
    uint32_t ms = 0;
    ch.GetPosition(&ms, TimeUnit::kMs);
    // 250 ms plus 4800 frames, which are 100 ms at 48000 Hz.
    EXPECT_EQ(ms, 350u);
    // 1000 ms is frame 48000, one past the last frame of this sound, so the end itself is not a
    // valid position.
    EXPECT_EQ(ch.SetPosition(1000, TimeUnit::kMs), kErrInvalidParam);
}

// 4800 frames hold exactly 44 periods of 440 Hz, so the tone runs on smoothly across the loop
// point. Three passes plus 1000 frames must leave the stream at frame 1000.
TEST_F(AudioSystem, LoopedOggStreamLoops)
{
    const std::string ogg = MakeOgg(MakeWav(Sine(4800, 48000, 440.0, 0.5f), 1, 48000));
    ASSERT_FALSE(ogg.empty()) << "oggenc missing";
    Sound* s = Create(ogg, kCreateStream | kLoopNormal);
    uint32_t frames = 0;
    s->GetLength(&frames, TimeUnit::kPcm);
    EXPECT_EQ(frames, 4800u);
    Channel ch = Play(s);
    const auto out = Pull(system, 4800 * 3 + 1000);
    bool playing = false;
    EXPECT_EQ(ch.IsPlaying(&playing), kOk);
    uint32_t pos = 0;
    ch.GetPosition(&pos, TimeUnit::kPcm);
    EXPECT_EQ(pos, 1000u);
    // The sine has an RMS of 0.5 * sqrt(0.5), and mono at the centre takes another sqrt(0.5),
    // which gives 0.25. The window lies in the fourth pass, so it fails if the stream went silent
    // after a turn.
    EXPECT_NEAR(Rms(out, 0, 4800 * 3 + 200, 4800 * 3 + 900), 0.5 * std::sqrt(0.5) * std::sqrt(0.5), 0.03);
    // The same place in each pass sounds the same.
    EXPECT_NEAR(out[(4800 + 300) * 2], out[(3 * 4800 + 300) * 2], 1e-3);

    // The loop can be switched off while playing. The channel stands at frame 1000, so the 3800
    // frames left run out within the next 4800.
    ch.SetMode(kLoopOff);
    Pull(system, 4800);
    EXPECT_EQ(ch.IsPlaying(&playing), kErrInvalidHandle);
}

// A looping play counts each turn back to its start, from 0 at each new play; a play without loop counts
// none.
TEST_F(AudioSystem, ALoopingPlayCountsItsTurnsBackToTheStart)
{
    Sound* looped = Create(MakeWav(Constant(4800, 0.5f), 1, 48000), kCreateSample | kLoopNormal);
    Channel ch = Play(looped);
    // A value the count cannot have here, so the 0 below shows that the call wrote its result.
    uint32_t loops = 99;
    ASSERT_EQ(ch.GetLoopCount(&loops), kOk);
    EXPECT_EQ(loops, 0u);
    Pull(system, 4700);
    ch.GetLoopCount(&loops);
    EXPECT_EQ(loops, 0u);
    Pull(system, 200);
    ch.GetLoopCount(&loops);
    EXPECT_EQ(loops, 1u);
    // The channel has now played 4700 + 200 + 9600 = 14500 frames, past the turns at 4800, 9600
    // and 14400.
    Pull(system, 4800 * 2);
    ch.GetLoopCount(&loops);
    EXPECT_EQ(loops, 3u);
    ASSERT_EQ(system->PlaySound(kChannelReuse, looped, false, &ch), kOk);
    ch.GetLoopCount(&loops);
    EXPECT_EQ(loops, 0u);

    Sound* once = Create(MakeWav(Constant(9600, 0.5f), 1, 48000), kCreateSample);
    Channel single = Play(once);
    // 5000 of 9600 frames keep the channel alive, so its handle is still valid when the count is
    // read.
    Pull(system, 5000);
    single.GetLoopCount(&loops);
    EXPECT_EQ(loops, 0u);
}

// The same Ogg data plays as a sample on the left and as a stream on the right, both moved to the
// same frame. Comparing the two sides of each output frame shows whether the stream's seek landed
// exactly there.
TEST_F(AudioSystem, StreamPositionedLaterSoundsLikeTheSampleThere)
{
    const std::string ogg = MakeOgg(MakeWav(Sine(24000, 24000, 330.0, 0.5f), 1, 24000));
    ASSERT_FALSE(ogg.empty());
    Sound* sample = Create(ogg, kCreateSample);
    Sound* stream = Create(ogg, kCreateStream);
    Channel a = Play(sample, true);
    Channel b = Play(stream, true);
    a.SetPan(-1.0f);
    b.SetPan(1.0f);
    a.SetPosition(12345, TimeUnit::kPcm);
    b.SetPosition(12345, TimeUnit::kPcm);
    // Both channels are released from pause with no mix in between, so they start on the same
    // output frame.
    a.SetPaused(false);
    b.SetPaused(false);
    const auto out = Pull(system, 4000);
    double worst = 0;
    for (size_t i = 0; i < 4000; ++i)
        worst = std::max(worst, double(std::fabs(out[i * 2] - out[i * 2 + 1])));
    EXPECT_LT(worst, 1e-4);
    // Two silent sides would also match, so the level is checked as well.
    EXPECT_GT(Rms(out, 1, 0, 4000), 0.3);
}

// A stream sound plays on one channel at a time: playing it again ends the first channel, though
// 7600 of its frames were left, and starts over at frame 0.
TEST_F(AudioSystem, StreamPlayedAgainRestartsOnOneChannel)
{
    const std::string wav = MakeWav(Constant(9600, 0.5f), 1, 48000);
    Sound* s = Create(wav, kCreateStream);
    Channel first = Play(s);
    Pull(system, 2000);
    Channel second = Play(s);
    int playing = 0;
    system->GetChannelsPlaying(&playing);
    EXPECT_EQ(playing, 1);
    uint32_t pos = 1;
    second.GetPosition(&pos, TimeUnit::kPcm);
    EXPECT_EQ(pos, 0u);
    bool p = false;
    EXPECT_NE(first.IsPlaying(&p), kOk);
}

TEST_F(AudioSystem, Mp3DecodesAsSampleAndStream)
{
    const std::string mp3 = MakeMp3(MakeWav(Sine(48000, 48000, 440.0, 0.5f, 2), 2, 48000));
    ASSERT_FALSE(mp3.empty()) << "lame missing";
    for (uint32_t mode : {kCreateSample, kCreateStream}) {
        Sound* s = Create(mp3, mode);
        ASSERT_NE(s, nullptr);
        uint32_t ms = 0;
        s->GetLength(&ms, TimeUnit::kMs);
        // The tolerance covers the codec's delay and padding; the exact length is checked in
        // Mp3ToneLastsAsLongAsItsSource.
        EXPECT_NEAR(double(ms), 1000.0, 60.0);
        Channel ch = Play(s);
        const auto out = Pull(system, 48000 + 4800);
        // A stereo sound at the centre keeps its full level, so there is no second sqrt(0.5) as
        // for mono. The window leaves out both ends of the tone.
        EXPECT_NEAR(Rms(out, 0, 10000, 40000), 0.5 * std::sqrt(0.5), 0.05);
        bool playing = false;
        EXPECT_EQ(ch.IsPlaying(&playing), kErrInvalidHandle);
        s->Release();
    }
}

// First and last frame of the left side whose 5 ms window is louder than `level` (RMS); -1 when none.
std::pair<long, long> AudibleSpan(const std::vector<float>& stereo, double level)
{
    // 240 frames are 5 ms at 48000 Hz. Windows advance by a quarter of that, so both ends of the
    // span are found to a step of 60 frames.
    const size_t window = 240;
    long first = -1, last = -1;
    for (size_t at = 0; at + window <= stereo.size() / 2; at += window / 4)
        if (Rms(stereo, 0, at, at + window) > level) {
            if (first < 0)
                first = long(at);
            // The end of the window, not its start, so `last` is one past the loud part. Quiet
            // stretches inside the span do not show in the result.
            last = long(at + window);
        }
    return {first, last};
}

// A one-second tone encoded by lame lasts one second: the encoder's delay and padding, which it
// records in its tag, are not played.
TEST_F(AudioSystem, Mp3ToneLastsAsLongAsItsSource)
{
    // The output runs at 48000 Hz whatever the source rate, so one second is 48000 output frames
    // in both cases, while the length in PCM frames follows the source.
    for (int rate : {44100, 48000}) {
        const std::string mp3 = MakeMp3(MakeWav(Sine(size_t(rate), rate, 440.0, 0.5f), 1, rate));
        ASSERT_FALSE(mp3.empty()) << "lame missing";
        for (uint32_t mode : {kCreateSample, kCreateStream}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, mode " << mode);
            Sound* s = Create(mp3, mode);
            ASSERT_NE(s, nullptr);
            uint32_t ms = 0, frames = 0;
            s->GetLength(&ms, TimeUnit::kMs);
            s->GetLength(&frames, TimeUnit::kPcm);
            EXPECT_EQ(ms, 1000u);
            EXPECT_EQ(frames, uint32_t(rate));
            Channel ch = Play(s);
            ch.SetPan(-1.0f);
            const auto out = Pull(system, 48000 + 9600);
            const auto [first, last] = AudibleSpan(out, 0.1);
            EXPECT_LE(first, 240); // 5 ms
            // The 57600 frames pulled leave 200 ms after the tone, where padding that was played
            // would show. A silent result fails here as well, since `last` would be -1.
            EXPECT_NEAR(double(last), 48000.0, 240.0);
            s->Release();
        }
    }
}

// MP3 data that changes its sample rate and channels half-way (two files joined) plays its first part
// and ends there, as a sample and as a stream, and libmpg123 prints nothing on the standard error.
TEST_F(AudioSystem, Mp3ChangingItsFormatEndsWhereItChanges)
{
    // The first part is 22050 frames at 44100 Hz, half a second; the second is one second long at
    // half the rate and in stereo. Had the second part been played too, the sound would last far
    // beyond output frame 24000.
    const std::string first = MakeMp3(MakeWav(Sine(22050, 44100, 440.0, 0.5f), 1, 44100));
    const std::string second = MakeMp3(MakeWav(Sine(22050, 22050, 440.0, 0.5f, 2), 2, 22050));
    ASSERT_FALSE(first.empty() || second.empty()) << "lame missing";
    for (uint32_t mode : {kCreateSample, kCreateStream}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        // Capturing starts before the sound is opened and ends after the mix, because the decoder
        // reads the data in both steps.
        testing::internal::CaptureStderr();
        Sound* s = Create(first + second, mode);
        ASSERT_NE(s, nullptr);
        Channel ch = Play(s);
        ch.SetPan(-1.0f);
        const auto out = Pull(system, 96000);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        const auto [begin, end] = AudibleSpan(out, 0.1);
        EXPECT_LE(begin, 240);
        EXPECT_NEAR(double(end), 24000.0, 2400.0); // half a second
        bool playing = false;
        EXPECT_EQ(ch.IsPlaying(&playing), kErrInvalidHandle);
        s->Release();
    }
}

// An Ogg file whose last page claims far more frames than its data holds plays what the data holds:
// no header-sized allocation, no exception, the length of the real data.
TEST_F(AudioSystem, OggLengthClaimBeyondItsDataIsBoundedByTheData)
{
    // Four seconds: several audio pages, so the last page's claim counts (on the first audio page
    // libvorbisfile measures the claim against the page itself).
    const size_t frames = 4 * 48000;
    const std::string ogg = MakeOgg(MakeWav(Sine(frames, 48000, 440.0, 0.5f), 1, 48000));
    ASSERT_FALSE(ogg.empty()) << "oggenc missing";
    // Taken at its word, even the smallest claim, 2^28 frames, would need hundreds of megabytes.
    // The second does not fit in 32 bits, and the third overflows a 64-bit size once multiplied by
    // a few bytes per frame.
    for (uint64_t claim : {uint64_t(1) << 28, uint64_t(1) << 33, uint64_t(1) << 62}) {
        const std::string lying = QorvTest::SoundFileFixtures::WithLastGranule(ogg, claim);
        ASSERT_FALSE(lying.empty());
        for (uint32_t mode : {kCreateSample, kCreateStream}) {
            SCOPED_TRACE(testing::Message() << "claim " << claim << ", mode " << mode);
            Sound* s = nullptr;
            size_t largest = 0;
            {
                // The block limits the watch to opening the sound, so allocations of the mixing
                // below are not counted.
                QorvTest::LargestAllocation watch;
                s = Create(lying, mode);
                largest = watch.Bytes();
            }
            ASSERT_NE(s, nullptr);
            if (QorvTest::LargestAllocation::Available()) {
                // The real 192000 mono frames take under 1 MB even at four bytes each, far below
                // this bound of 8 MB.
                EXPECT_LT(largest, size_t(8) << 20);
            }
            uint32_t length = 0;
            s->GetLength(&length, TimeUnit::kPcm);
            EXPECT_GE(length, frames - 4096);
            EXPECT_LE(length, frames + 4096);
            Channel ch = Play(s);
            const auto out = Pull(system, frames + 9600);
            // The window ends 2000 frames before the real end, so sound there shows that the data
            // was played nearly to its last frame.
            EXPECT_GT(Rms(out, 0, frames - 10000, frames - 2000), 0.1);
            bool playing = false;
            EXPECT_EQ(ch.IsPlaying(&playing), kErrInvalidHandle);
            // Looped, it starts over where its data ends.
            ch = Play(s);
            ch.SetMode(kLoopNormal);
            const auto looped = Pull(system, frames + 24000);
            // This window lies wholly in the second pass, so it is loud only if the loop turned at
            // the end of the data and not at the claimed length.
            EXPECT_GT(Rms(looped, 0, frames + 4800, frames + 20000), 0.1);
            ch.Stop();
            s->Release();
        }
    }
}

TEST_F(AudioSystem, CorruptFilesFailWithoutCrash)
{
    const std::string wav = MakeWav(Sine(4800, 48000, 300.0, 0.5f), 1, 48000);
    const std::string ogg = MakeOgg(wav);
    const std::string mp3 = MakeMp3(wav);
    ASSERT_FALSE(ogg.empty());
    ASSERT_FALSE(mp3.empty());
    std::string oggBroken = ogg.substr(0, 200);
    std::string garbledOgg = ogg;
    // XOR with a nonzero value changes every byte it touches. Starting at 40 leaves the beginning
    // of the file as it was.
    for (size_t i = 40; i < garbledOgg.size(); i += 7)
        garbledOgg[i] = char(garbledOgg[i] ^ 0x5A);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each of these must be refused on opening, both as a sample and as a stream. Literals with
    // zero bytes in them are given an explicit length, as the string would otherwise stop at the
    // first zero.
    const Case failing[] = {
        {"random bytes", std::string(500, '\x13')},
        {"wav without data chunk", wav.substr(0, 36)},
        {"wav header cut", wav.substr(0, 20)},
        {"wav of an unknown encoding", [&] { std::string w = wav; w[20] = 0x34, w[21] = 0x12; return w; }()},
        {"ogg cut inside its headers", oggBroken},
        {"ogg signature only", std::string("OggS") + std::string(100, '\0')},
        {"mp3 sync then noise", std::string("\xFF\xFB\x90\x00", 4) + std::string(300, '\x55')},
        {"id3 tag only", std::string("ID3\x03\x00\x00\x00\x00\x00\x10", 10) + std::string(16, '\0')},
    };
    for (const Case& c : failing) {
        for (uint32_t mode : {kCreateSample, kCreateStream}) {
            SCOPED_TRACE(testing::Message() << c.what << ", mode " << mode);
            data.push_back(std::make_unique<std::string>(c.bytes));
            CreateSoundExInfo ex;
            ex.length = uint32_t(c.bytes.size());
            Sound* s = nullptr;
            // Opened directly because the fixture's Create expects success. A failed open must
            // also leave the sound pointer null.
            EXPECT_NE(system->CreateSound(data.back()->data(), mode | kOpenMemory | kAccurateTime, &ex, &s), kOk);
            EXPECT_EQ(s, nullptr);
        }
    }
    // Damaged but readable data plays what it can.
    for (const std::string& bytes : {garbledOgg, mp3.substr(0, mp3.size() / 2), wav.substr(0, wav.size() - 1001)}) {
        for (uint32_t mode : {kCreateSample, kCreateStream}) {
            data.push_back(std::make_unique<std::string>(bytes));
            CreateSoundExInfo ex;
            ex.length = uint32_t(bytes.size());
            Sound* s = nullptr;
            // Refusing the damaged data and playing it are both accepted. The shortened WAV loses
            // an odd number of bytes, so its last sample is incomplete.
            if (system->CreateSound(data.back()->data(), mode | kOpenMemory | kAccurateTime, &ex, &s) == kOk) {
                Channel ch = Play(s);
                // Twice the 4800 frames of the undamaged source, so whatever could be decoded must
                // have ended by then.
                Pull(system, 9600);
                bool playing = false;
                EXPECT_NE(ch.IsPlaying(&playing), kOk);
            }
        }
    }
}
// A system on the "no sound" output with a sound of that many frames of a constant level, read from the
// caller's buffer (which must outlive the sound).
void OpenNoSound(uint32_t frames, uint32_t mode, std::string& wav, System*& system, Sound*& sound)
{
    // An ASSERT only leaves this function, so results go out through the parameters and callers
    // wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(System::Create(&system), kOk);
    ASSERT_EQ(system->SetOutput(OutputType::kNoSound), kOk);
    ASSERT_EQ(system->Init(kMaxChannels, 0, nullptr), kOk);
    wav = MakeWav(Constant(frames, 0.5f), 1, 48000);
    CreateSoundExInfo ex;
    ex.length = uint32_t(wav.size());
    ASSERT_EQ(system->CreateSound(wav.data(), mode | kOpenMemory, &ex, &sound), kOk);
}

// The channel plays at that position, or has ended, after a step of that many milliseconds.
void ExpectChannel(Channel& ch, bool playing, uint32_t position, int64_t ms)
{
    bool isPlaying = false;
    uint32_t at = 0;
    // An ended channel has no position to read, so `position` counts only while the channel should
    // be playing.
    EXPECT_EQ(ch.IsPlaying(&isPlaying), playing ? kOk : kErrInvalidHandle) << "after " << ms << " ms";
    if (playing) {
        EXPECT_EQ(ch.GetPosition(&at, TimeUnit::kPcm), kOk);
        EXPECT_EQ(at, position) << "after " << ms << " ms";
    }
}


// The "no sound" output on the platform clock (faked here): each update mixes, silently, the frames that
// came due since the last one, so channels move, end and loop as on a device; a gap beyond a second
// mixes one second, a clock set back nothing.
TEST(AudioNoSound, UpdatesPlayTheChannelsOnTheClock)
{
    struct Step {
        int64_t ms;       // the clock moves on by this much, then the system updates
        bool playing;
        uint32_t position; // frames, when playing
    };
    struct Case {
        const char* what;
        size_t frames;
        uint32_t mode;
        bool paused;
        std::vector<Step> steps;
    };
    // One millisecond is 48 frames, so 2352 frames last 49 ms. The looped sound after 60 ms stands
    // at 2880 - 2352 = 528, and 49 ms more are one whole turn, back to 528. Time beyond the
    // one-second bound is dropped, not made up later: 48000, then 20 ms give 48960. After a step
    // back the clock counts from the new, earlier time, so the next 20 ms give 960 frames at once.
    const Case cases[] = {
        {"a 49 ms sample ends", 2352, kCreateSample, false, {{0, true, 0}, {20, true, 960}, {40, false, 0}}},
        {"a looped sample wraps", 2352, kCreateSample | kLoopNormal, false, {{60, true, 528}, {49, true, 528}}},
        {"a stream ends", 2352, kCreateStream, false, {{30, true, 1440}, {30, false, 0}}},
        {"a paused channel holds", 2352, kCreateSample, true, {{60, true, 0}}},
        {"a gap beyond a second mixes one", 144000, kCreateSample, false, {{10000, true, 48000}, {20, true, 48960}}},
        {"a clock set back mixes nothing", 2352, kCreateSample, false, {{-5000, true, 0}, {20, true, 960}}},
        {"a clock set back to before the last update mixes nothing", 144000, kCreateSample, false,
         {{500, true, 24000}, {-300, true, 24000}, {20, true, 24960}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 1000 seconds in nanoseconds, far enough from zero for the step of -5000 ms to stay
        // positive.
        int64_t now = 1'000'000'000'000;
        Qorv::Platform::Test::SetFakeClockNs(now);
        System* system = nullptr;
        Sound* s = nullptr;
        std::string wav;
        // The clock is already faked here, so the system never sees the real time and the first
        // step is measured from `now`.
        ASSERT_NO_FATAL_FAILURE(OpenNoSound(c.frames, c.mode, wav, system, s));
        Channel ch;
        ASSERT_EQ(system->PlaySound(kChannelFree, s, c.paused, &ch), kOk);
        for (const Step& step : c.steps) {
            now += step.ms * 1'000'000;
            Qorv::Platform::Test::SetFakeClockNs(now);
            EXPECT_EQ(system->Update(), kOk);
            ExpectChannel(ch, step.playing, step.position, step.ms);
        }
        // Released inside the loop, while `wav`, which the sound reads, still exists.
        system->Release();
    }
    Qorv::Platform::Test::ClearFakeClock();
}

// Before every change of what plays, the "no sound" output mixes up to now, so each sound plays its
// whole length from its start and a pause or a move holds from the moment it was made, however long
// the frame before it; the one-second bound per call stays.
TEST(AudioNoSound, ChangesOfWhatPlaysBringTheClockUpToNow)
{
    // Apart from kUpdate, each action is a call that changes what is heard. The system must mix
    // the elapsed time under the old state before it applies the change.
    enum Action { kUpdate, kPlay, kPause, kResume, kPauseAll, kResumeAll, kMoveToPausedGroup, kSeekStart, kPitchAll };
    struct Step {
        int64_t ms; // the clock moves on by this much, then the action
        Action action;
        // The defaults serve the steps that are not checked, since only kUpdate steps compare the
        // channel with them.
        bool playing = true;
        uint32_t position = 0; // frames of the last sound played, checked after each update
    };
    struct Case {
        const char* what;
        size_t frames;
        std::vector<Step> steps;
    };
    // In the first case the 700 ms pass before the sound starts, so 500 ms later it is at 24000,
    // and after 1100 ms it has ended. A pause after 700 ms holds frame 33600; the 2000 ms paused
    // add nothing and 100 ms more give 38400. With the pitch doubled, 33600 is played at the old
    // pitch and the last 100 ms count twice, 9600, giving 43200. After a 3000 ms gap the pause
    // holds at 48000, so the end is 52800.
    const Case cases[] = {
        {"a 1 s sound after a 700 ms frame plays its second", 48000,
         {{0, kUpdate}, {700, kPlay}, {500, kUpdate, true, 24000}, {600, kUpdate, false}}},
        {"a channel paused after a long frame", 144000,
         {{0, kPlay}, {700, kPause}, {2000, kResume}, {100, kUpdate, true, 38400}}},
        {"the whole output paused after a long frame", 144000,
         {{0, kPlay}, {700, kPauseAll}, {2000, kResumeAll}, {100, kUpdate, true, 38400}}},
        {"a pause lifted after a long spell", 144000,
         {{0, kPlay}, {0, kPause}, {300, kUpdate, true, 0}, {700, kResume}, {100, kUpdate, true, 4800}}},
        {"a channel moved into a paused group", 144000,
         {{0, kPlay}, {700, kMoveToPausedGroup}, {100, kUpdate, true, 33600}}},
        {"a channel set back to its start", 144000, {{0, kPlay}, {700, kSeekStart}, {100, kUpdate, true, 4800}}},
        {"a pitch changed after a long frame", 144000, {{0, kPlay}, {700, kPitchAll}, {100, kUpdate, true, 43200}}},
        {"a change after a gap beyond a second mixes one", 240000,
         {{0, kPlay}, {3000, kPause}, {5000, kResume}, {100, kUpdate, true, 52800}}},
        {"a change after a clock set back mixes nothing", 144000,
         {{0, kPlay}, {500, kUpdate, true, 24000}, {-300, kPause}, {100, kResume}, {100, kUpdate, true, 28800}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t now = 1'000'000'000'000;
        Qorv::Platform::Test::SetFakeClockNs(now);
        System* system = nullptr;
        Sound* s = nullptr;
        std::string wav;
        ASSERT_NO_FATAL_FAILURE(OpenNoSound(c.frames, kCreateSample, wav, system, s));
        ChannelGroup* master = nullptr;
        ChannelGroup* paused = nullptr;
        ASSERT_EQ(system->GetMasterChannelGroup(&master), kOk);
        ASSERT_EQ(system->CreateChannelGroup("paused", &paused), kOk);
        // Paused in advance, so that moving the channel into this group is the only change made at
        // that step.
        ASSERT_EQ(paused->SetPaused(true), kOk);
        Channel ch;
        for (const Step& step : c.steps) {
            now += step.ms * 1'000'000;
            Qorv::Platform::Test::SetFakeClockNs(now);
            switch (step.action) {
            case kUpdate: EXPECT_EQ(system->Update(), kOk); break;
            case kPlay: EXPECT_EQ(system->PlaySound(kChannelFree, s, false, &ch), kOk); break;
            case kPause: EXPECT_EQ(ch.SetPaused(true), kOk); break;
            case kResume: EXPECT_EQ(ch.SetPaused(false), kOk); break;
            case kPauseAll: EXPECT_EQ(master->SetPaused(true), kOk); break;
            case kResumeAll: EXPECT_EQ(master->SetPaused(false), kOk); break;
            case kMoveToPausedGroup: EXPECT_EQ(ch.SetChannelGroup(paused), kOk); break;
            case kSeekStart: EXPECT_EQ(ch.SetPosition(0, TimeUnit::kPcm), kOk); break;
            case kPitchAll: EXPECT_EQ(master->SetPitch(2.0f), kOk); break;
            }
            // Positions are compared only after an update. In the first case an update comes
            // before any sound has been played, so there is no channel to look at.
            if (step.action != kUpdate || ch.IsNull())
                continue;
            ExpectChannel(ch, step.playing, step.position, step.ms);
        }
        system->Release();
    }
    Qorv::Platform::Test::ClearFakeClock();
}

// The tests' manual output (the testing library's forced "no sound") has no clock: only Mix moves it,
// neither updates nor changes of what plays.
TEST(AudioNoSound, TheManualOutputMovesOnlyByMix)
{
    Qorv::Platform::Test::SetFakeClockNs(1'000'000'000'000);
    // Forced before the system is created, and no SetOutput call follows, so the forced choice
    // decides the output.
    Qorv::Platform::Audio::Test::ForceOutput(OutputType::kNoSound);
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    ASSERT_EQ(system->Init(kMaxChannels, 0, nullptr), kOk);
    const std::string wav = MakeWav(Constant(2352, 0.5f), 1, 48000);
    CreateSoundExInfo ex;
    ex.length = uint32_t(wav.size());
    Sound* s = nullptr;
    ASSERT_EQ(system->CreateSound(wav.data(), kCreateSample | kOpenMemory, &ex, &s), kOk);
    Channel ch;
    ASSERT_EQ(system->PlaySound(kChannelFree, s, false, &ch), kOk);
    // Two seconds later. If this output followed the clock, the 49 ms sound would have ended and
    // its handle would be invalid.
    Qorv::Platform::Test::SetFakeClockNs(1'002'000'000'000);
    EXPECT_EQ(system->Update(), kOk);
    EXPECT_EQ(ch.SetPaused(true), kOk); // a change does not move it either
    EXPECT_EQ(ch.SetPaused(false), kOk);
    uint32_t position = 1;
    EXPECT_EQ(ch.GetPosition(&position, TimeUnit::kPcm), kOk);
    EXPECT_EQ(position, 0u);
    Pull(system, 960);
    EXPECT_EQ(ch.GetPosition(&position, TimeUnit::kPcm), kOk);
    EXPECT_EQ(position, 960u);
    system->Release();
    // The forced output applies beyond this one system, so it is lifted for the tests that follow.
    Qorv::Platform::Audio::Test::Reset();
    Qorv::Platform::Test::ClearFakeClock();
}

// A failed Init leaves the system usable: it can still be given another output and initialised
// again. Only after an Init that worked is the output fixed.
TEST(AudioOutput, DeviceFailureReportsOutputInitThenNoSoundWorks)
{
    Qorv::Platform::Audio::Test::FailDeviceOpen(true);
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    EXPECT_EQ(system->Init(32, 0, nullptr), kErrOutputInit);
    EXPECT_EQ(system->SetOutput(OutputType::kNoSound), kOk);
    EXPECT_EQ(system->Init(32, 0, nullptr), kOk);
    EXPECT_EQ(system->SetOutput(OutputType::kAutoDetect), kErrInitialized);
    system->Release();
    Qorv::Platform::Audio::Test::Reset();
}

TEST(AudioOutput, DummySdlDeviceCallsTheMixer)
{
    // Set before Init, since SDL reads the variable when it opens its audio driver. The last
    // argument replaces a value already present in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    ASSERT_EQ(system->Init(32, 0, nullptr), kOk);
    const std::string wav = MakeWav(Constant(48000, 0.5f), 1, 48000);
    CreateSoundExInfo ex;
    ex.length = uint32_t(wav.size());
    Sound* s = nullptr;
    ASSERT_EQ(system->CreateSound(wav.data(), kCreateSample | kOpenMemory, &ex, &s), kOk);
    Channel ch;
    // The device mixes on its own from Init on, so the channel starts paused and cannot run out
    // before the loop mode is set.
    ASSERT_EQ(system->PlaySound(kChannelFree, s, true, &ch), kOk);
    // Looped, so however late this thread looks, the channel has not ended.
    ASSERT_EQ(ch.SetMode(kLoopNormal), kOk);
    ASSERT_EQ(ch.SetPaused(false), kOk);
    // The device may have mixed silence before the channel started: count from here.
    uint64_t started = 0;
    system->GetMixedFrames(&started);
    uint64_t mixed = started;
    uint32_t pos = 0;
    // The bound only ends a broken run; a working device leaves the loop within a few buffers.
    for (int i = 0; i < 6000 && (mixed < started + 4096 || pos == 0); ++i) {
        // 6000 waits of 10 ms make about a minute at most. Both conditions are waited for, because
        // the mixed count also grows with silence and so does not show that the channel itself has
        // moved.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        system->GetMixedFrames(&mixed);
        EXPECT_EQ(ch.GetPosition(&pos, TimeUnit::kPcm), kOk);
    }
    EXPECT_GE(mixed, started + 4096);
    EXPECT_GT(pos, 0u);
    // The device may still be mixing the looped sound, so the system is released while `wav` is
    // still in scope.
    system->Release();
}

} // namespace
