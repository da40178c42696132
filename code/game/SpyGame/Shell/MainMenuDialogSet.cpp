#include "game/SpyGame/Shell/MainMenuDialogSet.h"

#include "game/SpyGame/Pending.h"

MainMenuDialogSet::MainMenuDialogSet() = default;

MainMenuDialogSet::~MainMenuDialogSet() = default;

void MainMenuDialogSet::Init(GameDialogSet*)
{
    SPY_PENDING();
}

void MainMenuDialogSet::HideAll()
{
    SPY_PENDING();
}

void MainMenuDialogSet::Update(float)
{
    SPY_PENDING();
}
