// The screen-wide message the scripts show over the room.
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"

void CInvestigation::ShowGlobalMessage(float fadeInTime, float displayTime, float fadeOutTime, const std::wstring& text)
{
    if (!mCurrentRoom) return;
    if (IsScreenState(mState)) {
        mWaitingMessage = GlobalMessage{fadeInTime, displayTime, fadeOutTime, text};
        return;
    }
    mShownMessage = GlobalMessage{fadeInTime, displayTime, fadeOutTime, text};
    mTransitions->SetGlobalMessage(fadeInTime, displayTime, fadeOutTime, text);
    // It takes the place of a transition still running.
    StartTransition(mCurrentRoom, TRANSITION_MESSAGE_SHOW);
}

void CInvestigation::SetAsideRunningMessage()
{
    if (mRunningTransition != TRANSITION_MESSAGE_SHOW) return;
    StopTransition();
    mWaitingMessage = mShownMessage;
}

void CInvestigation::ShowWaitingMessage()
{
    if (!mWaitingMessage || (mState != STATE_IN_ROOM && mState != STATE_ROOM_EVENTS)) return;
    const GlobalMessage message = *mWaitingMessage;
    mWaitingMessage.reset();
    ShowGlobalMessage(message.fadeInTime, message.displayTime, message.fadeOutTime, message.text);
}
