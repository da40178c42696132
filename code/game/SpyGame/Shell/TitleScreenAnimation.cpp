#include "game/SpyGame/Shell/TitleScreenAnimation.h"

#include "game/SpyGame/Pending.h"

TitleScreenAnimation::TitleScreenAnimation() = default;

TitleScreenAnimation::~TitleScreenAnimation() = default;

void TitleScreenAnimation::Load(Qorv::aFileSystem::aOptionsFile&)
{
    SPY_PENDING();
}

void TitleScreenAnimation::Update(float)
{
    SPY_PENDING();
}

void TitleScreenAnimation::Draw(const Qorv::aVector2&)
{
    SPY_PENDING();
}
