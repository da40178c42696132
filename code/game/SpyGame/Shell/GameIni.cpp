#include "game/SpyGame/Shell/GameIni.h"

#include "game/SpyGame/Pending.h"

void CGameIni::Load(const std::wstring&)
{
    SPY_PENDING();
}
