#include "game/SpyGame/Personages/PersonagesManager.h"

#include "game/SpyGame/Pending.h"
#include "game/SpyGame/Personages/Personage.h"

CPersonagesManager::CPersonagesManager() : aSerializeEntity(L"<PersonagesManager>") {}

CPersonagesManager::~CPersonagesManager() = default;

void CPersonagesManager::CreatePersonages(const Qorv::aFileSystem::aOptionsFile&, GameDialogSet*, CRoomsManager*)
{
    SPY_PENDING();
}

void CPersonagesManager::LoadRoomAiForAll(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

void CPersonagesManager::LoadInvestigationAi(const std::wstring&, const std::wstring&)
{
    SPY_PENDING();
}

CPersonage* CPersonagesManager::Begin(bool)
{
    SPY_PENDING();
    return nullptr;
}

CPersonage* CPersonagesManager::FindPersonage(const std::wstring&) const
{
    SPY_PENDING();
    return nullptr;
}

bool CPersonagesManager::SelectPersonage(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void CPersonagesManager::Clear()
{
    SPY_PENDING();
}

void CPersonagesManager::HoldGamePanel()
{
    SPY_PENDING();
}

ISpyPool* CPersonagesManager::GetISpyPool(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}

void CPersonagesManager::RegenerateISpyPool(const std::wstring&)
{
    SPY_PENDING();
}

void CPersonagesManager::InitISpyPools(bool)
{
    SPY_PENDING();
}

void CPersonagesManager::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

CDialogSpyGamePanel* CPersonagesManager::GetGamePanel() const
{
    SPY_PENDING();
    return nullptr;
}
