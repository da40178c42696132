// The screen-wide message the scripts show over the room.
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"

void CInvestigation::ShowGlobalMessage(float fadeInTime, float displayTime, float fadeOutTime, const std::wstring& text)
{
    if (!mCurrentRoom) return;
    mTransitions->SetGlobalMessage(fadeInTime, displayTime, fadeOutTime, text);
    // It takes the place of a transition still running.
    StartTransition(mCurrentRoom, TRANSITION_MESSAGE_SHOW);
}
