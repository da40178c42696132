/*
 * Each command copies the pointers and arguments it needs from the context when it is built, and
 * its Execute or Update later passes them to the game panel, the investigation, the global map or
 * a room. Where IsValid demands a pointer, Execute may use it without a test; commands that stay
 * valid without it test it when they run. The star command spans several updates and keeps its
 * progress in a member, while the others finish in one Execute.
 */
#include "game/SpyGame/Events/InterfaceCommands.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomItemFlights.h"
#include "qorv/log/a_log.h"

// ---- Game panel ------------------------------------------------------------------------------------

BasePlayGamGUIOp::BasePlayGamGUIOp(OperationContext& context) : mDialogSet(context.mDialogSet) {}

void HideGamePanel::Execute()
{
    if (mDialogSet) mDialogSet->GetGamePanel().Hide();
}

void ShowGamePanel::Execute()
{
    if (mDialogSet) mDialogSet->GetGamePanel().Show();
}

void ShowInventoryPanel::Execute()
{
    if (mDialogSet) mDialogSet->GetGamePanel().ShowInventoryTab();
}

void HideInventoryPanel::Execute()
{
    if (mDialogSet) mDialogSet->GetGamePanel().ShowTasksTab();
}

// No null test is needed: IsValid of this class demands the dialog set, and the two flash commands
// derive from it to get the same rule.
void ShowTaskPanel::Execute() { mDialogSet->GetGamePanel().ShowTasks(true, false); }

void SetFlashForMap::Execute() { mDialogSet->GetGamePanel().SetFlashForMap(true); }

void RemFlashForMap::Execute() { mDialogSet->GetGamePanel().SetFlashForMap(false); }

SPY_SCRIPT_COMMAND(HideGamePanel);
SPY_SCRIPT_COMMAND(ShowGamePanel);
SPY_SCRIPT_COMMAND(ShowInventoryPanel);
SPY_SCRIPT_COMMAND(HideInventoryPanel);
SPY_SCRIPT_COMMAND(ShowTaskPanel);
SPY_SCRIPT_COMMAND(SetFlashForMap);
SPY_SCRIPT_COMMAND(RemFlashForMap);

// ---- Investigation screens and the map button ------------------------------------------------------

ShowSurveyDialog::ShowSurveyDialog(OperationContext& context) : mInvestigation(context.mInvestigation) {}

void ShowSurveyDialog::Execute()
{
    // Tested here because this class does not override IsValid to demand an investigation.
    if (mInvestigation) mInvestigation->ShowSurveyDialog();
}

ShowKeyItems::ShowKeyItems(OperationContext& context)
    : mInvestigation(context.mInvestigation), mRoom(context.mOwnerRoom), mText(context.GetParam(0, {}))
{
}

void ShowKeyItems::Execute()
{
    // Shown once: started again while they run or wait, they keep what they gathered.
    if (!mInvestigation->IsShowingKeyItems()) mRoom->ShowKeyItems(mText);
    // Called on a repeat too; only the gathering above is skipped then.
    mInvestigation->ShowKeyItems();
}

// BaseInvOp::IsValid already demands the investigation, so both button commands use it directly.
void EnableMapButton::Execute() { mInvestigation->SetMapButtonEnabled(true, false); }

void DisableMapButton::Execute() { mInvestigation->SetMapButtonEnabled(false, false); }

SPY_SCRIPT_COMMAND(ShowSurveyDialog);
SPY_SCRIPT_COMMAND(ShowKeyItems);
SPY_SCRIPT_COMMAND(EnableMapButton);
SPY_SCRIPT_COMMAND(DisableMapButton);

// ---- Global map locations --------------------------------------------------------------------------

cBaseMapOp::cBaseMapOp(OperationContext& context)
    : mMap(context.mInvestigation ? dynamic_cast<CGlobalMap*>(context.mInvestigation->GetGlobalMap()) : nullptr),
      mLocation(context.GetParam(0, {})), mResetTarget(context.GetArgBool(1, true)), mNew(context.GetArgBool(2, true))
{
}

// The map pointer is null when the investigation's map is of another type, not only when there is
// none; IsValid rejects both cases. A line with just a location passes true for both trailing
// flags.
void EnableRoomOnMap::Execute() { mMap->SetVisibleLocation(mLocation, true, mResetTarget, mNew); }

void DisableRoomOnMap::Execute() { mMap->SetVisibleLocation(mLocation, false, mResetTarget, mNew); }

SPY_SCRIPT_COMMAND(EnableRoomOnMap);
SPY_SCRIPT_COMMAND(DisableRoomOnMap);
SPY_SCRIPT_COMMAND(LockRoomOnMap);
SPY_SCRIPT_COMMAND(UnLockRoomOnMap);

// ---- Flights and bursts to the map -----------------------------------------------------------------

cBaseMakeStars::cBaseMakeStars(OperationContext& context, CSpyItem* item, CRoomBase* room)
    : mDialogSet(context.mDialogSet), mRoom(room), mItem(item)
{
}

void cBaseMakeStars::GetTargetRect(Qorv::aShortRect&) const {}

// Runs in three phases: the first call starts the sound and the flight, later calls return true
// while the item is under way, and the last one hides it, starts the burst and returns false to
// release the script.
bool cBaseMakeStars::Update(float)
{
    // Returning false ends the wait at once, so a missing room or item cannot hold up the script.
    if (!mRoom || !mItem) return false;
    RoomItemFlights& flights = mRoom->GetItemFlights();
    Qorv::aShortRect target;
    GetTargetRect(target);
    if (!mStarted) {
        mRoom->PlayPickSound(mItem, true);
        flights.AddFlight(mItem, target, RoomItemFlights::ModeSpin, 0.0f);
        mStarted = true;
        return true;
    }
    // The zero time means this call asks whether the flight has arrived without advancing it. An
    // item no longer among the flights counts as arrived, so the wait still ends if the flight was
    // removed elsewhere.
    if (flights.Contains(mItem) && !flights.UpdateFlight(0.0f, mItem)) return true;
    mItem->SetVisible(false);
    flights.StartPickParticles(target);
    // The same command object can run again. If this stayed true, the next run would skip the
    // sound and the flight and go straight to the burst.
    mStarted = false;
    return false;
}

MagickStarsToMap::MagickStarsToMap(OperationContext& context)
    : cBaseMakeStars(context, context.GetArgItem(0), context.GetRoomParam(1))
{
}

// The empty rectangle at the screen origin: the item flies to the top-left corner, shrinking to nothing.
void MagickStarsToMap::GetTargetRect(Qorv::aShortRect& rect) const { rect = Qorv::aShortRect{}; }

// The room is argument 0 because no item comes before it; MagickStarsToMap reads its room from
// argument 1.
cBaseMakeExplosion::cBaseMakeExplosion(OperationContext& context)
    : mRoom(context.GetRoomParam(0)), mDialogSet(context.mDialogSet)
{
}

void cBaseMakeExplosion::GetTargetRect(Qorv::aShortRect&) const {}

// The same burst that ends cBaseMakeStars::Update, but with no item to fly or hide, so it needs no
// waiting.
void cBaseMakeExplosion::Execute()
{
    if (!mRoom) return;
    Qorv::aShortRect target;
    GetTargetRect(target);
    mRoom->GetItemFlights().StartPickParticles(target);
}

void MagickExplosionOnMap::GetTargetRect(Qorv::aShortRect& rect) const { rect = Qorv::aShortRect{}; }

SPY_SCRIPT_COMMAND(MagickStarsToMap);
SPY_SCRIPT_COMMAND(MagickExplosionOnMap);

// ---- Click penalty ---------------------------------------------------------------------------------

void ResetMouseFreeze::Execute()
{
    // Looked up when the command runs, since the constructor keeps nothing from the context; a
    // missing investigation is logged and the script goes on.
    ScriptInvestigation* investigation = ScriptInvestigation::GetSingletonPtr();
    if (!investigation) {
        Qorv::Log::LogError(L"ResetMouseFreeze. Empty investigation ptr.");
        return;
    }
    investigation->ResetMouseFreeze(true);
}

SPY_SCRIPT_COMMAND(ResetMouseFreeze);
