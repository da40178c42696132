#pragma once
// The sound layer: a system that owns a software mixer (48 kHz stereo float, 32 channels), sounds
// decoded from memory (WAV, Ogg Vorbis, MP3) as samples or streams, channels addressed by slot and
// generation, channel groups in a tree and the master sound group. Output goes to the SDL audio
// device (its callback thread mixes), or nowhere ("no sound"): then `System::Update` and every change of
// what plays (a start, a stop, a pause, a resume, a move) first mix, silently, the frames that came due
// on the platform clock since the last such call, as a device would. The tests' manual output (the
// testing library's forced "no sound") has no clock: the owner pulls mixed frames with `System::Mix`.
// Every operation returns a result code; the out-parameters keep their preset values on failure.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Qorv::Platform::Audio {

// Result codes. 0, 11, 23, 36 and 60 keep the values the engine tests for; the others are ours.
enum Result : int32_t {
    kOk = 0,
    kErrBadFile = 13,          // the data is corrupt or truncated
    kErrChannelAlloc = 12,     // every channel busy with more important sounds
    kErrChannelStolen = 11,    // the channel was reused for another sound
    kErrFormat = 19,           // not WAV, Ogg Vorbis or MP3, or an unsupported flavour of one
    kErrFileNotFound = 23,
    kErrInitialized = 33,      // not allowed after Init
    kErrInvalidHandle = 36,    // released object, or a channel that has ended
    kErrInvalidParam = 37,
    kErrMemory = 43,           // the sound does not fit in memory
    kErrOutputInit = 60,       // the output device could not be opened
    kErrUninitialized = 79,    // Init has not run
};

// The text of a result code (English, ends with a blank except for kOk).
const char* ResultText(int32_t result);

// The version this layer reports through `System::GetVersion`.
inline constexpr uint32_t kVersion = 0x43803;

// Mode bits of sounds and channels.
inline constexpr uint32_t kModeDefault = 0x0;
inline constexpr uint32_t kLoopOff = 0x1;
inline constexpr uint32_t kLoopNormal = 0x2;
inline constexpr uint32_t kCreateStream = 0x80;   // decode while playing
inline constexpr uint32_t kCreateSample = 0x100;  // decode in full at creation
inline constexpr uint32_t kOpenMemory = 0x800;    // the name argument is the data (see CreateSoundExInfo)
inline constexpr uint32_t kAccurateTime = 0x4000; // exact length (MP3 files are scanned)

// Channel indices for PlaySound.
inline constexpr int kChannelFree = -1;  // any free channel, stealing the least important if needed
inline constexpr int kChannelReuse = -2; // the channel passed in if it is still valid, else as kChannelFree

enum class OutputType : int32_t {
    kAutoDetect = 0, // the SDL audio device
    kNoSound = 4,    // no device; `System::Update` plays the channels on the clock, silently
};

enum class TimeUnit : uint32_t { kMs = 1, kPcm = 2 };

inline constexpr int kMixRate = 48000;
inline constexpr int kMixBufferFrames = 1024;
inline constexpr int kMaxChannels = 32;

// Extra information for creating a sound from memory: the byte length of the data.
struct CreateSoundExInfo {
    uint32_t cbsize = sizeof(CreateSoundExInfo);
    uint32_t length = 0;
};

class System;
class ChannelGroup;
class SoundGroup;
struct SoundImpl;
struct ChannelGroupImpl;
struct SystemImpl;

class Sound {
public:
    // Length of the sound in milliseconds or frames.
    int32_t GetLength(uint32_t* length, TimeUnit unit) const;
    int32_t GetMode(uint32_t* mode) const;
    // Stops every channel playing this sound and frees it.
    int32_t Release();

private:
    friend class System;
    friend class Channel;
    friend struct SystemImpl;
    Sound() = default;
    ~Sound() = default;
    System* mSystem = nullptr;
    std::unique_ptr<SoundImpl> mImpl;
};

// A channel handle: a slot of the mixer and the generation of the play that the handle was made for.
// A default handle is null. Operations on a channel that ended give kErrInvalidHandle, on one whose
// slot plays another sound since, kErrChannelStolen.
class Channel {
public:
    Channel() = default;
    bool IsNull() const { return mSystem == nullptr; }

    int32_t Stop();
    int32_t SetPaused(bool paused);
    int32_t GetPaused(bool* paused) const;
    int32_t SetMute(bool mute);
    int32_t GetMute(bool* mute) const;
    int32_t SetVolume(float volume);
    int32_t GetVolume(float* volume) const;
    // -1 full left, 0 centre, 1 full right.
    int32_t SetPan(float pan);
    int32_t GetPan(float* pan) const;
    // 0 most important, 256 least.
    int32_t SetPriority(int priority);
    int32_t GetPriority(int* priority) const;
    // kLoopOff or kLoopNormal.
    int32_t SetMode(uint32_t mode);
    int32_t GetMode(uint32_t* mode) const;
    int32_t SetPosition(uint32_t position, TimeUnit unit);
    int32_t GetPosition(uint32_t* position, TimeUnit unit) const;
    int32_t IsPlaying(bool* playing) const;
    // Times the play went back to the start of a looping sound since it began.
    int32_t GetLoopCount(uint32_t* count) const;
    int32_t SetChannelGroup(ChannelGroup* group);
    int32_t GetChannelGroup(ChannelGroup** group) const;
    int32_t GetCurrentSound(Sound** sound) const;

    bool operator==(const Channel&) const = default;

private:
    friend class System;
    friend struct SystemImpl;
    Channel(System* system, int slot, uint32_t generation) : mSystem(system), mSlot(slot), mGeneration(generation) {}
    System* mSystem = nullptr;
    int mSlot = -1;
    uint32_t mGeneration = 0;
};

// A named group of channels and sub-groups: volume and pitch multiply down the tree, pause and mute
// reach every member and sub-group.
class ChannelGroup {
public:
    int32_t Stop();
    int32_t SetPaused(bool paused);
    int32_t GetPaused(bool* paused) const;
    int32_t SetMute(bool mute);
    int32_t GetMute(bool* mute) const;
    int32_t SetVolume(float volume);
    int32_t GetVolume(float* volume) const;
    int32_t SetPitch(float pitch);
    int32_t GetPitch(float* pitch) const;
    // Makes `group` a child of this group (leaving its former parent).
    int32_t AddGroup(ChannelGroup* group);
    // The name, cut to fit `size` bytes with its terminating zero.
    int32_t GetName(char* name, int size) const;
    int32_t GetNumChannels(int* count) const;
    // Frees the group; its channels and sub-groups move to the master group. Not for the master group.
    int32_t Release();

private:
    friend class System;
    friend struct SystemImpl;
    ChannelGroup() = default;
    ~ChannelGroup() = default;
    System* mSystem = nullptr;
    std::unique_ptr<ChannelGroupImpl> mImpl;
};

// The master sound group: its volume scales every sound.
class SoundGroup {
public:
    int32_t SetVolume(float volume);
    int32_t GetVolume(float* volume) const;

private:
    friend class System;
    friend struct SystemImpl;
    SoundGroup() = default;
    System* mSystem = nullptr;
};

class System {
public:
    static int32_t Create(System** system);
    int32_t Release(); // Close, then frees the system and everything it made

    int32_t GetVersion(uint32_t* version) const;
    int32_t SetOutput(OutputType output); // before Init only
    int32_t GetOutput(OutputType* output) const;
    // Opens the output for up to `maxChannels` (at most 32) voices. Flags and extra data are unused.
    int32_t Init(int maxChannels, uint32_t flags, void* extraDriverData);
    int32_t Close();
    // Under the "no sound" output, advances the channels by the time passed since the last update or
    // change of what plays (at most a second).
    int32_t Update();

    // `data` holds `exinfo->length` bytes (kOpenMemory). A sample decodes them now; a stream decodes
    // them while it plays and needs them to stay valid until it is released.
    int32_t CreateSound(const void* data, uint32_t mode, const CreateSoundExInfo* exinfo, Sound** sound);
    int32_t CreateStream(const void* data, uint32_t mode, const CreateSoundExInfo* exinfo, Sound** sound);
    // Starts `sound` on a channel (kChannelFree or kChannelReuse with the handle in `channel`), in the
    // master group, at volume 1, pan 0, priority 128, with the sound's loop mode.
    int32_t PlaySound(int channelIndex, Sound* sound, bool paused, Channel* channel);
    int32_t CreateChannelGroup(const char* name, ChannelGroup** group);
    int32_t GetMasterChannelGroup(ChannelGroup** group);
    int32_t GetMasterSoundGroup(SoundGroup** group);
    int32_t GetChannelsPlaying(int* count) const;

    // Mixes `frames` stereo frames (interleaved float) into `out`, overwriting it.
    int32_t Mix(float* out, int frames);
    // Frames mixed since Init (by the device, the "no sound" clock or Mix).
    int32_t GetMixedFrames(uint64_t* frames) const;

    SystemImpl& Impl() { return *mImpl; }

private:
    friend struct SystemImpl;
    System();
    ~System();
    std::unique_ptr<SystemImpl> mImpl;
};

} // namespace Qorv::Platform::Audio
