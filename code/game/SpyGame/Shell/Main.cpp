/*
 * Defines the application hooks, each of which runs SPY_PENDING() first. WndProc, OnDeactivate and
 * OnActivate then pass on to aApplication, while the others return constants or nothing.
 */
#include "game/SpyGame/Shell/Main.h"

#include "game/SpyGame/Pending.h"

CMain::CMain() = default;

CMain::~CMain() = default;

// Returns 1, which a caller must take as failure because 0 is the success value.
int CMain::Init(const std::wstring&, void*, const wchar_t*, const std::wstring&)
{
    SPY_PENDING();
    return 1;
}

int CMain::Shutdown()
{
    SPY_PENDING();
    return 0;
}

intptr_t CMain::WndProc(Qorv::Platform::Window& window, const Qorv::Platform::Msg& msg)
{
    SPY_PENDING();
    return Qorv::aApplication::WndProc(window, msg);
}

bool CMain::CanToggleFullscreen()
{
    SPY_PENDING();
    return false;
}

// The result is negative, so a frame loop that honours it closes the window on the first update.
int CMain::Update()
{
    SPY_PENDING();
    return kResultAbort;
}

int CMain::Render()
{
    SPY_PENDING();
    return 0;
}

void CMain::OnDeactivate()
{
    SPY_PENDING();
    Qorv::aApplication::OnDeactivate();
}

void CMain::OnActivate()
{
    SPY_PENDING();
    Qorv::aApplication::OnActivate();
}

void CMain::OnVideoModeChanged()
{
    SPY_PENDING();
}

CGame* CMain::GetGame()
{
    SPY_PENDING();
    return nullptr;
}

ProfilesManager* CMain::GetProfilesManager()
{
    SPY_PENDING();
    return nullptr;
}

int WinMain(void*, void*, const wchar_t*, int)
{
    SPY_PENDING();
    return 0;
}
