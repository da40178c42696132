#include "game/SpyGame/Comics/ComicsPlayer.h"

#include "game/SpyGame/Pending.h"

CComicsPlayer::CComicsPlayer() = default;

CComicsPlayer::~CComicsPlayer() = default;

void CComicsPlayer::OneTimeInit()
{
    SPY_PENDING();
}

void CComicsPlayer::Show()
{
    SPY_PENDING();
}

void CComicsPlayer::Hide()
{
    SPY_PENDING();
}

bool CComicsPlayer::Open(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void CComicsPlayer::Update(float)
{
    SPY_PENDING();
}

void CComicsPlayer::Stop()
{
    SPY_PENDING();
}
