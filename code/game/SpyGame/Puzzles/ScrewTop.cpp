/*
 * Turns two screws out with the mouse and slides each along a straight line as it goes. A press
 * with the tool grabs a screw; from then on each frame that is not busy feeds the cursor to its
 * rotator, whose step changes the remaining depth, and the depth sets the offset at which screw
 * and cap are placed. Set-up has to run first, since it binds the items, sounds, tool name and
 * arrows that the later steps use. Each screw's state lives in one ScrewRecord, which is also what
 * gets saved.
 */
#include "game/SpyGame/Puzzles/ScrewTop.h"

#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/SavedPartCheck.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CScrewTop);

namespace {

// The offsets fix how far each screw has to be wound: 17 and 17 give a depth of about 24.04, -3
// and 23 about 23.19.
constexpr ScrewItemNames kTopLeft{L"SCREWTOPLEFT", L"SCREWTOPLEFTCAP", L"SCREWTOPLEFTFALL", 17.0f, 17.0f};
constexpr ScrewItemNames kTopRight{L"SCREWTOPRIGHT", L"SCREWTOPRIGHTCAP", L"SCREWTOPRIGHTFALL", -3.0f, 23.0f};
constexpr float kDeadRadius = 10.0f;

CSpyItem* OptionalTopItem(CRoomBase& room, const std::wstring& name)
{
    return room.HasItem(name) ? room.GetItem(name) : nullptr;
}

Qorv::aAdvAnim* MainAnim(const CSpyItem* item)
{
    auto* object = item ? dynamic_cast<CSpyObjAdvAnim*>(item->GetStateObject(ITEM_STATE_MAIN)) : nullptr;
    return object ? object->GetAnim() : nullptr;
}

// Restarts the animation, shows frame count - offset and holds it there.
void ShowTurnFrame(Qorv::aAdvAnim* anim, std::int32_t offset)
{
    if (!anim) return;
    const auto count = static_cast<std::int32_t>(anim->GetTotalFrames());
    anim->Play();
    // Worked out in 64 bits so that an extreme offset cannot overflow. With 36 frames, offset 9
    // shows frame 27 and offset 36 shows frame 0; an offset past the count sets no frame.
    const std::int64_t frame = std::int64_t{count} - offset;
    if (frame >= 0) anim->SetFrame(static_cast<std::uint32_t>(frame));
    anim->mPlaying = false;
}

void StopSound(Qorv::aSound* sound)
{
    if (sound) sound->Stop();
}

} // namespace

void Qorv::aSerialize::SerializeAdvAnimPtr(aSerializeUnit& unit, aAdvAnim* anim)
{
    bool present = anim != nullptr;
    SerializeFlag(unit, present);
    if (!present) return;
    if (anim) {
        SerializeAdvAnimState(unit, *anim);
        return;
    }
    // The stored state still has to be read, or whatever follows it in the unit would be read from
    // the wrong place; the scratch object is then dropped.
    aAdvAnim scratch;
    SerializeAdvAnimState(unit, scratch);
}

void ScrewRecord::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    using namespace Qorv::aSerialize;
    const SavedPartCheck check(unit, nullptr, L"ScrewRecord::Serialize");
    check.SerializeItem(unit, screw, L"screw");
    check.SerializeItem(unit, cap, L"screw cap");
    for (float* field : {&offset.x, &offset.y, &depth, &fullDepth, &direction.x, &direction.y})
        check.SerializeFinite(unit, *field, L"screw place");
    // Both are null while the animations are unbound, so a screw not grabbed since its set-up
    // writes just an absent mark for each.
    SerializeAdvAnimPtr(unit, ScrewAnim());
    SerializeAdvAnimPtr(unit, CapAnim());
    check.SerializeFinite(unit, framesPerDegree, L"screw frames");
    CRotator::SerializeUnit(unit, rotator);
    check.SerializeFinite(unit, angle, L"screw angle");
    SerializePuzzleFlag(unit, grabbed);
    SerializeSoundPtr(turnSound, unit);
    SerializePuzzleFlag(unit, idle);
    // The hold has its own copy of the pointer, which must follow the sound just restored.
    hold.sound = turnSound;
    if (!unit.IsReading() || !grabbed) return;
    // The turn's animations are bound when the screw is grabbed: a screw saved grabbed is bound again, or
    // let go when it cannot turn.
    animsBound = true;
    // TurnScrew uses screw and cap without a null test, so a record may stay grabbed only while it
    // is usable.
    if (!IsUsable() || !ScrewAnim() || !CapAnim()) grabbed = false;
}

Qorv::aAdvAnim* ScrewRecord::ScrewAnim() const
{
    return animsBound ? MainAnim(screw) : nullptr;
}

Qorv::aAdvAnim* ScrewRecord::CapAnim() const
{
    return animsBound ? MainAnim(cap) : nullptr;
}

void ScrewRecord::SerializeChild(Qorv::aSerialize::aSerializeUnit& unit, ScrewRecord& record)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&record](Qorv::aSerialize::aSerializeUnit& child) {
        record.Serialize(child);
    });
}

CScrewTop::CScrewTop() = default;
CScrewTop::~CScrewTop() = default;

// ---- Set-up ---------------------------------------------------------------------------------------------

void CScrewTop::Reset(bool full)
{
    CRoomBase::Reset(full);
    SetUpScrews(kTopLeft, kTopRight);
}

void CScrewTop::SetUpScrews(const ScrewItemNames& first, const ScrewItemNames& second)
{
    SetupScrew(mFirst, first.screw, first.cap, first.dx, first.dy);
    SetupScrew(mSecond, second.screw, second.cap, second.dx, second.dy);
    mFirstFall = first.fall;
    mSecondFall = second.fall;
    // OTVERTKA is the tool when the room's settings name none.
    mToolName = GetRoomExtIni().GetString(L"SETUP", L"Screwdriver", L"OTVERTKA");
    mFirstArrow.SetArrow(OptionalTopItem(*this, L"DIR_ARROW_LEFT"));
    mSecondArrow.SetArrow(OptionalTopItem(*this, L"DIR_ARROW_RIGHT"));
}

void CScrewTop::SetupScrew(ScrewRecord& record, const wchar_t* screwName, const wchar_t* capName, float dx,
                           float dy)
{
    record.screw = OptionalTopItem(*this, screwName);
    record.cap = OptionalTopItem(*this, capName);
    if (!record.screw || !record.cap) {
        LogPuzzleError(*this, L"CScrewTop::SetupScrew",
                       std::wstring(L"the screw \"") + screwName + L"\" or its cap is missing; it cannot turn");
        // Both are cleared together, so that a lone screw or cap is neither grabbed nor moved
        // without its partner.
        record.screw = record.cap = nullptr;
    }
    record.animsBound = false;
    record.offset = Qorv::aVector2(dx, dy);
    // Splits the offset into a length and a unit direction, so that turning has just one number to
    // change: 17 and 17 become 24.04 along (0.707, 0.707). dx and dy must not both be zero,
    // because the direction divides by the length.
    record.fullDepth = record.depth = std::sqrt(dx * dx + dy * dy);
    record.direction = Qorv::aVector2(dx / record.fullDepth, dy / record.fullDepth);
    record.rotator.Init(0.0f, 0.0f, kDeadRadius, 0.0f, 0.0f, 1);
    record.angle = 0.0f;
    record.grabbed = false;
    record.turnSound = GetSound(L"bipt_screw_rotate");
    record.hold.sound = record.turnSound;
    record.idle = true;
}

// ---- Mouse and frames -----------------------------------------------------------------------------------

void CScrewTop::ProcessMouseWithItem(float dt)
{
    // A press that grabs nothing, even one with the tool on a screw whose animations are missing,
    // goes on to the room's usual handling.
    if (!GrabWithTool()) CRoomBase::ProcessMouseWithItem(dt);
}

bool CScrewTop::GrabWithTool()
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    const CSpyItem* held = GetHeldItem();
    if (!mouse.leftPressed || !held || held->GetName() != mToolName) return false;
    const CSpyItem* under = GetItemUnderCursor();
    if (!under) return false;
    for (ScrewRecord* record : {&mFirst, &mSecond}) {
        if (record->grabbed || !record->IsUsable() || (under != record->screw && under != record->cap)) continue;
        GrabScrew(*record, mouse.x, mouse.y);
        return record->grabbed;
    }
    return false;
}

void CScrewTop::GrabScrew(ScrewRecord& record, std::int32_t x, std::int32_t y)
{
    // The press point becomes both the centre and the last position, so a turn begins inside the
    // dead zone and TurnScrew takes no step until the cursor has left it.
    record.rotator.SetCenter(static_cast<float>(x), static_cast<float>(y));
    record.rotator.SetLastPos(static_cast<float>(x), static_cast<float>(y));
    // Has to come before the frame counts are taken: ScrewAnim and CapAnim return null until it is
    // set.
    record.animsBound = true;
    const auto frames = [](const Qorv::aAdvAnim* anim) { return anim ? anim->GetTotalFrames() : 0u; };
    // A missing animation counts as 0 frames, so the smaller count also catches a screw or cap
    // that has none.
    const std::uint32_t fewest = std::min(frames(record.ScrewAnim()), frames(record.CapAnim()));
    if (fewest == 0) {
        LogPuzzleError(*this, L"CScrewTop::GrabScrew",
                       L"the screw \"" + record.screw->GetName() + L"\" or its cap is not an advanced animation");
        return;
    }
    record.grabbed = true;
    // One full turn spans the shorter animation once: 36 frames give 0.1 frames per degree.
    record.framesPerDegree = 1.0f / (360.0f / static_cast<float>(fewest));
    PlaySoundLooped(record.turnSound);
}

bool CScrewTop::TurnScrew(ScrewRecord& record, std::int32_t x, std::int32_t y, CSpyItem* fallingItem, float)
{
    record.idle = true;
    // Leaving the dead zone round the press point has no direction to turn from: it only takes the
    // position, so the first move out does not turn the screw by the way it leaves.
    const Qorv::aVector2 centre = record.rotator.GetCenter();
    const bool fromCentre = (record.rotator.GetLastPos() - centre).Length() <= record.rotator.GetDeadRadius();
    if (fromCentre) record.rotator.SetLastPos(static_cast<float>(x), static_cast<float>(y));
    const float step = fromCentre ? 0.0f : record.rotator.Step(record.angle, x, y);
    // A positive step winds the screw out, a negative one back in. At a depth of exactly 0 it
    // still holds; a depth of 0.25 with a step of 0.5 brings it out.
    record.depth -= step;
    if (record.depth < 0.0f) {
        record.depth = 0.0f;
        record.screw->SetVisible(false);
        record.cap->SetVisible(false);
        if (fallingItem) fallingItem->SetVisible(true);
        record.grabbed = false;
        return true;
    }
    Qorv::aAdvAnim* screwAnim = record.ScrewAnim();
    std::int32_t offset = 0;
    if (record.depth >= record.fullDepth) {
        // Winding in stops at the starting depth, where an offset equal to the screw's frame count
        // shows its frame 0.
        record.depth = record.fullDepth;
        offset = screwAnim ? static_cast<std::int32_t>(screwAnim->GetTotalFrames()) : 0;
    } else {
        // A saved angle far beyond a turn clamps to the frames' range instead of overflowing.
        offset = Qorv::Math::SaturatingCast<std::int32_t>(record.angle * kDegPerRad * record.framesPerDegree);
    }
    // The angle is in radians. At 0.1 frames per degree a quarter turn gives offset 9, so
    // animations of 36 frames show frame 27.
    ShowTurnFrame(screwAnim, offset);
    ShowTurnFrame(record.CapAnim(), offset);
    record.offset = record.direction * record.depth;
    // Without a step, idle keeps the true it was given on entry, and PlaceScrews passes that on to
    // the holds.
    if (step != 0.0f) {
        PlaySoundLooped(record.turnSound);
        record.idle = false;
    }
    return false;
}

void CScrewTop::PlaceScrew(ScrewRecord& record)
{
    if (!record.IsUsable()) return;
    const Qorv::aVector2& zoom = GetZoom();
    const Qorv::aVector2& at = GetPosition();
    const auto place = [&](CSpyItem& item, bool linked) {
        // Counted from the original position each time, so nothing adds up over the frames. On one
        // axis, start 100, offset 17, zoom 2 and room position 5 give 239.
        const Qorv::aVector2 start = item.GetOrigPos();
        item.SetPos(Qorv::aVector2(start.x * zoom.x + record.offset.x * zoom.x + at.x,
                                   start.y * zoom.y + record.offset.y * zoom.y + at.y),
                    linked);
    };
    place(*record.screw, true);
    place(*record.cap, false);
}

void CScrewTop::UpdateScrews(float dt, bool busy)
{
    if (busy) return;
    // Done before looking for a turning screw, because a falling item plays on after its screw has
    // been let go.
    for (const std::wstring* name : {&mFirstFall, &mSecondFall}) {
        CSpyItem* falling = OptionalTopItem(*this, *name);
        if (falling && falling->IsVisible() && !falling->IsAnimPlaying()) falling->SetVisible(false);
    }
    // One screw turns at a time; the first wins if both are marked as grabbed.
    ScrewRecord* turning = mFirst.grabbed ? &mFirst : mSecond.grabbed ? &mSecond : nullptr;
    if (!turning) return;
    const std::wstring& fallName = turning == &mFirst ? mFirstFall : mSecondFall;
    const PuzzleMouse mouse = ReadPuzzleMouse();
    // Releasing the button or losing the held item ends the turn. Depth and angle stay, so the
    // next grab goes on from there.
    if (!mouse.leftDown || !GetHeldItem()) {
        turning->grabbed = false;
        turning->idle = true;
        return;
    }
    // The script function runs once the record is already released and its items are switched
    // over, so it finds the finished state.
    if (TurnScrew(*turning, mouse.x, mouse.y, OptionalTopItem(*this, fallName), dt))
        RunUserFunctionIfExist(turning == &mFirst ? L"Screw1Fall" : L"Screw2Fall");
}

RoomState CScrewTop::Update(float dt, bool busy)
{
    if (IsActive()) {
        UpdateScrews(dt, busy);
        PlaceScrews(dt);
    }
    UpdateArrows(dt, busy);
    return CRoomBase::Update(dt, busy);
}

void CScrewTop::PlaceScrews(float dt)
{
    PlaceScrew(mFirst);
    PlaceScrew(mSecond);
    // Both records ask for the same sound by name, so each hold is given the idle state of both
    // screws; the resting screw alone would otherwise report idle while the other one turns.
    mFirst.hold.Update(dt, mFirst.idle && mSecond.idle);
    mSecond.hold.Update(dt, mFirst.idle && mSecond.idle);
}

void CScrewTop::UpdateArrows(float dt, bool busy)
{
    // The flag passed is true when the arrow should not show, so a busy room counts the same as a
    // screw that is not grabbed.
    mFirstArrow.Update(dt, !mFirst.grabbed || busy);
    mSecondArrow.Update(dt, !mSecond.grabbed || busy);
}

// ---- Skip, sounds, saving -------------------------------------------------------------------------------

void CScrewTop::SkipPuzzle()
{
    CRoomBase::SkipPuzzle();
    // Cleared after the base has run, so that nothing the base does to the flag outlasts the skip.
    GetFlags().solveButton = false;
}

void CScrewTop::StopSounds()
{
    CRoomBase::StopSounds();
    StopSound(mSecond.turnSound);
    StopSound(mFirst.turnSound);
}

void CScrewTop::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // The base part, the first screw and the second must keep this order, which is the save's
    // layout. Tool name, falling item names and arrows are not written here; SetUpScrews supplies
    // them.
    CRoomBase::SerializeBaseUnit(unit, *this);
    ScrewRecord::SerializeChild(unit, mFirst);
    ScrewRecord::SerializeChild(unit, mSecond);
}
