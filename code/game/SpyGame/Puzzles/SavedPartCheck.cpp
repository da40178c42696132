/*
 * Holds the values a puzzle room reads from a save to that room's limits. The checks do nothing
 * unless the unit was reading when the object was built, and a failing one ends in Refuse, which
 * does not return, so a chain of checks stops at its first fault. The serializing forms move the
 * value through the unit first and then run the matching check on it.
 */
#include "game/SpyGame/Puzzles/SavedPartCheck.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>
#include <cmath>

using Qorv::aSerialize::aSerializeUnit;

// Only the pointers are kept, so the room and the operation text must outlive the check.
SavedPartCheck::SavedPartCheck(const aSerializeUnit& unit, const CRoomBase* room, const wchar_t* operation)
    : mReading(unit.IsReading()), mRoom(room), mOperation(operation)
{
}

void SavedPartCheck::Refuse(const std::wstring& what, bool reference) const
{
    RefuseSavedRoomPart(mRoom, mOperation, what, reference);
}

const SavedPartCheck& SavedPartCheck::Item(const CSpyItem* item, const wchar_t* what) const
{
    if (mReading && !item) Refuse(what, true);
    return *this;
}

const SavedPartCheck& SavedPartCheck::Items(const std::vector<CSpyItem*>& items, const wchar_t* what) const
{
    if (mReading && std::find(items.begin(), items.end(), nullptr) != items.end()) Refuse(what, true);
    return *this;
}

const SavedPartCheck& SavedPartCheck::Count(std::int64_t value, std::size_t most, const wchar_t* what) const
{
    // The sign is tested before the cast to unsigned, which would turn -1 into a huge number. With
    // most = 6, the values 0 and 6 pass while 7 and -1 are refused.
    if (mReading && (value < 0 || static_cast<std::uint64_t>(value) > most))
        Refuse(std::wstring(what) + L" " + std::to_wstring(value) + L" (at most " + std::to_wstring(most) + L")");
    return *this;
}

const SavedPartCheck& SavedPartCheck::Finite(float value, const wchar_t* what) const
{
    if (mReading && !std::isfinite(value)) Refuse(what);
    return *this;
}

// Both forms read into a copy that starts empty, so the part is refused under its own name here.
void SavedPartCheck::SerializeItem(aSerializeUnit& unit, CSpyItem*& item, const wchar_t* what) const
{
    CSpyItem* read = unit.IsReading() ? nullptr : item;
    SerializeSpyItemRef(unit, read);
    // A room without an item here takes whatever was read, empty or not.
    if (item) Item(read, what);
    item = read;
}

void SavedPartCheck::SerializeItems(aSerializeUnit& unit, std::vector<CSpyItem*>& items, const wchar_t* what) const
{
    std::vector<CSpyItem*> read;
    if (!unit.IsReading()) read = items;
    Qorv::aSerialize::SerializeVector(unit, read);
    Items(read, what);
    items = std::move(read);
}

void SavedPartCheck::SerializeFinite(aSerializeUnit& unit, float& value, const wchar_t* what) const
{
    float stored = unit.IsWriting() ? Qorv::aSerialize::NearestFiniteToWrite(unit, value) : value;
    unit.SerializeBytes(&stored, 4);
    // After writing, the room's value stays as it was, even if a different finite one was stored.
    if (!unit.IsReading()) return;
    value = stored;
    Finite(value, what);
}
