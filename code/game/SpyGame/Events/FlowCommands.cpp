#include "game/SpyGame/Events/FlowCommands.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "game/SpyGame/Events/ScriptInvestigation.h"
#include "game/SpyGame/Events/ScriptWords.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/log/a_log.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace {

// The shortest random wait: a drawn time of 0 would read as "not running".
constexpr float kMinRandomWait = 0.00001f;
// The longest wait: the count-down stops shrinking by a frame's dt after a few days, so a longer one
// would hold the script for ever.
constexpr float kLongestWait = 3600.0f;

// A wait of the script: a non-finite one reads as 0, as a non-numeric one does; 0 to an hour.
float WaitSeconds(float seconds)
{
    return std::clamp(Qorv::Math::FiniteOr(seconds, 0.0f), 0.0f, kLongestWait);
}

} // namespace

WaitTime::WaitTime(OperationContext& context) : mDuration(WaitSeconds(context.GetArgFloat(0, 0.0f)))
{
    mRemaining = mDuration;
}

bool WaitTime::Update(float dt)
{
    mRemaining -= dt;
    if (mRemaining >= 0.0f) return true;
    mRemaining = mDuration;
    return false;
}

SPY_SCRIPT_COMMAND(WaitTime);

WaitRandomTime::WaitRandomTime(OperationContext& context)
    : mMinimum(std::min(Qorv::Math::FiniteOr(context.GetArgFloat(0, 0.0f), 0.0f), kLongestWait)),
      mMaximum(std::min(Qorv::Math::FiniteOr(context.GetArgFloat(1, 0.0f), 0.0f), kLongestWait))
{
}

bool WaitRandomTime::Update(float dt)
{
    if (mRemaining == 0.0f) {
        const float drawn = RandomFloat(mMinimum, mMaximum);
        mRemaining = drawn < kMinRandomWait ? kMinRandomWait : drawn;
    }
    mRemaining -= dt;
    if (mRemaining > 0.0f) return true;
    mRemaining = 0.0f;
    return false;
}

SPY_SCRIPT_COMMAND(WaitRandomTime);

WaitSoundEnd::WaitSoundEnd(OperationContext& context) : mSound(context.GetSoundParam(0, true)) {}

bool WaitSoundEnd::Update(float dt) { return mSound && mWait.IsWaiting(mSound->GetPlayProgress(), dt); }

SPY_SCRIPT_COMMAND(WaitSoundEnd);

cDialogSetWait::cDialogSetWait(OperationContext& context) : mDialogSet(context.mDialogSet) {}

// A tip whose balloon cannot be closed would hold the script for good: it is put away.
bool WaitTipEnd::Update(float)
{
    if (!mDialogSet) return false;
    CTipManager& tips = mDialogSet->GetTipManager();
    tips.EndUnclosableTip();
    return tips.IsTipShown();
}

SPY_SCRIPT_COMMAND(WaitTipEnd);

bool WaitTaskAnim::Update(float dt)
{
    if (!mDialogSet) return false;
    CDialogSpyGamePanel& panel = mDialogSet->GetGamePanel();
    if (!panel.IsTasksVisible()) return false;
    if (Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr()) gui->Update(dt);
    panel.UpdateTasks(dt);
    return panel.IsTaskAnimating();
}

SPY_SCRIPT_COMMAND(WaitTaskAnim);

cInvestigationStateWait::cInvestigationStateWait(OperationContext& context, bool comics)
    : mInvestigation(context.mInvestigation), mComics(comics)
{
}

bool cInvestigationStateWait::Update(float)
{
    return mInvestigation && (mComics ? mInvestigation->IsPlayingComics() : mInvestigation->IsPlayingVideo());
}

WaitComicsShowEnd::WaitComicsShowEnd(OperationContext& context) : cInvestigationStateWait(context, false) {}

SPY_SCRIPT_COMMAND(WaitComicsShowEnd);

WaitComicsEnd::WaitComicsEnd(OperationContext& context) : cInvestigationStateWait(context, true) {}

SPY_SCRIPT_COMMAND(WaitComicsEnd);

Log::Log(OperationContext& context) : mText(context.GetParam(0, {})) {}

void Log::Execute() { Qorv::Log::LogError(mText); }

SPY_SCRIPT_COMMAND(Log);

SPY_SCRIPT_COMMAND(Exit);
