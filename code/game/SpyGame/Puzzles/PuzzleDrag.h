#pragma once
// What the drag puzzles share: the place-and-size value their fall and pull curves run on, the left
// mouse button's state this frame and the mouse position. Main thread only.
#include "qorv/util/a_vector2.h"

#include <cstdint>

class CSpyItem;
class CRoomBase;

// A position in room coordinates and a zoom per axis relative to the room zoom; the arithmetic the
// interpolator needs, component by component.
struct PlaceAndScale {
    Qorv::aVector2 pos;
    Qorv::aVector2 scale{1.0f, 1.0f};

    PlaceAndScale operator+(const PlaceAndScale& other) const;
    PlaceAndScale operator-(const PlaceAndScale& other) const;
    PlaceAndScale operator*(float factor) const;
};

// The left button this frame: 0 up, 1 released, 2 pressed, 3 held (0 without input).
std::int32_t LeftButtonState();
// The client mouse position ((0, 0) without input).
Qorv::aVector2 MousePoint();

// The item's start (scale from the sizes of start and own item) and its own place at scale 1; false when
// an item is missing or the own item has no size (the scale would divide by zero).
bool PlaceAndScaleEnds(const CSpyItem* start, const CSpyItem* own, PlaceAndScale& first, PlaceAndScale& last);
// Places the item at the room point (through the room's position and zoom) at that scale of the room zoom.
void ApplyPlaceAndScale(CSpyItem& item, const PlaceAndScale& value, const CRoomBase& room, bool linked);
