/*
 * Owns the process's sound system and the channel groups through which sounds are mixed. Init
 * creates and starts the system, falling back to silent output when the device fails, and the
 * engine calls then reach it through GetSystem, doing nothing when there is none. Main groups live
 * in one map guarded by SoundMutex, and each holds named sub-groups into which AddChannel sorts
 * the playing channels. Handles belong to the system, so the destructors ask SoundSystemAlive
 * before releasing anything; this lets groups and samples be destroyed even after the engine is
 * gone.
 */
#include "qorv/audio/a_fmod_engine.h"

#include "qorv/log/a_log.h"

#include <cstdio>

namespace Qorv {

namespace Audio = Platform::Audio;

namespace {

struct SoundGlobals {
    aSound::aFModEngine engine;
    std::mutex mutex;
    // Declared after the engine: destroyed first, while the system still exists.
    std::map<std::wstring, aSound::aFmodMainChannelsGroup> groups;
};

// Built at the first call and destroyed at exit, in reverse order of its members.
SoundGlobals& Globals()
{
    static SoundGlobals globals;
    return globals;
}

// The system of the process engine, null once it is released; trivially destructible, so handles
// that outlive the engine at exit can still ask.
std::atomic<Audio::System*> gLiveSystem{nullptr};

std::wstring HexVersion(uint32_t version)
{
    // Room enough for the longest result: "0x", eight digits and the terminator take 11
    // characters. 255 gives "0xff".
    wchar_t text[16];
    std::swprintf(text, 16, L"0x%x", version);
    return text;
}

std::wstring Widen(const char* text)
{
    std::wstring w;
    // Each byte becomes one character with no decoding. The unsigned cast keeps bytes from 0x80 up
    // from turning negative on their way to wchar_t. The text must not be null.
    for (const char* p = text; *p; ++p)
        w += wchar_t(static_cast<unsigned char>(*p));
    return w;
}

} // namespace

// Encodes as UTF-8, taking each wchar_t as one whole code point. U+00E9 takes the two-byte branch:
// 0xC0 | 3 and 0x80 | 0x29 give C3 A9. AddChannel depends on the same name always giving the same
// bytes.
std::string NarrowName(const std::wstring& name)
{
    std::string out;
    for (wchar_t wc : name) {
        const auto c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Reads the separate atomic and not Globals(), which may already be destroyed when a late handle
// asks.
bool SoundSystemAlive() { return gLiveSystem.load() != nullptr; }

const char* FmodResultText(int result) { return Audio::ResultText(result); }

void FmodErrorReport(const char* function, int result)
{
    Log::LogError(L"aFModEngine: (" + Widen(function) + L"). Error code: " + std::to_wstring(result) + L" " +
                  Widen(FmodResultText(result)));
}

aSound::aFModEngine& aSound::GetEngine() { return Globals().engine; }
std::mutex& aSound::SoundMutex() { return Globals().mutex; }
std::map<std::wstring, aSound::aFmodMainChannelsGroup>& MainChannelGroups() { return Globals().groups; }

aChannelsGroup* aSound::GetMainChannelsGroup(const std::wstring& name)
{
    // The mutex is not recursive, so a caller must not hold it already. The returned pointer
    // outlives the lock: adding other groups to a std::map does not move this one.
    std::lock_guard lock(SoundMutex());
    auto& groups = MainChannelGroups();
    const auto it = groups.find(name);
    return it == groups.end() ? nullptr : &it->second;
}

// Takes no lock itself, unlike GetMainChannelsGroup, so the caller has to guard the map.
void CreateMainChannelsGroup(const std::wstring& name, Audio::ChannelGroup* master)
{
    // An existing group is kept with its settings. One that was entered while no system was
    // running has no handle yet and gets another try here.
    auto& group = MainChannelGroups().try_emplace(name).first->second;
    if (!group.GetHandle())
        group.CreateGroup(name, master);
}

// ---------------------------------------------------------------------------------------------
// aFModEngine

void aSound::aFModEngine::Init()
{
    constexpr const char* kFunction = "Qorv::aSound::aFModEngine::Init";
    Log::LogMessage(L"aFModEngine: Start create. Version: " + HexVersion(kRequiredVersion));
    Audio::System* system = nullptr;
    int32_t r = Audio::System::Create(&system);
    if (r != Audio::kOk) {
        FmodErrorReport(kFunction, r);
        return;
    }
    uint32_t version = 0;
    r = system->GetVersion(&version);
    if (r != Audio::kOk) {
        FmodErrorReport(kFunction, r);
        // From here on the system exists but nobody owns it, so each failing path has to release
        // it before leaving.
        system->Release();
        return;
    }
    Log::LogMessage(L"aFModEngine: Created. Version of DLL: " + HexVersion(version));
    // An old version is reported but does not stop the start.
    if (version < kRequiredVersion)
        Log::LogError(L"aFModEngine: You have too old version of \"fmodex.dll\"! Please upgrade to version \"" +
                      HexVersion(kRequiredVersion) + L"\" or later!");

    r = system->Init(Audio::kMaxChannels, 0, nullptr);
    bool enabled = true;
    if (r != Audio::kOk) {
        // Any failed start runs silent: no output device, and the output reported as off.
        FmodErrorReport(kFunction, r);
        Log::LogError(L"aFModEngine. Initialization failed, forcing no sound!");
        // The output type has to be chosen before the second Init. One failing Init, as
        // FailNextInits with a count of 1 arranges, ends here with a working but silent system; a
        // count of 2 leaves no system at all.
        system->SetOutput(Audio::OutputType::kNoSound);
        r = system->Init(Audio::kMaxChannels, 0, nullptr);
        enabled = false;
        if (r != Audio::kOk) {
            FmodErrorReport(kFunction, r);
            system->Release();
            mInitFailed = true;
            return;
        }
    }
    // Set before the system is published, so code that finds a system also finds the right output
    // flag.
    mOutputEnabled = enabled;
    mSystem = system;
    // Another engine object may run its own system, but handles check the process engine's alone.
    if (this == &Globals().engine)
        gLiveSystem = system;
}

aSound::aFModEngine::~aFModEngine()
{
    // Taking the pointer out first leaves mSystem null during the shutdown.
    Audio::System* system = mSystem.exchange(nullptr);
    if (!system)
        return;
    // Cleared before Close, so a handle destroyed from now on leaves its release to the system's
    // own shutdown. An engine that did not publish its system leaves the value alone.
    if (gLiveSystem.load() == system)
        gLiveSystem = nullptr;
    constexpr const char* kFunction = "Qorv::aSound::aFModEngine::~aFModEngine";
    int32_t r = system->Close();
    if (r != Audio::kOk)
        FmodErrorReport(kFunction, r);
    r = system->Release();
    if (r != Audio::kOk)
        FmodErrorReport(kFunction, r);
}

void aSound::aFModEngine::Update()
{
    // Without a system, after a failed start for instance, the call is a quiet no-op.
    if (Audio::System* system = GetSystem()) {
        const int32_t r = system->Update();
        if (r != Audio::kOk)
            FmodErrorReport("Qorv::aSound::aFModEngine::Update", r);
    }
}

namespace {

// Reports a failure under the calling function's name and returns null, so callers can chain it in
// an if and need no report of their own.
Audio::SoundGroup* MasterSoundGroup(Audio::System* system, const char* function)
{
    Audio::SoundGroup* group = nullptr;
    const int32_t r = system->GetMasterSoundGroup(&group);
    if (r != Audio::kOk) {
        FmodErrorReport(function, r);
        return nullptr;
    }
    return group;
}

// The channel-group counterpart of MasterSoundGroup. Pausing and stopping act on channels and go
// through this one, while the master volume goes through the sound group.
Audio::ChannelGroup* MasterChannelGroup(Audio::System* system, const char* function)
{
    Audio::ChannelGroup* group = nullptr;
    const int32_t r = system->GetMasterChannelGroup(&group);
    if (r != Audio::kOk) {
        FmodErrorReport(function, r);
        return nullptr;
    }
    return group;
}

} // namespace

void aSound::aFModEngine::SetMasterVolume(float volume)
{
    constexpr const char* kFunction = "Qorv::aSound::aFModEngine::SetMasterVolume";
    if (Audio::System* system = GetSystem())
        if (Audio::SoundGroup* group = MasterSoundGroup(system, kFunction))
            if (const int32_t r = group->SetVolume(volume); r != Audio::kOk)
                FmodErrorReport(kFunction, r);
}

float aSound::aFModEngine::GetMasterVolume()
{
    constexpr const char* kFunction = "Qorv::aSound::aFModEngine::GetMasterVolume";
    // Also the answer when there is no system or the query fails, so 0 does not prove that the
    // volume was set to silence.
    float volume = 0.0f;
    if (Audio::System* system = GetSystem())
        if (Audio::SoundGroup* group = MasterSoundGroup(system, kFunction))
            if (const int32_t r = group->GetVolume(&volume); r != Audio::kOk)
                FmodErrorReport(kFunction, r);
    return volume;
}

void aSound::aFModEngine::SetGlobalPause(bool paused)
{
    constexpr const char* kFunction = "Qorv::aSound::aFModEngine::SetGlobalPause";
    if (Audio::System* system = GetSystem())
        if (Audio::ChannelGroup* group = MasterChannelGroup(system, kFunction))
            if (const int32_t r = group->SetPaused(paused); r != Audio::kOk)
                FmodErrorReport(kFunction, r);
}

bool aSound::aFModEngine::GetGlobalPause()
{
    constexpr const char* kFunction = "Qorv::aSound::aFModEngine::GetGlobalPause";
    // Reads as not paused when there is no system or no master group.
    bool paused = false;
    if (Audio::System* system = GetSystem())
        if (Audio::ChannelGroup* group = MasterChannelGroup(system, kFunction))
            if (const int32_t r = group->GetPaused(&paused); r != Audio::kOk)
                FmodErrorReport(kFunction, r);
    return paused;
}

void aSound::aFModEngine::Stop()
{
    constexpr const char* kFunction = "Qorv::aSound::aFModEngine::Stop";
    if (Audio::System* system = GetSystem())
        if (Audio::ChannelGroup* group = MasterChannelGroup(system, kFunction))
            if (const int32_t r = group->Stop(); r != Audio::kOk)
                FmodErrorReport(kFunction, r);
}

// ---------------------------------------------------------------------------------------------
// Channel groups

aSound::aFmodChannelsGroup::~aFmodChannelsGroup()
{
    // The map of main groups is destroyed before the engine, so its groups still release here; a
    // group that outlives the system must not touch its handle.
    if (mHandle && SoundSystemAlive())
        mHandle->Release();
}

// A group may exist without a handle, when it was made with no system running. The setters then
// return kErrInvalidHandle and store nothing, so the value is not applied later.
int aSound::aFmodChannelsGroup::Stop() { return mHandle ? mHandle->Stop() : Audio::kErrInvalidHandle; }
int aSound::aFmodChannelsGroup::SetPaused(bool paused)
{
    return mHandle ? mHandle->SetPaused(paused) : Audio::kErrInvalidHandle;
}
bool aSound::aFmodChannelsGroup::GetPaused()
{
    // The getters drop the result code and fall back on a fixed value, here not paused.
    bool paused = false;
    if (mHandle)
        mHandle->GetPaused(&paused);
    return paused;
}
int aSound::aFmodChannelsGroup::SetMute(bool mute) { return mHandle ? mHandle->SetMute(mute) : Audio::kErrInvalidHandle; }
bool aSound::aFmodChannelsGroup::GetMute()
{
    bool mute = false;
    if (mHandle)
        mHandle->GetMute(&mute);
    return mute;
}
int aSound::aFmodChannelsGroup::SetVolume(float volume)
{
    return mHandle ? mHandle->SetVolume(volume) : Audio::kErrInvalidHandle;
}
float aSound::aFmodChannelsGroup::GetVolume()
{
    float volume = 0.0f;
    if (mHandle)
        mHandle->GetVolume(&volume);
    return volume;
}
int aSound::aFmodChannelsGroup::SetPitch(float pitch)
{
    return mHandle ? mHandle->SetPitch(pitch) : Audio::kErrInvalidHandle;
}
float aSound::aFmodChannelsGroup::GetPitch()
{
    // The fallback is 1, normal pitch, whereas GetVolume falls back on 0.
    float pitch = 1.0f;
    if (mHandle)
        mHandle->GetPitch(&pitch);
    return pitch;
}

void aSound::aFmodChannelsGroup::CreateGroup(const std::wstring& name, Audio::ChannelGroup* parent)
{
    // A group gets its handle once; calling again neither renames it nor moves it to another
    // parent.
    if (mHandle)
        return;
    Audio::System* system = GetEngine().GetSystem();
    if (!system)
        return;
    system->CreateChannelGroup(NarrowName(name).c_str(), &mHandle);
    // Attaching to the parent is what makes the parent's volume, pause and mute reach this group's
    // channels.
    if (parent && mHandle) {
        const int32_t r = parent->AddGroup(mHandle);
        if (r != Audio::kOk)
            FmodErrorReport("Qorv::aSound::aFmodChannelsGroup::CreateGroup", r);
    }
}

// Cleared in the body, so the sub-groups release their handles while this group's own is still
// held.
aSound::aFmodMainChannelsGroup::~aFmodMainChannelsGroup() { mSubGroups.clear(); }

// A plain lookup that gives null for an unknown name, where AddChannel would create the sub-group.
aSound::aFmodChannelsGroup* aSound::aFmodMainChannelsGroup::FindSubGroup(const std::wstring& soundGroup)
{
    const auto it = mSubGroups.find(soundGroup);
    return it == mSubGroups.end() ? nullptr : &it->second;
}

void aSound::aFmodMainChannelsGroup::AddChannel(Audio::Channel channel, const std::wstring& soundGroup)
{
    aFmodChannelsGroup& sub = mSubGroups.try_emplace(soundGroup).first->second;
    // Covers a new sub-group and one whose earlier creation gave no handle.
    if (!sub.GetHandle())
        sub.CreateGroup(soundGroup, mHandle);
    // A null channel still creates the sub-group, so its volume or pause can be set before
    // anything plays in it.
    if (channel.IsNull())
        return;
    // Compared by name: a channel in a like-named sub-group (of any main group) is already in place.
    // Emptied sub-groups are kept (their volume and pause settings stay).
    Audio::ChannelGroup* current = nullptr;
    if (channel.GetChannelGroup(&current) == Audio::kOk && current) {
        // Holds 128 bytes and a terminator, counted in UTF-8, so 64 Cyrillic letters fill it. A
        // longer name cannot match, and the channel is then simply assigned again.
        char name[129] = {};
        current->GetName(name, static_cast<int>(sizeof(name)));
        // CreateGroup named the handle through NarrowName too, so both sides of the comparison are
        // in the same encoding.
        if (NarrowName(soundGroup) == name)
            return;
    }
    channel.SetChannelGroup(sub.GetHandle());
}

aSound::aFModSample::~aFModSample()
{
    // A sample that outlives the system skips the release, since the handle went with the system.
    if (mSound && SoundSystemAlive()) {
        const int32_t r = mSound->Release();
        if (r != Audio::kOk)
            FmodErrorReport("Qorv::aSound::aFModSample::~aFModSample", r);
    }
}

} // namespace Qorv
