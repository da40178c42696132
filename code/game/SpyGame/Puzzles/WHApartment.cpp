/*
 * Steps a light flicker from the room's frame loop: Reset loads its settings and the surge sound,
 * Update advances it after the base room's update, and Serialize stores its progress behind the
 * base unit.
 */
#include "game/SpyGame/Puzzles/WHApartment.h"

#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_helpers.h"

SPY_REGISTER_ROOM_CLASS(CWHApartment);

namespace {
constexpr wchar_t kApartmentSection[] = L"SETUP";
}

CWHApartment::CWHApartment() = default;
CWHApartment::~CWHApartment() = default;

void CWHApartment::Reset(bool full)
{
    CRoomBase::Reset(full);
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    mFlicker.Load(this, ext, kApartmentSection);
    // A missing section or key is logged by the options file; the surges then run silently.
    const std::wstring soundName = ext.GetSectionValue(kApartmentSection, L"Sound");
    mSurgeSound = soundName.empty() ? nullptr : GetSound(soundName);
}

RoomState CWHApartment::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    // IsActive is asked after the base update, so a change of activity made there counts in the
    // same frame. While the room is inactive the flicker gets no time and its schedule stands
    // still.
    if (IsActive()) mFlicker.Update(dt, mSurgeSound, L"script");
    return state;
}

void CWHApartment::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CWHApartment::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    Qorv::aSerialize::SerializeInUnnamedChild(
        unit, [this](Qorv::aSerialize::aSerializeUnit& child) { mFlicker.Serialize(child); });
}
