#pragma once
// Sound-engine test helpers: the engine runs with the "no sound" output so tests pull mixed frames;
// sounds load from bytes made in the test (see support/platform/audio_fixtures.h).
#include "platform/audio/audio.h"
#include "platform/testing/audio_hooks.h"
#include "support/platform/audio_fixtures.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_mem_file.h"
#include "support/mem_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace QorvTest {

class NoSoundOutputEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound); }
};

inline std::unique_ptr<Qorv::aSound> LoadSound(const std::string& bytes,
                                               const Qorv::aResource::aResPropertyList& properties = {},
                                               const std::wstring& mainGroup = L"~SFX~")
{
    auto sound = std::make_unique<Qorv::aSound>();
    auto file = MemFileOf(bytes);
    EXPECT_TRUE(sound->Load(file, L"", properties.empty() ? nullptr : &properties, &mainGroup));
    return sound;
}

// Mixed stereo frames of the process engine.
inline std::vector<float> PullEngine(size_t frames)
{
    return AudioFixtures::Pull(Qorv::aSound::GetEngine().GetSystem(), frames);
}

inline int ChannelsPlaying()
{
    int count = 0;
    Qorv::aSound::GetEngine().GetSystem()->GetChannelsPlaying(&count);
    return count;
}

} // namespace QorvTest
