#pragma once
// Checks of what a puzzle room reads back from a save. A saved part that does not fit the room (an item
// reference the room cannot go without left empty, a count past the room's lists, an angle or position
// that is not finite) is logged as "<operation>(). Room \"<room>\", the saved <what> does not fit
// the room" and refused with the archive's exception, so the game treats the save as damaged: the player
// is told, the file is kept aside and the case starts afresh. Every check passes when the unit is not
// reading. The Serialize* forms read into a copy and only take it when it fits, so a refused save leaves
// the room's own references as its data made them. Every item reference of a room's own part is held to
// one rule besides (CRoomsManager::SerializeItemPointer: what the room's data set is never emptied); these
// checks add what that rule cannot see, such as lists that must hold items throughout, counts and angles.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CRoomBase;
class CSpyItem;

class SavedPartCheck {
public:
    // `operation` names the class and its restore ("CGumMachine::Serialize"); the room may be null for a
    // part restored without its room at hand.
    SavedPartCheck(const Qorv::aSerialize::aSerializeUnit& unit, const CRoomBase* room, const wchar_t* operation);

    // Logs the fault and throws the archive's exception (an empty reference as code 11, any other as code 4).
    [[noreturn]] void Refuse(const std::wstring& what, bool reference = false) const;

    const SavedPartCheck& Item(const CSpyItem* item, const wchar_t* what) const;
    const SavedPartCheck& Items(const std::vector<CSpyItem*>& items, const wchar_t* what) const;
    // 0 <= value <= most.
    const SavedPartCheck& Count(std::int64_t value, std::size_t most, const wchar_t* what) const;
    const SavedPartCheck& Finite(float value, const wchar_t* what) const;

    // An item reference the room holds from its data (an empty one is taken only when the room has none),
    // and a list of references that must all name items: read into a copy, checked, then taken.
    void SerializeItem(Qorv::aSerialize::aSerializeUnit& unit, CSpyItem*& item, const wchar_t* what) const;
    void SerializeItems(Qorv::aSerialize::aSerializeUnit& unit, std::vector<CSpyItem*>& items,
                        const wchar_t* what) const;
    // A float as 4 raw bytes: written as the nearest finite value (the archive's rule for floats, the room's
    // own value kept), read back and refused under `what` when not finite.
    void SerializeFinite(Qorv::aSerialize::aSerializeUnit& unit, float& value, const wchar_t* what) const;

private:
    bool mReading;
    const CRoomBase* mRoom;
    const wchar_t* mOperation;
};
