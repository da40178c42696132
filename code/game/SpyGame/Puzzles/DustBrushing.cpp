/*
 * Runs a brushing stage in which the held brush wears away a dust picture until enough of it is
 * gone. A room calls Bind, ReadResetSettings and BindEffect to find sound, items and settings,
 * then Prepare to hand the pictures and limits to mBrush. Start opens a stroke and Frame carries
 * it on until the button or the brush is let go. mBrushing decides whether Frame follows the mouse
 * at all, while mCleared makes the completion report come once. Serialize carries this state
 * through a save.
 */
#include "game/SpyGame/Puzzles/DustBrushing.h"

#include "game/SpyGame/Items/Objects/SpyObjParticlesGroup.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <cmath>
#include <vector>

namespace {

// The second factor is 1/180 rounded, so the default BrushSpeed of 10 degrees a second becomes
// about 0.175 radians a second.
constexpr float kDegreesToRadians = 3.1415927f * 0.005556f;

// HasItem is asked first, so a name the room lacks gives null and GetItem is called only for names
// it has.
CSpyItem* OptionalItem(CRoomBase& room, const std::wstring& name)
{
    return room.HasItem(name) ? room.GetItem(name) : nullptr;
}

// Gives null for a null item and for a main state object of another type, so callers can pass
// mEffect unchecked.
Qorv::aParticlesGroup* EffectGroup(const CSpyItem* effect)
{
    auto* object = effect ? dynamic_cast<CSpyObjParticlesGroup*>(effect->GetStateObject(ITEM_STATE_MAIN)) : nullptr;
    return object ? object->GetParticlesGroup() : nullptr;
}

Qorv::aVector2 MousePoint(const PuzzleMouse& mouse)
{
    return Qorv::aVector2(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
}

} // namespace

DustBrushing::DustBrushing(std::uint8_t stepAlpha) : mStepAlpha(stepAlpha) {}

void DustBrushing::Bind(CRoomBase& room, const std::wstring& soundName, bool items)
{
    mEraseSound = room.GetSound(soundName);
    mHold.sound = mEraseSound;
    // Without items the mask and dust pointers stay as they are; the methods that use them test
    // for null.
    if (!items) return;
    mMask = OptionalItem(room, L"MASK");
    mDust = OptionalItem(room, L"DUST");
    if (!mMask || !mDust) LogPuzzleError(room, L"DustBrushing::Bind", L"the item \"DUST\" or \"MASK\" is missing");
}

void DustBrushing::ReadResetSettings(CRoomBase& room, const std::wstring& section)
{
    const Qorv::aFileSystem::aOptionsFile& ini = room.GetRoomExtIni();
    mWobbleSpeed = ini.GetFloat(section, L"BrushSpeed", 10.0f) * kDegreesToRadians;
    mBrushing = mWobbling = false;
    mBrushOffset = ini.GetVector2InSection(section, L"OffsetMask", Qorv::aVector2(0.0f, 0.0f));
    // The line above has just read the raw offset again, so the share has to be applied anew after
    // each reset.
    mOffsetShareDue = Qorv::ToInt(ini.GetString(section, L"Percent", L"0")) != 0;
    ApplyOffsetShare();
    mTravel = 0.0f;
    mCleared = false;
}

// "Percent": the offset is a share of the mask's size. Before the mask's picture is ready its size is
// unknown; the share is then applied at the preparation.
void DustBrushing::ApplyOffsetShare()
{
    if (!mOffsetShareDue || !mMask) return;
    const Qorv::aShortRect rect = mMask->GetRect();
    if (rect.width == 0 || rect.height == 0) return;
    mBrushOffset.x *= static_cast<float>(rect.width);
    mBrushOffset.y *= static_cast<float>(rect.height);
    // Marks the share as used, because Prepare calls this again. An offset of 0.5 on a mask 80
    // wide becomes 40 pixels; a second pass would make it 3200.
    mOffsetShareDue = false;
}

void DustBrushing::BindEffect(CRoomBase& room)
{
    mEffect = OptionalItem(room, L"DUST_EFFECT");
    mEffectShown = false;
    if (!mEffect) return;
    mEffect->SetAnimPause(true, false, false);
    mEffect->SetVisible(false);
}

void DustBrushing::Prepare(CRoomBase& room, const std::wstring& section)
{
    if (!mDust || !mMask) return;
    ApplyOffsetShare();
    const Qorv::aFileSystem::aOptionsFile& ini = room.GetRoomExtIni();
    // The current values serve as defaults, so a key missing from the section leaves its field
    // unchanged.
    mEraseFraction = ini.GetFloat(section, L"PercOfErase", mEraseFraction);
    mStepAlpha = ini.GetByteInSection(section, L"StepAlpha", mStepAlpha);
    mThreshold = ini.GetByteInSection(section, L"Threshold", mThreshold);
    ReadRect(room, section);
    std::vector<Qorv::aVector2> outline;
    // The names are tried in order and the first gap ends the list: with M0, M1 and M3 present, M3
    // is ignored. Points are relative to the dust item, so M0 at (130, 90) over dust at (100, 50)
    // gives (30, 40).
    for (int i = 0; room.HasItem(L"M" + std::to_wstring(i)); ++i)
        outline.push_back(room.GetItem(L"M" + std::to_wstring(i))->GetPos() - mDust->GetPos());
    // The rectangle, step and threshold go in by value or address here, so they must have been
    // read before this call.
    mBrush.Prepare(ItemStateImage(mDust), ItemStateImage(mMask), &outline, &mEraseRect, mStepAlpha, mThreshold, false);
}

// "Rect" gives x, y, width and height; without it, or with fewer than four values, the whole dust item.
void DustBrushing::ReadRect(CRoomBase& room, const std::wstring& section)
{
    std::vector<int> values;
    const bool given = room.GetRoomExtIni().GetIntListFromSection(section, L"Rect", values, L", ");
    // Values after the fourth are ignored; a shorter list is logged and falls through to the whole
    // item.
    if (given && values.size() >= 4) {
        Qorv::RectSet(mEraseRect, static_cast<std::int16_t>(values[0]), static_cast<std::int16_t>(values[1]),
                      static_cast<std::uint16_t>(values[2]), static_cast<std::uint16_t>(values[3]));
        return;
    }
    if (given)
        LogPuzzleError(room, L"DustBrushing::Prepare", L"\"Rect\" needs four integers; the whole dust is counted");
    Qorv::RectSet(mEraseRect, 0, 0, Qorv::Math::SaturatingRound<std::uint16_t>(mDust->GetWidth()),
                  Qorv::Math::SaturatingRound<std::uint16_t>(mDust->GetHeight()));
}

void DustBrushing::Start(const PuzzleMouse& mouse)
{
    mBrushing = mWobbling = true;
    // Travel is measured from the press, so the mouse's way since the last stroke does not count
    // towards moving the effect.
    mLastMouse = MousePoint(mouse);
    mWobbleAngle = 0.0f;
    mWobbleDirection = 1.0f;
    PlaySoundLooped(mEraseSound);
}

bool DustBrushing::Frame(CRoomBase& room, float dt, bool effectWhenCleared)
{
    // Stays true unless the button is down with an item held; mHold gets it at the end of every
    // call, brushing or not.
    bool idle = true;
    bool clearedNow = false;
    if (mBrushing) {
        const PuzzleMouse mouse = ReadPuzzleMouse();
        const Qorv::aVector2 cursor = MousePoint(mouse);
        CSpyItem* held = room.GetHeldItem();
        if (mouse.leftDown && held) {
            idle = false;
            // In the picture's pixels: the dust is drawn at the room's zoom.
            const Qorv::aShortRect dust = mDust ? mDust->GetRect() : Qorv::aShortRect{};
            const Qorv::aVector2& zoom = room.GetZoom();
            mBrushPoint = cursor - Qorv::aVector2(static_cast<float>(dust.x), static_cast<float>(dust.y));
            // With the cursor at x 300, the dust at 100 and a zoom of 2, the brush lands at
            // picture x 100.
            mBrushPoint = Qorv::aVector2(mBrushPoint.x / zoom.x, mBrushPoint.y / zoom.y);
            // Erase stands before the mCleared test, so strokes go on erasing after completion,
            // while the block below runs once until mCleared is unset.
            if (mBrush.Erase(mBrushPoint, mBrushOffset, mEraseFraction, true) && !mCleared) {
                StopEffectEmission();
                mEffectShown = false;
                mHold.Stop();
                mCleared = clearedNow = true;
            }
        } else {
            if (held) held->SetAngle(0.0f, false);
            mWobbling = false;
            mEffectShown = false;
            StopEffectEmission();
            // The stroke is over; pressing the button again does nothing here until the room calls
            // Start.
            mBrushing = false;
        }
        // Small moves add up: three frames of 2 pixels make 6, which passes the limit of 5 in the
        // third frame.
        mTravel += (cursor - mLastMouse).Length();
        if (mTravel > kEffectTravel && mBrushing && (effectWhenCleared || !mCleared)) {
            // The first placement of a stroke shows and restarts the effect; later ones move only
            // its emitter.
            MoveEffect(cursor, !mEffectShown);
            mTravel = 0.0f;
        }
        mLastMouse = cursor;
        // Wobble uses the held item without a test, so it must be checked here; a stroke that
        // ended above has already cleared mWobbling.
        if (mWobbling && held) Wobble(room, dt);
    }
    mHold.Update(dt, idle);
    return clearedNow;
}

void DustBrushing::MoveEffect(const Qorv::aVector2& cursor, bool show)
{
    if (!mEffect) return;
    if (show) {
        mEffectShown = true;
        mEffect->SetVisible(true);
        mEffect->SetPos(cursor, false);
        mEffect->RestartAnimation(false);
        return;
    }
    if (Qorv::aParticlesGroup* group = EffectGroup(mEffect)) group->SetEmitterPosition(cursor);
}

// Swings the held item's angle back and forth between the two limits; the caller makes sure that
// an item is held.
void DustBrushing::Wobble(CRoomBase& room, float dt)
{
    mWobbleAngle += mWobbleSpeed * mWobbleDirection * dt;
    if (mWobbleAngle > kWobbleLimit || mWobbleAngle < -kWobbleLimit) {
        // The angle is set to the limit before the direction flips; the other way round it would
        // jump to the opposite end. At 0.175 radians a second, 0.049 plus a step of 0.01 s passes
        // 0.05, is cut to 0.05 and then swings back.
        mWobbleAngle = kWobbleLimit * mWobbleDirection;
        mWobbleDirection = -mWobbleDirection;
    }
    room.GetHeldItem()->SetAngle(mWobbleAngle, false);
}

void DustBrushing::StopEffectEmission()
{
    if (Qorv::aParticlesGroup* group = EffectGroup(mEffect)) group->StopEmission();
}

// Must be called while the room still reports the old item as held. When another item takes its
// place, the angle is left alone.
void DustBrushing::OnHeldItemDropped(CRoomBase& room, CSpyItem* newItem)
{
    CSpyItem* held = room.GetHeldItem();
    if (held && !newItem && held->GetName() == kBrushItem) held->SetAngle(0.0f, false);
}

void DustBrushing::DrawDust(CRoomBase& room)
{
    if (mDust) mBrush.DrawImageAlpha(mDust->GetPos(), nullptr, room.GetAlpha(), &room.GetZoom());
}

void DustBrushing::HideEffect()
{
    if (mEffect) mEffect->SetVisible(false);
}

void DustBrushing::StopSound()
{
    if (mEraseSound) mEraseSound->Stop();
}

float DustBrushing::GetErasedShare() const
{
    return static_cast<float>(mBrush.GetCounted()) * mBrush.GetInverseTotal();
}

// The order and widths of these fields are the save layout, and both flags must be the same for
// reading as for writing, or all later fields shift.
void DustBrushing::Serialize(Qorv::aSerialize::aSerializeUnit& unit, bool withStepAlpha, bool withEffectShown)
{
    CEraseMaskImage::SerializeChild(unit, mBrush);
    Qorv::aSerialize::SerializeFloat(unit, mEraseFraction);
    unit.SerializeBytes(&mEraseRect.x, 2);
    unit.SerializeBytes(&mEraseRect.y, 2);
    unit.SerializeBytes(&mEraseRect.width, 2);
    unit.SerializeBytes(&mEraseRect.height, 2);
    if (withStepAlpha) unit.SerializeBytes(&mStepAlpha, 1);
    unit.SerializeBytes(&mThreshold, 1);
    SerializeSpyItemRef(unit, mMask);
    SerializeSpyItemRef(unit, mDust);
    for (float* field : {&mBrushOffset.x, &mBrushOffset.y, &mLastMouse.x, &mLastMouse.y, &mBrushPoint.x,
                         &mBrushPoint.y})
        Qorv::aSerialize::SerializeFloat(unit, *field);
    SerializePuzzleFlag(unit, mBrushing);
    SerializePuzzleFlag(unit, mWobbling);
    for (float* field : {&mWobbleAngle, &mWobbleDirection, &mWobbleSpeed})
        Qorv::aSerialize::SerializeFloat(unit, *field);
    Qorv::aSerialize::SerializeSoundPtr(mEraseSound, unit);
    if (withEffectShown) {
        SerializePuzzleFlag(unit, mEffectShown);
        // The flag alone would not change the item, so a load passes it on to the item's
        // visibility.
        if (unit.IsReading() && mEffect) mEffect->SetVisible(mEffectShown);
    }
    SerializePuzzleFlag(unit, mCleared);
    DropOldSetUpByte(unit);
    if (!unit.IsReading()) return;
    // The load may have replaced the sound pointer, and the hold sound must keep sharing it.
    mHold.sound = mEraseSound;
    // A brush that was prepared took the share into its offset: the saved offset is in pixels then. A
    // room saved before that keeps the share due for its first preparation.
    if (!mBrush.GetAlphaValues().empty()) mOffsetShareDue = false;
}
