/*
 * Runs the program as a state machine: Init leaves the created state, and Update then moves mState
 * from splash and resource loading through the intro to the main menu, and on to dialogs, play,
 * credits or the end picture. Dialogs are polled, so a screen is shown in one step and its
 * GetState is read on later frames until it holds an answer. Render chooses what to draw from the
 * same mState. The in-game dialogs are reached through mSpyMain and may be absent or not set up,
 * which is why paths that wait for an answer test for that first. Quit saves before it unloads the
 * investigation, and the destructor goes through it as well.
 */
#include "game/SpyGame/Program/Game.h"

#include "game/SpyGame/Credits/UCServer.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Dialogs/DialogConfirmSaveExit.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Main.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "game/SpyGame/Shell/HelpScreen.h"
#include "game/SpyGame/Shell/Profile.h"
#include "game/SpyGame/Shell/ProfilesManager.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "game/SpyGame/Shell/SplashManager.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_sprite.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_text_utils.h"
#include "qorv/util/a_timer.h"

namespace {

using Qorv::aFileSystem::aPath;

// Music start and stop modes of the music player.
constexpr int kFadeInFromStart = 2;
constexpr int kFadeInGoingOn = 3;
// Start and stop modes are numbered separately: 2 fades in when passed as PlayMusic's start mode
// and fades out when passed as its stop mode.
constexpr int kStop = 0;
constexpr int kFadeOutAndStop = 2;
constexpr int kFadeOutAndPause = 3;

// The address of this constant matters as well as its text: the folder table is searched for music
// rows by comparing pointers.
const std::wstring kMusicGroup = L"~Music~";
const std::wstring kSfxGroup = L"~SFX~";
const std::wstring kSaveFailedText = L"Your progress cannot be saved: the game's folder cannot be written.";

Qorv::aGraphServer* Graphics()
{
    // Null without an application, so each caller tests the result before using it.
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

Qorv::aInputServer* Input()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

Qorv::aMusicPlayer* MusicPlayer()
{
    return Qorv::aMusicPlayer::GetSingletonPtr();
}

Qorv::aShortRect WholeImage(const Qorv::aImage& image)
{
    return {0, 0, image.GetWidth(), image.GetHeight()};
}

bool MouseButtonIs(int button, int32_t state)
{
    // Without an input server no button is in any state, so the answer is false.
    const Qorv::aInputServer* input = Input();
    return input && input->GetMouseButtonState(button) == state;
}

void ShowMouseCursor()
{
    if (Qorv::aGraphServer* graphics = Graphics()) graphics->ShowCursor(true);
}

GameDialogSet* InGameDialogs(CSpyMain& spyMain)
{
    return spyMain.GetGameDialogSet();
}

// One folder of the start-up load.
struct LoadFolder {
    const wchar_t* folder;
    const wchar_t* kind;
    const wchar_t* group;
    const wchar_t* dependencies; // null: none
    // Set for the sound rows and null for the other kinds.
    const std::wstring* soundGroup;
    bool warnDuplicates;
};

} // namespace

CGame::CGame() = default;

CGame::~CGame()
{
    // Quit may already have run from the menu, so everything it calls has to bear being called
    // twice.
    Quit();
    mGameName.clear();
}

void CGame::Init(ProfilesManager* profiles)
{
    // Works once: every path below moves mState on, so a second call returns here.
    if (mState != STATE_CREATED)
        return;
    mProfiles = profiles;
    mResManager = Qorv::aResManager::GetSingletonPtr();
    mGuiServer = Qorv::GUI::Server::GetSingletonPtr();
    if (mResManager)
        mResManager->AddDirToTask(aPath(L"cursors:"), Qorv::ResKind::Cursor, L"", nullptr, nullptr, false, true);
    mResLoader.Init();
    if (Qorv::aGraphServer* graphics = Graphics())
        graphics->SetCursor(L"arrow", L"");
    mSpyMain.Link(&mMenuDialogs.GetOptions());

    // Without a splash the next Update goes straight to choosing the loading background.
    if (!CGameIni::GetSingletonPtr()->SplashScrEnabled) {
        mState = STATE_NO_SPLASH;
        return;
    }
    mSplash = std::make_shared<SplashManager>(L"branding:settings.ini");
    mSplash->Start(Profile::GetCurrent().GetSoundVolume());
    mState = STATE_SPLASH;
}

int32_t CGame::Update(float elapsedSeconds)
{
    switch (mState) {
    case STATE_SPLASH:
    case STATE_NO_SPLASH:
    case STATE_CREATE_LISTS:
    case STATE_LOADING:
    case STATE_LOADED:
        UpdateStartUp(elapsedSeconds);
        break;
    case STATE_INTRO_VIDEO:
        if (mGuiServer)
            mGuiServer->Update(elapsedSeconds);
        if (GameDialogSet* dialogs = InGameDialogs(mSpyMain))
            dialogs->GetScenePlayer().Update(elapsedSeconds);
        // Asked after the update, so the frame that ends the video also opens the menu. If there
        // is no dialog set, the answer is false and the state cannot hang.
        if (!IsIntroPlaying())
            EnterMainMenu();
        break;
    case STATE_MAIN_MENU:
        mMenuDialogs.Update(elapsedSeconds);
        UpdateMainMenu();
        break;
    case STATE_PROFILES:
    case STATE_OPTIONS:
    case STATE_EXIT_QUESTION:
    case STATE_BONUS_OFFER:
    case STATE_OPTIONS_NOTICE:
    case STATE_DAMAGED_PROFILES_NOTICE:
    case STATE_DAMAGED_SAVE_NOTICE:
    case STATE_PLAY_AGAIN:
        UpdateMenuDialogs(elapsedSeconds);
        break;
    case STATE_HELP:
        // Help stays up until its own Update returns true; the menu, hidden when help opened, is
        // then shown again.
        if (CHelpScreen* help = mSpyMain.GetHelpScreen(); help && help->Update(elapsedSeconds)) {
            help->Hide();
            mMenuDialogs.GetMainMenu().Show();
            mState = STATE_MAIN_MENU;
        }
        break;
    case STATE_CREDITS:
        UpdateCredits(elapsedSeconds);
        break;
    case STATE_START_PLAYING:
        // Starting takes a frame of its own. The menu is hidden here, and the game gets its first
        // Update on the next call.
        mMenuDialogs.GetMainMenu().Hide();
        mState = STATE_PLAYING;
        break;
    case STATE_PLAYING:
        UpdatePlaying(elapsedSeconds);
        break;
    case STATE_END_PICTURE:
        if (const Qorv::aInputServer* input = Input(); input && input->IsAnyMouseButtonPressed()) {
            mEndPicture.reset();
            EnterMainMenu();
        }
        break;
    default: // created, GUI loaded (left within its frame) and quit
        break;
    }
    // Runs after the switch in every state, so a failure met during this frame's work can be told
    // at once.
    TellUnsavedProgress();
    return mState;
}

void CGame::UpdateStartUp(float elapsedSeconds)
{
    // At most one stage is passed per call, so Render gets a turn between the stages.
    switch (mState) {
    case STATE_SPLASH:
        // True means the splash is still running.
        if (mSplash && mSplash->Update(elapsedSeconds))
            return;
        mSplash.reset();
        // The background is chosen a frame before the lists are made, so Render can draw the
        // loading screen ahead of that work.
        mResLoader.ChooseBackground(L"", L"");
        mState = STATE_CREATE_LISTS;
        return;
    case STATE_NO_SPLASH:
        mResLoader.ChooseBackground(L"", L"");
        mState = STATE_CREATE_LISTS;
        return;
    case STATE_CREATE_LISTS:
        CreateResLoadingLists();
        mResLoader.StartLoading();
        mState = STATE_LOADING;
        return;
    case STATE_LOADING:
        if (mResLoader.Update(elapsedSeconds) == CResLoader::STATE_FINISHED)
            mState = STATE_LOADED;
        // Tried on each loading frame because the track is itself among the resources being
        // loaded. Nothing happens until it exists.
        PlayMenuMusicWhenLoaded();
        return;
    case STATE_LOADED:
        if (Qorv::GUI::Widget* window = mResLoader.GetWindow())
            window->SetVisible(false);
        // LoadGui moves the state to GUI loaded and StartIntro leaves it again, both within this
        // call.
        LoadGui();
        StartIntro();
        return;
    default:
        return;
    }
}

void CGame::PlayMenuMusicWhenLoaded()
{
    const std::wstring name = QE_Settings::MUSIC::GetMenuMusic();
    if (name.empty() || !mResManager || !mResManager->IsSoundExist(name, L""))
        return;
    // The volume is set before the track starts, so it begins at the level stored in the profile.
    if (Qorv::aChannelsGroup* music = Qorv::aSound::GetMainChannelsGroup(kMusicGroup))
        music->SetVolume(Profile::GetCurrent().GetMusicVolume());
    PlayMusic(name, kFadeInFromStart, kStop);
}

// The start mode applies to the new track and the stop mode to the one it replaces.
void CGame::PlayMusic(const std::wstring& name, int startMode, int previousStopMode)
{
    if (name.empty())
        return;
    if (Qorv::aMusicPlayer* player = MusicPlayer())
        player->PlayMusic(name, L"", startMode, previousStopMode, 1.0f, 0.5f, true);
}

void CGame::CreateResLoadingLists()
{
    if (mState != STATE_CREATE_LISTS || !mResManager)
        return;
    mResLoader.Init();
    mResLoader.ChooseBackground(L"", L"");
    const Qorv::aTimer timer;

    // Each row becomes one folder task. The particle folder appears twice because its systems and
    // groups are separate resource kinds, and both name the same dependency folder.
    const LoadFolder folders[] = {
        {L"music:", Qorv::ResKind::Sound, L"", nullptr, &kMusicGroup, true},
        {L"sounds:", Qorv::ResKind::Sound, L"", nullptr, &kSfxGroup, true},
        {L"fonts:", Qorv::ResKind::Font, L"", nullptr, nullptr, false},
        {L"images:", Qorv::ResKind::Image, L"", nullptr, nullptr, true},
        {L"images:NpcDialogs/", Qorv::ResKind::Image, L"NpcDialogs", nullptr, nullptr, true},
        {L"images:GamePanel/", Qorv::ResKind::Image, L"GamePanel", nullptr, nullptr, true},
        {L"images:Menu/", Qorv::ResKind::Image, L"Menu", nullptr, nullptr, true},
        {L"images:Help/", Qorv::ResKind::Image, L"Help", nullptr, nullptr, true},
        {L"images:Comics/", Qorv::ResKind::Image, L"Comics", nullptr, nullptr, true},
        {L"images:NpcDialogs/Speech", Qorv::ResKind::Image, L"Speech", nullptr, nullptr, true},
        {L"particles:", Qorv::ResKind::ParticleSystem, L"", L"images:Particles/", nullptr, true},
        {L"particles:", Qorv::ResKind::ParticlesGroup, L"", L"images:Particles/", nullptr, true},
    };
    const bool music = CGameIni::GetSingletonPtr()->Music;
    for (const LoadFolder& f : folders) {
        // With music switched off, the music folder is not queued at all; the check for an
        // existing track then keeps the menu music silent during loading. Pointers are compared
        // here, so a music row has to use kMusicGroup itself, not a string with equal text.
        if (f.soundGroup == &kMusicGroup && !music)
            continue;
        // The path is built for each row, but its address is passed only when the row names a
        // dependency folder.
        const aPath dependencies(f.dependencies ? f.dependencies : L"");
        mResManager->AddDirToTask(aPath(f.folder), f.kind, f.group, f.dependencies ? &dependencies : nullptr,
                                  f.soundGroup, f.warnDuplicates, true);
    }
    // The title and investigation resources have to be queued here too, because the caller starts
    // loading as soon as this method returns.
    mMenuDialogs.GetMainMenu().QueueTitleResources();
    mSpyMain.PrepareInvestigationList();
    Qorv::Log::LogMessage(L"CGame::CreateResLoadingLists(). Time taken to create lists of resources: " +
                          Qorv::Text::FloatToWString(static_cast<float>(timer.GetElapsedSeconds())));
}

void CGame::LoadGui()
{
    // Refuses to run before loading has ended, since the fonts and widgets used below come from
    // loaded resources.
    if (mState != STATE_LOADED || (mResManager && mResManager->IsLoading()))
        return;
    if (mGuiServer) {
        // The layouts come before all dialog set-up below: a dialog whose layout is lacking at
        // set-up stays in STATE_NOT_SET_UP, which other methods here treat as a cancel or a
        // refusal.
        mGuiServer->Load(aPath(L"gui:index.agui"));
        mGuiServer->InitializeWidgets();
    }
    if (mResManager)
        mDrawHelper.SetFont(mResManager->GetFont(L"typewriter_sm", L""));
    if (mProfiles && mGuiServer)
        mProfiles->OneTimeInit(mGuiServer->GetRoot());
    mMenuDialogs.Init(InGameDialogs(mSpyMain));
    mMenuDialogs.GetMainMenu().SetUserName();
    mMenuDialogs.GetOptions().ApplyOptions();
    mSpyMain.InitDialogs();
    mState = STATE_GUI_LOADED;
}

void CGame::StartIntro()
{
    // The states listed first have no GUI to show an intro on, or have already quit, so the call
    // is ignored. A loaded state builds the GUI now.
    switch (mState) {
    case STATE_CREATED:
    case STATE_NO_SPLASH:
    case STATE_CREATE_LISTS:
    case STATE_LOADING:
    case STATE_QUIT:
        return;
    case STATE_LOADED:
        LoadGui();
        break;
    default:
        break;
    }
    mMenuDialogs.HideAll();
    mSpyMain.EnterMenuIdle();
    // A fast start skips the video; EnterMainMenu may then go directly into a game.
    if (CGameIni::GetSingletonPtr()->FastStart) {
        EnterMainMenu();
        return;
    }
    ShowMouseCursor();
    // If no dialog set exists, no video starts, and the next Update finds none playing and opens
    // the menu.
    if (GameDialogSet* dialogs = InGameDialogs(mSpyMain))
        dialogs->GetScenePlayer().ShowAndPlayVideo(L"video:01_intro.ogv", false);
    mState = STATE_INTRO_VIDEO;
}

bool CGame::IsIntroPlaying()
{
    GameDialogSet* dialogs = InGameDialogs(mSpyMain);
    // The scene player's visibility stands for playing; no dialog set counts as not playing.
    return dialogs && dialogs->GetScenePlayer().IsVisible();
}

void CGame::EnterMainMenu()
{
    ShowMouseCursor();
    // Going on picks up the menu track where the credits paused it.
    if (const std::wstring music = QE_Settings::MUSIC::GetMenuMusic(); !music.empty())
        PlayMusic(music, kFadeInGoingOn, kFadeOutAndStop);
    mMenuDialogs.GetMainMenu().Show();

    // The branches are in order of priority: damaged profiles, the profile list if it opens, a
    // fast start, the one-time bonus offer, and last the plain menu. The menu is already shown, so
    // whatever opens here appears over it.
    if (mFirstEntry && mProfiles && mProfiles->HasLoadFailed() && CanShowMessage()) {
        ShowMessage(L"bad_saves");
        mState = STATE_DAMAGED_PROFILES_NOTICE;
    } else if (mFirstEntry && mProfiles && mProfiles->HasLoadFailed()) {
        // Without the in-game message box the notice would wait for an OK that cannot come: the log
        // says it, and the list opens as after the notice.
        Qorv::Log::LogError(L"CGame::EnterMainMenu(). " + Qorv::GetStringResourceText(L"bad_saves", L"", false));
        mProfiles->Open(false);
        mMenuDialogs.GetOptions().RememberEffectsQuality();
        mState = STATE_PROFILES;
    } else if (mProfiles && mProfiles->Open(true)) {
        // Remembered now so that LeaveProfiles can tell whether the chosen profile changed the
        // effects quality.
        mMenuDialogs.GetOptions().RememberEffectsQuality();
        mState = STATE_PROFILES;
    } else if (mFirstEntry && CGameIni::GetSingletonPtr()->FastStart && mSpyMain.StartGame(L"", false)) {
        mMenuDialogs.GetMainMenu().Hide();
        // STATE_START_PLAYING is skipped because its one task, hiding the menu, is already done.
        mState = STATE_PLAYING;
    } else if (CInvestigation* investigation = mSpyMain.GetInvestigation();
               investigation && investigation->GetFindAllDialogs().ShowUnlockedOnce()) {
        mState = STATE_BONUS_OFFER;
    } else {
        mState = STATE_MAIN_MENU;
    }
    // Cleared after the whole chain has read it. Later returns to the menu then repeat neither the
    // damaged-profiles notice nor the fast start.
    mFirstEntry = false;
    mGameName.clear();
}

void CGame::UpdateMainMenu()
{
    // The notice of a start that could not happen is closed by its OK over the menu.
    if (GameDialogSet* dialogs = InGameDialogs(mSpyMain);
        dialogs && dialogs->GetMessageBox().GetState() == CDialogOK::CMD_OK)
        dialogs->GetMessageBox().Hide();
    CDialogMainMenu& menu = mMenuDialogs.GetMainMenu();
    switch (menu.GetState()) {
    case CDialogMainMenu::CMD_CREDITS:
        menu.Hide();
        StartCredits();
        break;
    case CDialogMainMenu::CMD_PLAY:
        StartGame(L"");
        break;
    case CDialogMainMenu::CMD_OPTIONS:
        // The full-screen notice needs the in-game message box; without it the options open at once.
        mState = mSpyMain.CheckFullscreenSwitch() || !CanShowMessage() ? STATE_OPTIONS : STATE_OPTIONS_NOTICE;
        // Opened in the notice case too, so the options already stand there when the OK turns
        // STATE_OPTIONS_NOTICE into STATE_OPTIONS.
        if (!mMenuDialogs.GetOptions().IsVisible())
            mMenuDialogs.GetOptions().Open();
        break;
    case CDialogMainMenu::CMD_CHANGE_PROFILE:
        if (mProfiles)
            mProfiles->Open(false);
        // Sets the value that LeaveProfiles compares with when the list closes.
        mMenuDialogs.GetOptions().RememberEffectsQuality();
        mState = STATE_PROFILES;
        break;
    case CDialogMainMenu::CMD_EXIT: {
        GameDialogSet* dialogs = InGameDialogs(mSpyMain);
        if (!dialogs || dialogs->GetConfirmSaveExit().GetState() == CDialogBase::STATE_NOT_SET_UP) {
            // Without a set-up exit question the menu would wait for an answer that never comes.
            Qorv::Log::LogError(L"CGame::UpdateMainMenu(). The exit question is not built yet; the game ends.");
            Quit();
            break;
        }
        dialogs->GetConfirmSaveExit().Show();
        mState = STATE_EXIT_QUESTION;
        break;
    }
    case CDialogMainMenu::CMD_HELP:
        menu.Hide();
        if (CHelpScreen* help = mSpyMain.GetHelpScreen())
            help->Show();
        mState = STATE_HELP;
        break;
    default:
        break;
    }
}

void CGame::UpdateMenuDialogs(float elapsedSeconds)
{
    GameDialogSet* dialogs = InGameDialogs(mSpyMain);
    CDialogOptions& options = mMenuDialogs.GetOptions();
    // Makes sure options are on screen whichever way this state was reached, for otherwise no
    // answer could arrive.
    if (mState == STATE_OPTIONS && !options.IsVisible())
        options.Open();
    // Dialogs are updated before their answers are read, so a click takes effect in the same
    // frame.
    mMenuDialogs.Update(elapsedSeconds);
    switch (mState) {
    case STATE_PROFILES:
        if (!mProfiles || mProfiles->IsClosed())
            LeaveProfiles();
        break;
    case STATE_OPTIONS:
        // Options the layouts lack (the dialog base named them at set-up) are left as a cancel is.
        if (options.GetState() == CDialogOptions::RESULT_CANCELLED ||
            options.GetState() == CDialogBase::STATE_NOT_SET_UP) {
            options.Hide();
            mState = STATE_MAIN_MENU;
        } else if (options.GetState() == CDialogOptions::RESULT_APPLIED) {
            // The menu's particles are set again only after a real change of quality. A cancel
            // skips this.
            if (options.IsEffectsQualityChanged())
                mMenuDialogs.GetMainMenu().ApplyParticleQuality();
            options.Hide();
            mState = STATE_MAIN_MENU;
        }
        break;
    case STATE_EXIT_QUESTION:
        if (!dialogs)
            break;
        if (dialogs->GetConfirmSaveExit().GetState() == CDialogConfirmSaveExit::CMD_QUIT) {
            Quit();
        } else if (dialogs->GetConfirmSaveExit().GetState() == CDialogConfirmSaveExit::CMD_STAY) {
            dialogs->GetConfirmSaveExit().Hide();
            mState = STATE_MAIN_MENU;
        }
        break;
    case STATE_BONUS_OFFER: {
        CInvestigation* investigation = mSpyMain.GetInvestigation();
        if (!investigation)
            break;
        CDialogYesNo& offer = investigation->GetFindAllDialogs().GetUnlocked();
        if (offer.GetState() == CDialogYesNo::CMD_YES) {
            offer.Hide();
            mMenuDialogs.GetMainMenu().Hide();
            mSpyMain.StartGame(L"FindAll", false);
            mState = STATE_PLAYING;
        } else if (offer.GetState() == CDialogYesNo::CMD_NO || offer.GetState() == CDialogBase::STATE_NOT_SET_UP) {
            // An offer the layouts lack (named at set-up) is answered as declined.
            offer.Hide();
            mState = STATE_MAIN_MENU;
        }
        break;
    }
    // The three notices share one message box, so its OK says nothing about which was shown.
    // mState alone decides what follows: the options, the profile list or the game.
    case STATE_OPTIONS_NOTICE:
    case STATE_DAMAGED_PROFILES_NOTICE:
    case STATE_DAMAGED_SAVE_NOTICE: {
        if (!dialogs || dialogs->GetMessageBox().GetState() != CDialogOK::CMD_OK)
            break;
        // Gives the controller one update of zero time before play begins, just as StartGame does
        // when no message box can be shown.
        if (mState == STATE_DAMAGED_SAVE_NOTICE)
            mSpyMain.Update(0.0f);
        dialogs->GetMessageBox().Hide();
        if (mState == STATE_OPTIONS_NOTICE) {
            mState = STATE_OPTIONS;
        } else if (mState == STATE_DAMAGED_PROFILES_NOTICE) {
            if (mProfiles)
                mProfiles->Open(false);
            options.RememberEffectsQuality();
            mState = STATE_PROFILES;
        } else {
            mState = STATE_START_PLAYING;
        }
        break;
    }
    case STATE_PLAY_AGAIN:
        if (!dialogs)
            break;
        if (dialogs->GetYesNo().GetState() == CDialogYesNo::CMD_YES) {
            dialogs->GetYesNo().Hide();
            // The name is the one StartGame last tried. This is the only start that passes true,
            // made after the player agreed to play a finished game again.
            if (mSpyMain.StartGame(mGameName, true))
                mState = STATE_START_PLAYING;
        } else if (dialogs->GetYesNo().GetState() == CDialogYesNo::CMD_NO ||
                   dialogs->GetYesNo().GetState() == CDialogBase::STATE_NOT_SET_UP) {
            // A question the layouts lack (named at set-up) is answered as declined.
            dialogs->GetYesNo().Hide();
            mState = STATE_MAIN_MENU;
        }
        break;
    default:
        break;
    }
}

void CGame::LeaveProfiles()
{
    CDialogMainMenu& menu = mMenuDialogs.GetMainMenu();
    // Another profile can bring another name, effects quality and set of options, so all of them
    // are applied again before the menu takes over.
    menu.SetUserName();
    if (mMenuDialogs.GetOptions().IsEffectsQualityChanged())
        menu.ApplyParticleQuality();
    mMenuDialogs.GetOptions().ApplyOptions();
    mState = STATE_MAIN_MENU;
}

bool CGame::StartGame(const std::wstring& gameName)
{
    // Kept before the attempt, because a refused start may lead to the play-again question, which
    // needs the name on a later frame.
    mGameName = gameName;
    if (mSpyMain.StartGame(gameName, false)) {
        if (mSpyMain.GetState() == CSpyMain::STATE_START_AFTER_DAMAGED_SAVE && CanShowMessage()) {
            ShowMessage(L"bad_saves");
            mState = STATE_DAMAGED_SAVE_NOTICE;
        } else if (mSpyMain.GetState() == CSpyMain::STATE_START_AFTER_DAMAGED_SAVE) {
            // Without the in-game message box the notice would wait for an OK that cannot come: the log
            // says it, and the game starts as after the notice.
            Qorv::Log::LogError(L"CGame::StartGame(). " + Qorv::GetStringResourceText(L"bad_saves", L"", false));
            mSpyMain.Update(0.0f);
            mState = STATE_START_PLAYING;
        } else {
            mState = STATE_START_PLAYING;
        }
        return true;
    }
    // A refusal with the game-over state means this game is already finished, so the player is
    // asked whether to play it again.
    if (mSpyMain.GetState() == CSpyMain::STATE_GAME_OVER) {
        if (GameDialogSet* dialogs = InGameDialogs(mSpyMain)) {
            dialogs->GetYesNo().SetText(L"play_again", L"");
            dialogs->GetYesNo().Show();
        }
        mState = STATE_PLAY_AGAIN;
        return false;
    }
    // Any other refusal leaves mState alone, so the caller stays where it was.
    return false;
}

// A failed save or profile write is shown once a session, when the in-game message box is free (after
// any notice it shows), over whatever screen is up; that notice closes with its OK.
void CGame::TellUnsavedProgress()
{
    // The reports are collected on every frame and held in mUnsavedPending, so a failure is not
    // lost while the message box is busy or not yet set up.
    if (mSpyMain.TakeSaveFailure())
        mUnsavedPending = true;
    if (mProfiles && mProfiles->TakeWriteFailure())
        mUnsavedPending = true;
    GameDialogSet* dialogs = InGameDialogs(mSpyMain);
    // The flag ties the OK to this notice. Without it, the OK of another notice would be taken
    // here before the state that waits for it could see it.
    if (mUnsavedNoticeOpen && dialogs && dialogs->GetMessageBox().GetState() == CDialogOK::CMD_OK) {
        dialogs->GetMessageBox().Hide();
        mUnsavedNoticeOpen = false;
    }
    // The order of the tests matters: CanShowMessage is false without a dialog set, so the pointer
    // is used only when it is not null.
    if (!mUnsavedPending || mUnsavedTold || !CanShowMessage() || dialogs->GetMessageBox().IsVisible())
        return;
    ShowMessage(L"save_failed", kSaveFailedText);
    mUnsavedTold = true;
    mUnsavedNoticeOpen = true;
}

bool CGame::CanShowMessage()
{
    GameDialogSet* dialogs = InGameDialogs(mSpyMain);
    // A box that was never set up could not return an OK, so it counts as unusable.
    return dialogs && dialogs->GetMessageBox().GetState() != CDialogBase::STATE_NOT_SET_UP;
}

void CGame::ShowMessage(const std::wstring& stringKey, const std::wstring& fallback)
{
    GameDialogSet* dialogs = InGameDialogs(mSpyMain);
    if (!dialogs)
        return;
    std::wstring text = Qorv::GetStringResourceText(stringKey, L"", fallback.empty());
    // The string resource wins and the fallback only fills in for an empty text. "save_failed" is
    // passed with a fallback, "bad_saves" without one.
    if (text.empty())
        text = fallback;
    dialogs->GetMessageBox().SetText(text);
    dialogs->GetMessageBox().Show();
}

void CGame::UpdatePlaying(float elapsedSeconds)
{
    // Drives the game for this frame; the returned state tells whether it still runs, went back to
    // the menu or ended.
    const int32_t controller = mSpyMain.Update(elapsedSeconds);
    if (controller == CSpyMain::STATE_MENU_IDLE) {
        EnterMainMenu();
    } else if (controller == CSpyMain::STATE_GAME_OVER) {
        const std::wstring investigation = mSpyMain.GetInvestigationName();
        // The ending depends on the investigation's name: "FindAll" returns to the menu, "01"
        // shows the end picture, and other names roll the credits.
        if (investigation == L"FindAll")
            EnterMainMenu();
        else if (investigation == L"01")
            ShowEndPicture();
        else
            StartCredits();
    }
}

void CGame::StartCredits()
{
    // UpdateCredits drops the credits when they end, so each showing builds them and starts their
    // music again. If they still exist, they are just rewound.
    if (!mCredits) {
        const std::wstring music = QE_Settings::MUSIC::GetCreditsMusic();
        if (CGameIni::GetSingletonPtr()->Music && mResManager && !music.empty() &&
            !mResManager->IsSoundExist(music, L""))
            mResManager->AddOneResourceToTask(aPath(L"video:"), music, Qorv::ResKind::Sound, L"", nullptr,
                                              &kMusicGroup);
        if (!mCreditsBackground) {
            if (std::unique_ptr<Qorv::aImage> back = Qorv::aImage::CreateFromFile(aPath(L"gamedata:Credits"), L"back")) {
                mCreditsBackground = std::make_unique<Qorv::aSprite>();
                mCreditsBackground->AddFrame(1, back.get(), WholeImage(*back));
            }
        }
        mCredits = std::make_shared<UCServer>(L"gamedata:Credits/credits.ini");
        // The menu track is paused rather than stopped, so EnterMainMenu can let it go on from the
        // same place.
        PlayMusic(music, kFadeInFromStart, kFadeOutAndPause);
    }
    mMenuDialogs.GetMainMenu().Hide();
    mCredits->Restart();
    // Forgets a press left from an earlier showing, which would let a lone release end this one.
    mCreditsPressed = false;
    mState = STATE_CREDITS;
}

void CGame::UpdateCredits(float elapsedSeconds)
{
    // Missing credits count as finished, so the state leads back to the menu.
    const bool finished = !mCredits || mCredits->Update(elapsedSeconds);
    // The click that started them (ending the game, "Credits") is not one of their own.
    if (MouseButtonIs(0, Qorv::aInputServer::STATE_PRESSED))
        mCreditsPressed = true;
    // A press seen during the credits has to come before the release. If the button is already
    // held when they start and no new press is reported, letting go does not close them.
    const bool clicked = mCreditsPressed && MouseButtonIs(0, Qorv::aInputServer::STATE_RELEASED);
    if (!finished && !clicked)
        return;
    mCredits.reset();
    EnterMainMenu();
    mCreditsBackground.reset();
}

void CGame::ShowEndPicture()
{
    mState = STATE_END_PICTURE;
    // The menu dialogs are hidden so that none stays up behind the picture.
    mMenuDialogs.HideAll();
    mEndPicture.reset();
    const aPath path(QE_Settings::SURVEY_MODE::GetImage());
    std::unique_ptr<Qorv::aImage> image = Qorv::aImage::CreateFromFile(aPath(path.GetDirectory()), path.GetFileTitle());
    // Without the image the state still holds: nothing is drawn, and a mouse button leads back to
    // the menu as usual.
    if (!image)
        return;
    mEndPicture = std::make_unique<Qorv::aSprite>();
    mEndPicture->AddFrame(1, image.get(), WholeImage(*image));
}

void CGame::Quit()
{
    // A close keeps what the player did up to it (SaveBeforeQuit).
    mSpyMain.SaveBeforeQuit();
    ReleasePictures();
    // Comes after the save, which needs the investigation still loaded.
    mSpyMain.UnloadInvestigation();
    mState = STATE_QUIT;
}

void CGame::ReleasePictures()
{
    mEndPicture.reset();
    mCreditsBackground.reset();
}

Qorv::aVector2 CGame::CentredOrigin(const Qorv::aSprite& sprite) const
{
    const Qorv::aGraphServer* graphics = Graphics();
    if (!graphics)
        return {};
    // Both halves are whole numbers, so the picture lands on whole pixels. An 800 by 600 sprite on
    // a 1024 by 768 screen gives 512 - 400 = 112 and 384 - 300 = 84. A sprite wider than the
    // screen gets a negative x and is cut on both sides.
    const int x = graphics->GetScreenWidth() / 2 - sprite.GetFrameWidth() / 2;
    const int y = graphics->GetScreenHeight() / 2 - sprite.GetFrameHeight() / 2;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void CGame::DrawCentred(const Qorv::aSprite& sprite) const
{
    sprite.Draw(CentredOrigin(sprite));
}

void CGame::Render()
{
    // States not listed, such as STATE_NO_SPLASH and STATE_QUIT, draw nothing.
    switch (mState) {
    case STATE_SPLASH:
        if (mSplash)
            mSplash->Draw();
        break;
    case STATE_CREATE_LISTS: // the loading screen, a window of the GUI
    case STATE_LOADING:
    case STATE_LOADED:
    case STATE_INTRO_VIDEO:
    case STATE_MAIN_MENU:
    case STATE_PROFILES:
    case STATE_OPTIONS:
    case STATE_HELP:
    case STATE_START_PLAYING:
    case STATE_EXIT_QUESTION:
    case STATE_BONUS_OFFER:
    case STATE_OPTIONS_NOTICE:
    case STATE_DAMAGED_PROFILES_NOTICE:
    case STATE_DAMAGED_SAVE_NOTICE:
    case STATE_PLAY_AGAIN:
        if (mGuiServer)
            mGuiServer->Render();
        break;
    case STATE_CREDITS: {
        Qorv::aVector2 origin;
        if (mCreditsBackground) {
            // The credits below are drawn from the same origin, so they stay aligned with the
            // background at any screen size.
            origin = CentredOrigin(*mCreditsBackground);
            mCreditsBackground->Draw(origin);
        }
        if (mCredits)
            mCredits->Draw(origin);
        break;
    }
    case STATE_PLAYING:
        mSpyMain.Draw();
        break;
    case STATE_END_PICTURE:
        if (mEndPicture)
            DrawCentred(*mEndPicture);
        break;
    default:
        break;
    }
}

void CGame::WndProc(Qorv::Platform::Window& window, const Qorv::Platform::Msg& msg)
{
    mSpyMain.WndProc(window, msg);
}

void CGame::OnDeactivate()
{
    mSpyMain.OnDeactivate();
}

bool CGame::OnActivate()
{
    mSpyMain.OnActivate();
    CDialogOptions& options = mMenuDialogs.GetOptions();
    options.UpdateFullscreenSwitch();
    CMain* main = CMain::GetMain();
    // The result tells the caller whether full screen may be toggled now; without a main object it
    // is false.
    return main && main->CanToggleFullscreen();
}
