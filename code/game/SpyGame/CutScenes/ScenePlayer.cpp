#include "game/SpyGame/CutScenes/ScenePlayer.h"

#include "game/SpyGame/Pending.h"

CScenePlayer::CScenePlayer() = default;

CScenePlayer::~CScenePlayer() = default;

void CScenePlayer::OneTimeInit()
{
    SPY_PENDING();
}

void CScenePlayer::Hide()
{
    SPY_PENDING();
}

void CScenePlayer::ShowAndPlayVideo(const std::wstring&, bool)
{
    SPY_PENDING();
}

void CScenePlayer::Update(float)
{
    SPY_PENDING();
}

void CScenePlayer::ReadExtPlaySettings(const std::wstring&)
{
    SPY_PENDING();
}

void CScenePlayer::GoToNextKeyFrame()
{
    SPY_PENDING();
}
