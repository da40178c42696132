/*
 * Implements the sound resource: it loads encoded bytes into a sample or a stream, plays it on a
 * channel and files that channel under a main group and a sub-group. Load must succeed before Play
 * has an effect. Settings such as volume and pan are kept in the object and applied to each new
 * channel, while pause, mute and position exist only on a live one. Copies share a sample, but
 * each copy-constructed stream opens its own. The mutex guards engine start-up and the group
 * registry, which loading threads also use. The last functions save and restore playback state.
 */
#include "qorv/audio/a_sound_fmod.h"

#include "qorv/audio/a_fmod_engine.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_text_utils.h"

#include <cwchar>

namespace Qorv {

namespace Audio = Platform::Audio;

namespace {

// With kOpenMemory the data argument is a pointer to the bytes, and their length has to come
// through CreateSoundExInfo.
constexpr uint32_t kStreamMode = Audio::kCreateStream | Audio::kOpenMemory | Audio::kAccurateTime; // 0x4880
constexpr uint32_t kSampleMode = Audio::kCreateSample | Audio::kOpenMemory | Audio::kAccurateTime; // 0x4900

const bool gSoundKindRegistered = RegisterResourceKind<aSound>(ResKind::Sound);

Audio::System* SoundSystem() { return aSound::GetEngine().GetSystem(); }

} // namespace

aSound::aSound()
{
    (void)gSoundKindRegistered;
    // The first sound made starts the engine. The lock keeps two threads from both finding no
    // system and starting it twice, and a failed start is not repeated.
    std::lock_guard lock(SoundMutex());
    aFModEngine& engine = GetEngine();
    if (!engine.GetSystem() && !engine.HasInitFailed())
        engine.Init();
}

aSound::aSound(const aSound& other) : aSoundBase()
{
    *this = other;
    // The copy must not steer or stop the voice that the original is playing.
    mChannel = Audio::Channel();
    if (!mStreamPlay || !mSample)
        return;
    // A stream has a single read position and cannot play twice at once, so the copy opens its own
    // over the same shared bytes. If that fails, the copy is left without a sample.
    mSample.reset();
    Audio::System* system = SoundSystem();
    auto sample = std::make_shared<aFModSample>();
    sample->mData = mMemFile.GetSharedData();
    Audio::CreateSoundExInfo ex;
    ex.length = mMemFile.GetSize();
    const int32_t r = system ? system->CreateStream(mMemFile.GetData(), kStreamMode, &ex, &sample->mSound)
                             : int32_t(Audio::kErrUninitialized);
    if (r != Audio::kOk) {
        FmodErrorReport("Qorv::aSound::aSound", r);
        return;
    }
    mSample = std::move(sample);
}

// Unlike the copy constructor, this also takes the channel handle and shares a stream, so both
// objects then refer to the same voice.
aSound& aSound::operator=(const aSound& other)
{
    if (this == &other)
        return *this;
    mMainGroupName = other.mMainGroupName;
    mSoundGroupName = other.mSoundGroupName;
    mVolume = other.mVolume;
    mPan = other.mPan;
    mPriority = other.mPriority;
    mLoop = other.mLoop;
    mStreamPlay = other.mStreamPlay;
    mSample = other.mSample;
    mMemFile = other.mMemFile;
    mChannel = other.mChannel;
    return *this;
}

aSound::~aSound()
{
    // A sound can outlive the engine; once the system is gone the channel must not be called.
    if (SoundSystemAlive() && IsPlaying())
        mChannel.Stop();
    mChannel = Audio::Channel();
}

uint32_t aSound::GetAvgCreationSpeed(const std::wstring& extension) const
{
    // The extension is compared as given, in lower case and without a dot; other spellings go to
    // the base class.
    if (extension == L"ogg")
        return 2071;
    if (extension == L"mp3" || extension == L"wav")
        return 1011160;
    return aSoundBase::GetAvgCreationSpeed(extension);
}

bool aSound::Load(aFileSystem::aMemFile& data, const std::wstring&, const aResPropertyList* properties,
                  const std::wstring* argument)
{
    Audio::System* system = SoundSystem();
    if (!system)
        return false;
    // The argument names the main channel group; without one the group's name is empty.
    const std::wstring mainGroup = argument ? *argument : std::wstring();
    if (properties) {
        for (const auto& [name, value] : *properties) {
            if (name == L"Volume")
                mVolume = Text::ToFloat(value);
            else if (name == L"StreamPlay")
                mStreamPlay = std::wcstol(value.c_str(), nullptr, 10) != 0;
            else if (name == L"Priority")
                mPriority = uint8_t(std::wcstoul(value.c_str(), nullptr, 10) & 0xFF);
            else if (name == L"SoundGroup")
                mSoundGroupName = value;
            else
                Log::LogError(L"Qorv::aSound::Load(). Unknown property: " + name);
        }
    }
    // Has to come before mMemFile takes the new data, because Unload closes that file.
    Unload();

    Audio::CreateSoundExInfo ex;
    ex.length = data.GetSize();
    mMemFile = data;
    auto sample = std::make_shared<aFModSample>();
    int32_t r;
    if (mStreamPlay) {
        // The stream reads these bytes while it plays, so the sample holds them for as long as it
        // lives.
        sample->mData = mMemFile.GetSharedData();
        r = system->CreateStream(mMemFile.GetData(), kStreamMode, &ex, &sample->mSound);
    } else {
        r = system->CreateSound(mMemFile.GetData(), kSampleMode, &ex, &sample->mSound);
        // A sample is fully created by now and no longer needs the encoded bytes.
        mMemFile.Close();
    }
    if (r != Audio::kOk) {
        FmodErrorReport("Qorv::aSound::Load", r);
        mMemFile.Close();
        return false;
    }
    mSample = std::move(sample);

    Audio::ChannelGroup* master = nullptr;
    r = system->GetMasterChannelGroup(&master);
    if (r != Audio::kOk) {
        // The sample stays (a stream keeps reading its memory file).
        FmodErrorReport("Qorv::aSound::Load", r);
        return false;
    }
    std::lock_guard lock(SoundMutex());
    mMainGroupName = mainGroup;
    CreateMainChannelsGroup(mainGroup, master);
    return true;
}

void aSound::Unload()
{
    if (!IsLoaded())
        return;
    // Stops the voice while its sound is still held. Other copies may keep the sample itself alive
    // after the reset.
    Stop();
    mSample.reset();
    mMemFile.Close();
}

// Starts the sound on a new channel. In multi-channel mode earlier voices play on, but the object
// lets go of their handles, so later calls such as Stop reach only the newest. Otherwise the
// previous voice is stopped first; streams take this path whatever was asked.
void aSound::Play(bool loop, bool multiChannel)
{
    mLoop = loop;
    if (!IsLoaded())
        return;
    Audio::System* system = SoundSystem();
    if (!system)
        return;
    int32_t r;
    if (multiChannel && !mStreamPlay) {
        Audio::Channel fresh;
        r = system->PlaySound(Audio::kChannelFree, mSample->mSound, true, &fresh);
        mChannel = fresh;
    } else {
        if (multiChannel)
            Log::LogError(L"aSound::Play(). Warning, don't play stream sound in multi channel mode!");
        Stop();
        // The channel starts paused, so group, volume, loop mode and pan are in place before
        // anything is heard; the last line releases it.
        r = system->PlaySound(Audio::kChannelReuse, mSample->mSound, true, &mChannel);
    }
    if (r != Audio::kOk) {
        FmodErrorReport("Qorv::aSound::Play", r);
        return;
    }
    AddChannelToGroup();
    mChannel.SetPriority(mPriority);
    mChannel.SetVolume(mVolume);
    mChannel.SetMode(mLoop ? Audio::kLoopNormal : Audio::kLoopOff);
    mChannel.SetPan(mPan);
    mChannel.SetPaused(false);
}

bool aSound::IsPlaying()
{
    if (!IsLoaded() || mChannel.IsNull())
        return false;
    bool playing = false;
    const int32_t r = mChannel.IsPlaying(&playing);
    if (r == Audio::kOk)
        return playing;
    // These two codes are the ordinary end of a voice, whose handle went stale or whose channel
    // was given to another sound, so they are not reported.
    if (r != Audio::kErrChannelStolen && r != Audio::kErrInvalidHandle)
        FmodErrorReport("Qorv::aSound::IsPlaying", r);
    return false;
}

aPlayProgress aSound::GetPlayProgress()
{
    if (!IsPlaying())
        return {};
    bool paused = false;
    uint32_t loops = 0;
    mChannel.GetPaused(&paused);
    mChannel.GetLoopCount(&loops);
    return {true, !paused, loops};
}

void aSound::Stop()
{
    if (IsPlaying())
        mChannel.Stop();
    // Cleared even when nothing plays, so that a stale handle is not used by SetSoundGroup or the
    // next Play.
    mChannel = Audio::Channel();
}

void aSound::SetPaused(bool paused)
{
    // Not remembered: without a live channel the call does nothing, and Play always ends unpaused.
    if (IsPlaying())
        mChannel.SetPaused(paused);
}

bool aSound::GetPaused()
{
    bool paused = false;
    if (IsPlaying())
        mChannel.GetPaused(&paused);
    return paused;
}

void aSound::SetMute(bool mute)
{
    if (IsPlaying())
        mChannel.SetMute(mute);
}

bool aSound::GetMute()
{
    bool mute = false;
    if (IsPlaying())
        mChannel.GetMute(&mute);
    return mute;
}

void aSound::SetPan(float pan)
{
    mPan = pan;
    if (IsPlaying())
        mChannel.SetPan(pan);
}

void aSound::SetVolume(float volume)
{
    // Stored first, so a volume set while silent still applies at the next Play; pan and priority
    // work the same way.
    mVolume = volume;
    if (IsPlaying())
        mChannel.SetVolume(volume);
}

void aSound::SetPriority(uint8_t priority)
{
    mPriority = priority;
    if (IsPlaying())
        mChannel.SetPriority(priority);
}

uint32_t aSound::GetLength()
{
    uint32_t length = 0;
    if (IsLoaded())
        mSample->mSound->GetLength(&length, Audio::TimeUnit::kMs);
    return length;
}

void aSound::SetPosition(uint32_t ms)
{
    if (IsPlaying())
        mChannel.SetPosition(ms, Audio::TimeUnit::kMs);
}

uint32_t aSound::GetPosition()
{
    uint32_t ms = 0;
    if (IsPlaying())
        mChannel.GetPosition(&ms, Audio::TimeUnit::kMs);
    return ms;
}

void aSound::SetSoundGroup(const std::wstring& name)
{
    // Names are cut to 128 characters before the comparison, so two names that differ only after
    // that count as the same group.
    const std::wstring cut = name.substr(0, 128);
    if (cut == mSoundGroupName)
        return;
    mSoundGroupName = cut;
    // A channel already in use moves to the new group at once; otherwise Play files it later.
    if (!mChannel.IsNull())
        AddChannelToGroup();
}

aChannelsGroup* aSound::GetChannelsGroup()
{
    std::lock_guard lock(SoundMutex());
    auto& groups = MainChannelGroups();
    const auto it = groups.find(mMainGroupName);
    // Null when no Load has registered the main group yet.
    return it == groups.end() ? nullptr : it->second.FindSubGroup(mSoundGroupName);
}

void aSound::AddChannelToGroup()
{
    // The registry is written on loading threads: look it up under the same lock.
    std::unique_lock lock(SoundMutex());
    auto& groups = MainChannelGroups();
    const auto it = groups.find(mMainGroupName);
    if (it == groups.end()) {
        // The mutex is released first so that the assertion handler does not run while holding it.
        lock.unlock();
        Log::HardAssertFailed("Qorv::aSound::AddChannelToGroup", "it != mMainChannelGroups.end()", "a_sound_fmod.cpp",
                              641);
    }
    it->second.AddChannel(mChannel, mSoundGroupName);
}

// ---------------------------------------------------------------------------------------------
// Save archive

void aSerialize::SerializeSoundState(aSerializeUnit& unit, aSoundBase& sound)
{
    bool playing = false, paused = false, muted = false, looped = false;
    uint8_t priority = 0;
    uint32_t position = 0;
    float pan = 0.0f, volume = 0.0f;
    std::wstring group;
    if (unit.IsWriting()) {
        playing = sound.IsPlaying();
        paused = sound.GetPaused();
        muted = sound.GetMute();
        looped = sound.IsLooped();
        position = sound.GetPosition();
        pan = sound.GetPan();
        volume = sound.GetVolume();
        priority = sound.GetPriority();
        group = sound.GetSoundGroup();
    }
    // The same calls write and read, so their order and widths are the archive format; changing
    // either would misread existing saves.
    for (bool* flag : {&playing, &paused, &muted, &looped})
        SerializeFlag(unit, *flag);
    unit.SerializeBytes(&position, 4);
    SerializeFloat(unit, pan);
    SerializeFloat(unit, volume);
    unit.SerializeBytes(&priority, 1);
    unit.SerializeString(group);
    if (!unit.IsReading())
        return;
    // Volume, pan, priority and group are kept by their setters, so Play below starts with them.
    sound.SetVolume(volume);
    sound.SetPan(pan);
    sound.SetMute(muted);
    sound.SetPriority(priority);
    sound.SetSoundGroup(group);
    if (playing) {
        sound.Play(looped, false);
        // Position and pause act only on a live channel and therefore have to follow Play.
        sound.SetPosition(position);
        sound.SetPaused(paused);
    } else {
        sound.Stop();
    }
}

// Writes or reads a presence flag, then the state. It never creates a sound for the caller: if the
// archive has none, the existing sound is left untouched.
void aSerialize::SerializeSoundPtr(aSound*& sound, aSerializeUnit& unit)
{
    bool present = sound != nullptr;
    SerializeFlag(unit, present);
    if (!present)
        return;
    if (unit.IsWriting() || sound) {
        SerializeSoundState(unit, *sound);
        return;
    }
    // The archive holds a state but there is no sound to take it. Reading it into a temporary
    // keeps the archive position right for whatever follows; with nothing loaded, the temporary's
    // Play makes no sound.
    aSound discarded;
    SerializeSoundState(unit, discarded);
}

} // namespace Qorv
