#pragma once
// The program's main object: creates and wires every engine server and the game object CGame, receives
// the frame loop's hooks, and takes everything down in a fixed order when the window is destroyed. One
// static instance lives in the program. Main thread only.
#include "qorv/kernel/a_application.h"
#include "qorv_base/templates/a_uncopyable.h"

#include <cstdint>
#include <string>

class CGame;
class ProfilesManager;

class CMain : public Qorv::aApplication, private Qorv::Templates::aUncopyable {
public:
    CMain();
    ~CMain() override;

    using Qorv::aApplication::Init;
    // Start-up: application, media assigns, profiles, servers, game settings, CGame; 0 on success.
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

    CGame* GetGame();
    ProfilesManager* GetProfilesManager();

    // The result with which Update asks the frame loop to close the window.
    static constexpr int kResultAbort = static_cast<int>(0x80004004u);
};

// The program's entry (seeds the random generator, mounts "gamedata:", reads "home:Game.ini" and runs the
// static CMain); returns the exit code.
int WinMain(void* instance, void* previousInstance, const wchar_t* commandLine, int showCommand);
