/*
 * Plays a set of background sounds, each on its own timer, and keeps count of which sound
 * resources the loaded sets still need. AddDependenciesToTask queues the sounds named by the
 * file's sections; Load then looks them up under the same names and gives each its own volume, pan
 * and timing ranges. Play arms the timers and Update moves every sound through waiting, playing
 * and pausing. The state goes from empty to loaded to playing, and calls made in the wrong state
 * do nothing. The use counts are shared by all sets under one mutex, and Unload lowers them
 * without deleting resources, which is left to ReleaseUnusedSounds.
 */
#include "qorv/audio/a_ambientsoundsystem.h"

#include "platform/system/rand.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_numbers.h"

#include <cwchar>

namespace Qorv {

namespace {

const wchar_t kAmbientsGroup[] = L"AmbientsGroup";
const wchar_t kAmbientsChannelGroup[] = L"~Ambients~";

// Runs during static initialization, so the kind is registered without any explicit call.
const bool gAmbientKindRegistered = RegisterResourceKind<aAmbientSoundSystem>(ResKind::Ambient);

} // namespace

// ---------------------------------------------------------------------------------------------
// RandomRangeList

void RandomRangeList::Parse(const std::wstring& text)
{
    // Adds to the ranges already held. "1/3, 5" gives (1,3) and then (5,5); the blank after the
    // comma makes an empty item, which is skipped.
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of(L", \t", at);
        const std::wstring item = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        at = end == std::wstring::npos ? text.size() : end + 1;
        if (item.empty())
            continue;
        float lo = 0.0f;
        float hi = 0.0f;
        const int read = Text::ScanFinite(item.c_str(), L"%f/%f", &lo, &hi);
        if (read < 1)
            continue; // no number: nothing to pick from
        mRanges.emplace_back(lo, read == 2 ? hi : lo);
    }
}

float RandomRangeList::Pick() const
{
    // An empty list returns the default without drawing a random number. A single-value range uses
    // one draw and a true range two, which matters when a random sequence must repeat.
    if (mRanges.empty())
        return mDefault;
    // The first draw picks the pair, the second the place inside it: for (2,4) a draw of 0 gives 2
    // and 32767 gives 4.
    const auto& [lo, hi] = mRanges[size_t(Platform::Rand()) % mRanges.size()];
    if (lo == hi)
        return lo;
    // Float product; quotient and sum in double.
    return float(lo + double(float(Platform::Rand()) * (hi - lo)) / 32767.0);
}

// ---------------------------------------------------------------------------------------------
// Statics

std::map<std::wstring, int>& aAmbientSoundSystem::AmbientSoundUseCounts()
{
    static std::map<std::wstring, int> counts;
    return counts;
}

std::mutex& aAmbientSoundSystem::AmbientMutex()
{
    static std::mutex mutex;
    return mutex;
}

void aAmbientSoundSystem::SetMasterVolume(float volume)
{
    // The group must exist already; a volume set before that is logged and dropped, not remembered
    // for later.
    aChannelsGroup* soundGroup = aSound::GetMainChannelsGroup(kAmbientsChannelGroup);
    if (!soundGroup) {
        Log::SoftAssertFailed("Qorv::aAmbientSoundSystem::SetMasterVolume", "soundGroup", "a_ambientsoundsystem.cpp",
                              212);
        return;
    }
    soundGroup->SetVolume(volume);
}

void aAmbientSoundSystem::ReleaseUnusedSounds()
{
    // Held for the whole sweep, so no set can start using a sound between the check of its count
    // and its deletion.
    std::lock_guard lock(AmbientMutex());
    auto& counts = AmbientSoundUseCounts();
    for (auto it = counts.begin(); it != counts.end();) {
        // Unload leaves entries at zero in the map, and those zeros are what marks a sound for
        // deletion here.
        if (it->second != 0) {
            ++it;
            continue;
        }
        if (aResManager* manager = aResManager::GetSingletonPtr())
            manager->DeleteOneResource(it->first, kAmbientsGroup, ResKind::Sound, true);
        // Erased only after the name was used for the deletion, since the name lives in the entry.
        // Without a manager the entry goes all the same.
        it = counts.erase(it);
    }
}

// ---------------------------------------------------------------------------------------------
// Resource slots

aAmbientSoundSystem::~aAmbientSoundSystem() { Unload(); }

uint32_t aAmbientSoundSystem::GetAvgCreationSpeed(const std::wstring& extension) const
{
    return extension == L"ambient" ? 20 : aResource::GetAvgCreationSpeed(extension);
}

bool aAmbientSoundSystem::AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                                                const std::wstring&, bool& waitForPrevious)
{
    aFileSystem::aOptionsFile options;
    if (!options.Load(file))
        return false;
    waitForPrevious = true;
    aResManager* manager = aResManager::GetSingletonPtr();
    if (!manager)
        return true;
    // Tells the sound loader which main channel group the sounds belong to; SetMasterVolume acts
    // on that same group.
    const std::wstring argument = kAmbientsChannelGroup;
    for (options.FirstSection(); !options.IsSectionsEnd(); options.NextSection())
        manager->AddOneResourceToTask(baseFolder, options.GetCurrentSectionName(), ResKind::Sound, kAmbientsGroup,
                                      nullptr, &argument, false, true);
    return true;
}

bool aAmbientSoundSystem::Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList*,
                               const std::wstring*)
{
    (void)gAmbientKindRegistered;
    // A loaded or playing set refuses a second load; Unload must come first.
    if (mState != StateEmpty)
        return false;
    aFileSystem::aOptionsFile options;
    if (!options.LoadFromStream(data))
        return false;
    const std::wstring setGroup = group + L":" + data.GetPath().GetFileTitle();
    for (options.FirstSection(); !options.IsSectionsEnd(); options.NextSection()) {
        aAmbientSound* element = nullptr;
        // The result is ignored on purpose of control flow: a section whose sound is missing is
        // left out and the set still loads with the others.
        LoadSound(element, options, setGroup);
    }
    mState = StateLoaded;
    return true;
}

bool aAmbientSoundSystem::LoadSound(aAmbientSound*& element, aFileSystem::aOptionsFile& file,
                                    const std::wstring& setGroup)
{
    const std::wstring name = file.GetCurrentSectionName();
    aResManager* manager = aResManager::GetSingletonPtr();
    // The cast also gives null for a missing manager or a resource of another type, so both end as
    // a failed section.
    auto* resource = dynamic_cast<aSound*>(manager ? manager->GetResource(name, kAmbientsGroup, ResKind::Sound, true)
                                                   : nullptr);
    if (!resource)
        return false;
    // Elements of a std::list do not move, so the pointer stays valid while later sections are
    // added.
    element = &mSounds.emplace_back(name, *resource);
    element->sound.SetSoundGroup(setGroup);

    std::lock_guard lock(AmbientMutex());
    // Raised once per list entry, after the resource was found, so Unload can lower it once per
    // entry. Two sections or sets that use one name count as two.
    ++AmbientSoundUseCounts()[name];
    if (file.HasKey(L"volume"))
        element->volume.Parse(file.GetValue(L"volume"));
    if (file.HasKey(L"pan"))
        element->pan.Parse(file.GetValue(L"pan"));
    if (file.HasKey(L"pause"))
        element->pause.Parse(file.GetValue(L"pause"));
    if (file.HasKey(L"delay"))
        element->delay.Parse(file.GetValue(L"delay"));
    element->loop = file.GetCurrentInt(L"loop", 0) != 0;
    // Play time and fade are read for loops alone. With no playtime key the default of -1 stays,
    // which Update takes as a loop without end.
    if (element->loop) {
        if (file.HasKey(L"playtime"))
            element->playtime.Parse(file.GetValue(L"playtime"));
        element->fade = file.GetCurrentFloat(L"fade", 0.1f);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Playing

void aAmbientSoundSystem::Play()
{
    if (mState != StateLoaded)
        return;
    for (aAmbientSound& s : mSounds) {
        s.sound.Stop();
        s.active = false;
        // While a sound is inactive, next is the time to wait before it starts; here that is the
        // initial delay.
        s.next = s.delay.Pick();
        s.elapsed = 0.0f;
    }
    mState = StatePlaying;
}

void aAmbientSoundSystem::Stop()
{
    if (mState != StatePlaying)
        return;
    for (aAmbientSound& s : mSounds) {
        s.sound.Stop();
        s.active = false;
    }
    mState = StateLoaded;
}

void aAmbientSoundSystem::Update(float dt)
{
    if (mState != StatePlaying)
        return;
    for (aAmbientSound& s : mSounds) {
        // A sound that is not loaded keeps its timer still, so its delay does not run out
        // meanwhile.
        if (!s.sound.IsLoaded())
            continue;
        s.elapsed += dt;
        const float t = s.elapsed;
        if (!s.active) {
            if (t >= s.next) {
                s.active = true;
                s.chosenVolume = s.volume.Pick();
                s.sound.SetVolume(s.chosenVolume);
                s.sound.SetPan(s.pan.Pick());
                if (s.loop) {
                    s.sound.Play(true, false);
                    // For an active loop, next changes its meaning to the play time, so the timer
                    // restarts with it. A one-shot sound ends by itself and needs no limit.
                    s.next = s.playtime.Pick();
                    s.elapsed = 0.0f;
                } else {
                    s.sound.Play(false, false);
                }
            }
            // A sound just started is not examined until the next update.
            continue;
        }
        if (s.loop) {
            // The fades lie outside the play time. With playtime 10 and fade 2 the volume rises
            // until 2, stays full until 12 and falls to silence at 14; at 13 it is (14 - 13) / 2,
            // half the chosen volume. A fade of 0 reaches neither division, and a negative play
            // time skips the end and the fade-out.
            const float end = s.next + 2.0f * s.fade;
            if (s.next >= 0.0f && t >= end)
                s.sound.Stop();
            else if (t < s.fade)
                s.sound.SetVolume(s.chosenVolume * s.elapsed / s.fade);
            else if (s.next < 0.0f)
                s.sound.SetVolume(s.chosenVolume);
            else if (s.elapsed < s.next + s.fade)
                s.sound.SetVolume(s.chosenVolume);
            else
                s.sound.SetVolume(s.chosenVolume * (end - s.elapsed) / s.fade);
        }
        // Catches both a one-shot that has run out and a loop stopped just above, and starts the
        // random pause before the next play.
        if (!s.sound.IsPlaying()) {
            s.active = false;
            s.next = s.pause.Pick();
            s.elapsed = 0.0f;
        }
    }
}

void aAmbientSoundSystem::Unload()
{
    // Stop brings the state back to loaded, which the next check requires. A second call finds the
    // set empty and returns, so the counts are not lowered twice.
    if (mState == StatePlaying)
        Stop();
    if (mState != StateLoaded)
        return;
    {
        // The lock covers the counts alone and is gone before the sounds are destroyed.
        std::lock_guard lock(AmbientMutex());
        for (const aAmbientSound& s : mSounds)
            --AmbientSoundUseCounts()[s.name];
    }
    mSounds.clear();
    mState = StateEmpty;
}

} // namespace Qorv
