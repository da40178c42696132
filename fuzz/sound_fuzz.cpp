// Feeds arbitrary bytes to the sound layer as the sound resource hands a file over (WAV, Ogg Vorbis or
// MP3, picked by signature): decoded whole as a sample and played, and opened as a stream that is
// played, repositioned and looped through the mixer.
#include "platform/audio/audio.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Qorv::Platform::Audio;

namespace {

System* TheSystem()
{
    static System* system = [] {
        System* s = nullptr;
        if (System::Create(&s) != kOk || s->SetOutput(OutputType::kNoSound) != kOk || s->Init(8, 0, nullptr) != kOk)
            std::abort();
        return s;
    }();
    return system;
}

void Mix(System* system, int frames)
{
    static std::vector<float> out(size_t(kMixBufferFrames) * 2);
    for (int at = 0; at < frames; at += kMixBufferFrames)
        system->Mix(out.data(), kMixBufferFrames);
}

void PlaySome(System* system, Sound* sound, bool loop)
{
    Channel channel;
    if (system->PlaySound(kChannelFree, sound, false, &channel) != kOk)
        std::abort();
    channel.SetMode(loop ? kLoopNormal : kLoopOff);
    Mix(system, 4096);
    uint32_t frames = 0;
    sound->GetLength(&frames, TimeUnit::kPcm);
    channel.SetPosition(frames / 2, TimeUnit::kPcm);
    Mix(system, 4096);
    channel.Stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    System* system = TheSystem();
    const std::vector<std::uint8_t> bytes(data, data + size); // a stream reads them while it plays
    CreateSoundExInfo ex;
    ex.length = static_cast<std::uint32_t>(size);
    for (const bool stream : {false, true}) {
        Sound* sound = nullptr;
        const uint32_t mode = (stream ? kCreateStream : kCreateSample) | kOpenMemory | kAccurateTime;
        if (system->CreateSound(bytes.data(), mode, &ex, &sound) != kOk)
            continue;
        if (!sound)
            std::abort();
        PlaySome(system, sound, stream);
        sound->Release();
    }
    return 0;
}
