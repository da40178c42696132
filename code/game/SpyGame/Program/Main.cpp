/*
 * Mounts the game data, reads the settings and runs one main object from start-up to exit code.
 * WinMain sets up the file system and Game.ini first, because the start-up steps read both; Init
 * then brings up the profiles, graphics, sound, input, GUI and finally the game. Each frame,
 * Update passes a limited time step to the game and Render draws it between the scene calls. A
 * failed start and a normal shutdown share ReleaseServers, so the order of destruction is kept in
 * one place.
 */
#include "game/SpyGame/Program/Main.h"

#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "game/SpyGame/Shell/Profile.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_string_file.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_shell.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_cmd_line.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"

#include <algorithm>

namespace {

using Qorv::aFileSystem::aPath;

constexpr uint32_t kBuildNumber = 395;
constexpr int kIconResource = 101;
const wchar_t* const kIconPicture = L"gamedata:icon.png";

// The addresses the program opens when it ends: only the web, never a file or a program named by data.
bool IsWebAddress(const std::wstring& url)
{
    const std::wstring lower = Qorv::Text::ToLower(url);
    return lower.rfind(L"http://", 0) == 0 || lower.rfind(L"https://", 0) == 0;
}

} // namespace

CMain::CMain() = default;

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// destroying them needs the complete types.
CMain::~CMain() = default;

// Gives null when no application exists or when it is of another class, so callers have to check.
CMain* CMain::GetMain()
{
    return dynamic_cast<CMain*>(Qorv::aApplication::GetApplication());
}

// Every step after the base start-up leaves through the fail helper on an error, so a non-zero
// result means nothing created here is left behind.
int CMain::Init(const std::wstring& productName, void* instance, const wchar_t* commandLine,
                const std::wstring& companyName)
{
    // Nothing of this class exists yet, so the base result is returned as it is, without a message
    // or a release.
    if (const int result = Qorv::aApplication::Init(productName, instance, commandLine, companyName, true); result != 0)
        return result;
    Qorv::Log::LogMessage(Qorv::FormatWString(L"Retail build: %u compilation of %S, %S", kBuildNumber, __DATE__, __TIME__));

    // Servers go before the application's own shutdown, the same order as in Shutdown.
    const auto fail = [this](uint32_t code) {
        FatalError(code);
        ReleaseServers();
        Qorv::aApplication::Shutdown();
        return static_cast<int>(code);
    };
    if (!Qorv::aFileSystem::aFileSys::IsDirExist(aPath(L"gamedata:"))) {
        Qorv::Log::LogError(L"CMain::Init(). Error, no game data: neither \"home:GameData\" nor "
                            L"\"home:GameData.pak\" could be read.");
        return fail(kResultNoGameData);
    }

    SetMediaAssigns();
    mCmdLine = std::make_unique<Qorv::aCmdLine>(commandLine);
    // Loaded before the window is made, since CreateGraphServer takes the full-screen and vsync
    // choices from the current profile.
    mProfiles.Load();
    const std::wstring title = WindowTitle(productName);
    const CGameIni& ini = *CGameIni::GetSingletonPtr();
    mDisplayWidth = ini.ScrWidth;
    mDisplayHeight = ini.ScrHeight;

    if (const uint32_t code = CreateGraphServer(title); code != 0)
        return fail(code);
    mGraph->mShowFps = ini.ShowFPS;
    mGraph->mFpsTextX = 0;
    mGraph->mFpsTextY = 0;
    mGraph->UseSystemAnalogCursor(false);
    // Needs the finished graphics server, whose real mode may differ from the one asked for.
    WriteBackFullscreen();

    mResManager = std::make_unique<Qorv::aResManager>();
    mResManager->SetLoadAccelarationMode(Qorv::aResManager::AccelMaxSpeed);
    mMusicPlayer = std::make_unique<Qorv::aMusicPlayer>(1.0f);
    new Qorv::aInputServer(); // registers itself with the application, which deletes it
    mGuiServer = std::make_unique<Qorv::GUI::Server>();
    QE_Settings::Load(L"gamedata:quest_engine.ini");
    // Comes last, once the resource manager, music player, input server and GUI exist.
    mGame = std::make_unique<CGame>();
    mGame->Init(&mProfiles);
    return 0;
}

void CMain::SetMediaAssigns()
{
    // The "ambients" entry is defined through "sounds", which stands before it; "branding" alone
    // lies outside "gamedata:".
    static const wchar_t* const kAssigns[][2] = {
        {L"images", L"gamedata:Images"}, {L"sounds", L"gamedata:Sounds"},       {L"ambients", L"sounds:Ambient"},
        {L"music", L"gamedata:Music"},   {L"cursors", L"gamedata:Cursors"},     {L"comics", L"gamedata:Comics"},
        {L"particles", L"gamedata:Particles"}, {L"video", L"gamedata:Video"}, {L"fonts", L"gamedata:Fonts"},
        {L"gui", L"gamedata:GUI"},       {L"branding", L"home:branding"},
    };
    Qorv::aFileSystem::aFSCore* core = Qorv::aFileSystem::aFSCore::GetInstance();
    for (const auto& [name, target] : kAssigns) core->SetAssign(name, aPath(target));
}

// The first line of the data's name file wins; a file that is missing or has no lines leaves the
// product name.
std::wstring CMain::WindowTitle(const std::wstring& productName) const
{
    Qorv::aFileSystem::aStringFile names;
    if (names.LoadFromFile(aPath(L"gamedata:text/App_name.txt"), false, 0) && names.GetLineCount() > 0)
        return names.GetLine(0);
    return productName;
}

// The constructor reports failure by throwing a result code, which is turned into a return value
// here; mGraph then stays null, which ReleaseServers accepts.
uint32_t CMain::CreateGraphServer(const std::wstring& title)
{
    const Profile& options = Profile::GetCurrent();
    try {
        mGraph = std::make_unique<Qorv::aGraphServer>(
            static_cast<uint16_t>(mDisplayWidth), static_cast<uint16_t>(mDisplayHeight), options.IsFullscreen(),
            CGameIni::GetSingletonPtr()->HiColor, title, kIconResource, options.IsVSync(), true);
    } catch (uint32_t code) {
        Qorv::Log::LogError(Qorv::FormatWString(L"CMain::Init(). Error, the graphics server failed: 0x%08X", code));
        return code;
    }
    // Linux has no icon resources in the program file: the icon is a picture of the game data.
    mGraph->SetWindowIcon(aPath(kIconPicture));
    return 0;
}

// Stores the mode really in use. A window on a landscape desktop too small for the display size is
// recorded as full screen instead, for example 1024 x 768 on a desktop 720 lines high.
void CMain::WriteBackFullscreen()
{
    Profile& options = Profile::GetCurrent();
    options.SetFullscreen(mGraph->IsFullscreen());
    if (!mGraph->IsFullscreen() && !mGraph->IsPortrait() &&
        !mGraph->IsModeFitting(static_cast<uint16_t>(mDisplayWidth), static_cast<uint16_t>(mDisplayHeight)))
        options.SetFullscreen(true);
}

// Profiles are saved while everything still exists. Only a negative result of the base is passed
// on; a positive one becomes 0.
int CMain::Shutdown()
{
    mProfiles.Save();
    OpenExitAddress();
    ReleaseServers();
    const int result = Qorv::aApplication::Shutdown();
    return result < 0 ? result : 0;
}

void CMain::OpenExitAddress()
{
    const std::wstring url = QE_Settings::SURVEY_MODE::GetURL();
    if (url.empty())
        return;
    if (!IsWebAddress(url)) {
        Qorv::Log::LogError(L"CMain::Shutdown(). Error, the exit address \"" + url +
                            L"\" is not an http or https address; it is not opened.");
        return;
    }
    if (!Qorv::OpenUrlInBrowser(url))
        Qorv::Log::LogError(L"CMain::Shutdown(). Error, the browser did not open \"" + url + L"\".");
}

// The game goes first because it uses the servers, and the graphics server outlives the resources,
// GUI and input. Every step copes with a part that was never created, as after a start-up that
// failed halfway.
void CMain::ReleaseServers()
{
    mGame.reset();
    mGuiServer.reset();
    if (mMusicPlayer)
        mMusicPlayer->StopMusic(0);
    mMusicPlayer.reset();
    mResManager.reset();
    if (GetInputServer())
        DeleteInputServer();
    mGraph.reset();
    mCmdLine.reset();
}

// The game sees the message first, but cannot hold it back from the application.
intptr_t CMain::WndProc(Qorv::Platform::Window& window, const Qorv::Platform::Msg& msg)
{
    if (mGame)
        mGame->WndProc(window, msg);
    return Qorv::aApplication::WndProc(window, msg);
}

// Also false before the graphics server exists.
bool CMain::CanToggleFullscreen()
{
    if (!mGraph)
        return false;
    return mGraph->IsModeFitting(static_cast<uint16_t>(mDisplayWidth), static_cast<uint16_t>(mDisplayHeight)) &&
           !mGraph->IsPortrait();
}

int CMain::Update()
{
    // At 60 frames a second the step of about 0.017 passes unchanged; after a stall of 0.5 seconds
    // the game advances by 0.04 only.
    mFrameTime = std::min(static_cast<float>(mGameTimer.GetElapsedSeconds()), kMaxFrameTime);
    // Restarted at once, so the time spent in this update counts towards the next frame.
    mGameTimer.Reset();
    if (mMusicPlayer)
        mMusicPlayer->Update(mFrameTime);
    if (mGame && mGame->Update(mFrameTime) == CGame::STATE_QUIT)
        return kResultAbort;
    return 0;
}

int CMain::Render()
{
    // When the scene cannot begin, the frame is skipped and endScene is not called either.
    if (mGraph && mGraph->beginScene()) {
        if (mGame)
            mGame->Render();
        mGraph->endScene();
    }
    return 0;
}

void CMain::OnDeactivate()
{
    Qorv::aApplication::OnDeactivate();
    if (mGame)
        mGame->OnDeactivate();
}

void CMain::OnActivate()
{
    Qorv::aApplication::OnActivate();
    if (mGame)
        mGame->OnActivate();
}

// Keeps the profile in step with a mode switched while the program runs, so the next start uses
// it.
void CMain::OnVideoModeChanged()
{
    if (mGraph)
        Profile::GetCurrent().SetFullscreen(mGraph->IsFullscreen());
}

CGame* CMain::GetGame()
{
    return mGame.get();
}

ProfilesManager* CMain::GetProfilesManager()
{
    return &mProfiles;
}

int WinMain(void* instance, void*, const wchar_t* commandLine, int)
{
    Qorv::SRand(Qorv::GetTickCount());
    auto core = std::make_unique<Qorv::aFileSystem::aFSCore>();
    core->Init();
    auto ini = std::make_unique<CGameIni>();
    ini->Load(L"home:Game.ini");

    core->SetAssign(L"gamedata", aPath(L"home:GameData"));
    // A language such as "DE" adds the folder "home:DE" and the archive "home:DE.pak" to
    // "gamedata:"; an empty name or "INT" adds neither.
    if (!ini->Language.empty() && ini->Language != L"INT") {
        Qorv::aFileSystem::aFileSys::AddContainer(L"gamedata:", aPath(L"home:" + ini->Language));
        Qorv::aFileSystem::aFileSys::AddContainer(L"gamedata:", aPath(L"home:" + ini->Language + L".pak"));
    }
    Qorv::aFileSystem::aFileSys::AddContainer(L"gamedata:", aPath(L"home:GameData.pak"));

    int exitCode = 0;
    {
        // The inner block ends the main object's life before the file system below is shut down.
        CMain main;
        const int result = main.Init(L"SPY2", instance, commandLine, L"Quillfen Games");
        if (result == 0)
            exitCode = main.Run();
        else if (result != 1) // 1: another copy runs and was brought to the front
            exitCode = result;
    }
    core->Shutdown();
    ini.reset();
    core.reset();
    return exitCode;
}
