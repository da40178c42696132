// Mixer throughput: 32 looped channels (16 resampled samples, 16 streams) in two channel groups with
// their own volumes, mixed in 1024-frame buffers. The "realtime" counter is seconds of sound mixed
// per second of work; the target is 100 or more on one core.
#include "../tests/support/platform/audio_fixtures.h"
#include "platform/audio/audio.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

namespace Audio = Qorv::Platform::Audio;

// A 16-bit PCM WAV of a sine at amplitude 8000.
std::string SineWav(int rate, int channels, int frames, double hz)
{
    using namespace QorvTest::AudioFixtures;
    return MakeWav(Sine(size_t(frames), rate, hz, 8000.0f / 32767.0f, channels), channels, rate);
}

void MixThirtyTwoChannels(benchmark::State& state)
{
    Audio::System* system = nullptr;
    Audio::System::Create(&system);
    system->SetOutput(Audio::OutputType::kNoSound);
    system->Init(Audio::kMaxChannels, 0, nullptr);
    Audio::ChannelGroup* effects = nullptr;
    Audio::ChannelGroup* music = nullptr;
    system->CreateChannelGroup("effects", &effects);
    system->CreateChannelGroup("music", &music);
    effects->SetVolume(0.7f);
    music->SetVolume(0.5f);

    std::vector<std::string> data;
    data.reserve(32);
    for (int i = 0; i < 32; ++i) {
        const bool stream = i % 2 == 1;
        data.push_back(stream ? SineWav(22050, 2, 22050 * 3, 220.0 + i) : SineWav(44100, 1, 44100 / 2, 440.0 + i));
        Audio::CreateSoundExInfo ex;
        ex.length = uint32_t(data.back().size());
        Audio::Sound* sound = nullptr;
        const uint32_t mode = Audio::kOpenMemory | Audio::kLoopNormal | Audio::kAccurateTime;
        if (stream)
            system->CreateStream(data.back().data(), mode, &ex, &sound);
        else
            system->CreateSound(data.back().data(), mode, &ex, &sound);
        Audio::Channel channel;
        system->PlaySound(Audio::kChannelFree, sound, false, &channel);
        channel.SetChannelGroup(stream ? music : effects);
        channel.SetVolume(0.1f);
        channel.SetPan(float(i % 5) * 0.4f - 0.8f);
    }

    std::vector<float> out(Audio::kMixBufferFrames * 2);
    for (auto _ : state) {
        system->Mix(out.data(), Audio::kMixBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    const double frames = double(state.iterations()) * Audio::kMixBufferFrames;
    state.SetItemsProcessed(int64_t(frames));
    state.counters["realtime"] = benchmark::Counter(frames / Audio::kMixRate, benchmark::Counter::kIsRate);
    system->Release();
}
BENCHMARK(MixThirtyTwoChannels);

} // namespace
