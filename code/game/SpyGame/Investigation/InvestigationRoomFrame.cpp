// The room view's frame (states 7 and 17): the controls, the current room's own frame, then what follows it.
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Rooms/RoomBase.h"

void CInvestigation::UpdateRoom(float dt)
{
    if (UpdateRoomControls(dt)) return;
    if (mCurrentRoom) {
        const RoomState state = mCurrentRoom->Update(dt, IsBusy());
        // A recorded jump or zoom is carried out by the next frame.
        if (state == RoomState::JumpPending || state == RoomState::ZoomPending) return;
        if (state == RoomState::ItemArrived) {
            mCurrentRoom->FinishItemFlight(true);
            return;
        }
    }
    UpdateRoomAfter(dt);
}
