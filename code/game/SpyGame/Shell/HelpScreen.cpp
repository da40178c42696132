#include "game/SpyGame/Shell/HelpScreen.h"

#include "game/SpyGame/Pending.h"

CHelpScreen::CHelpScreen() = default;

CHelpScreen::~CHelpScreen() = default;

void CHelpScreen::OneTimeInit()
{
    SPY_PENDING();
}

void CHelpScreen::Show()
{
    SPY_PENDING();
}

void CHelpScreen::Hide()
{
    SPY_PENDING();
}

bool CHelpScreen::Update(float)
{
    SPY_PENDING();
    return false;
}

void CHelpScreen::Draw()
{
    SPY_PENDING();
}
