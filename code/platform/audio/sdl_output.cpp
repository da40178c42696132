// Output through the SDL audio device: its callback pulls the mixer.
#include "platform/audio/detail/system_impl.h"
#include "platform/audio/detail/system_overrides.h"

#include <SDL.h>

#include <atomic>

namespace Qorv::Platform::Audio {

namespace {

// Runs on SDL's audio thread, so it takes the system mutex before touching slots. A frame is two
// floats, 8 bytes, so a 4096-byte request mixes 512 frames.
void DeviceCallback(void* user, Uint8* stream, int bytes)
{
    auto* impl = static_cast<SystemImpl*>(user);
    const int frames = bytes / int(2 * sizeof(float));
    std::lock_guard lock(impl->mutex);
    impl->MixLocked(reinterpret_cast<float*>(stream), frames);
}

} // namespace

int32_t OpenDevice(SystemImpl& impl)
{
    if (Detail::Overrides().failDeviceOpen)
        return kErrOutputInit;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return kErrOutputInit;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kMixBufferFrames;
    want.callback = DeviceCallback;
    want.userdata = &impl;
    SDL_AudioSpec have{};
    // With no allowed changes, SDL converts to the wanted format itself, so the callback can count
    // on stereo floats. The device opens paused and starts only once its id is stored.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return kErrOutputInit;
    }
    impl.device = device;
    impl.sdlAudioStarted = true;
    SDL_PauseAudioDevice(device, 0);
    return kOk;
}

void SystemImpl::CloseDevice()
{
    // Closing waits for a running callback, so the caller must not hold the mutex. Cleared fields
    // make a second call do nothing.
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (sdlAudioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioStarted = false;
    }
}

} // namespace Qorv::Platform::Audio
