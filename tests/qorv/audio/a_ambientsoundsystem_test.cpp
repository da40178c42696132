/*
 * Drives ambient sets through their life: text is loaded into elements, Play arms them, and Update
 * with elapsed seconds starts, fades, stops and pauses their sounds. Time has two sources here:
 * Update moves the set's own clock, while PullEngine moves the mixer, which is what brings an
 * unlooped sound to its end. Random choices come from the generator that SRand seeds, so the tests
 * can foretell them. The sets also share state, namely the sound resources, their use counts and
 * the main channel group, and the later tests check that sharing.
 */
#include "platform/system/rand.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "support/engine/audio_engine.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/float_texts.h"

#include <gtest/gtest.h>

using namespace Qorv;
using namespace QorvTest;
using namespace QorvTest::AudioFixtures;

namespace {

[[maybe_unused]] auto* const gAmbientEnvironment = ::testing::AddGlobalTestEnvironment(new NoSoundOutputEnvironment);

// Puts two constant-level sounds into the manager before any set is loaded, because a set finds
// its sounds there by section name: wind lasts one second and drop a tenth of a second.
class AmbientSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SRand(7);
        Add(L"wind", MakeWav(Constant(48000, 0.5f), 1, 48000));
        Add(L"drop", MakeWav(Constant(4800, 0.5f), 1, 48000));
    }
    void Add(const std::wstring& name, const std::string& wav)
    {
        std::shared_ptr<aSound> sound = LoadSound(wav, {}, L"~Ambients~");
        ASSERT_TRUE(manager.AddResource(name, L"AmbientsGroup", sound));
    }
    // Checks with EXPECT because googletest's ASSERT can only be used in a function that returns
    // void.
    std::unique_ptr<aAmbientSoundSystem> LoadSet(const std::string& text)
    {
        auto set = std::make_unique<aAmbientSoundSystem>();
        auto file = MemFileOf(text);
        EXPECT_TRUE(set->Load(file, L"Room", nullptr, nullptr));
        return set;
    }
    // Gives write access to the live element, not a copy, so a reference taken once shows what
    // later updates do. The index is not checked and must be below the number of sounds.
    static aAmbientSoundSystem::aAmbientSound& Element(aAmbientSoundSystem& set, size_t index)
    {
        auto it = set.GetSounds().begin();
        std::advance(it, index);
        return const_cast<aAmbientSoundSystem::aAmbientSound&>(*it);
    }

    aResManager manager;
};

TEST_F(AmbientSound, LoopedSoundFadesInPlaysItsTimeFadesOutAndPauses)
{
    // Play time does not include the fades. Counted from the start of the sound, the volume rises
    // until 1, stays full for 10 seconds until 11, falls until 12, and then the 2 second pause
    // begins.
    auto set = LoadSet("[wind]\nloop=1\nplaytime=10\nfade=1\npause=2\ndelay=0.5\n");
    ASSERT_EQ(set->GetSounds().size(), 1u);
    auto& wind = Element(*set, 0);
    set->Update(0.5f); // not playing yet: nothing happens
    EXPECT_FALSE(wind.active);
    set->Play();
    EXPECT_EQ(set->GetState(), aAmbientSoundSystem::StatePlaying);
    EXPECT_FLOAT_EQ(wind.next, 0.5f);
    set->Update(0.25f);
    EXPECT_FALSE(wind.active); // still in its delay
    set->Update(0.25f);
    ASSERT_TRUE(wind.active);
    EXPECT_TRUE(wind.sound.IsPlaying());
    EXPECT_TRUE(wind.sound.IsLooped());
    EXPECT_FLOAT_EQ(wind.next, 10.0f);

    struct Step {
        float elapsed;
        float volume;
    };
    // The volumes follow from that timeline: at 11.25 a quarter of the fade-out has passed,
    // leaving 0.75, and at 11.75 a quarter is left.
    const Step steps[] = {{0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {10.75f, 1.0f}, {11.25f, 0.75f}, {11.75f, 0.25f}};
    float at = 0.0f;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.elapsed);
        // Steps of 0.25 are exact in binary, so the sum does not drift and each row is checked at
        // its own time.
        while (at < s.elapsed - 1e-4f) {
            set->Update(0.25f);
            at += 0.25f;
            PullEngine(64); // a looped sound keeps playing whatever the mixer does
        }
        EXPECT_NEAR(wind.sound.GetVolume(), s.volume, 1e-4);
        EXPECT_TRUE(wind.sound.IsPlaying());
    }
    set->Update(0.25f); // t = 12: stopped, then the pause begins
    EXPECT_FALSE(wind.sound.IsPlaying());
    EXPECT_FALSE(wind.active);
    EXPECT_FLOAT_EQ(wind.next, 2.0f);
    set->Stop();
    EXPECT_EQ(set->GetState(), aAmbientSoundSystem::StateLoaded);
}

TEST_F(AmbientSound, SingleSoundPlaysToItsEndAndAgainAfterItsPause)
{
    auto set = LoadSet("[drop]\n");
    auto& drop = Element(*set, 0);
    set->Play();
    set->Update(0.01f);
    ASSERT_TRUE(drop.sound.IsPlaying());
    EXPECT_FLOAT_EQ(drop.sound.GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(drop.sound.GetPan(), 0.0f);
    EXPECT_FALSE(drop.sound.IsLooped());
    set->Update(0.01f);
    EXPECT_TRUE(drop.active);
    // Mixes the sound's 4800 frames and 1024 more to get past its end; the element stays active
    // until the next Update notices.
    PullEngine(4800 + 1024);
    set->Update(0.01f);
    EXPECT_FALSE(drop.active);
    set->Update(0.01f); // pause 0: at once again
    EXPECT_TRUE(drop.sound.IsPlaying());
    set->Play(); // already playing: nothing
    EXPECT_TRUE(drop.sound.IsPlaying());
}

TEST_F(AmbientSound, SeededGeneratorDrivesVolumesAndPauses)
{
    auto set = LoadSet("[drop]\nvolume=0.2/0.6\npause=1/3\n");
    auto& drop = Element(*set, 0);
    // Draws the coming values, then seeds again with the same number so the set meets them in the
    // same order: r[0] and r[1] go to the volume, r[2] and r[3] to the pause. One extra draw
    // anywhere in the set would break the checks below.
    Platform::SRand(42);
    std::vector<int> r(4);
    for (int& v : r)
        v = Platform::Rand();
    Platform::SRand(42);
    set->Play(); // no delay list: no pick from the generator
    set->Update(0.01f);
    ASSERT_TRUE(drop.active);
    // One pair, so the pair index takes a value and the level the next one.
    EXPECT_FLOAT_EQ(drop.chosenVolume, 0.2f + float(r[1]) * 0.4f / 32767.0f);
    EXPECT_FLOAT_EQ(drop.sound.GetVolume(), drop.chosenVolume);
    PullEngine(4800 + 1024);
    set->Update(0.01f);
    EXPECT_FALSE(drop.active);
    // The draw r[3] spreads over the two seconds between 1 and 3: 0 gives 1 second and 32767 gives
    // 3.
    EXPECT_FLOAT_EQ(drop.next, 1.0f + float(r[3]) * 2.0f / 32767.0f);
    set->Update(drop.next / 2);
    EXPECT_FALSE(drop.active); // silent during the pause
    set->Update(drop.next);
    EXPECT_TRUE(drop.active);
}

TEST_F(AmbientSound, RangeListPicksAPairThenAValueInIt)
{
    RandomRangeList list(1.0f);
    // Until something is parsed, a pick gives the constructor's value.
    EXPECT_EQ(list.Pick(), 1.0f);
    list.Parse(L"0.2/0.5, 0.8");
    ASSERT_EQ(list.mRanges.size(), 2u);
    Platform::SRand(3);
    int singles = 0;
    int ranged = 0;
    for (int i = 0; i < 400; ++i) {
        const float v = list.Pick();
        if (v == 0.8f)
            ++singles;
        else if (v >= 0.2f && v <= 0.5f)
            ++ranged;
    }
    // No pick may land outside the two items, for example between 0.5 and 0.8.
    EXPECT_EQ(singles + ranged, 400);
    // The item is chosen first, whatever its width, so each should come up about 200 times in 400;
    // 150 leaves room for chance.
    EXPECT_GT(singles, 150);
    EXPECT_GT(ranged, 150);
}

// An item's number that is not finite reads as no number: a lone one gives no range, a second one
// leaves the range at its first.
TEST(AmbientRangeList, NumbersNotFiniteReadAsNoNumber)
{
    for (const auto& c : kFloatTexts) {
        const std::wstring text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        RandomRangeList list(1.0f);
        list.Parse(L"0.25/" + text + L" " + text);
        // A text that reads as a number v gives the pairs 0.25 to v and v to v; any other gives
        // just 0.25 to 0.25.
        std::vector<std::pair<float, float>> expected{{0.25f, ReadOr(c, 0.25f)}};
        if (c.number) expected.emplace_back(c.value, c.value);
        EXPECT_EQ(list.mRanges, expected);
    }
}

// The elements are assigned from the resource, so sets that use one streamed sound share its stream: the
// set that plays it last has it.
TEST_F(AmbientSound, SetsUsingOneStreamedSoundShareItsStream)
{
    auto first = LoadSet("[wind]\nloop=1\n");
    auto second = LoadSet("[wind]\nloop=1\n");
    first->Play();
    second->Play();
    first->Update(0.01f);
    EXPECT_TRUE(Element(*first, 0).sound.IsPlaying());
    second->Update(0.01f);
    // Nothing was called on the first set: starting the sound in the second took the stream away
    // from it.
    EXPECT_FALSE(Element(*first, 0).sound.IsPlaying());
    EXPECT_TRUE(Element(*second, 0).sound.IsPlaying());
    EXPECT_EQ(ChannelsPlaying(), 1);
    // LoadSet passes no name for the set, so nothing follows the colon.
    EXPECT_EQ(Element(*first, 0).sound.GetSoundGroup(), L"Room:");
}

TEST_F(AmbientSound, UseCountsFreeSoundsNoSetNeeds)
{
    CaptureLog log;
    auto first = LoadSet("[wind]\n[drop]\n[nosuch]\n");
    EXPECT_EQ(first->GetSounds().size(), 2u); // the missing one is dropped
    auto second = LoadSet("[wind]\n");
    {
        // The counts are static state common to the sets, so they are read under their mutex; the
        // block gives it up before the sets are destroyed.
        std::lock_guard lock(aAmbientSoundSystem::AmbientMutex());
        EXPECT_EQ(aAmbientSoundSystem::AmbientSoundUseCounts()[L"wind"], 2);
    }
    // With this set gone wind is still used once and drop not at all, so the release below may
    // remove only drop.
    first.reset();
    aAmbientSoundSystem::ReleaseUnusedSounds();
    EXPECT_EQ(manager.GetResource(L"drop", L"AmbientsGroup", ResKind::Sound, false), nullptr);
    EXPECT_NE(manager.GetResource(L"wind", L"AmbientsGroup", ResKind::Sound, false), nullptr);
    second.reset();
    aAmbientSoundSystem::ReleaseUnusedSounds();
    EXPECT_EQ(manager.GetResource(L"wind", L"AmbientsGroup", ResKind::Sound, false), nullptr);
}

TEST_F(AmbientSound, MasterVolumeReachesTheAmbientsGroup)
{
    aAmbientSoundSystem::SetMasterVolume(0.5f);
    aChannelsGroup* group = aSound::GetMainChannelsGroup(L"~Ambients~");
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->GetVolume(), 0.5f);
    // The group can outlive the test, so it gets its full volume back.
    group->SetVolume(1.0f);
}

} // namespace

namespace {

// With no group to act on, SetMasterVolume must return after logging one error. This can only be
// seen while no earlier test in the process has made the group.
TEST(AmbientMasterVolume, BeforeAnyAmbientSoundOnlyLogsTheSoftAssertion)
{
    if (aSound::GetMainChannelsGroup(L"~Ambients~"))
        GTEST_SKIP() << "an earlier test in this process made the group";
    CaptureLog log;
    aAmbientSoundSystem::SetMasterVolume(0.3f);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(L"Qorv::aAmbientSoundSystem::SetMasterVolume: soundGroup"), std::wstring::npos);
    EXPECT_NE(log.errors[0].find(L"line 212"), std::wstring::npos);
}

} // namespace
