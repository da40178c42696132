#include "game/SpyGame/Rooms/RoomAutoTask.h"

#include "game/SpyGame/Pending.h"

RoomAutoTask::RoomAutoTask() = default;
RoomAutoTask::~RoomAutoTask() = default;

void RoomAutoTask::Init(cDialogEvents*, CRoomBase*, Qorv::aResManager*, GameDialogSet*)
{
    SPY_PENDING();
}

void RoomAutoTask::StartSparklingTask()
{
    SPY_PENDING();
}

void RoomAutoTask::Update(float, bool)
{
    SPY_PENDING();
}

void RoomAutoTask::Reset()
{
    SPY_PENDING();
}

bool RoomAutoTask::IsStarted() const
{
    SPY_PENDING();
    return false;
}

void RoomAutoTask::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
