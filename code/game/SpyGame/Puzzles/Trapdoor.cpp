/*
 * Counts hits made with one tool on a door and answers each with a short shake, a dent and dust
 * until the last one breaks it. AfterLoadInit reads the settings and clones the clouds; Reset
 * records the door's resting zoom and angle, from which the wobble steps are offset. A click
 * enters through ProcessMouseWithItem and TakeHit, which starts the wobble; Update then plays it
 * forward frame by frame and hides clouds whose animation has ended. While mWobbling is set no
 * further hit is taken, so wobbles do not overlap.
 */
#include "game/SpyGame/Puzzles/Trapdoor.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"

#include <algorithm>

SPY_REGISTER_ROOM_CLASS(CTrapdoor);

namespace {

constexpr float kMaxAngleOffset = 0.0034906801f; // 0.2 degrees
constexpr float kMinZoomOffset = 0.001f;
constexpr float kMaxZoomOffset = 0.01f;

} // namespace

CTrapdoor::CTrapdoor() = default;
CTrapdoor::~CTrapdoor() = default;

void CTrapdoor::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mDoor = GetItem(L"DOOR");
    mHitCount = 1;
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    if (ext.SetCurrentSection(L"SETUP")) {
        mHitCount = ext.GetCurrentInt(L"KickCount", 1);
        mToolName = ext.GetValue(L"KickTool");
    }
    // Only the number of clouds is capped; mHitCount keeps the configured value. A KickCount of
    // 1500 still takes 1500 hits, with 1000 clouds used in turn.
    std::int32_t clouds = mHitCount;
    if (clouds > kMaxDustClouds) {
        LogPuzzleError(*this, L"CTrapdoor::AfterLoadInit",
                       L"KickCount " + std::to_wstring(mHitCount) + L" asks for more dust clouds than " +
                           std::to_wstring(kMaxDustClouds) + L"; the clouds are reused");
        clouds = kMaxDustClouds;
    }
    mDust.clear();
    if (HasItem(L"DUST"))
        for (std::int32_t i = 0; i < clouds; ++i)
            if (CSpyItem* cloud = GetItems().CloneItem(L"DUST", L"DUST" + std::to_wstring(i))) mDust.push_back(cloud);
    mFinalDust = GetItem(L"DUST_FINAL");
    mHitEffect = GetItem(L"CICK");
}

void CTrapdoor::Reset(bool full)
{
    CRoomBase::Reset(full);
    if (mDoor) {
        // The door is pivoted on its centre before its rest values are taken; the end of a wobble
        // restores exactly these.
        PivotOnCentre(mDoor);
        mDoorZoom = mDoor->GetZoom();
        mDoorAngle = mDoor->GetAngle();
    }
    mZoomOffsets.clear();
    mAngleOffsets.clear();
    mWobbling = false;
    mHits = 0;
    // -1 means that no dent is left to show, and it stays so when the door has no linked items.
    mNextDent = -1;
    mDents.clear();
    if (mDoor && mDoor->GetLinkedItems(mDents)) {
        for (CSpyItem* dent : mDents)
            dent->SetVisible(false);
        mNextDent = 0;
    }
    for (CSpyItem* cloud : mDust) {
        cloud->SetAnimPause(true, false, false);
        cloud->SetVisible(false);
    }
    mNextDust = 0;
}

void CTrapdoor::ProcessMouseWithItem(float dt)
{
    // A click that is no hit goes on to the base, including one made on the door while it still
    // wobbles.
    if (!TakeHit()) CRoomBase::ProcessMouseWithItem(dt);
}

bool CTrapdoor::TakeHit()
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    const CSpyItem* under = GetItemUnderCursor();
    const CSpyItem* held = GetHeldItem();
    if (!mouse.leftPressed || !under || !held || !mDoor || mWobbling || !held->NameEquals(mToolName) ||
        !under->NameEquals(L"DOOR"))
        return false;
    ++mHits;
    // The breaking hit returns before any wobble, dent or dust puff. With KickCount 3, hits 1 and
    // 2 run OnKick and the third hides the door and runs Breaking; a count of 0 or less breaks at
    // the first hit.
    if (mHits >= mHitCount) {
        mDoor->SetVisible(false);
        if (mFinalDust) {
            mFinalDust->RestartAnimation(false);
            mFinalDust->SetVisible(true);
        }
        RunUserFunctionIfExist(L"Breaking");
        return true;
    }
    StartWobble();
    RunUserFunctionIfExist(L"OnKick");
    ShowDent(mouse.x, mouse.y);
    PuffDust();
    return true;
}

void CTrapdoor::StartWobble()
{
    const std::size_t steps = static_cast<std::size_t>(Qorv::Rand() % 3 + 3);
    mAngleOffsets.assign(steps, 0.0f);
    mZoomOffsets.assign(steps, 0.0f);
    // The sign flips at each step, so the door swings to either side of its rest, with angle and
    // zoom offset in the same direction.
    float sign = -1.0f;
    for (std::size_t k = 0; k < steps; ++k) {
        mAngleOffsets[k] = RandomFloat(0.0f, kMaxAngleOffset) * sign;
        mZoomOffsets[k] = RandomFloat(kMinZoomOffset, kMaxZoomOffset) * sign;
        sign = -sign;
    }
    mWobbling = true;
    mStepIndex = 0;
    // Four steps last 0.2 / 4 = 0.05 seconds each, five last 0.04.
    mStepTime = kWobbleTime / static_cast<float>(steps);
    mStepTimer = 0.0f;
    // Step 0 shows at once, so UpdateWobble goes on with step 1.
    ApplyWobbleStep(0);
}

void CTrapdoor::ApplyWobbleStep(std::size_t step)
{
    // The offsets are added to the rest values, not to the current ones, so steps do not add up.
    // The caller guarantees a door and a step inside both lists.
    mDoor->SetAngle(mDoorAngle + mAngleOffsets[step], true);
    const float zoom = mZoomOffsets[step];
    mDoor->SetZoom(Qorv::aVector2(mDoorZoom.x + zoom, mDoorZoom.y + zoom), true, false);
}

void CTrapdoor::ShowDent(std::int32_t x, std::int32_t y)
{
    // Once the last dent is used, hits end here and show neither a dent nor the hit effect.
    if (mDents.empty() || mNextDent < 0 || mNextDent >= static_cast<std::int32_t>(mDents.size())) return;
    CSpyItem* dent = mDents[static_cast<std::size_t>(mNextDent)];
    ++mNextDent;
    if (mNextDent >= static_cast<std::int32_t>(mDents.size())) mNextDent = -1;
    // Half the size is taken off to centre the dent on the pointer: a 40 by 20 dent hit at (300,
    // 200) goes to (280, 190).
    dent->SetPos(Qorv::aVector2(static_cast<float>(x) - dent->GetWidth() / 2.0f,
                                static_cast<float>(y) - dent->GetHeight() / 2.0f),
                 false);
    dent->SetVisible(true);
    if (mHitEffect) {
        mHitEffect->SetVisible(true);
        mHitEffect->SetPos(Qorv::aVector2(static_cast<float>(x), static_cast<float>(y)), false);
        mHitEffect->RestartAnimation(false);
    }
}

void CTrapdoor::PuffDust()
{
    if (mDust.empty()) return;
    // The index may come from a save, so it is brought back into range before use.
    if (mNextDust < 0 || mNextDust >= static_cast<std::int32_t>(mDust.size())) mNextDust = 0;
    CSpyItem* cloud = mDust[static_cast<std::size_t>(mNextDust)];
    cloud->SetVisible(true);
    cloud->RestartAnimation(false);
    ++mNextDust;
    if (mNextDust >= static_cast<std::int32_t>(mDust.size())) mNextDust = 0;
}

void CTrapdoor::UpdateWobble(float dt)
{
    if (!mWobbling || !mDoor) return;
    mStepTimer += dt;
    if (mStepTime >= mStepTimer) return;
    ++mStepIndex;
    // The surplus time is kept, but each call advances one step at most. With 0.05 second steps, a
    // frame of 0.12 moves to step 1 and leaves 0.07, so the next frame moves on again.
    mStepTimer -= mStepTime;
    if (mStepIndex >= 0 && mStepIndex < static_cast<std::int32_t>(mAngleOffsets.size()) &&
        mStepIndex < static_cast<std::int32_t>(mZoomOffsets.size())) {
        ApplyWobbleStep(static_cast<std::size_t>(mStepIndex));
        return;
    }
    // Past the last offset the door goes back to its exact rest values, and hits are taken again.
    mDoor->SetZoom(mDoorZoom, true, false);
    mDoor->SetAngle(mDoorAngle, true);
    mWobbling = false;
}

RoomState CTrapdoor::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    UpdateWobble(dt);
    for (CSpyItem* cloud : mDust)
        if (cloud->IsVisible() && !cloud->IsAnimPlaying()) cloud->SetVisible(false);
    return state;
}

void CTrapdoor::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CTrapdoor::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    // One sequence serves both saving and loading, so the order of these calls is the save's
    // layout. The final dust and the hit effect are not in it; AfterLoadInit finds them by name.
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeSpyItemRef(unit, mDoor);
    SerializeFourBytes(unit, mDoorZoom.x);
    SerializeFourBytes(unit, mDoorZoom.y);
    SerializeFourBytes(unit, mDoorAngle);
    SerializeRawVector(unit, mZoomOffsets);
    SerializeRawVector(unit, mAngleOffsets);
    SerializePuzzleFlag(unit, mWobbling);
    SerializeFourBytes(unit, mStepTime);
    SerializeFourBytes(unit, mStepTimer);
    unit.SerializeInt(mStepIndex);
    unit.SerializeInt(mHits);
    unit.SerializeInt(mHitCount);
    SerializeWString(unit, mToolName);
    const SavedPartCheck check(unit, this, L"CTrapdoor::Serialize");
    check.SerializeItems(unit, mDents, L"dents");
    unit.SerializeInt(mNextDent);
    check.SerializeItems(unit, mDust, L"dust clouds");
    unit.SerializeInt(mNextDust);
}
