// The modal states wait for their window's answer. A window the layouts lack, one another screen hid, or
// one without its answer button can never answer: such a state ends at once, as the default answer would
// end it.
#include "game/SpyGame/Comics/ComicsPlayer.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Shell/DialogBase.h"

CDialogBase* CInvestigation::StateScreen(std::int32_t state) const
{
    if (!mDialogSet) return nullptr;
    switch (state) {
    case STATE_SUBJECTS:
        return &mDialogSet->GetConversation();
    case STATE_SOLVE_CONFIRM:
        return &mDialogSet->GetYesNo();
    case STATE_FINDALL_FIRST:
        return &mFindAllDialogs->GetIntro();
    case STATE_FINDALL_SECOND:
        return &mFindAllDialogs->GetFoundItem();
    case STATE_MENU:
        return &mDialogSet->GetInGameMenu();
    case STATE_KEY_ITEMS:
        return &mDialogSet->GetPickItems();
    case STATE_VIDEO:
        return &mDialogSet->GetScenePlayer();
    case STATE_COMICS:
        return &mDialogSet->GetComicsPlayer();
    default:
        return nullptr;
    }
}

bool CInvestigation::IsStateScreenUp(std::int32_t state) const
{
    if (!mDialogSet) return true;
    if (state == STATE_PAUSED) return mDialogSet->IsPauseWindowVisible();
    const CDialogBase* dialog = StateScreen(state);
    return !dialog || dialog->CanBeAnswered();
}

void CInvestigation::EndStateUnanswered()
{
    if (!mDialogSet) return;
    if (mState == STATE_PAUSED) {
        LogWindowNotAnswerable(GameDialogSet::kPauseWindowName);
        SetPause(false);
        return;
    }
    CDialogBase* dialog = StateScreen(mState);
    if (!dialog) return;
    LogWindowNotAnswerable(dialog->GetWindowName());
    switch (mState) {
    case STATE_SOLVE_CONFIRM: // as "no"
    case STATE_KEY_ITEMS:     // without the room's return jump
        mDialogSet->GetGamePanel().SetMode(CDialogSpyGamePanel::MODE_NONE);
        dialog->Hide();
        LeaveState(mState);
        break;
    case STATE_FINDALL_FIRST:
    case STATE_FINDALL_SECOND:
        dialog->Hide();
        LeaveState(mState);
        break;
    case STATE_COMICS:
        // Put away as a closed comics: the player's frame then ends the state.
        dialog->Hide();
        break;
    default:
        break;
    }
}
