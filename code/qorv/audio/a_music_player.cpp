/*
 * Switches between music tracks by keeping two slots, the current track and the one it replaced,
 * and moving each through a small state machine. Play, stop and pause requests either act on the
 * sound at once or only set a fade state. Update then steps the volume in both slots until the
 * fade ends and the state settles. A track keeps its target volume apart from the sound's
 * momentary volume, so a fade can turn round midway. Without regular Update calls no fade finishes
 * and a track that ran out is not noticed.
 */
#include "qorv/audio/a_music_player.h"

#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"

namespace Qorv {

namespace {

void InvalidParameter(const wchar_t* function, const wchar_t* parameter)
{
    Log::LogError(std::wstring(function) + L"(). Invalid parameter '" + parameter + L"'!");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// aMusic

aMusicPlayer::aMusic::~aMusic()
{
    if (!mSound)
        return;
    // The sound is not owned and may live on, so a track dropped mid-fade settles at once: a fade
    // towards pause ends paused, the other audible states end stopped. A paused track is left as
    // it is.
    if (mState == StateFadeStop || mState == StatePlaying || mState == StateFadeIn)
        mSound->Stop();
    else if (mState == StateFadePause)
        mSound->SetPaused(true);
}

bool aMusicPlayer::aMusic::Open(const std::wstring& name, const std::wstring& group)
{
    mName = name;
    mGroup = group;
    mState = StateStopped;
    aResManager* manager = aResManager::GetSingletonPtr();
    aResource* resource = manager ? manager->GetResource(name, group, ResKind::Sound, true) : nullptr;
    // A missing manager, a missing resource and a resource of another type all end as null here,
    // and Open answers false.
    mSound = dynamic_cast<aSound*>(resource);
    return mSound != nullptr;
}

void aMusicPlayer::aMusic::Play(int useFade, float volume, float pan, bool loop, bool restart)
{
    if (useFade == 0) {
        mState = StatePlaying;
    } else if (useFade == 1) {
        // A sound that is already audible keeps its level and the fade goes on from there;
        // otherwise it has to begin at silence.
        if (restart || !mSound->IsPlaying() || mSound->GetPaused())
            mSound->SetVolume(0.0f);
        mState = StateFadeIn;
    } else {
        InvalidParameter(L"Qorv::aMusicPlayer::aMusic::Play", L"useFade");
    }
    // Must follow the state change: in StatePlaying this reaches the sound, in StateFadeIn it only
    // stores the target for UpdateFade.
    SetVolume(volume);
    mSound->SetPan(pan);
    // Going on needs a live channel, paused or not. A sound that has ended starts again even
    // without restart.
    if (!restart && mSound->IsPlaying())
        mSound->SetPaused(false);
    else
        mSound->Play(loop, false);
}

void aMusicPlayer::aMusic::Stop(int useFade)
{
    if (mState == StateStopped)
        return;
    if (useFade == 1) {
        mState = StateFadeStop;
    } else if (useFade == 0) {
        mSound->Stop();
        mState = StateStopped;
    } else {
        InvalidParameter(L"Qorv::aMusicPlayer::aMusic::Stop", L"useFade");
    }
}

void aMusicPlayer::aMusic::Pause(bool pause, int useFade)
{
    // A track fading to a stop ignores pause and resume, since either would overwrite the state
    // and cancel the stop.
    if (mState == StateStopped || mState == StateFadeStop)
        return;
    if (useFade == 1) {
        if (pause) {
            mState = StateFadePause;
        } else {
            mSound->SetPaused(false);
            mState = StateFadeIn;
        }
    } else if (useFade == 0) {
        if (pause) {
            mState = StatePaused;
        } else {
            // A faded pause leaves the sound at volume 0, so resuming at once has to restore the
            // target.
            mSound->SetVolume(mVolume);
            mState = StatePlaying;
        }
        mSound->SetPaused(pause);
    } else {
        InvalidParameter(L"Qorv::aMusicPlayer::aMusic::Pause", L"useFade");
    }
}

void aMusicPlayer::aMusic::SetVolume(float volume)
{
    mVolume = volume;
    // During a fade only the target changes, because writing to the sound would make it jump. A
    // fade in then heads for the new target.
    if (mState == StateStopped || mState == StatePaused || mState == StatePlaying)
        mSound->SetVolume(volume);
}

bool aMusicPlayer::aMusic::IsPaused() const { return mSound->GetPaused() || mState == StateFadePause; }

// Moves the volume one linear step and settles the state at the end of the ramp. With a fade time
// of 2 and dt of 0.1 the step is 0.05, so a fade in from 0 to 0.8 takes about 16 updates.
void aMusicPlayer::aMusic::UpdateFade(float dt, float fadeTime)
{
    const float step = dt / fadeTime;
    const float level = mSound->GetVolume();
    float next = level;
    switch (mState) {
    case StateFadeStop:
        next = level - step;
        if (next <= 0.0f) {
            mSound->Stop();
            mState = StateStopped;
            next = 0.0f;
        }
        break;
    case StateFadePause:
        next = level - step;
        if (next <= 0.0f) {
            mState = StatePaused;
            mSound->SetPaused(true);
            next = 0.0f;
        }
        break;
    case StatePlaying:
        if (IsPaused())
            mState = StatePaused;
        else if (!mSound->IsPlaying())
            mState = StateStopped; // ended by itself
        break;
    case StateFadeIn:
        next = level + step;
        if (next >= mVolume) {
            next = mVolume;
            mState = StatePlaying;
        }
        break;
    default:
        break;
    }
    if (next != level)
        mSound->SetVolume(next);
}

// ---------------------------------------------------------------------------------------------
// aMusicPlayer

aMusicPlayer::aMusicPlayer(float fadeTime) : mFadeTime(fadeTime) {}

aMusicPlayer::~aMusicPlayer()
{
    // The track's own destructor leaves a paused sound paused, so the current one is stopped
    // explicitly first.
    if (mCurrent && mCurrent->mState != StateStopped)
        mCurrent->Stop(0);
    mCurrent.reset();
    mPrevious.reset();
}

bool aMusicPlayer::PlayMusic(const std::wstring& name, const std::wstring& group, int musicStartMode,
                             int prevMusicStopMode, float volume, float pan, bool loop)
{
    constexpr const wchar_t* kFunction = L"Qorv::aMusicPlayer::PlayMusic";
    if (name.empty()) {
        Log::LogError(std::wstring(kFunction) + L"(). The name of the music is empty!");
        return false;
    }
    // This extra reference keeps the track alive when mPrevious is overwritten below.
    std::shared_ptr<aMusic> revived;
    if (mPrevious && mPrevious->Matches(name, group))
        revived = mPrevious;

    if (mCurrent && !mCurrent->Matches(name, group)) {
        // An older track still in this slot loses it here; unless it is the revived one, its
        // destructor silences it even in mid-fade.
        mPrevious = mCurrent;
        mCurrent.reset();
        aMusic& prev = *mPrevious;
        switch (prevMusicStopMode) {
        case 0:
            prev.Stop(0);
            break;
        case 1:
            if (prev.mState != StateStopped && prev.mState != StateFadeStop) {
                prev.mState = StatePaused;
                prev.mSound->SetPaused(true);
            }
            break;
        case 2:
            if (prev.mState != StateStopped)
                prev.mState = StateFadeStop;
            break;
        case 3:
            if (prev.mState != StateStopped && prev.mState != StateFadeStop)
                prev.mState = StateFadePause;
            break;
        default:
            InvalidParameter(kFunction, L"prevMusicStopMode");
            mPrevious.reset();
            break;
        }
    }
    if (revived) {
        if (mPrevious == revived)
            mPrevious.reset(); // it cannot be both; the track it replaced stays previous otherwise
        // Example: A is current, B is still fading out, and B is asked for. A becomes previous and
        // B returns with its level and position, so start mode 3 raises it from where it was.
        mCurrent = revived;
    }
    if (!mCurrent) {
        auto track = std::make_shared<aMusic>();
        // On failure the replaced track has already been told to stop or pause, and there is no
        // current track.
        if (!track->Open(name, group))
            return false;
        mCurrent = track;
    }

    int useFade = 0;
    bool restart = true;
    switch (musicStartMode) {
    case 0: useFade = 0, restart = true; break;
    case 1: useFade = 0, restart = false; break;
    case 2: useFade = 1, restart = true; break;
    case 3: useFade = 1, restart = false; break;
    default:
        InvalidParameter(kFunction, L"musicStartMode");
        mCurrent.reset();
        return false;
    }
    mCurrent->Play(useFade, volume, pan, loop, restart);
    return true;
}

void aMusicPlayer::StopMusic(int useFade)
{
    if (mCurrent)
        mCurrent->Stop(useFade);
}

void aMusicPlayer::PauseMusic(bool pause, int useFade)
{
    if (mCurrent)
        mCurrent->Pause(pause, useFade);
}

void aMusicPlayer::SetVolume(float volume)
{
    if (mCurrent)
        mCurrent->SetVolume(volume);
}

bool aMusicPlayer::GetVolume(float& volume) const
{
    if (!mCurrent)
        return false;
    // This is the target volume, not the momentary level of a running fade.
    volume = mCurrent->mVolume;
    return true;
}

aSound* aMusicPlayer::GetCurrentSound() const { return mCurrent ? mCurrent->mSound : nullptr; }

bool aMusicPlayer::GetCurrentMusic(std::wstring& name, std::wstring& group) const
{
    if (!mCurrent)
        return false;
    name = mCurrent->mName;
    group = mCurrent->mGroup;
    return true;
}

void aMusicPlayer::Update(float dt)
{
    // Fades freeze with the global pause; otherwise they would run out unheard.
    if (aSound::GetEngine().GetGlobalPause())
        return;
    if (mCurrent)
        mCurrent->UpdateFade(dt, mFadeTime);
    if (mPrevious)
        mPrevious->UpdateFade(dt, mFadeTime);
}

} // namespace Qorv
