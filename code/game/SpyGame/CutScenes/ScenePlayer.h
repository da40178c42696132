#pragma once
// CScenePlayer: the cut-scene player window "ScenePlayer": plays a movie full-screen with its subtitles,
// fades and "movies.ini" music and key frames, and a skip button that fades out while the player is idle.
// One instance (singleton) in the dialog set. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"
#include "qorv/util/a_vector2.h"
#include "qorv_base/templates/a_singleton.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Qorv::GUI {
struct EventArgs;
}
class CCutSceneContent;

// A time of the movie at which its music changes (no music name: nothing changes).
struct CutSceneKeyFrame {
    float time = 0.0f;
    std::wstring music;
};

class CScenePlayer : public CDialogBase, public Qorv::Templates::aSingleton<CScenePlayer> {
public:
    CScenePlayer();
    ~CScenePlayer() override;

    void OneTimeInit() override;
    // Puts the music back and releases the content, then hides.
    void Hide() override;
    // Plays the movie at the path; restoreMusic brings the game music back at the end.
    virtual void ShowAndPlayVideo(const std::wstring& path, bool restoreMusic);
    virtual void Update(float dt);
    // Reads the movie's "movies.ini" settings ("Default" and the movie's own section).
    void ReadExtPlaySettings(const std::wstring& path);
    void GoToNextKeyFrame();

    // For inspection.
    float GetStartFade() const { return mStartFade; }
    float GetEndFade() const { return mEndFade; }
    float GetMusicVolume() const { return mMusicVolume; }
    const std::wstring& GetBackgroundMusic() const { return mBackgroundMusic; }
    bool GetMusicLoop() const { return mMusicLoop; }
    bool GetPauseGlobalMusic() const { return mPauseGlobalMusic; }
    const std::vector<CutSceneKeyFrame>& GetKeyFrames() const { return mKeyFrames; }
    const Qorv::aVector2& GetVideoScale() const { return mVideoScale; }
    const Qorv::aVector2& GetVideoPos() const { return mVideoPos; }
    // The black overlay's alpha of this frame (0: none).
    float GetFadeFactor() const;
    CCutSceneContent* GetContent() const { return mContent.get(); }

private:
    bool OnSkip(const Qorv::GUI::EventArgs& args);
    bool OnDrawFrame(const Qorv::GUI::EventArgs& args);
    void PlayMovieMusic(const std::wstring& name);
    void RestoreMusic();
    void UpdateSubtitles();
    void UpdateKeyFrames();
    void UpdateMusicVolume(float dt);
    void UpdateSkipButton(float dt);
    void LayOut();

    Qorv::GUI::Widget* mSkip = nullptr;      // owned by the GUI
    Qorv::GUI::Widget* mSubtitles = nullptr; // owned by the GUI
    std::shared_ptr<CCutSceneContent> mContent;
    float mStartFade = 0.0f;
    float mEndFade = 0.0f;
    float mIdleTime = 0.0f;                                     // -1 right after a movie starts
    const std::vector<std::wstring>* mShownLines = nullptr;     // compared by identity
    std::vector<CutSceneKeyFrame> mKeyFrames;
    std::size_t mNextKeyFrame = 0;
    std::wstring mBackgroundMusic;
    bool mPauseGlobalMusic = false;
    bool mSavedMusicPlaying = false;
    std::wstring mSavedMusicName;
    std::wstring mSavedMusicGroup;
    float mSavedVolume = 1.0f;
    float mSavedPan = 0.5f;
    float mMusicVolume = 1.0f;
    float mVolumeNow = 1.0f;
    bool mMusicLoop = false;
    bool mOwnMusic = false;
    bool mRestoreMusic = false;
    Qorv::aVector2 mVideoScale{1.0f, 1.0f};
    Qorv::aVector2 mVideoPos{0.0f, 0.0f};
};
