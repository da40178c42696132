/*
 * Keeps the registered maker in a function-local static, so registering during static
 * initialisation works whatever order files initialise in.
 */
#include "game/SpyGame/Rooms/RoomScript.h"

namespace {

RoomScript::Maker& MakerSlot()
{
    static RoomScript::Maker maker = nullptr;
    return maker;
}

} // namespace

bool RoomScript::SetMaker(Maker maker)
{
    MakerSlot() = maker;
    return true;
}

std::unique_ptr<RoomScript> RoomScript::Make()
{
    const Maker maker = MakerSlot();
    return maker ? maker() : nullptr;
}
