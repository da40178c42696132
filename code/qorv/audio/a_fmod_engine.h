#pragma once
// The sound engine over the sound layer, its channel-group wrappers and the shared sound handle.
#include "platform/audio/audio.h"
#include "qorv/audio/a_sound_engine.h"
#include "qorv/audio/a_sound_fmod.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Qorv {

class aSound::aFModEngine : public aSoundEngine {
public:
    // The version the engine requires of the sound layer.
    static constexpr uint32_t kRequiredVersion = 0x43803;

    aFModEngine() = default;
    aFModEngine(const aFModEngine&) = delete;
    aFModEngine& operator=(const aFModEngine&) = delete;
    ~aFModEngine() override;

    void Init() override;
    void Update() override;
    void SetMasterVolume(float volume) override;
    float GetMasterVolume() override;
    void SetGlobalPause(bool paused) override;
    bool GetGlobalPause() override;
    void Stop() override;
    bool IsOutputEnabled() override { return mOutputEnabled; }

    // Null until a start-up has made the system.
    Platform::Audio::System* GetSystem() const { return mSystem.load(); }
    // True after a start-up whose output could not be made even silent; no further start is tried.
    bool HasInitFailed() const { return mInitFailed; }

private:
    std::atomic<Platform::Audio::System*> mSystem{nullptr};
    std::atomic<bool> mOutputEnabled{false};
    bool mInitFailed = false;
};

class aSound::aFmodChannelsGroup : public aChannelsGroup {
public:
    aFmodChannelsGroup() = default;
    aFmodChannelsGroup(const aFmodChannelsGroup&) = delete;
    aFmodChannelsGroup& operator=(const aFmodChannelsGroup&) = delete;
    ~aFmodChannelsGroup() override;

    int Stop() override;
    int SetPaused(bool paused) override;
    bool GetPaused() override;
    int SetMute(bool mute) override;
    bool GetMute() override;
    int SetVolume(float volume) override;
    float GetVolume() override;
    int SetPitch(float pitch) override;
    float GetPitch() override;

    // Makes the layer's group of this wrapper under `parent` (when given); nothing when it exists.
    void CreateGroup(const std::wstring& name, Platform::Audio::ChannelGroup* parent);
    Platform::Audio::ChannelGroup* GetHandle() const { return mHandle; }

protected:
    Platform::Audio::ChannelGroup* mHandle = nullptr;
};

class aSound::aFmodMainChannelsGroup : public aSound::aFmodChannelsGroup {
public:
    ~aFmodMainChannelsGroup() override;
    // Moves a playing channel into the sub-group of that sound-group name (made when new).
    void AddChannel(Platform::Audio::Channel channel, const std::wstring& soundGroup);
    aFmodChannelsGroup* FindSubGroup(const std::wstring& soundGroup);

private:
    std::map<std::wstring, aFmodChannelsGroup> mSubGroups;
};

// One sound of the layer, shared by the copies of a sample sound; released with its last holder.
class aSound::aFModSample {
public:
    aFModSample() = default;
    aFModSample(const aFModSample&) = delete;
    aFModSample& operator=(const aFModSample&) = delete;
    ~aFModSample();

    Platform::Audio::Sound* mSound = nullptr;
    // The encoded bytes a stream reads while it plays, kept as long as the stream.
    std::shared_ptr<std::uint8_t[]> mData;
};

// Main group name -> main group; entries are only added. Guarded by aSound::SoundMutex().
std::map<std::wstring, aSound::aFmodMainChannelsGroup>& MainChannelGroups();

// UTF-8 form of a group name for the sound layer.
std::string NarrowName(const std::wstring& name);
// The process engine's system exists (false before start-up and after shut-down).
bool SoundSystemAlive();

// Creates the main group of that name when new, with the system's master group as parent. Callers
// hold aSound::SoundMutex().
void CreateMainChannelsGroup(const std::wstring& name, Platform::Audio::ChannelGroup* master);

} // namespace Qorv
