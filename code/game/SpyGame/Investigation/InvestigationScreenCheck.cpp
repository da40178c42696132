// The modal states wait for their window's answer. A window the layouts lack, one another screen hid, or
// one without its answer button can never answer: such a state ends at once, as the default answer would
// end it.
#include "game/SpyGame/Comics/ComicsPlayer.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogPickItems.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"
#include "game/SpyGame/Dialogs/FindAllDialogs.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Shell/DialogBase.h"

namespace {

// The dialog a modal state waits on; null for a state that waits on none (the pause waits on a plain
// window, see IsStateScreenUp).
CDialogBase* StateDialog(GameDialogSet& dialogs, FindAllDialogs& findAll, std::int32_t state)
{
    switch (state) {
    case CInvestigation::STATE_SOLVE_CONFIRM:
        return &dialogs.GetYesNo();
    case CInvestigation::STATE_FINDALL_FIRST:
        return &findAll.GetIntro();
    case CInvestigation::STATE_FINDALL_SECOND:
        return &findAll.GetFoundItem();
    case CInvestigation::STATE_KEY_ITEMS:
        return &dialogs.GetPickItems();
    case CInvestigation::STATE_COMICS:
        return &dialogs.GetComicsPlayer();
    default:
        return nullptr;
    }
}

} // namespace

bool CInvestigation::IsStateScreenUp(std::int32_t state) const
{
    if (!mDialogSet) return true;
    if (state == STATE_PAUSED) return mDialogSet->IsPauseWindowVisible();
    const CDialogBase* dialog = StateDialog(*mDialogSet, *mFindAllDialogs, state);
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
    CDialogBase* dialog = StateDialog(*mDialogSet, *mFindAllDialogs, mState);
    if (!dialog) return;
    LogWindowNotAnswerable(dialog->GetWindowName());
    switch (mState) {
    case STATE_SOLVE_CONFIRM: // as "no"
    case STATE_KEY_ITEMS:     // without the room's return jump
        mDialogSet->GetGamePanel().SetMode(CDialogSpyGamePanel::MODE_NONE);
        dialog->Hide();
        mState = PopState();
        break;
    case STATE_FINDALL_FIRST:
    case STATE_FINDALL_SECOND:
        dialog->Hide();
        mState = PopState();
        break;
    case STATE_COMICS:
        // Put away as a closed comics: the player's frame then ends the state.
        dialog->Hide();
        break;
    default:
        break;
    }
}
