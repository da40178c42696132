// The screen-wide message the scripts show over the room.
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"

// Plays one message at a time as a transition over the current room and keeps at most one more in
// mWaitingMessage. A message that finds the room busy waits there, and SetAsideRunningMessage puts
// a running one back there when another transition needs the room. ShowWaitingMessage starts it
// once the room is idle.
void CInvestigation::ShowGlobalMessage(float fadeInTime, float displayTime, float fadeOutTime, const std::wstring& text)
{
    if (!mCurrentRoom) return;
    // The last message started is the one shown: it replaces the one running and the one waiting.
    const GlobalMessage message{fadeInTime, displayTime, fadeOutTime, text};
    if (!IsRoomIdleForMessage()) {
        if (mRunningTransition == TRANSITION_MESSAGE_SHOW) StopTransition();
        mWaitingMessage = message;
        return;
    }
    mWaitingMessage.reset();
    mShownMessage = message;
    mTransitions->SetGlobalMessage(fadeInTime, displayTime, fadeOutTime, text);
    StartTransition(mCurrentRoom, TRANSITION_MESSAGE_SHOW);
}

bool CInvestigation::IsRoomIdleForMessage() const
{
    if (mState != STATE_IN_ROOM && mState != STATE_ROOM_EVENTS && mState != STATE_GLOBAL_MAP) return false;
    // A running message does not make the room busy, so a newer one can replace it at once.
    if (IsTransitionRunning() && mRunningTransition != TRANSITION_MESSAGE_SHOW) return false;
    return mPendingTransition == TRANSITION_NONE;
}

void CInvestigation::SetAsideRunningMessage()
{
    if (mRunningTransition != TRANSITION_MESSAGE_SHOW) return;
    StopTransition();
    // No elapsed time is kept, so the message later replays in full from its fade-in.
    mWaitingMessage = mShownMessage;
}

void CInvestigation::ShowWaitingMessage()
{
    if (!mWaitingMessage || !IsRoomIdleForMessage()) return;
    // Copied because the text is passed on by reference and reset() destroys the stored string.
    const GlobalMessage message = *mWaitingMessage;
    mWaitingMessage.reset();
    ShowGlobalMessage(message.fadeInTime, message.displayTime, message.fadeOutTime, message.text);
}
