#pragma once
// The top-level game object: one integer state decides, frame by frame, what the program does (splash,
// start-up load behind the loading screen, intro video, main menu and its dialogs, credits, the running
// game, end picture, quit). Created and driven by CMain. Main thread only.
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Shell/MainMenuDialogSet.h"
#include "game/SpyGame/Shell/ResLoader.h"
#include "qorv/gfx/a_draw_helper.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv {
class aResManager;
class aSprite;
namespace GUI {
class Server;
}
namespace Platform {
class Window;
struct Msg;
} // namespace Platform
} // namespace Qorv

class ProfilesManager;
class SplashManager;
class UCServer;

class CGame {
public:
    // States (CMain closes the window on STATE_QUIT).
    enum State : int32_t {
        STATE_CREATED = 0,
        STATE_SPLASH = 1,
        STATE_NO_SPLASH = 2,
        STATE_CREATE_LISTS = 3,
        STATE_LOADING = 4,
        STATE_LOADED = 5,
        STATE_GUI_LOADED = 6,
        STATE_INTRO_VIDEO = 7,
        STATE_MAIN_MENU = 8,
        STATE_PROFILES = 9,
        STATE_OPTIONS = 10,
        STATE_HELP = 11,
        STATE_CREDITS = 12,
        STATE_START_PLAYING = 13,
        STATE_PLAYING = 14,
        STATE_EXIT_QUESTION = 15,
        STATE_QUIT = 16,
        STATE_BONUS_OFFER = 17,
        STATE_OPTIONS_NOTICE = 19,
        STATE_DAMAGED_PROFILES_NOTICE = 20,
        STATE_DAMAGED_SAVE_NOTICE = 21,
        STATE_PLAY_AGAIN = 22,
        STATE_END_PICTURE = 26,
    };

    CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;
    ~CGame();

    // One-time set-up with the player profiles (borrowed); ignored unless the state is 0.
    void Init(ProfilesManager* profiles);
    // Steps the state machine; returns the state after the step.
    int32_t Update(float elapsedSeconds);
    void Render();

    void CreateResLoadingLists();
    void LoadGui();
    void StartIntro();
    void StartCredits();
    void ShowEndPicture();
    void EnterMainMenu();
    // Whether the gameplay controller accepted the start.
    bool StartGame(const std::wstring& gameName);
    void Quit();

    // Hooks called by CMain.
    void WndProc(Qorv::Platform::Window& window, const Qorv::Platform::Msg& msg);
    void OnDeactivate();
    // The options dialog's answer after re-testing its full-screen switch.
    bool OnActivate();

    int32_t GetState() const { return mState; }
    CSpyMain* GetSpyMain() { return &mSpyMain; }
    MainMenuDialogSet* GetMainMenuDialogSet() { return &mMenuDialogs; }
    CResLoader* GetResLoader() { return &mResLoader; }
    // The credits presentation while the credits screen shows it; null otherwise.
    const UCServer* GetCredits() const { return mCredits.get(); }

private:
    // One step per state group.
    void UpdateStartUp(float elapsedSeconds);
    void UpdateMainMenu();
    void UpdateMenuDialogs(float elapsedSeconds);
    // The credits end when they finish or on the release of a left press that began while they played.
    void UpdateCredits(float elapsedSeconds);
    void UpdatePlaying(float elapsedSeconds);
    void PlayMenuMusicWhenLoaded();
    // The cut-scene player still shows the intro (a game without in-game dialogs has none to show).
    bool IsIntroPlaying();
    void PlayMusic(const std::wstring& name, int startMode, int previousStopMode);
    void LeaveProfiles();
    // The in-game OK message is set up (the gameplay controller's dialogs exist).
    bool CanShowMessage();
    // Shows the in-game OK message with the string resource's text (the fallback when it has none).
    void ShowMessage(const std::wstring& stringKey, const std::wstring& fallback = {});
    // Tells the player, once a session, that a save or the profiles could not be written.
    void TellUnsavedProgress();
    // Draws the sprite's image centred on the screen (the credits background and the end picture).
    void DrawCentred(const Qorv::aSprite& sprite) const;
    Qorv::aVector2 CentredOrigin(const Qorv::aSprite& sprite) const;
    // Frees resources of the credits screen and the end picture.
    void ReleasePictures();

    int32_t mState = STATE_CREATED;
    Qorv::aResManager* mResManager = nullptr;
    Qorv::GUI::Server* mGuiServer = nullptr;
    MainMenuDialogSet mMenuDialogs;
    CResLoader mResLoader;
    std::shared_ptr<SplashManager> mSplash;
    ProfilesManager* mProfiles = nullptr;
    Qorv::aDrawHelper mDrawHelper;
    std::shared_ptr<UCServer> mCredits;
    std::unique_ptr<Qorv::aSprite> mCreditsBackground;
    // A left press began while the credits played (a button held from before they started does not count).
    bool mCreditsPressed = false;
    CSpyMain mSpyMain;
    std::wstring mGameName;
    bool mFirstEntry = true;
    // A write failed; the notice was shown; it is still open.
    bool mUnsavedPending = false;
    bool mUnsavedTold = false;
    bool mUnsavedNoticeOpen = false;
    std::unique_ptr<Qorv::aSprite> mEndPicture;
};
