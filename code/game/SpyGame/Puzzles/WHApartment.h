#pragma once
// CWHApartment ("WHApartment"): an apartment whose lights flicker in random power surges. An ItemFlicker
// set up from [SETUP] of "room_ext.ini" ("Lighters", the Timer/Alpha/Period ranges) runs while the room is
// active; each surge starts with the user function "script" and plays the "Sound" of [SETUP] with a volume
// that follows the fade. The surge schedule, its position and its timers are saved. Main thread only.
#include "game/SpyGame/Rooms/ItemFlicker.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>

class CWHApartment : public CRoomBase {
public:
    CWHApartment();
    ~CWHApartment() override;

    static std::wstring GetClassStaticName() { return L"WHApartment"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit, then a child unit: a version byte 0 and the flicker's schedule and timers.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;

    const ItemFlicker& GetFlicker() const { return mFlicker; }
    Qorv::aSound* GetSurgeSound() const { return mSurgeSound; }

private:
    ItemFlicker mFlicker;
    Qorv::aSound* mSurgeSound = nullptr;
};
