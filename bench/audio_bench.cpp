// Mixer throughput: 32 looped channels (16 resampled samples, 16 streams) in two channel groups with
// their own volumes, mixed in 1024-frame buffers. The "realtime" counter is seconds of sound mixed
// per second of work; the target is 100 or more on one core.
#include "platform/audio/audio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace Audio = Qorv::Platform::Audio;

void Put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
void Put32(std::string& s, uint32_t v) { Put16(s, uint16_t(v & 0xFFFF)), Put16(s, uint16_t(v >> 16)); }

std::string SineWav(int rate, int channels, int frames, double hz)
{
    std::string pcm;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            Put16(pcm, uint16_t(int16_t(std::lround(8000.0 * std::sin(2.0 * M_PI * hz * i / rate)))));
    std::string w = "RIFF";
    Put32(w, uint32_t(36 + pcm.size()));
    w += "WAVEfmt ";
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, uint16_t(channels));
    Put32(w, uint32_t(rate));
    Put32(w, uint32_t(rate * channels * 2));
    Put16(w, uint16_t(channels * 2));
    Put16(w, 16);
    w += "data";
    Put32(w, uint32_t(pcm.size()));
    return w + pcm;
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
