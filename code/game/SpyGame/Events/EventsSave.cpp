// A script's state in the saved game: run counters, subjects, user parameters, the entered flag and
// "locationComplete". The operations come from the script file; a restore merges values into the records
// the file made (names it does not know are read and dropped, subjects and parameters are created).
#include "game/SpyGame/Events/EventsData.h"
#include "game/SpyGame/Events/Function.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_helpers.h"

using Qorv::aSerialize::aSerializeUnit;

namespace {

// The smallest stored entry: a name's length integer.
constexpr std::size_t kMinEntryBytes = 2;

template <class T>
void SerializeRaw(aSerializeUnit& unit, T& value)
{
    Qorv::aSerialize::SerializePlain(unit, value);
}

// Count, then (name, record as a child) per entry. Reading fills the records of known names; with
// create, unknown names get a new record, else their values go into a dropped one.
template <class T>
void SerializeTable(aSerializeUnit& unit, FunctionTable<T>& table, bool create)
{
    const std::size_t count = unit.SerializeCount(table.size(), kMinEntryBytes);
    if (!unit.IsReading()) {
        for (auto& [name, record] : table) {
            std::wstring stored = name;
            unit.SerializeString(stored);
            Qorv::aSerialize::SerializeChild(unit, record);
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::wstring name;
        unit.SerializeString(name);
        const auto found = table.find(name);
        if (found != table.end()) {
            Qorv::aSerialize::SerializeChild(unit, found->second);
        } else if (create) {
            Qorv::aSerialize::SerializeChild(unit, table[name]);
        } else {
            T dropped;
            Qorv::aSerialize::SerializeChild(unit, dropped);
        }
    }
}

} // namespace

void FUNCT::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    SerializeRaw(unit, mCounter);
}

void SUBJ::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](aSerializeUnit& child) { SerializeRaw(child, mCounter); });
    SerializeRaw(unit, mEnabled);
    std::uint8_t reserved = 0;
    SerializeRaw(unit, reserved);
    SerializeRaw(unit, mPosition);
}

void EXFUNC::Serialize(aSerializeUnit& unit, std::uint8_t)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](aSerializeUnit& child) { SerializeRaw(child, mCounter); });
    SerializeTable(unit, mSubjects, true);
    // A listed subject's place is at most the block's subject count (the list is packed); a larger one
    // from a damaged save would size the subject list.
    if (unit.IsReading())
        for (const auto& [name, subject] : mSubjects)
            if (subject.mPosition > 0 && static_cast<std::size_t>(subject.mPosition) > mSubjects.size())
                throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
    Qorv::aSerialize::SerializeChild(unit, mPickFunction);
    SerializeTable(unit, mBadUseFunctions, false);
}

void cEventsData::Serialize(aSerializeUnit& unit)
{
    SerializeTable(unit, mStandardFunctions, false);
    SerializeTable(unit, mUserFunctions, false);
    SerializeTable(unit, mItemBlocks, false);

    const std::size_t count = unit.SerializeCount(mUserParams.size(), kMinEntryBytes);
    const auto values = [&unit](UserParam& param) {
        Qorv::aSerialize::SerializeInUnnamedChild(unit, [&param](aSerializeUnit& child) {
            child.SerializeString(param.mInitial);
            child.SerializeString(param.mCurrent);
        });
    };
    if (unit.IsReading()) {
        for (std::size_t i = 0; i < count; ++i) {
            std::wstring name;
            unit.SerializeString(name);
            values(mUserParams[name]);
        }
    } else {
        for (auto& [name, param] : mUserParams) {
            std::wstring stored = name;
            unit.SerializeString(stored);
            values(param);
        }
    }

    bool entered = mEntered;
    Qorv::aSerialize::SerializeFlag(unit, entered);
    SerializeRaw(unit, mLocationComplete);
    if (!unit.IsReading()) return;
    mEntered = entered;
    mCurrentFunction = nullptr;
    mCurrentItemBlock = nullptr;
    mClickFlag = false;
}
