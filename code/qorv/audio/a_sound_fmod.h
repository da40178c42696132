#pragma once
// The "Sound" resource: one sound of the sound layer, decoded in full (a sample) or while it plays
// (a stream, over the file data kept in memory), and at most one channel on which it plays. Every
// playing channel sits in the sub-group named by "SoundGroup" of the main channel group its load
// named ("~SFX~", "~Music~", "~Ambients~"). Also the process-wide engine and group registry.
#include "platform/audio/audio.h"
#include "qorv/audio/a_sound_engine.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_play_progress.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Qorv {

namespace aSerialize {
class aSerializeUnit;
}

// The playing parameters every sound keeps, also while it is not loaded or not playing.
class aSoundBase : public aResource {
public:
    const wchar_t* GetTypeName() const override { return ResKind::Sound; }

    virtual void Unload() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Play(bool loop, bool multiChannel) = 0;
    virtual bool IsPlaying() = 0;
    virtual void Stop() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool GetPaused() = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool GetMute() = 0;
    virtual bool IsLooped() const { return mLoop; }
    virtual void SetPan(float pan) { mPan = pan; }
    virtual float GetPan() const { return mPan; }
    virtual void SetVolume(float volume) { mVolume = volume; }
    virtual float GetVolume() const { return mVolume; }
    virtual void SetPriority(uint8_t priority) { mPriority = priority; }
    virtual uint8_t GetPriority() const { return mPriority; }
    virtual uint32_t GetLength() = 0;           // milliseconds
    virtual void SetPosition(uint32_t ms) = 0;
    virtual uint32_t GetPosition() = 0;         // milliseconds
    virtual void SetSoundGroup(const std::wstring& name) { mSoundGroupName = name; }
    virtual std::wstring GetSoundGroup() const { return mSoundGroupName; }
    virtual aChannelsGroup* GetChannelsGroup() = 0;

protected:
    std::wstring mMainGroupName;
    std::wstring mSoundGroupName;
    float mVolume = 1.0f;
    float mPan = 0.0f;
    uint8_t mPriority = 128;
    bool mLoop = false;
    bool mStreamPlay = true;
};

class aSound : public aSoundBase {
public:
    class aFModEngine;
    class aFmodChannelsGroup;
    class aFmodMainChannelsGroup;
    class aFModSample;

    // The one engine of the process and the mutex of the sound code.
    static aFModEngine& GetEngine();
    static std::mutex& SoundMutex();
    // The main group of that name, or null when no loaded sound has named it.
    static aChannelsGroup* GetMainChannelsGroup(const std::wstring& name);

    aSound();
    // A copy of a streamed sound gets its own stream over the same data; a sample is shared.
    aSound(const aSound& other);
    // Member-wise: shares the sample (or stream) and the channel handle.
    aSound& operator=(const aSound& other);
    ~aSound() override;

    const wchar_t* GetFileMask() const override { return L"*.ogg|*.mp3|*.wav"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    // argument: the main channel group's name (null: the empty name).
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    void Unload() override;
    bool IsLoaded() const override { return mSample != nullptr; }
    void Play(bool loop, bool multiChannel) override;
    bool IsPlaying() override;
    void Stop() override;
    void SetPaused(bool paused) override;
    bool GetPaused() override;
    void SetMute(bool mute) override;
    bool GetMute() override;
    void SetPan(float pan) override;
    void SetVolume(float volume) override;
    void SetPriority(uint8_t priority) override;
    uint32_t GetLength() override;
    void SetPosition(uint32_t ms) override;
    uint32_t GetPosition() override;
    void SetSoundGroup(const std::wstring& name) override;
    aChannelsGroup* GetChannelsGroup() override;

    // For a wait on its end: playing while its channel plays, advancing while the channel is not held
    // (a held group does not count); a run ends at each turn of a looping play back to its start.
    aPlayProgress GetPlayProgress();

    // Puts the current channel into this sound's sub-group.
    void AddChannelToGroup();

    const std::wstring& GetMainGroupName() const { return mMainGroupName; }
    bool IsStream() const { return mStreamPlay; }

private:
    std::shared_ptr<aFModSample> mSample;
    aFileSystem::aMemFile mMemFile;
    Platform::Audio::Channel mChannel;
};

// The error line of a failed sound-layer call: "aFModEngine: (<function>). Error code: <n> <text>".
void FmodErrorReport(const char* function, int result);
// The text of a sound-layer result code.
const char* FmodResultText(int result);

namespace aSerialize {
// Writes (mode 1) or reads and applies (mode 2) a sound's play state.
void SerializeSoundState(aSerializeUnit& unit, aSoundBase& sound);
// A presence byte, then the state; a null pointer reads into a throw-away sound.
void SerializeSoundPtr(aSound*& sound, aSerializeUnit& unit);
} // namespace aSerialize

} // namespace Qorv
