#include "game/SpyGame/Shell/SplashManager.h"

#include "game/SpyGame/Pending.h"

SplashManager::SplashManager(const std::wstring&) {}

SplashManager::~SplashManager() = default;

void SplashManager::Start(float)
{
    SPY_PENDING();
}

bool SplashManager::Update(float)
{
    SPY_PENDING();
    return false;
}

void SplashManager::Draw()
{
    SPY_PENDING();
}

int32_t SplashManager::GetIndex() const
{
    SPY_PENDING();
    return -1;
}
