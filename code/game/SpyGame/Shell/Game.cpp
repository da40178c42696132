/*
 * Apart from the defaulted constructor and destructor, each method here runs SPY_PENDING() and
 * reads or writes no field. The ones with a result return a constant: STATE_CREATED for the state,
 * false for StartGame and OnActivate, and null for the two object getters.
 */
#include "game/SpyGame/Shell/Game.h"

#include "game/SpyGame/Pending.h"

CGame::CGame() = default;

CGame::~CGame() = default;

void CGame::Init(ProfilesManager*)
{
    SPY_PENDING();
}

int32_t CGame::Update(float)
{
    SPY_PENDING();
    return STATE_CREATED;
}

void CGame::Render()
{
    SPY_PENDING();
}

void CGame::CreateResLoadingLists()
{
    SPY_PENDING();
}

void CGame::LoadGui()
{
    SPY_PENDING();
}

void CGame::StartIntro()
{
    SPY_PENDING();
}

void CGame::StartCredits()
{
    SPY_PENDING();
}

void CGame::ShowEndPicture()
{
    SPY_PENDING();
}

void CGame::EnterMainMenu()
{
    SPY_PENDING();
}

bool CGame::StartGame(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void CGame::Quit()
{
    SPY_PENDING();
}

void CGame::WndProc(Qorv::Platform::Window&, const Qorv::Platform::Msg&)
{
    SPY_PENDING();
}

void CGame::OnDeactivate()
{
    SPY_PENDING();
}

bool CGame::OnActivate()
{
    SPY_PENDING();
    return false;
}

int32_t CGame::GetState() const
{
    SPY_PENDING();
    return STATE_CREATED;
}

// The result is null, so a caller has to test it before use, as with GetMainMenuDialogSet.
CSpyMain* CGame::GetSpyMain()
{
    SPY_PENDING();
    return nullptr;
}

MainMenuDialogSet* CGame::GetMainMenuDialogSet()
{
    SPY_PENDING();
    return nullptr;
}
