/*
 * Connects the room's frame, drawing and held-item calls to shared match helpers. Each gets the
 * same mFlame, and mLit decides whether the flame is updated and drawn.
 */
#include "game/SpyGame/Puzzles/BCLamp.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/MatchFlame.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"

SPY_REGISTER_ROOM_CLASS(CBCLamp);

CBCLamp::CBCLamp() = default;
CBCLamp::~CBCLamp() = default;

void CBCLamp::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    // Without the flame the match lights unseen (the lookup logs it).
    mFlame = GetItem(L"FIRE_EFFECTS_ON");
}

void CBCLamp::Reset(bool full)
{
    CRoomBase::Reset(full);
    mLit = false;
}

RoomState CBCLamp::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    // The flame is handled as a hidden item, so the room advances it itself, and only while active
    // and lit.
    if (IsActive() && mLit) UpdateHiddenItem(mFlame, dt);
    return state;
}

void CBCLamp::DrawHeldItem()
{
    // The base draws first so that the flame lies over the held match.
    CRoomBase::DrawHeldItem();
    if (mLit) DrawHiddenItem(mFlame);
}

void CBCLamp::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CBCLamp::UpdateHeldItem(float dt)
{
    CRoomBase::UpdateHeldItem(dt);
    LightHeldMatch(*this, mLit, mFlame, L"bcil_match_firing");
}

void CBCLamp::SetHeldItem(CSpyItem* item)
{
    // Runs before the base call, while the match is still the held item.
    if (!item) DropBurningMatch(*this, mLit, mFlame, true);
    CRoomBase::SetHeldItem(item);
}

void CBCLamp::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
}
