/*
 * Turns places and sizes in a room into the placement of dragged puzzle items, and reads the mouse
 * for them. PlaceAndScaleEnds gives the two ends of a curve, the operators let a caller blend
 * between them, and ApplyPlaceAndScale puts the blend on the item. Nothing is remembered between
 * calls.
 */
#include "game/SpyGame/Puzzles/PuzzleDrag.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"

namespace {

const Qorv::aInputServer* Input()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

} // namespace

PlaceAndScale PlaceAndScale::operator+(const PlaceAndScale& other) const
{
    return {{pos.x + other.pos.x, pos.y + other.pos.y}, {scale.x + other.scale.x, scale.y + other.scale.y}};
}

// The result is a step rather than a place: from scale 2 to scale 1 it is -1, so first + (last -
// first) * 0.25 gives 1.75.
PlaceAndScale PlaceAndScale::operator-(const PlaceAndScale& other) const
{
    return {{pos.x - other.pos.x, pos.y - other.pos.y}, {scale.x - other.scale.x, scale.y - other.scale.y}};
}

PlaceAndScale PlaceAndScale::operator*(float factor) const
{
    return {{pos.x * factor, pos.y * factor}, {scale.x * factor, scale.y * factor}};
}

std::int32_t LeftButtonState()
{
    const Qorv::aInputServer* input = Input();
    return input ? input->GetMouseButtonState(0) : Qorv::aInputServer::STATE_UP;
}

Qorv::aVector2 MousePoint()
{
    const Qorv::aInputServer* input = Input();
    if (!input) return {};
    const Qorv::aInputServer::Point point = input->GetMousePoint();
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

bool PlaceAndScaleEnds(const CSpyItem* start, const CSpyItem* own, PlaceAndScale& first, PlaceAndScale& last)
{
    if (!start || !own || own->GetWidth() == 0.0f || own->GetHeight() == 0.0f) return false;
    // A start 50 wide and an own item 100 wide give 0.5, the scale at which the own item covers
    // the start's width.
    first = {start->GetOrigPos(), {start->GetWidth() / own->GetWidth(), start->GetHeight() / own->GetHeight()}};
    last = {own->GetOrigPos(), {1.0f, 1.0f}};
    return true;
}

void ApplyPlaceAndScale(CSpyItem& item, const PlaceAndScale& value, const CRoomBase& room, bool linked)
{
    const Qorv::aVector2& at = room.GetPosition();
    const Qorv::aVector2& zoom = room.GetZoom();
    // With the room at x 100 and zoom 2, a value of x 30 lands at 160.
    item.SetPos({at.x + zoom.x * value.pos.x, at.y + zoom.y * value.pos.y}, linked);
    item.SetZoom({value.scale.x * zoom.x, value.scale.y * zoom.y}, false, linked);
}
