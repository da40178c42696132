#pragma once
// CComicsPlayer: the comics player window "ComicsPlayer": plays the pages of "comics:" + name + "/" on its
// own clock with the comics' music and sound track, with skip, next, replay and continue buttons. Main
// thread only.
#include "game/SpyGame/Comics/ComicsPage.h"
#include "game/SpyGame/Shell/DialogBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
class aSound;
} // namespace Qorv
namespace Qorv::GUI {
struct EventArgs;
}

class CComicsPlayer : public CDialogBase {
public:
    CComicsPlayer();
    ~CComicsPlayer() override;

    void OneTimeInit() override;
    // Page 0 active and the "comics_back" background.
    void Show() override;
    // Frees the pages and the background, stops the comics' sound and resumes the game music.
    void Hide() override;
    // Loads and starts the comics; true when it started. A comics without any page does not start.
    virtual bool Open(const std::wstring& name);
    // Whether Open finds what it needs: the comics' folder, its playlist and its first page file. Looks only
    // for the files (nothing is loaded, no player changes); what is missing is logged in one line naming the
    // comics.
    static bool CanOpen(const std::wstring& name);
    virtual void Update(float dt);
    virtual void Stop();
    // Shown, with a button that closes it: "CmxSkip" or "CmxContinue" while the pages play, "CmxContinue"
    // once they have ended.
    bool CanBeAnswered() const override;

    // The soundtrack's volume for a music volume option: 1 from 0.85 on, else v + v × 0.15 / 0.85.
    static float SoundtrackVolumeFor(float musicVolume);

    // For inspection.
    std::size_t GetPageCount() const { return mPages.size(); }
    std::size_t GetCurrentPage() const { return mCurrentPage; }
    const std::vector<CComicsPage>& GetPages() const { return mPages; }
    bool IsPlaying() const { return mPlaying; }
    float GetPlayTime() const { return mPlayTime; }
    bool IsUpdating() const { return mUpdating; }
    bool IsMusicPaused() const { return mMusicPaused; }
    const Qorv::aSound* GetMusicSound() const { return mMusicSound; }
    bool Next();
    void Replay();

private:
    // Whether the comics' folder exists; a missing one is logged ("Comics not find").
    static bool Exists(const std::wstring& name);
    bool OnHide(const Qorv::GUI::EventArgs& args);
    bool OnReplay(const Qorv::GUI::EventArgs& args);
    bool OnNext(const Qorv::GUI::EventArgs& args);
    bool OnDrawPage(const Qorv::GUI::EventArgs& args);
    void RefreshButtons();
    void LoadPages(const std::wstring& name, const std::wstring& folder,
                   const Qorv::aFileSystem::aOptionsFile& playlist);
    void StartSoundtrack(const std::wstring& folder);
    void StartMusic(const std::wstring& track, float startSeconds);
    void StopMusicSound();
    void UpdatePanel(float dt);
    void UpdatePages(float dt);
    void ActivatePage(std::size_t index);
    void SetSoundtrackPosition(float seconds);
    float Clock();
    static float MusicOption();

    Qorv::aSound* mMusicSound = nullptr; // owned by the resource manager
    std::unique_ptr<Qorv::aSound> mSoundtrack;
    Qorv::GUI::Widget* mView = nullptr; // the widgets are owned by the GUI
    Qorv::GUI::Widget* mButtonPanel = nullptr;
    Qorv::GUI::Widget* mSkip = nullptr;
    Qorv::GUI::Widget* mReplay = nullptr;
    Qorv::GUI::Widget* mNext = nullptr;
    Qorv::GUI::Widget* mContinue = nullptr;
    std::unique_ptr<Qorv::aImage> mBackground;
    std::vector<CComicsPage> mPages;
    std::size_t mCurrentPage = 0;
    bool mPlaying = false;
    float mPlayTime = 0.0f;
    float mIdleTime = 0.0f;
    bool mMusicPaused = false;
    std::wstring mRememberedMusic;
    std::wstring mRememberedGroup;
    uint32_t mMusicStartMs = 0;
    float mMusicFadeRemaining = 0.0f;
    bool mFinalReveal = false;
    bool mWaitingForSoundtrack = false;
    bool mUpdating = false;
};
