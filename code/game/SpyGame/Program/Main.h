#pragma once
// The program's main object: creates and wires every engine server and the game object CGame, receives
// the frame loop's hooks, and takes everything down in a fixed order when the window is destroyed. One
// instance lives for each run of WinMain (reached through aApplication::GetApplication). Main thread only.
#include "game/SpyGame/Shell/ProfilesManager.h"
#include "qorv/kernel/a_application.h"
#include "qorv/util/a_timer.h"
#include "qorv_base/templates/a_uncopyable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv {
class aCmdLine;
class aGraphServer;
class aMusicPlayer;
class aResManager;
namespace GUI {
class Server;
}
} // namespace Qorv

class CGame;

class CMain : public Qorv::aApplication, private Qorv::Templates::aUncopyable {
public:
    CMain();
    ~CMain() override;

    using Qorv::aApplication::Init;
    // Start-up: application, media assigns, profiles, servers, game settings, CGame; 0 on success, 1 when
    // another copy runs, else the failing step's result code (its message already shown, everything
    // created so far taken down again).
    int Init(const std::wstring& productName, void* instance, const wchar_t* commandLine,
             const std::wstring& companyName);
    // Saves the profiles, opens the exit address, destroys everything created by Init.
    int Shutdown() override;
    intptr_t WndProc(Qorv::Platform::Window& window, const Qorv::Platform::Msg& msg) override;
    // The display size fits the desktop and the display is not in portrait orientation.
    bool CanToggleFullscreen() override;
    // 0, or E_ABORT (negative) once the game has reached its quit state.
    int Update() override;
    int Render() override;
    void OnDeactivate() override;
    void OnActivate() override;
    void OnVideoModeChanged() override;

    // The running program's main object, or null.
    static CMain* GetMain();

    CGame* GetGame();
    ProfilesManager* GetProfilesManager();
    int32_t GetDisplayWidth() const { return mDisplayWidth; }
    // The time the last update advanced the game by (after the clamp).
    float GetFrameTime() const { return mFrameTime; }
    int32_t GetDisplayHeight() const { return mDisplayHeight; }

    // The result with which Update asks the frame loop to close the window.
    static constexpr int kResultAbort = static_cast<int>(0x80004004u);
    // Start-up without game data ("home:GameData" nor "home:GameData.pak"): the result of a missing file.
    static constexpr uint32_t kResultNoGameData = 0x80070002u;
    // Frames never advance the game by more than this (a dragged window, a breakpoint).
    static constexpr float kMaxFrameTime = 0.04f;

private:
    void SetMediaAssigns();
    std::wstring WindowTitle(const std::wstring& productName) const;
    // Step 8: the graphics server, or the result code its creation raised (0 on success).
    uint32_t CreateGraphServer(const std::wstring& title);
    void WriteBackFullscreen();
    // Destroys what Init created, in the shut-down order; each only when it exists.
    void ReleaseServers();
    void OpenExitAddress();

    std::unique_ptr<Qorv::aCmdLine> mCmdLine;
    int32_t mDisplayWidth = 1024;
    int32_t mDisplayHeight = 768;
    std::unique_ptr<Qorv::aGraphServer> mGraph;
    // The input server is owned through the application's side (aApplication::DeleteInputServer).
    std::unique_ptr<Qorv::GUI::Server> mGuiServer;
    Qorv::aTimer mGameTimer;
    float mFrameTime = 0.0f;
    std::unique_ptr<Qorv::aResManager> mResManager;
    std::unique_ptr<Qorv::aMusicPlayer> mMusicPlayer;
    std::unique_ptr<CGame> mGame;
    ProfilesManager mProfiles;
};

// The program's entry (seeds the random generator, mounts "gamedata:", reads "home:Game.ini" and runs the
// main object); returns the exit code: the frame loop's result, 0 when another copy was running, the
// start-up failure's result code otherwise.
int WinMain(void* instance, void* previousInstance, const wchar_t* commandLine, int showCommand);
