#include "game/SpyGame/Rooms/RoomClassRegistry.h"

#include "game/SpyGame/Rooms/RoomBase.h"

RoomClassFactory::Registry& RoomClassRegistry()
{
    return RoomClassFactory::GetRegistry();
}
