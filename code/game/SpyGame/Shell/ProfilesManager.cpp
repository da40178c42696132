#include "game/SpyGame/Shell/ProfilesManager.h"

#include "game/SpyGame/Pending.h"

ProfilesManager::ProfilesManager() : aSerializeEntity(L"<profiles>", false) {}

ProfilesManager::~ProfilesManager() = default;

void ProfilesManager::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}

void ProfilesManager::OneTimeInit(Qorv::GUI::Widget*)
{
    SPY_PENDING();
}

int ProfilesManager::GetCount() const
{
    SPY_PENDING();
    return 0;
}

void ProfilesManager::Save()
{
    SPY_PENDING();
}

void ProfilesManager::Load()
{
    SPY_PENDING();
}

bool ProfilesManager::Open(bool)
{
    SPY_PENDING();
    return false;
}

bool ProfilesManager::IsClosed() const
{
    SPY_PENDING();
    return true;
}

bool ProfilesManager::HasLoadFailed() const
{
    SPY_PENDING();
    return false;
}
