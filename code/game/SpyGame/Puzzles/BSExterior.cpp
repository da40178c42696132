/*
 * Lets the player push a box along a straight line through the room, with a sign that sits on the
 * same point, scales with the box and fades towards the line's left end. Reset reads the setup,
 * finds the line's direction, then derives the origin, the start point and both ends. ProcessMouse
 * starts a drag; Update carries it on by feeding mouse motion to Push, then tells the script when
 * the box enters or leaves the alarm range. Points on the line are kept in room coordinates, and
 * PlaceItem turns them into item positions.
 */
#include "game/SpyGame/Puzzles/BSExterior.h"

#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/kernel/a_application.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CBSExterior);

namespace {

constexpr wchar_t kBoxSetup[] = L"SETUP";
constexpr wchar_t kBoxName[] = L"BOX";
constexpr wchar_t kSignName[] = L"BOX_NEON";
// A line closer to vertical than this has no usable screen-edge points.
constexpr float kMinDirectionX = 1e-4f;

float Length(const Qorv::aVector2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float ReadFloat(const Qorv::aFileSystem::aOptionsFile& file, const wchar_t* key, float defaultValue)
{
    const float value = file.GetCurrentFloat(key, defaultValue);
    // A NaN would pass through std::clamp unchanged and spread into each position computed from
    // it, so a value that is not finite gives way to the default.
    return std::isfinite(value) ? value : defaultValue;
}

std::int32_t HorizontalMouseMotion()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    return input ? input->GetMouseMoveX() : 0;
}

} // namespace

CBSExterior::CBSExterior() = default;
CBSExterior::~CBSExterior() = default;

void CBSExterior::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mSurgeSound = GetSound(L"bsex_neon_surge");
    mMoveSound = GetSound(L"bsex_box_moving");
    mMoveHold.sound = mMoveSound;
}

void CBSExterior::ReadSetup()
{
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    mFlicker.Load(this, ext, kBoxSetup); // the lighters and the surge ranges
    // Without the section the fields keep the values they already had.
    if (!ext.SetCurrentSection(kBoxSetup)) return;
    mLeftLength = ReadFloat(ext, L"LeftLength", 600.0f);
    mRightLength = ReadFloat(ext, L"RightLength", 30.0f);
    mStartPos = ReadFloat(ext, L"StartPos", 0.0f);
    mResidue = ReadFloat(ext, L"Residue", 1.0f);
    mLeftAlarmBorder = ReadFloat(ext, L"LeftAlarmBorder", 1.0f);
    mRightAlarmBorder = ReadFloat(ext, L"RightAlarmBorder", 1.0f);
}

void CBSExterior::Reset(bool full)
{
    CRoomBase::Reset(full);
    ReadSetup();
    mResidue = std::clamp(mResidue, 0.0f, 1.0f);
    // With both flags down, the first ReportAlarm after a reset reports whichever side the box is
    // on.
    mOutOfAlarm = mUnderAlarm = false;
    mFlicker.SetAllAlphas(1.0f);
    mSignAlpha = 1.0f;
    mBox = GetItem(kBoxName);
    mSign = GetItem(kSignName);
    // Has to come before the start point and the ends, which are measured along mDirection. With
    // an origin x of 700, direction (1, 0) and lengths 600 and 30, the ends lie at x 100 and 730.
    FindLine();
    mOrigin = RoomPointOf(mBox);
    mBoxPosition = mOrigin + mDirection * mStartPos;
    mFirstDragFrame = true;
    mLeftEnd = mOrigin - mDirection * mLeftLength;
    mRightEnd = mOrigin + mDirection * mRightLength;
    mBoxCompanion = mBox ? mBox->GetLinkedItem() : nullptr;
    // A difference of two item positions: the room's own position cancels out, so PlaceBox can
    // subtract it from a room point.
    mBoxCompanionOffset = mBox && mBoxCompanion ? mBox->GetPos() - mBoxCompanion->GetPos() : Qorv::aVector2{};
    mSignCompanion = mSign ? mSign->GetLinkedItem() : nullptr;
    mSignCompanionOffset = mSign && mSignCompanion ? mSign->GetPos() - mSignCompanion->GetPos() : Qorv::aVector2{};
    // Until SetPosition works out the real edges, these equal the ends, so Push stops the box only
    // at the ends.
    mLeftScreenPoint = mLeftEnd;
    mRightScreenPoint = mRightEnd;
    PlaceBox(true);
}

// The unit direction from "P2" towards "P1"; two points in one place (or missing) leave the line
// horizontal, so no length of it is divided by zero.
void CBSExterior::FindLine()
{
    const CSpyItem* p1 = GetItem(L"P1");
    const CSpyItem* p2 = GetItem(L"P2");
    const Qorv::aVector2 difference = p1 && p2 ? p1->GetPos() - p2->GetPos() : Qorv::aVector2{};
    const float length = Length(difference);
    if (length > 0.0f && std::isfinite(length)) {
        // P1 at (30, 40) and P2 at (0, 0) are 50 apart and give (0.6, 0.8).
        mDirection = difference * (1.0f / length);
        return;
    }
    mDirection = {1.0f, 0.0f};
    LogPuzzleError(*this, L"CBSExterior::Reset", L"\"P1\" and \"P2\" do not make a line: the box moves across");
}

// An adapter's offset is taken as it is; otherwise the room's position is subtracted from the
// item's. A missing item gives (0, 0).
Qorv::aVector2 CBSExterior::RoomPointOf(const CSpyItem* item) const
{
    if (!item) return {};
    if (const CSpyItem::ScrAdapterPtr adapter = item->GetScrAdapter()) return adapter->GetObjectOffset();
    return item->GetPos() - GetPosition();
}

// The reverse of RoomPointOf: an adapter receives the room point unchanged, while the direct way
// adds the room's position first.
void CBSExterior::PlaceItem(CSpyItem* item, const Qorv::aVector2& roomPoint, bool throughAdapter)
{
    if (!item) return;
    const CSpyItem::ScrAdapterPtr adapter = throughAdapter ? item->GetScrAdapter() : nullptr;
    if (adapter) adapter->SetObjectPosition(roomPoint);
    else item->SetPos(GetPosition() + roomPoint, false);
}

// The scale is 1 at the origin, falls evenly to 0.7 at the left end and rises to 1.01 at the right
// end. Halfway to the left end, f is (0.5 - 1) * 0.3 = -0.15, so the scale is 0.85. A side of zero
// length keeps 1.
float CBSExterior::ScaleAt(const Qorv::aVector2& b) const
{
    float f = 0.0f;
    if (mOrigin.x > b.x) {
        const float full = Length(mOrigin - mLeftEnd);
        if (full > 0.0f) f = (Length(b - mLeftEnd) / full - 1.0f) * 0.3f;
    } else {
        const float full = Length(mRightEnd - mOrigin);
        if (full > 0.0f) f = (1.0f - Length(mRightEnd - b) / full) * 0.01f;
    }
    return 1.0f + f;
}

void CBSExterior::PlaceBox(bool throughAdapters)
{
    const float s = ScaleAt(mBoxPosition);
    const Qorv::aVector2 b = mBoxPosition;
    if (mBox) {
        mBox->SetZoom({s, s}, false, false);
        PlaceItem(mBoxCompanion, b - mBoxCompanionOffset, throughAdapters);
        // The height is read after SetZoom and the difference is added to y, which keeps the
        // bottom edge in place: base height 200 and height 140 move the top down by 60.
        PlaceItem(mBox, {b.x, b.y + static_cast<float>(mBox->GetBaseHeight()) - mBox->GetHeight()}, throughAdapters);
    }
    if (mSign) {
        mSign->SetZoom({s, s}, false, false);
        PlaceItem(mSignCompanion, b - mSignCompanionOffset, throughAdapters);
        PlaceItem(mSign, {b.x, b.y + static_cast<float>(mSign->GetBaseHeight()) - mSign->GetHeight()}, throughAdapters);
    }
}

void CBSExterior::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    CRoomBase::SetPosition(position, screenRect);
    // A (nearly) vertical line meets no screen edge: the ends of the line stand in for the edge points.
    if (std::fabs(mDirection.x) < kMinDirectionX) {
        mLeftScreenPoint = mLeftEnd;
        mRightScreenPoint = mRightEnd;
        return;
    }
    // Dividing by the direction's x makes a step along a slanted line cover the wanted horizontal
    // distance. With an origin x of 700 and the room at -100, x is 600 and the left point gets
    // room x 100, which is screen x 0.
    const float k = 1.0f / mDirection.x;
    const float x = mOrigin.x + GetPosition().x;
    const float width = screenRect ? static_cast<float>(screenRect->width)
                                   : static_cast<float>(GetScreenWidth());
    mLeftScreenPoint = mOrigin - mDirection * (x * k);
    mRightScreenPoint = mOrigin + mDirection * ((width - x) * k);
}

// Moves the box dx units along the line, not across the screen, and then limits it. Returns false
// for no motion or when a limit cut the move short, which Update takes as idle.
bool CBSExterior::Push(float dx)
{
    const float boxWidth = mBox ? mBox->GetWidth() : 0.0f;
    bool moved = dx != 0.0f;
    mBoxPosition = mBoxPosition + mDirection * dx;
    if (mBoxPosition.x < mLeftEnd.x) {
        mBoxPosition = mLeftEnd;
        moved = false;
    } else if (mBoxPosition.x < mLeftScreenPoint.x) {
        // The residue is the share of the box's width kept on screen along a level line: with 0.25
        // and a width of 200, the box may go 150 past the left edge. With 1 it stops at the edge
        // itself.
        const Qorv::aVector2 stop =
            mOrigin - mDirection * (Length(mOrigin - mLeftScreenPoint) + (1.0f - mResidue) * boxWidth);
        if (mBoxPosition.x < stop.x) {
            mBoxPosition = stop;
            moved = false;
        }
    }
    if (mBoxPosition.x > mRightEnd.x) {
        mBoxPosition = mRightEnd;
        moved = false;
    }
    PlaceBox(false);
    return moved;
}

RoomState CBSExterior::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    bool idle = true;
    if (IsActive()) {
        mFlicker.Update(dt, mSurgeSound, L"OnStartSurgeNeon");
        mSignAlpha = mFlicker.GetItemAlpha(kSignName);
        if (mDragging) {
            const PuzzleMouse mouse = ReadPuzzleMouse();
            // The first drag frame counts even if the button is already up, and it passes a motion
            // of 0 to Push.
            mDragging = mouse.leftDown || mFirstDragFrame;
        }
        if (mDragging) {
            const std::int32_t dx = mFirstDragFrame ? 0 : HorizontalMouseMotion();
            mFirstDragFrame = false;
            if (dx != 0) PlaySoundLooped(mMoveSound);
            // The box counts as moving in a frame with mouse motion, unless it stopped at an end.
            idle = !Push(static_cast<float>(dx));
        }
        ReportAlarm();
        FadeSign();
    }
    // Stays outside the active check, so an inactive room reports idle to the hold sound.
    mMoveHold.Update(dt, idle);
    return state;
}

void CBSExterior::ReportAlarm()
{
    const float w = mBox ? mBox->GetWidth() : 0.0f;
    // The box is out only when no part of it reaches the range. With a left border of 300 and a
    // width of 100, x 190 is out, while x 200 just touches and counts as under alarm.
    const bool out = mBoxPosition.x + w < mLeftAlarmBorder || mBoxPosition.x > mRightAlarmBorder;
    // The flags make each script call fire once per crossing, not once per frame.
    if (out && !mOutOfAlarm) {
        mOutOfAlarm = true;
        mUnderAlarm = false;
        RunUserFunctionIfExist(L"OnBoxOutOfAlarm");
    } else if (!out && !mUnderAlarm) {
        mUnderAlarm = true;
        mOutOfAlarm = false;
        RunUserFunctionIfExist(L"OnBoxUnderAlarm");
    }
}

void CBSExterior::FadeSign()
{
    if (!mSign) return;
    const float full = Length(mOrigin - mLeftEnd);
    // Fading follows the distance from the left end, capped at 1 right of the origin: 150 of 600
    // gives 0.25, so a flicker alpha of 0.8 becomes 0.2.
    const float r = full > 0.0f ? std::min(Length(mBoxPosition - mLeftEnd) / full, 1.0f) : 1.0f;
    mSign->SetAlpha(mSignAlpha * r, true);
}

void CBSExterior::ProcessMouse(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mouse.leftPressed) {
        const CSpyItem* under = GetItemUnderCursor();
        // The null test comes first, since a missing box would otherwise match an empty spot under
        // the cursor. Only the press is handled here; Update ends the drag.
        if (under && under == mBox && under->IsUnlocked()) mDragging = true;
    }
    CRoomBase::ProcessMouse(dt);
}

void CBSExterior::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CBSExterior::StopSounds()
{
    CRoomBase::StopSounds();
    StopSoundIfPlaying(mMoveSound);
}

void CBSExterior::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // Reading and writing share this one sequence, so its order is the save layout: moving, adding
    // or dropping a field makes existing saves read wrongly.
    CRoomBase::SerializeBaseUnit(unit, *this);
    mFlicker.Serialize(unit);
    for (Qorv::aVector2* v : {&mOrigin, &mLeftEnd, &mLeftScreenPoint, &mRightEnd, &mRightScreenPoint, &mBoxPosition,
                              &mDirection}) {
        SerializeFourBytes(unit, v->x);
        SerializeFourBytes(unit, v->y);
    }
    SerializePuzzleFlag(unit, mDragging);
    for (float* value : {&mLeftLength, &mRightLength, &mStartPos, &mResidue, &mLeftAlarmBorder, &mRightAlarmBorder})
        SerializeFourBytes(unit, *value);
    SerializePuzzleFlag(unit, mOutOfAlarm);
    SerializePuzzleFlag(unit, mUnderAlarm);
    SerializePuzzleFlag(unit, mFirstDragFrame);
    SerializeSpyItemRef(unit, mBoxCompanion);
    SerializeFourBytes(unit, mBoxCompanionOffset.x);
    SerializeFourBytes(unit, mBoxCompanionOffset.y);
    SerializeSpyItemRef(unit, mSignCompanion);
    SerializeFourBytes(unit, mSignCompanionOffset.x);
    SerializeFourBytes(unit, mSignCompanionOffset.y);
    SerializeFourBytes(unit, mSignAlpha);
    Qorv::aSerialize::SerializeSoundPtr(mSurgeSound, unit);
    Qorv::aSerialize::SerializeSoundPtr(mMoveSound, unit);
    if (!unit.IsReading()) return;
    // The items keep their saved places and zooms; a push saved under way goes on while the button is down.
    mResidue = std::clamp(mResidue, 0.0f, 1.0f);
}
