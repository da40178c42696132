/*
 * Forwards set-up, hiding and the per-frame update to its three members; the GUI server is updated
 * first, so the hint then asks it for the widget under the mouse within the same frame.
 */
#include "game/SpyGame/Shell/MainMenuDialogSet.h"

#include "qorv/gui/a_guiserver.h"

MainMenuDialogSet::MainMenuDialogSet() = default;

MainMenuDialogSet::~MainMenuDialogSet() = default;

void MainMenuDialogSet::Init(GameDialogSet* gameDialogs)
{
    mMainMenu.Build(gameDialogs);
    mOptions.OneTimeInit();
    mPopUpHint.Init();
}

void MainMenuDialogSet::HideAll()
{
    mMainMenu.Hide();
    mOptions.Hide();
    mPopUpHint.Hide();
}

void MainMenuDialogSet::Update(float frameSeconds)
{
    if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr())
        gui->Update(frameSeconds);
    mPopUpHint.Update(frameSeconds);
    mMainMenu.Update(frameSeconds);
    mOptions.Update(frameSeconds);
}
