// What every puzzle room shares: registration under its key, the held looped sound, the looped play and
// the saved flag form.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/audio/a_sound_fmod.h"
#include "support/engine/audio_engine.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FramePuzzle : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"FramePuzzle"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
};

class OtherPuzzle : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"OtherPuzzle"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
};

SPY_REGISTER_ROOM_CLASS(FramePuzzle);

class HoldSound : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        HeadlessEngine::SetUp();
        sound = QorvTest::LoadSound(
            QorvTest::AudioFixtures::MakeWav(QorvTest::AudioFixtures::Constant(48000, 0.5f), 1, 48000),
            {{L"StreamPlay", L"0"}});
    }
    void TearDown() override
    {
        sound.reset();
        HeadlessEngine::TearDown();
    }
    std::unique_ptr<Qorv::aSound> sound;
};

} // namespace

TEST(PuzzleRegistration, AKeyRegistersOnceAndTheFirstFactoryStays)
{
    ASSERT_TRUE(RoomClassRegistry().count(L"FramePuzzle"));
    EXPECT_FALSE(RegisterRoomClass<OtherPuzzle>(L"FramePuzzle"));
    EXPECT_EQ(RoomClassRegistry().at(L"FramePuzzle")()->GetClassName(), L"FramePuzzle");
    EXPECT_FALSE(IsRoomClassNotBuilt(L"FramePuzzle"));
}

// Moving every frame never stops the sound; once idle, it stops at the first frame with 0.05 s idle.
TEST_F(HoldSound, KeepsPlayingWhileMovingAndStopsAfterTheHoldTime)
{
    CHoldSound hold;
    hold.sound = sound.get();
    for (int frame = 0; frame < 50; ++frame) {
        PlaySoundLooped(hold.sound);
        hold.Update(0.02f, false);
        ASSERT_TRUE(sound->IsPlaying()) << frame;
    }
    hold.Update(0.02f, true);
    EXPECT_TRUE(sound->IsPlaying());
    hold.Update(0.02f, true);
    EXPECT_TRUE(sound->IsPlaying()) << "0.04 s idle";
    hold.Update(0.02f, true);
    EXPECT_FALSE(sound->IsPlaying()) << "0.06 s idle";
    EXPECT_EQ(hold.holdTime, 0.0f);

    PlaySoundLooped(sound.get());
    PlaySoundLooped(sound.get()); // a playing sound is left alone
    EXPECT_TRUE(sound->IsPlaying());
    hold.Stop();
    EXPECT_FALSE(sound->IsPlaying());

    CHoldSound none; // no sound: nothing to do
    PlaySoundLooped(none.sound);
    none.Update(0.02f, false);
    none.Update(1.0f, true);
    none.Stop();
    EXPECT_EQ(none.holdTime, 0.0f);
}
