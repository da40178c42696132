/*
 * Builds small WAV files in memory, plays them through a System whose output is kNoSound, and
 * measures the mixed samples. WavOf writes files byte by byte for the plain PCM and float formats;
 * libsndfile supplies the encodings that are laborious to write by hand. PlayWhole carries a file
 * through opening, playing, pulling and releasing, and the two later tests compare its frame count
 * and its loudness on either side. One System serves all the cases of a test, with the sound of
 * one case released before the next is opened.
 */
#include "platform/audio/audio.h"
#include "support/platform/audio_fixtures.h"
#include "support/platform/sound_file_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Qorv::Platform::Audio;
using namespace QorvTest::AudioFixtures;

namespace {

// A mono WAV of 100 frames of one value, in the given format tag and sample size.
std::string WavOf(uint16_t tag, int bits, double value, bool extensible)
{
    // The value must lie in [-1, 1): 1.0 would become 32768 at 16 bits, whose low two bytes read
    // back as -32768. Tag 3 writes four bytes per sample whatever bits says, so it needs bits to
    // be 32 for the header to match the data.
    std::string pcm;
    for (int i = 0; i < 100; ++i) {
        if (tag == 3) {
            const float f = float(value);
            uint32_t u;
            std::memcpy(&u, &f, 4);
            Put32(pcm, u);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: -0.375 becomes 128 - 48 = 80.
            pcm += char(uint8_t(128 + std::lround(value * 128)));
        } else {
            // Wider PCM is signed and stored low byte first. At 16 bits -0.375 becomes -12288, or
            // 0xD000, written as 00 D0. The same loop covers 24 bits, which has no integer type of
            // its own.
            const int64_t v = std::llround(value * double(int64_t(1) << (bits - 1)));
            for (int b = 0; b < bits / 8; ++b)
                pcm += char((v >> (8 * b)) & 0xFF);
        }
    }
    std::string fmt;
    // Tag 0xFFFE announces the extensible layout; the real tag then comes later, at the start of
    // the sub-format.
    Put16(fmt, extensible ? 0xFFFE : tag);
    Put16(fmt, 1);
    Put32(fmt, 48000);
    Put32(fmt, uint32_t(48000 * bits / 8));
    Put16(fmt, uint16_t(bits / 8));
    Put16(fmt, uint16_t(bits));
    if (extensible) {
        // 22 counts the bytes that follow it in the chunk: 2 for the valid bits, 4 for the speaker
        // mask and 16 for the GUID. The chunk grows from 16 to 40 bytes.
        Put16(fmt, 22);
        Put16(fmt, uint16_t(bits));
        Put32(fmt, 4);
        Put16(fmt, tag); // the sub-format GUID: the tag, then the fixed tail of the format GUIDs
        // The explicit length is needed because the text holds zero bytes; without it the string
        // would end at the first one.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string w = "RIFF";
    // The RIFF size leaves out its own first 8 bytes. For plain 16-bit PCM it is 4 + 8 + 16 + 8 +
    // 4 + 8 + 200 = 248 in a file of 256 bytes. It must change with any chunk added or removed
    // below.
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
        // -0.375 is exact in all of these formats (-48/128 already at 8 bits), so one expected
        // level serves them all and the tolerance is left to the mixer. Being negative, it also
        // exposes a wrong sign or a wrong 8-bit offset.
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
        // Panned fully left, the mono sound is expected at its full level on that side.
        ch.SetPan(-1.0f);
        // 64 frames are fewer than the sound's 100, so the pull ends before the sound does.
        const auto out = Pull(system, 64);
        // The output interleaves left and right, so index 20 is the left sample of frame 10.
        EXPECT_NEAR(out[10 * 2], -0.375f, 1e-2);
        sound->Release();
    }
    system->Release();
}

// Pulls the whole of a WAV through the mixer at pan 0: its stereo frames and its length in frames.
std::vector<float> PlayWhole(System* system, const std::string& wav, uint32_t& frames)
{
    CreateSoundExInfo ex;
    ex.length = uint32_t(wav.size());
    Sound* sound = nullptr;
    // Set before opening, so a refused file gives an empty result and a length of 0 rather than a
    // stale count from an earlier call.
    frames = 0;
    if (system->CreateSound(wav.data(), kCreateSample | kOpenMemory, &ex, &sound) != kOk)
        return {};
    sound->GetLength(&frames, TimeUnit::kPcm);
    Channel ch;
    system->PlaySound(kChannelFree, sound, false, &ch);
    // 9600 frames leave room for the longest file the callers accept, 4800 + 4096 = 8896 frames,
    // so the end of the sound is included.
    auto out = Pull(system, 9600);
    sound->Release();
    return out;
}

// Encodings game data uses besides plain PCM, and files of more than two channels, as libsndfile writes
// them: each sounds like the same samples in 16-bit PCM; more channels are mixed down by speaker side.
TEST(WavDecoder, EncodingsAndChannelCountsBeyondPcmStereoPlay)
{
    enum Side { kLeft, kRight, kBoth };
    struct Case {
        const char* what;
        int format;
        int channels;
        // The one channel that carries the tone, counted from 0; the others are silent, so what is
        // heard on each side shows where that channel was mixed.
        int toneChannel;
        Side heard;
    };
    const Case cases[] = {
        {"IMA ADPCM mono", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 0, kBoth},
        {"IMA ADPCM stereo, right", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 1, kRight},
        {"MS ADPCM stereo, left", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 0, kLeft},
        {"u-law mono", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 0, kBoth},
        {"A-law stereo, right", SF_FORMAT_WAV | SF_FORMAT_ALAW, 2, 1, kRight},
        {"64-bit float stereo, left", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, 0, kLeft},
        {"5.1 front left", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 6, 0, kLeft},
        {"5.1 front right", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 6, 1, kRight},
        {"5.1 centre", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 6, 2, kBoth},
        {"5.1 back right", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 6, 5, kRight},
        {"4 channels without mask, front right", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 1, kRight},
    };
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    system->SetOutput(OutputType::kNoSound);
    ASSERT_EQ(system->Init(32, 0, nullptr), kOk);
    const size_t frames = 4800;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tone = Sine(frames, 48000, 440.0, 0.5f);
        // Interleaved samples: with 6 channels and the tone in channel 5, frame 2 puts its sample
        // at index 2 * 6 + 5 = 17.
        std::vector<float> samples(frames * size_t(c.channels), 0.0f);
        for (size_t i = 0; i < frames; ++i)
            samples[i * size_t(c.channels) + size_t(c.toneChannel)] = tone[i];
        const std::string wav = QorvTest::SoundFileFixtures::WriteWav(samples, c.channels, 48000, c.format);
        ASSERT_FALSE(wav.empty());
        uint32_t length = 0;
        const auto out = PlayWhole(system, wav, length);
        ASSERT_FALSE(out.empty()) << "refused";
        EXPECT_GE(length, frames); // block-coded encodings may pad their last block
        EXPECT_LE(length, frames + 4096);
        // The window from frame 200 to 4600 stays clear of both ends of the 4800-frame tone, where
        // codec start-up and padding could disturb the level.
        const double left = Rms(out, 0, 200, 4600), right = Rms(out, 1, 200, 4600);
        // Comes before the side checks because silence would satisfy them: an empty side is quiet,
        // and two silent sides are equal.
        EXPECT_GT(std::max(left, right), 0.1);
        if (c.heard == kLeft) {
            EXPECT_LT(right, 0.01);
        } else if (c.heard == kRight) {
            EXPECT_LT(left, 0.01);
        } else {
            EXPECT_NEAR(left, right, 0.01);
        }
        // Mono and stereo need no mixdown, so their loudness can be held against the same samples
        // sent as 16-bit PCM. The comparison catches a decoder with the right side but the wrong
        // scale.
        if (c.channels <= 2) {
            uint32_t pcmLength = 0;
            const auto pcm = PlayWhole(system, MakeWav(samples, c.channels, 48000), pcmLength);
            EXPECT_NEAR(left, Rms(pcm, 0, 200, 4600), 0.02);
            EXPECT_NEAR(right, Rms(pcm, 1, 200, 4600), 0.02);
        }
    }
    system->Release();
}

// IMA ADPCM pads its last block; a "fact" chunk with the true frame count (as most writers store it)
// cuts the padding. A count outside the last block (libsndfile stores one for stereo) is not trusted.
TEST(WavDecoder, FactChunkCutsThePaddingOfTheLastBlock)
{
    std::vector<float> samples = Sine(4800, 48000, 440.0, 0.5f, 2);
    const std::string wav = QorvTest::SoundFileFixtures::WriteWav(samples, 2, 48000, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM);
    // The search finds the chunk's name. The frame count begins 8 bytes later, after the 4-byte
    // name and the 4-byte chunk size.
    const size_t fact = wav.find("fact");
    ASSERT_NE(fact, std::string::npos);
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    system->SetOutput(OutputType::kNoSound);
    ASSERT_EQ(system->Init(32, 0, nullptr), kOk);
    // The unedited file gives the length with padding, since its own stored count is not used. The
    // cases below are built from this measured value, so they do not depend on the block size
    // libsndfile picks.
    uint32_t padded = 0;
    PlayWhole(system, wav, padded);
    EXPECT_GT(padded, 4800u);
    struct Case {
        uint32_t fact;
        uint32_t length;
    };
    // 4800 and padded - 1 both fall inside the last block and become the length. 1000 lies before
    // that block and padded + 5 beyond it, so both leave the padded length as it was.
    for (const Case c : {Case{4800, 4800}, Case{padded - 1, padded - 1}, Case{1000, padded}, Case{padded + 5, padded}}) {
        SCOPED_TRACE(testing::Message() << "fact " << c.fact);
        // Each case edits a fresh copy and overwrites the count in place, low byte first: 4800
        // (0x12C0) is stored as C0 12 00 00. No chunk size changes.
        std::string edited = wav;
        for (int i = 0; i < 4; ++i)
            edited[fact + 8 + size_t(i)] = char((c.fact >> (8 * i)) & 0xFF);
        uint32_t length = 0;
        const auto out = PlayWhole(system, edited, length);
        EXPECT_EQ(length, c.length);
        EXPECT_GT(Rms(out, 0, 4000, 4700), 0.1); // the tone's end is still there
    }
    system->Release();
}

} // namespace
