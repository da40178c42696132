/*
 * Keeps one light value that follows the room's life: set up after loading, set to a random level
 * at reset, and advanced by frame updates that copy it into the alpha of the gathered glints.
 */
#include "game/SpyGame/Puzzles/LSCave.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/GlintLight.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"

SPY_REGISTER_ROOM_CLASS(CLSCave);

CLSCave::CLSCave() = default;
CLSCave::~CLSCave() = default;

void CLSCave::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    InitLighterFromSettings(*this, mLighter);
    mGlints = FindGlints(*this);
}

void CLSCave::Reset(bool full)
{
    CRoomBase::Reset(full);
    const float level = RandomFloat(mLighter.GetMinimum(), mLighter.GetMaximum());
    mLighter.SetValue(level, level);
}

RoomState CLSCave::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    // An inactive room returns here, so the light and the glints' alphas stand still until it is
    // active again.
    if (!IsActive()) return state;
    mLighter.Update(dt);
    for (CSpyItem* glint : mGlints)
        glint->SetAlpha(mLighter.GetValue(), false);
    return state;
}

void CLSCave::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CLSCave::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
}
