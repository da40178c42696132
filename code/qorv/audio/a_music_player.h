#pragma once
// The music player: one background track at a time, cross-faded. Tracks are "Sound" resources the
// game loaded beforehand (normally into "~Music~"), found by name and group. Fades are linear volume
// ramps stepped by Update once a frame; a full fade from 1 to 0 takes the fade time.
#include "qorv_base/templates/a_singleton.h"

#include <memory>
#include <string>

namespace Qorv {

class aSound;

class aMusicPlayer : public Templates::aSingleton<aMusicPlayer> {
public:
    // Track states.
    enum : int { StateStopped = 0, StateFadeStop = 1, StatePaused = 2, StateFadePause = 3, StatePlaying = 5,
                 StateFadeIn = 6 };

    class aMusic {
    public:
        aMusic() = default;
        aMusic(const aMusic&) = delete;
        aMusic& operator=(const aMusic&) = delete;
        ~aMusic();

        bool Open(const std::wstring& name, const std::wstring& group);
        bool Matches(const std::wstring& name, const std::wstring& group) const
        {
            return name == mName && group == mGroup;
        }
        // useFade: 0 at once, 1 with a fade.
        void Play(int useFade, float volume, float pan, bool loop, bool restart);
        void Stop(int useFade);
        void Pause(bool pause, int useFade);
        void SetVolume(float volume);
        bool IsPaused() const;
        // step = dt / fade time.
        void UpdateFade(float dt, float fadeTime);

        int mState = StateStopped;
        std::wstring mName;
        std::wstring mGroup;
        aSound* mSound = nullptr; // the resource, not owned
        float mVolume = 1.0f;
    };

    explicit aMusicPlayer(float fadeTime);
    ~aMusicPlayer();

    // musicStartMode: 0 at once from the start, 1 at once going on, 2 fade in from the start, 3 fade in
    // going on. prevMusicStopMode: 0 stop, 1 pause, 2 fade out and stop, 3 fade out and pause.
    bool PlayMusic(const std::wstring& name, const std::wstring& group, int musicStartMode, int prevMusicStopMode,
                   float volume, float pan, bool loop);
    void StopMusic(int useFade);
    void PauseMusic(bool pause, int useFade);
    void SetVolume(float volume);
    bool GetVolume(float& volume) const;
    aSound* GetCurrentSound() const;
    bool GetCurrentMusic(std::wstring& name, std::wstring& group) const;
    void Update(float dt);

    // For inspection (tests, debug views).
    const std::shared_ptr<aMusic>& GetCurrentTrack() const { return mCurrent; }
    const std::shared_ptr<aMusic>& GetPreviousTrack() const { return mPrevious; }

private:
    std::shared_ptr<aMusic> mCurrent;
    std::shared_ptr<aMusic> mPrevious;
    float mFadeTime;
};

} // namespace Qorv
