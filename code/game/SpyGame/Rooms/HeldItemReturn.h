// Where an item on the cursor goes when the cursor lets go of it without a use: a cursor-only item back to
// its place in the room, a quest item into the personage's strip. Main thread only, like the rooms.
#pragma once

class CPersonage;
class CSpyItem;

// Puts the item back; false when it has nowhere to go (the caller keeps it on the cursor rather than lose it).
bool ReturnItemFromCursor(CSpyItem& item, CPersonage* personage);
