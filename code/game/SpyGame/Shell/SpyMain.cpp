/*
 * Gives the gameplay controller its identity as the serialized entity "<SpyMain>" and its
 * ownership of the help screen. InitDialogs sets that screen up and GetHelpScreen hands it out.
 * The remaining methods that return something answer with a fixed neutral value: false, null, an
 * empty name or STATE_CONSTRUCTED.
 */
#include "game/SpyGame/Shell/SpyMain.h"

#include "game/SpyGame/Pending.h"

CSpyMain::CSpyMain() : aSerializeEntity(L"<SpyMain>", true) {}

CSpyMain::~CSpyMain() = default;

void CSpyMain::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void CSpyMain::Link(CDialogOptions*)
{
    SPY_PENDING();
}

void CSpyMain::PrepareInvestigationList()
{
    SPY_PENDING();
}

void CSpyMain::InitDialogs()
{
    mHelpScreen.OneTimeInit();
    SPY_PENDING(); // the in-game dialogs
}

void CSpyMain::EnterMenuIdle()
{
    SPY_PENDING();
}

// The result is false whatever the arguments, which a caller reads as a refused start.
bool CSpyMain::StartGame(const std::wstring&, bool)
{
    SPY_PENDING();
    return false;
}

// Gives the same state as GetState, so a caller may use either one.
int32_t CSpyMain::Update(float)
{
    SPY_PENDING();
    return STATE_CONSTRUCTED;
}

void CSpyMain::Draw()
{
    SPY_PENDING();
}

bool CSpyMain::SaveGame(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool CSpyMain::SaveGameIfAllowed()
{
    SPY_PENDING();
    return false;
}

bool CSpyMain::LoadGame(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool CSpyMain::IsInvestigationAvailable(const std::wstring&, bool) const
{
    SPY_PENDING();
    return false;
}

bool CSpyMain::CheckFullscreenSwitch()
{
    SPY_PENDING();
    return false;
}

void CSpyMain::EndGame()
{
    SPY_PENDING();
}

bool CSpyMain::NextInvestigation()
{
    SPY_PENDING();
    return false;
}

void CSpyMain::UnloadInvestigation()
{
    SPY_PENDING();
}

void CSpyMain::WndProc(Qorv::Platform::Window&, const Qorv::Platform::Msg&)
{
    SPY_PENDING();
}

void CSpyMain::OnDeactivate()
{
    SPY_PENDING();
}

void CSpyMain::OnActivate()
{
    SPY_PENDING();
}

int32_t CSpyMain::GetState() const
{
    SPY_PENDING();
    return STATE_CONSTRUCTED;
}

std::wstring CSpyMain::GetInvestigationName() const
{
    SPY_PENDING();
    return {};
}

GameDialogSet* CSpyMain::GetGameDialogSet()
{
    SPY_PENDING();
    return nullptr;
}

// Points at a member, so it is never null, stays valid as long as the controller lives and must
// not be deleted by the caller.
CHelpScreen* CSpyMain::GetHelpScreen()
{
    return &mHelpScreen;
}

// Null is a regular result here, so callers have to test the pointer before use; the same holds
// for the two managers below and the dialog set above.
CInvestigation* CSpyMain::GetInvestigation()
{
    SPY_PENDING();
    return nullptr;
}

CRoomsManager* CSpyMain::GetRoomsManager()
{
    SPY_PENDING();
    return nullptr;
}

CPersonagesManager* CSpyMain::GetPersonagesManager()
{
    SPY_PENDING();
    return nullptr;
}

void SerializeStringPair(Qorv::aSerialize::aSerializeUnit&, std::pair<std::wstring, std::wstring>&)
{
    SPY_PENDING();
}
