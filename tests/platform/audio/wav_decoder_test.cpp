#include "platform/audio/audio.h"
#include "support/platform/audio_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Qorv::Platform::Audio;
using namespace QorvTest::AudioFixtures;

namespace {

// A mono WAV of 100 frames of one value, in the given format tag and sample size.
std::string WavOf(uint16_t tag, int bits, double value, bool extensible)
{
    std::string pcm;
    for (int i = 0; i < 100; ++i) {
        if (tag == 3) {
            const float f = float(value);
            uint32_t u;
            std::memcpy(&u, &f, 4);
            Put32(pcm, u);
        } else if (bits == 8) {
            pcm += char(uint8_t(128 + std::lround(value * 128)));
        } else {
            const int64_t v = std::llround(value * double(int64_t(1) << (bits - 1)));
            for (int b = 0; b < bits / 8; ++b)
                pcm += char((v >> (8 * b)) & 0xFF);
        }
    }
    std::string fmt;
    Put16(fmt, extensible ? 0xFFFE : tag);
    Put16(fmt, 1);
    Put32(fmt, 48000);
    Put32(fmt, uint32_t(48000 * bits / 8));
    Put16(fmt, uint16_t(bits / 8));
    Put16(fmt, uint16_t(bits));
    if (extensible) {
        Put16(fmt, 22);
        Put16(fmt, uint16_t(bits));
        Put32(fmt, 4);
        Put16(fmt, tag);
        fmt += std::string(14, '\0');
    }
    std::string w = "RIFF";
    Put32(w, uint32_t(4 + 8 + fmt.size() + 8 + 4 + 8 + pcm.size()));
    w += "WAVE";
    w += "fmt ";
    Put32(w, uint32_t(fmt.size()));
    w += fmt;
    w += "LIST"; // an unknown chunk before the data is skipped
    Put32(w, 4);
    w += "INFO";
    w += "data";
    Put32(w, uint32_t(pcm.size()));
    return w + pcm;
}

TEST(WavDecoder, EverySampleFormatDecodesToTheSameLevel)
{
    struct Case {
        uint16_t tag;
        int bits;
        bool extensible;
    };
    const Case cases[] = {{1, 8, false}, {1, 16, false}, {1, 24, false}, {1, 32, false},
                          {3, 32, false}, {1, 16, true}, {3, 32, true}};
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    system->SetOutput(OutputType::kNoSound);
    ASSERT_EQ(system->Init(32, 0, nullptr), kOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << ", " << c.bits << " bits, ext " << c.extensible);
        const std::string wav = WavOf(c.tag, c.bits, -0.375, c.extensible);
        CreateSoundExInfo ex;
        ex.length = uint32_t(wav.size());
        Sound* sound = nullptr;
        ASSERT_EQ(system->CreateSound(wav.data(), kCreateSample | kOpenMemory, &ex, &sound), kOk);
        uint32_t frames = 0;
        sound->GetLength(&frames, TimeUnit::kPcm);
        EXPECT_EQ(frames, 100u);
        Channel ch;
        system->PlaySound(kChannelFree, sound, false, &ch);
        ch.SetPan(-1.0f);
        const auto out = Pull(system, 64);
        EXPECT_NEAR(out[10 * 2], -0.375f, 1e-2);
        sound->Release();
    }
    system->Release();
}

} // namespace
