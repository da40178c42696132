#include "game/SpyGame/CutScenes/CutSceneVideo.h"

#include "game/SpyGame/Pending.h"

CCutSceneVideo::CCutSceneVideo() = default;

CCutSceneVideo::~CCutSceneVideo() = default;

bool CCutSceneVideo::Load(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

void CCutSceneVideo::Close()
{
    SPY_PENDING();
}

void CCutSceneVideo::Start()
{
    SPY_PENDING();
}

bool CCutSceneVideo::IsPlaying() const
{
    SPY_PENDING();
    return false;
}

void CCutSceneVideo::Stop()
{
    SPY_PENDING();
}

void CCutSceneVideo::SetPause(bool)
{
    SPY_PENDING();
}

bool CCutSceneVideo::IsPaused() const
{
    SPY_PENDING();
    return false;
}

bool CCutSceneVideo::Update(float)
{
    SPY_PENDING();
    return false;
}

void CCutSceneVideo::Draw(const Qorv::aVector2&, const Qorv::aVector2&)
{
    SPY_PENDING();
}

float CCutSceneVideo::GetTotalTime() const
{
    SPY_PENDING();
    return 0.0f;
}

float CCutSceneVideo::GetTime() const
{
    SPY_PENDING();
    return 0.0f;
}

void CCutSceneVideo::Seek(float) {}

std::uint16_t CCutSceneVideo::GetWidth() const
{
    SPY_PENDING();
    return 0;
}

std::uint16_t CCutSceneVideo::GetHeight() const
{
    SPY_PENDING();
    return 0;
}

const std::vector<std::wstring>* CCutSceneVideo::GetSubtitleLines() const
{
    SPY_PENDING();
    return nullptr;
}
