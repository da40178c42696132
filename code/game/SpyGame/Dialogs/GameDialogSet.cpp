#include "game/SpyGame/Dialogs/GameDialogSet.h"

#include "game/SpyGame/Comics/ComicsPlayer.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Dialogs/DialogConfirmSaveExit.h"
#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/DialogHint.h"
#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Pending.h"

GameDialogSet::GameDialogSet()
    : mGamePanel(std::make_unique<CDialogSpyGamePanel>()),
      mInGameMenu(std::make_unique<CDialogInGameMenu>()),
      mCompleteMsg(std::make_unique<CInvestigationCompleteMsg>()),
      mHintDialog(std::make_unique<CDialogHint>()),
      mConfirmSaveExit(std::make_unique<CDialogConfirmSaveExit>()),
      mScenePlayer(std::make_unique<CScenePlayer>()),
      mTipManager(std::make_unique<CTipManager>()),
      mYesNo(std::make_unique<CDialogYesNo>()),
      mMessageBox(std::make_unique<CDialogOK>()),
      mPickItems(std::make_unique<CDialogPickItems>()),
      mSpeechManager(std::make_unique<CPersSpeechManager>()),
      mComicsPlayer(std::make_unique<CComicsPlayer>()),
      mConversation(std::make_unique<CDialogEventsAndSpeakPers>())
{
}

GameDialogSet::~GameDialogSet() = default;

void GameDialogSet::Init()
{
    SPY_PENDING();
}

void GameDialogSet::Update(float)
{
    SPY_PENDING();
}

void GameDialogSet::Draw()
{
    SPY_PENDING();
}

void GameDialogSet::HideAll()
{
    SPY_PENDING();
}

void GameDialogSet::HideAllAndGamePanel()
{
    SPY_PENDING();
}

void GameDialogSet::ShowPauseWindow(bool)
{
    SPY_PENDING();
}

bool GameDialogSet::IsPauseWindowVisible() const
{
    SPY_PENDING();
    return false;
}
