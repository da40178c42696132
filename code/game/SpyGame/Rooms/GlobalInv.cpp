/*
 * Registers CGlobalInv; its behaviour is defined in the header.
 */
#include "game/SpyGame/Rooms/GlobalInv.h"

#include "game/SpyGame/Rooms/RoomClassRegistry.h"

SPY_REGISTER_ROOM_CLASS(CGlobalInv);
