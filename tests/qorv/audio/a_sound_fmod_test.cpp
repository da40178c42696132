/*
 * Checks the start-up and sharing of the sound engine, then the sounds on top of it: loading,
 * groups, copies, failed loads and saved state. Playback tests build a WAV in memory, load it into
 * an aSound, start it, pull mixed output with PullEngine and compare single samples with the
 * product of the levels in force. The engine behind aSound::GetEngine() is shared by the tests, so
 * channel counts are compared with a count taken beforehand. Switches set through Audio::Test
 * outlive the statement that sets them, so they have to be put back before the next test runs.
 */
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_sound_fmod.h"
#include "support/engine/audio_engine.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"
#include "support/float_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <thread>

using namespace Qorv;
using namespace QorvTest;
using namespace QorvTest::AudioFixtures;
namespace Audio = Qorv::Platform::Audio;

namespace {

// Environments must be registered before RUN_ALL_TESTS, which the initialiser of a namespace-scope
// variable manages without a main of its own. googletest takes ownership of the object, so nothing
// here deletes it.
[[maybe_unused]] auto* const gSoundEnvironment = ::testing::AddGlobalTestEnvironment(new NoSoundOutputEnvironment);

// Counts lines, not occurrences: a line that holds the part twice counts once, and an empty part
// matches every line.
size_t CountWith(const std::vector<std::wstring>& lines, const std::wstring& part)
{
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::wstring& l) { return l.find(part) != std::wstring::npos; }));
}

TEST(SoundEngine, FirstSoundStartsTheEngineOnce)
{
    CaptureLog log;
    aSound first;
    aSound second;
    EXPECT_NE(aSound::GetEngine().GetSystem(), nullptr);
    EXPECT_TRUE(aSound::GetEngine().IsOutputEnabled());
    // The engine is shared, so an earlier test may have started it before this log began to
    // listen. Zero start lines are therefore as good as one; two would mean that the second sound
    // started it again.
    EXPECT_LE(CountWith(log.messages, L"aFModEngine: Start create. Version: 0x43803"), 1u);
}

TEST(SoundEngine, StartUpLogsAndFallsBackToNoSound)
{
    const std::wstring forcing = L"aFModEngine. Initialization failed, forcing no sound!";
    const std::wstring notInitialised =
        L"aFModEngine: (Qorv::aSound::aFModEngine::Init). Error code: 79 "
        L"This command failed because System::init was not called. ";
    // One forced start-up and what it must leave behind. A version of 0 forces nothing, so the
    // library reports 0x43803. With failedInits at 1 the first init fails and the silent retry
    // succeeds, which leaves a system without output; at 2 the retry fails as well and no system
    // remains.
    struct Case {
        const char* what;
        uint32_t version;
        bool failDevice;
        int failedInits; // forced to fail with code 79
        bool hasSystem;
        bool outputEnabled;
        // Compared as a whole list, so an extra message or another order fails too.
        std::vector<std::wstring> errors;
    };
    const Case cases[] = {
        {"current layer", 0, false, 0, true, true, {}},
        {"old layer", 0x43700, false, 0, true, true,
         {L"aFModEngine: You have too old version of \"fmodex.dll\"! Please upgrade to version \"0x43803\" or later!"}},
        {"no device", 0, true, 0, true, false,
         {L"aFModEngine: (Qorv::aSound::aFModEngine::Init). Error code: 60 Error initializing output device. ",
          forcing}},
        // Any failed start runs silent rather than keeping a half-made system with output "enabled".
        {"other failure", 0, false, 1, true, false, {notInitialised, forcing}},
        {"silent start fails too", 0, false, 2, false, false, {notInitialised, forcing, notInitialised}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Audio::Test::ForceVersion(c.version);
        Audio::Test::FailDeviceOpen(c.failDevice);
        Audio::Test::FailNextInits(Audio::kErrUninitialized, c.failedInits);
        // The no-device case leaves the choice of output to the layer, while the others force the
        // no-sound output. A forced no-sound output that starts normally still counts as enabled;
        // output is reported as disabled after the fallback.
        Audio::Test::ForceOutput(c.failDevice ? Audio::OutputType::kAutoDetect : Audio::OutputType::kNoSound);
        CaptureLog log;
        {
            // A local engine rather than the shared one, so every case goes through Init anew. The
            // inner scope destroys it before the forced settings are reset.
            aSound::aFModEngine engine;
            engine.Init();
            EXPECT_EQ(engine.GetSystem() != nullptr, c.hasSystem);
            EXPECT_EQ(engine.HasInitFailed(), !c.hasSystem);
            EXPECT_EQ(engine.IsOutputEnabled(), c.outputEnabled);
            EXPECT_EQ(log.errors, c.errors);
            // Stops here when there are fewer than two messages, because the next checks index the
            // list directly.
            ASSERT_GE(log.messages.size(), 2u);
            EXPECT_EQ(log.messages[0], L"aFModEngine: Start create. Version: 0x43803");
            // The first message names the version the code was built for, this one the version the
            // library reports. They differ in the old layer case: 0x43803 against 0x43700.
            EXPECT_EQ(log.messages[1], std::wstring(L"aFModEngine: Created. Version of DLL: ") +
                                           (c.version ? L"0x43700" : L"0x43803"));
            // The silent fallback must be a working system that keeps its volume and pause, not
            // just a pointer that is not null.
            if (c.hasSystem) {
                engine.SetMasterVolume(0.25f);
                EXPECT_FLOAT_EQ(engine.GetMasterVolume(), 0.25f);
                engine.SetGlobalPause(true);
                EXPECT_TRUE(engine.GetGlobalPause());
            }
        }
        // The forced output is set again after the reset, so neither the next case nor a later
        // test depends on the output that Reset leaves.
        Audio::Test::Reset();
        Audio::Test::ForceOutput(Audio::OutputType::kNoSound);
    }
}

TEST(SoundEngine, SoundsMadeAndLoadedOnSeveralThreadsShareOneEngine)
{
    CaptureLog log;
    const std::string wav = MakeWav(Constant(4800, 0.5f), 1, 48000);
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<std::unique_ptr<aSound>> sounds(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < sounds.size(); ++i)
        threads.emplace_back([&, i] {
            sounds[i] = std::make_unique<aSound>();
            auto file = MemFileOf(wav);
            // Odd indices go to one group and even ones to the other, three sounds each. Indices 0
            // and 3 are streams and the rest samples, so each group gets one stream and two
            // samples, created by competing threads.
            const std::wstring group = i % 2 ? L"~ThreadA~" : L"~ThreadB~";
            const aResource::aResPropertyList props{{L"StreamPlay", i % 3 ? L"0" : L"1"}};
            sounds[i]->Load(file, L"", &props, &group);
        });
    // The threads hold references to sounds and wav, so they must have ended before the results
    // are read and before those locals go away.
    for (auto& t : threads)
        t.join();
    EXPECT_LE(CountWith(log.messages, L"aFModEngine: Start create."), 1u);
    for (auto& s : sounds) {
        EXPECT_TRUE(s->IsLoaded());
        s->Play(false, false);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_NE(s->GetChannelsGroup(), nullptr);
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST(SoundEngine, WithoutSystemEveryOperationDoesNothing)
{
    CaptureLog log;
    // Init is not called, so there is no system behind this engine. The setters are dropped
    // without an error, and the volume reads back as 0 rather than the 0.5 just set.
    aSound::aFModEngine engine;
    engine.Update();
    engine.SetMasterVolume(0.5f);
    engine.SetGlobalPause(true);
    engine.Stop();
    EXPECT_EQ(engine.GetMasterVolume(), 0.0f);
    EXPECT_FALSE(engine.GetGlobalPause());
    EXPECT_FALSE(engine.IsOutputEnabled());
    EXPECT_TRUE(log.errors.empty());
}

TEST(SoundEngine, MainGroupOfAnUnusedNameIsNull)
{
    aSound sound;
    // The lookup answers null for a name that no load has used, so callers have to check the
    // result.
    EXPECT_EQ(aSound::GetMainChannelsGroup(L"~NeverLoaded~"), nullptr);
}

TEST(Sound, WavSamplePlaysAtItsVolumeAndPanInItsGroups)
{
    CaptureLog log;
    auto sound = LoadSound(MakeWav(Constant(9600, 0.5f), 1, 48000),
                           {{L"StreamPlay", L"0"}, {L"Volume", L"0.5"}, {L"Bogus", L"1"}, {L"SoundGroup", L"doors"}},
                           L"~SFXTest~");
    // An unknown property is logged and skipped; the load goes on and the properties after it
    // still count.
    EXPECT_TRUE(log.HasError(L"Qorv::aSound::Load(). Unknown property: Bogus"));
    ASSERT_TRUE(sound->IsLoaded());
    EXPECT_FALSE(sound->IsStream());
    // The length is in milliseconds: 9600 frames at 48000 per second last 200 ms.
    EXPECT_EQ(sound->GetLength(), 200u);
    sound->SetPan(-1.0f); // stored while stopped, applied by Play
    EXPECT_EQ(sound->GetPosition(), 0u);
    EXPECT_FALSE(sound->GetPaused());
    sound->Play(false, false);
    ASSERT_TRUE(sound->IsPlaying());
    auto out = PullEngine(480);
    // The output is interleaved stereo, so 100 * 2 is the left sample of frame 100 and the next
    // index its right one. The wave's 0.5 times the volume 0.5 gives 0.25 on the left, and pan -1
    // leaves the right silent.
    EXPECT_NEAR(out[100 * 2], 0.25f, 1e-3);
    EXPECT_NEAR(out[100 * 2 + 1], 0.0f, 1e-3);

    aChannelsGroup* main = aSound::GetMainChannelsGroup(L"~SFXTest~");
    ASSERT_NE(main, nullptr);
    aChannelsGroup* sub = sound->GetChannelsGroup();
    ASSERT_NE(sub, nullptr);
    main->SetVolume(0.5f);
    sub->SetVolume(0.5f);
    out = PullEngine(480);
    // Both group volumes multiply with the sound's own level: 0.25 * 0.5 * 0.5 = 0.0625.
    EXPECT_NEAR(out[100 * 2], 0.0625f, 1e-3);
    main->SetPaused(true);
    // The pause is set on the main group while the channel sits in its sub-group. It must reach
    // down and hold the position as well as silence the output.
    const uint32_t before = sound->GetPosition();
    out = PullEngine(480);
    EXPECT_EQ(sound->GetPosition(), before);
    EXPECT_EQ(out[100 * 2], 0.0f);
    main->SetPaused(false);
    main->SetVolume(1.0f);

    // Two pulls of 480 frames have been played so far, which leaves 8640 of the 9600. This pull
    // runs past the end, and a sound that is not looped then stops.
    PullEngine(9600);
    EXPECT_FALSE(sound->IsPlaying()); // ended by itself
    // The single error is the unknown property from the load; playing, pausing and ending add
    // none.
    EXPECT_TRUE(log.errors.size() == 1);
}

// The property "Volume" reads as every reader of floats in game files does: a number that is not finite is
// a word that is not a number, volume 0. So the sound plays at the volume read, and a save that holds its
// state reads back (a volume that is not finite would make the save damaged).
TEST(Sound, VolumePropertyNotFiniteReadsAsNoNumber)
{
    const std::string wav = MakeWav(Constant(9600, 0.5f), 1, 48000);
    for (const auto& c : kFloatTexts) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        auto sound = LoadSound(wav, {{L"StreamPlay", L"0"}, {L"Volume", c.text}});
        EXPECT_EQ(sound->GetVolume(), ReadOr(c, 0.0f));
        sound->SetPan(-1.0f);
        sound->Play(false, false);
        const auto out = PullEngine(480);
        // Pan -1 sends the whole level to the left sample, which makes it the wave's 0.5 times the
        // volume. A volume below zero is returned by GetVolume as it was read, but is heard as
        // silence, hence the lower bound of 0.
        EXPECT_NEAR(out[100 * 2], 0.5f * std::max(0.0f, ReadOr(c, 0.0f)), 1e-3);

        sound->Stop();
        aSerialize::aSerializeUnit unit;
        unit.StartWrite();
        aSerialize::SerializeSoundState(unit, *sound);
        unit.Finish();
        // Nothing is loaded into this sound; its state must be readable all the same.
        aSound restored;
        unit.StartRead();
        EXPECT_NO_THROW(aSerialize::SerializeSoundState(unit, restored));
        // No bytes left means that reading took exactly what writing put in.
        EXPECT_EQ(unit.GetRemainingBytes(), 0u);
        unit.Finish();
        EXPECT_EQ(restored.GetVolume(), ReadOr(c, 0.0f));
    }
}

TEST(Sound, DefaultLoadStreamsAndCopiesGetTheirOwnStream)
{
    const std::string wav = MakeWav(Constant(48000, 0.25f), 2, 48000);
    // With no properties given, a sound is a stream at full volume, centred, with priority 128 and
    // no sound group.
    auto sound = LoadSound(wav);
    EXPECT_TRUE(sound->IsStream());
    EXPECT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_EQ(sound->GetPan(), 0.0f);
    EXPECT_EQ(sound->GetPriority(), 128);
    EXPECT_EQ(sound->GetSoundGroup(), L"");

    // Channels of earlier tests may still be playing, so the checks below count from here.
    const int before = ChannelsPlaying();
    aSound copy(*sound);
    ASSERT_TRUE(copy.IsLoaded());
    sound->Play(true, false);
    copy.Play(true, false);
    EXPECT_EQ(ChannelsPlaying(), before + 2); // two streams, two channels
    ASSERT_NE(copy.GetChannelsGroup(), nullptr);
    EXPECT_EQ(copy.GetChannelsGroup(), sound->GetChannelsGroup()); // one sub-group per name

    aSound assigned;
    assigned = *sound; // shares the stream: playing it restarts the one stream
    assigned.Play(false, false);
    // The copy has a stream of its own and the assigned sound does not. Playing the assigned one
    // takes over the channel of the original, so the total stays at two and the original no longer
    // plays.
    EXPECT_EQ(ChannelsPlaying(), before + 2);
    EXPECT_FALSE(sound->IsPlaying());
    assigned.Stop();
    copy.Stop();
    EXPECT_EQ(ChannelsPlaying(), before);
}

TEST(Sound, MultiChannelPlayOverlapsSamplesAndRestartsStreams)
{
    CaptureLog log;
    const std::string wav = MakeWav(Constant(48000, 0.25f), 1, 48000);
    auto sample = LoadSound(wav, {{L"StreamPlay", L"0"}});
    const int before = ChannelsPlaying();
    sample->Play(false, true);
    sample->Play(false, true);
    EXPECT_EQ(ChannelsPlaying(), before + 2);
    // The second Play made the sound let go of its first channel, which plays on without an owner.
    // Stop reaches the newer one.
    sample->Stop();
    EXPECT_EQ(ChannelsPlaying(), before + 1); // only the newer one is controlled

    auto stream = LoadSound(wav);
    stream->Play(false, true);
    stream->Play(false, true);
    EXPECT_TRUE(log.HasError(L"aSound::Play(). Warning, don't play stream sound in multi channel mode!"));
    // One channel is the sample let go above, the other the single stream, which the second Play
    // restarted instead of doubling.
    EXPECT_EQ(ChannelsPlaying(), before + 2);
    // Stopping the engine also ends channels that no sound controls any more, so the count is 0
    // and not the earlier value.
    aSound::GetEngine().Stop();
    EXPECT_EQ(ChannelsPlaying(), 0);
}

TEST(Sound, CorruptFilesLogAndStayUnloaded)
{
    // Loads the bytes as a sample and as a stream; each load must fail with the logged text and leave
    // a sound that plays nothing and throws nothing.
    const auto expectLoadFails = [](const std::string& bytes, const std::wstring& group, const wchar_t* error, bool loop) {
        for (const wchar_t* stream : {L"0", L"1"}) {
            CaptureLog log;
            aSound sound;
            aResource::aResPropertyList props{{L"StreamPlay", stream}};
            auto file = MemFileOf(bytes);
            EXPECT_FALSE(sound.Load(file, L"", &props, &group));
            EXPECT_TRUE(log.HasError(error));
            EXPECT_FALSE(sound.IsLoaded());
            EXPECT_NO_THROW(sound.Play(loop, false));
            EXPECT_FALSE(sound.IsPlaying());
        }
    };
    const std::string wav = MakeWav(Sine(4800, 48000, 300.0, 0.5f), 1, 48000);
    const std::string ogg = MakeOgg(wav);
    // An empty result would turn the first bad input below into an empty file instead of a cut
    // one.
    ASSERT_FALSE(ogg.empty());
    // The explicit length of 4 keeps the zero byte at the end of the literal; without it the
    // string would stop after three bytes. The first and last inputs are good files cut short.
    const std::string bad[] = {ogg.substr(0, 100), std::string("\xFF\xFB\x90\x00", 4) + std::string(200, 'x'),
                               wav.substr(0, 30)};
    for (const std::string& bytes : bad)
        expectLoadFails(bytes, L"~SFX~", L"aFModEngine: (Qorv::aSound::Load). Error code: ", true);

    // Good data, but no master group to hang the main group on: the load fails, its sample stays and
    // no main group is made.
    Audio::Test::FailMasterChannelGroup(true);
    for (const wchar_t* stream : {L"0", L"1"}) {
        CaptureLog log;
        aSound sound;
        aResource::aResPropertyList props{{L"StreamPlay", stream}};
        const std::wstring group = L"~NoMasterGroup~";
        auto file = MemFileOf(wav);
        EXPECT_FALSE(sound.Load(file, L"", &props, &group));
        EXPECT_TRUE(log.HasError(L"aFModEngine: (Qorv::aSound::Load). Error code: 79 "));
        // Load returned false, yet the sample is there and has a length. A false result therefore
        // does not mean that the sound is unloaded; IsLoaded has to be asked.
        EXPECT_TRUE(sound.IsLoaded());
        EXPECT_GT(sound.GetLength(), 0u);
    }
    EXPECT_EQ(aSound::GetMainChannelsGroup(L"~NoMasterGroup~"), nullptr);
    // The checks above are EXPECTs, which do not leave the test, so this line is reached after a
    // failed one and later tests get their master group back.
    Audio::Test::FailMasterChannelGroup(false);
}

TEST(Sound, StateSurvivesSaveAndLoad)
{
    const std::string wav = MakeWav(Constant(96000, 0.5f), 1, 48000);
    auto saved = LoadSound(wav, {{L"StreamPlay", L"0"}});
    saved->SetVolume(0.75f);
    saved->SetPan(0.25f);
    saved->SetPriority(40);
    saved->SetSoundGroup(L"voices");
    saved->Play(true, false);
    // 24000 frames at 48000 per second are half a second, which is the 500 ms expected of the
    // restored position.
    PullEngine(48000 / 2);
    saved->SetPaused(true);

    aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    // The archive holds three items in a row: the state, a sound behind a pointer and a null
    // pointer. They must be read back in the same order.
    aSerialize::SerializeSoundState(unit, *saved);
    aSound* pointer = saved.get();
    aSerialize::SerializeSoundPtr(pointer, unit);
    aSound* none = nullptr;
    aSerialize::SerializeSoundPtr(none, unit);
    unit.Finish();
    // Stopped so that the old channel does not mix into the output measured at the end.
    saved->Stop();

    auto restored = LoadSound(wav, {{L"StreamPlay", L"0"}});
    unit.StartRead();
    aSerialize::SerializeSoundState(unit, *restored);
    aSound* missing = nullptr; // reads into a throw-away sound, keeping the archive in step
    aSerialize::SerializeSoundPtr(missing, unit);
    aSerialize::SerializeSoundPtr(none, unit);
    EXPECT_EQ(unit.GetRemainingBytes(), 0u);
    unit.Finish();

    EXPECT_TRUE(restored->IsPlaying());
    EXPECT_TRUE(restored->GetPaused());
    EXPECT_TRUE(restored->IsLooped());
    EXPECT_NEAR(double(restored->GetPosition()), 500.0, 22.0);
    EXPECT_FLOAT_EQ(restored->GetVolume(), 0.75f);
    EXPECT_FLOAT_EQ(restored->GetPan(), 0.25f);
    EXPECT_EQ(restored->GetPriority(), 40);
    EXPECT_EQ(restored->GetSoundGroup(), L"voices");
    // The pause was restored too, so without this the pull below would be silent.
    restored->SetPaused(false);
    const auto out = PullEngine(480);
    // Pan runs from -1 to 1 and is mapped to an angle from 0 to a quarter turn; the right side
    // gets its sine. For 0.25 that is 1.25 * 0.785 = 0.982, with a sine of about 0.831, so the
    // right sample is about 0.5 * 0.75 * 0.831 = 0.312.
    const float angle = (0.25f + 1.0f) * 0.78539816f;
    EXPECT_NEAR(out[100 * 2 + 1], 0.5f * 0.75f * std::sin(angle), 1e-3);
}

// Mute lives on the channel and is applied before Play starts a new one: a sound saved playing comes back
// unmuted, whatever it was saved with.
TEST(Sound, MuteIsAppliedBeforePlayStartsTheRestoredChannel)
{
    const std::string wav = MakeWav(Constant(96000, 0.5f), 1, 48000);
    struct Case {
        bool savedMuted;
        bool restoredWasMuted;
    };
    // The pair with neither side muted is left out, as it has no mute that could be lost or kept.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "saved muted " << c.savedMuted << ", target muted " << c.restoredWasMuted);
        auto saved = LoadSound(wav, {{L"StreamPlay", L"0"}});
        saved->Play(true, false);
        saved->SetMute(c.savedMuted);
        aSerialize::aSerializeUnit unit;
        unit.StartWrite();
        aSerialize::SerializeSoundState(unit, *saved);
        unit.Finish();
        saved->Stop();

        auto restored = LoadSound(wav, {{L"StreamPlay", L"0"}});
        // The target has to be playing already, since its mute needs a channel to sit on.
        restored->Play(false, false);
        restored->SetMute(c.restoredWasMuted);
        unit.StartRead();
        aSerialize::SerializeSoundState(unit, *restored);
        unit.Finish();
        EXPECT_FALSE(restored->GetMute());
        const auto out = PullEngine(480);
        // GetMute alone could report a stale value, so the output has to carry sound as well.
        EXPECT_NE(out[100 * 2], 0.0f);
        // The restored sound is looped and would play into the next case, where its output could
        // hide a muted channel.
        restored->Stop();
    }
}

// A channel is sorted into a sub-group by the group's name: one already in a group of the sound group's
// name stays there, also when that group belongs to another main group; another name moves it.
TEST(Sound, AChannelInAGroupOfTheSoundGroupsNameIsAlreadyInPlace)
{
    const std::string wav = MakeWav(Constant(48000, 0.5f), 1, 48000);
    // These two loads create the main groups looked up below; the sounds themselves are not
    // played.
    auto first = LoadSound(wav, {{L"StreamPlay", L"0"}}, L"~GroupsA~");
    auto second = LoadSound(wav, {{L"StreamPlay", L"0"}}, L"~GroupsB~");
    // The lookup returns the general group type, while AddChannel and FindSubGroup are called on
    // the FMOD one. The cast is unchecked and relies on main groups being of that type.
    auto* mainA = static_cast<aSound::aFmodMainChannelsGroup*>(aSound::GetMainChannelsGroup(L"~GroupsA~"));
    auto* mainB = static_cast<aSound::aFmodMainChannelsGroup*>(aSound::GetMainChannelsGroup(L"~GroupsB~"));
    ASSERT_NE(mainA, nullptr);
    ASSERT_NE(mainB, nullptr);

    Audio::System* system = aSound::GetEngine().GetSystem();
    Audio::CreateSoundExInfo ex;
    // Raw memory carries no size of its own, so the length has to be passed along in this
    // structure.
    ex.length = static_cast<uint32_t>(wav.size());
    Audio::Sound* raw = nullptr;
    ASSERT_EQ(system->CreateSound(wav.data(), Audio::kCreateSample | Audio::kOpenMemory, &ex, &raw), Audio::kOk);
    Audio::Channel channel;
    // Started paused, so the channel cannot run to its end while it is being moved between groups.
    ASSERT_EQ(system->PlaySound(Audio::kChannelFree, raw, true, &channel), Audio::kOk);
    const auto groupOf = [&channel] {
        Audio::ChannelGroup* group = nullptr;
        channel.GetChannelGroup(&group);
        return group;
    };

    mainA->AddChannel(channel, L"voices");
    Audio::ChannelGroup* voicesA = mainA->FindSubGroup(L"voices")->GetHandle();
    EXPECT_EQ(groupOf(), voicesA);
    mainB->AddChannel(channel, L"voices");
    ASSERT_NE(mainB->FindSubGroup(L"voices"), nullptr); // made, yet the channel stays where it is
    EXPECT_NE(mainB->FindSubGroup(L"voices")->GetHandle(), voicesA);
    EXPECT_EQ(groupOf(), voicesA);
    mainB->AddChannel(channel, L"doors");
    // Another name moves the channel, here even from a group under the first main group to one
    // under the second.
    EXPECT_EQ(groupOf(), mainB->FindSubGroup(L"doors")->GetHandle());

    // Channel and sound were made directly on the system and belong to no aSound, so the test ends
    // them itself, the channel before the sound it plays.
    channel.Stop();
    raw->Release();
}

} // namespace
