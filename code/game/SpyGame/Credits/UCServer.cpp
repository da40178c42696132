#include "game/SpyGame/Credits/UCServer.h"

#include "game/SpyGame/Pending.h"

UCServer::UCServer(const std::wstring&, UC::Camera*)
{
    SPY_PENDING();
}

UCServer::~UCServer() = default;

void UCServer::Restart()
{
    SPY_PENDING();
}

// Without a presentation there is nothing to wait for: the credits end at once.
bool UCServer::Update(float)
{
    SPY_PENDING();
    return true;
}

void UCServer::Draw(const Qorv::aVector2&)
{
    SPY_PENDING();
}
