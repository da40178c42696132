#pragma once
// Internal state of the sound layer, shared by its sources.
#include "platform/audio/audio.h"
#include "platform/audio/detail/decoder.h"

#include <array>
#include <unordered_set>

namespace Qorv::Platform::Audio {

struct SoundImpl {
    bool stream = false;
    uint32_t mode = 0;
    int channels = 0;
    int rate = 0;
    uint64_t length = 0;        // frames
    std::vector<float> samples; // a sample's frames
    // A stream: the decoder and a window of decoded frames [winStart, winStart + winFrames).
    std::unique_ptr<Decoder> decoder;
    std::vector<float> window;
    uint64_t winStart = 0;
    size_t winFrames = 0;
    int streamSlot = -1; // the one slot a stream plays on
};

struct ChannelGroupImpl {
    std::string name;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool paused = false;
    bool mute = false;
    ChannelGroup* parent = nullptr;
    std::vector<ChannelGroup*> children;
};

struct Slot {
    uint32_t generation = 0;
    bool active = false;
    Sound* sound = nullptr;
    ChannelGroup* group = nullptr;
    float volume = 1.0f;
    float pan = 0.0f;
    int priority = 128;
    uint32_t mode = kLoopOff;
    bool paused = false;
    bool mute = false;
    uint64_t pos = 0; // source frames, 32.32 fixed point
    uint64_t startSeq = 0;
    uint32_t loops = 0; // times a looping play went back to the start
};

struct SystemImpl {
    explicit SystemImpl(System* owner);
    ~SystemImpl();

    // Callers hold `mutex`.
    int32_t ResolveChannel(const Channel& channel, Slot** slot);
    bool ValidSound(const Sound* sound) const { return sounds.count(const_cast<Sound*>(sound)) != 0; }
    bool ValidGroup(const ChannelGroup* group) const
    {
        return group == master || groups.count(const_cast<ChannelGroup*>(group)) != 0;
    }
    void EndSlot(int index);
    void StopSound(Sound* sound);
    bool InGroupTree(const ChannelGroup* group, const ChannelGroup* root) const;
    void MixLocked(float* out, int frames);
    void MixSlot(Slot& slot, int index, float* out, int frames, float gainL, float gainR, uint64_t step);
    const float* StreamFrames(SoundImpl& sound, uint64_t first, uint64_t want, size_t& avail);
    void CloseDevice();
    // The "no sound" output's clock: mixes the frames due since the last call into `scratch`; nothing
    // under another output or the manual one.
    void AdvanceNoSoundClock();
    void ReleaseSound(Sound* sound);
    void ReleaseGroup(ChannelGroup* group);

    System* self;
    mutable std::mutex mutex;
    OutputType output = OutputType::kAutoDetect;
    // "No sound" forced by the testing library at creation: no clock, the owner pulls `System::Mix`.
    bool manual = false;
    bool initialized = false;
    int maxChannels = kMaxChannels;
    std::array<Slot, kMaxChannels> slots{};
    ChannelGroup* master = nullptr;
    std::unordered_set<ChannelGroup*> groups;
    std::unordered_set<Sound*> sounds;
    SoundGroup masterSoundGroup;
    float masterSoundVolume = 1.0f;
    uint64_t playSeq = 0;
    uint64_t mixedFrames = 0;
    // The "no sound" output's clock: the frames due since `clockOriginNs` (Clock::NowNs) and the part of
    // them mixed already.
    int64_t clockOriginNs = 0;
    uint64_t clockFrames = 0;
    std::vector<float> scratch;
    uint32_t device = 0;
    bool sdlAudioStarted = false;
};

} // namespace Qorv::Platform::Audio
