#include "game/SpyGame/Puzzles/PW_Balcony_CombinationLock.h"

#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <list>

SPY_REGISTER_ROOM_CLASS(CPW_Balcony_CombinationLock);

namespace {

constexpr wchar_t kPuzzle[] = L"Puzzle";
// A number per tenth of a degree at most: the wheel's count stays an int.
// The count of numbers is taken as a 32-bit integer: a graduation from here on would overflow it.
constexpr float kGraduationLimit = 2147483648.0f;
// The longest drop, in seconds.
constexpr float kLongestDrop = 3600.0f;

float WrapOnce(float angle)
{
    if (angle >= CPW_Balcony_CombinationLock::kTwoPi) return angle - CPW_Balcony_CombinationLock::kTwoPi;
    if (angle < 0.0f) return angle + CPW_Balcony_CombinationLock::kTwoPi;
    return angle;
}

} // namespace

CPW_Balcony_CombinationLock::CPW_Balcony_CombinationLock() = default;
CPW_Balcony_CombinationLock::~CPW_Balcony_CombinationLock() = default;

std::int32_t CPW_Balcony_CombinationLock::NumberAt(float angle, float graduation, std::int32_t offset)
{
    const float step = kTwoPi / graduation;
    // The wheel's angle may come from a save: not a number is number 0, one far beyond a turn clamps.
    const auto n = Qorv::Math::SaturatingCast<std::int32_t>((WrapOnce(angle) + step / 2.0f) / step);
    const auto count = static_cast<std::int32_t>(graduation);
    return static_cast<std::int32_t>(((static_cast<std::int64_t>(n) + offset) % count + count) % count);
}

float CPW_Balcony_CombinationLock::Snapped(float angle, float graduation)
{
    const float step = kTwoPi / graduation;
    return WrapOnce(std::floor((angle + step / 2.0f) / step) * step);
}

std::int32_t CPW_Balcony_CombinationLock::GetNumber() const
{
    return NumberAt(mWheel ? mWheel->GetAngle() : 0.0f, mGraduation, mNumberOffset);
}

void CPW_Balcony_CombinationLock::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mTurnSound = GetSound(L"pwbc_changenum");
    mDigitSound = GetSound(L"pwbc_goodnum");
    mUnlockSound = GetSound(L"pwbc_unlock");
    mHold.sound = mTurnSound;
}

void CPW_Balcony_CombinationLock::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    SetUp();
    mStartNumber = GetNumber();
    mDropTimer = 0.0f;
}

void CPW_Balcony_CombinationLock::SetUp()
{
    mState = 0;
    mDragging = false;
    mCode.clear();
    ReadSettings();
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(kPuzzle)) return;
    std::list<std::wstring> digits;
    if (ini.HasKey(L"Code")) ini.GetCurrentStringList(L"Code", digits, L", ");
    for (const std::wstring& digit : digits)
        mCode.push_back(static_cast<std::int32_t>(std::wcstol(digit.c_str(), nullptr, 10)));
}

// The wheel, the numbers, the drop and the lock's parts: not saved, read at every set-up.
void CPW_Balcony_CombinationLock::ReadSettings()
{
    mLockItems.clear();
    mLeadLockItem = nullptr;
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (!ini.SetCurrentSection(kPuzzle)) return;
    const std::wstring wheel = ini.GetValueDef(L"RotateItem", L"");
    mWheel = wheel.empty() ? nullptr : GetItem(wheel);
    PivotOnCentre(mWheel);
    mGraduation = ini.GetCurrentFloat(L"Graduation", 10.0f);
    // Fewer than one number would leave no number to count in (a remainder by 0), and a count beyond 32 bits
    // or not a number has no integer part: the wheel then takes ten numbers.
    if (!(mGraduation >= 1.0f && mGraduation < kGraduationLimit)) mGraduation = 10.0f;
    mNumberOffset = ini.GetCurrentInt(L"DeltaNum", 0);
    ReadDropTime(ini);
    std::list<std::wstring> names;
    if (ini.HasKey(L"LockItems")) ini.GetCurrentStringList(L"LockItems", names, L", ");
    // A name without an item is logged by the lookup and left out.
    for (const std::wstring& name : names)
        if (CSpyItem* item = GetItem(name)) mLockItems.push_back(item);
    for (CSpyItem* item : mLockItems) {
        const Qorv::aVector2 pos = item->GetOrigPos();
        if (!mLeadLockItem || (pos.x < mLeadLockItem->GetOrigPos().x && pos.y < mLeadLockItem->GetOrigPos().y))
            mLeadLockItem = item;
    }
    mDropCurve.SetKnotValue(0, mLeadLockItem ? mLeadLockItem->GetOrigPos() : Qorv::aVector2());
    CSpyItem* down = HasItem(L"LOCK_DOWN") ? GetItem(L"LOCK_DOWN") : nullptr;
    if (down) down->SetVisible(false);
    mDropCurve.SetKnotValue(1, down ? down->GetOrigPos() : mDropCurve.GetKnotValue(0));
}

// A drop time longer than the drop may last would hold the opened lock (and its skip) for ever: it is logged
// and the longest taken. 0 or less drops at once ("nan" and "inf" read 0); the NaN branch guards only a
// reader that would give one.
void CPW_Balcony_CombinationLock::ReadDropTime(const Qorv::aFileSystem::aOptionsFile& ini)
{
    mDropTime = ini.GetCurrentFloat(L"LockDropTime", 1.0f);
    if (!std::isnan(mDropTime) && mDropTime <= kLongestDrop) return;
    const float taken = std::isnan(mDropTime) ? 1.0f : kLongestDrop;
    LogRoomDataLimit(GetRoomName(), L"CPW_Balcony_CombinationLock::InitAfterResources",
                     {L"room.ini", kPuzzle, L"LockDropTime"}, ini.GetValue(L"LockDropTime"),
                     std::isnan(mDropTime) ? L"not a number; 1 is taken" : L"above 3600; 3600 is taken");
    mDropTime = taken;
}

// ---- The wheel ------------------------------------------------------------------------------------------

void CPW_Balcony_CombinationLock::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    if (!under || mState != 0) {
        CRoomBase::ProcessMouse(dt);
        return;
    }
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (!mDragging) {
        if (!mouse.leftPressed || !mWheel || under != mWheel) {
            CRoomBase::ProcessMouse(dt);
            return;
        }
        mDragging = true;
        mLastMouse[0] = mouse.x;
        mLastMouse[1] = mouse.y;
        return;
    }
    Drag(mouse, dt);
}

void CPW_Balcony_CombinationLock::Drag(const PuzzleMouse& mouse, float dt)
{
    bool turning = false;
    if (mouse.leftState == Qorv::aInputServer::STATE_PRESSED || mouse.leftState == Qorv::aInputServer::STATE_HELD) {
        const Qorv::aVector2 c = mWheel->GetCenter();
        const float a1 = std::atan2(static_cast<float>(mouse.x) - c.x, static_cast<float>(mouse.y) - c.y);
        const float a0 = std::atan2(static_cast<float>(mLastMouse[0]) - c.x, static_cast<float>(mLastMouse[1]) - c.y);
        mWheel->SetAngle(WrapOnce(mWheel->GetAngle() + (a1 - a0)), false);
        if (a1 - a0 != 0.0f) {
            PlaySoundLooped(mTurnSound);
            turning = true;
        }
        mLastMouse[0] = mouse.x;
        mLastMouse[1] = mouse.y;
    } else if (mouse.leftState == Qorv::aInputServer::STATE_RELEASED) {
        mHold.Stop();
        Snap();
        mDragging = false;
    }
    mHold.Update(dt, !turning);
}

void CPW_Balcony_CombinationLock::Snap()
{
    mWheel->SetAngle(Snapped(mWheel->GetAngle(), mGraduation), false);
    CheckCode();
}

// The first digit not yet set must be the number under the pointer; its light comes on. The last one
// opens the lock.
void CPW_Balcony_CombinationLock::CheckCode()
{
    if (mState != 0) return;
    const std::int32_t number = GetNumber();
    for (std::size_t i = 0; i < mCode.size(); ++i) {
        if (mCode[i] == -1) continue;
        if (mCode[i] != number) return;
        mCode[i] = -1;
        const std::wstring light = L"PIN" + std::to_wstring(i);
        if (HasItem(light)) {
            GetItem(light)->SetVisible(true);
            PlaySoundOnce(mDigitSound);
        }
        if (i + 1 < mCode.size()) return;
    }
    Open();
}

void CPW_Balcony_CombinationLock::Open()
{
    PlaySoundOnce(mUnlockSound);
    mState = 1;
    GetFlags().solveButton = false;
    ShowRoomButtons(*this, false, 0.0f);
}

// ---- The drop -------------------------------------------------------------------------------------------

RoomState CPW_Balcony_CombinationLock::Update(float dt, bool busy)
{
    if (IsActive() && mState == 1) UpdateDrop(dt);
    return CRoomBase::Update(dt, busy);
}

// The lead part follows the curve; the others keep their offsets to it. A drop time of 0 or less drops at
// once.
void CPW_Balcony_CombinationLock::UpdateDrop(float dt)
{
    // A saved timer that is not a number or below 0 starts the drop over.
    if (!(mDropTimer >= 0.0f)) mDropTimer = 0.0f;
    mDropTimer += dt;
    if (!(mDropTimer <= mDropTime) || !(mDropTime > 0.0f)) {
        mDropTimer = std::max(mDropTime, 0.0f);
        mState = 2;
        RunUserFunctionIfExist(L"OnPuzzleComplete");
    }
    const float t = mDropTime > 0.0f ? mDropTimer / mDropTime : 1.0f;
    if (!mLeadLockItem) return;
    const auto leadAdapter = mLeadLockItem->GetScrAdapter();
    if (!leadAdapter) return;
    leadAdapter->SetObjectPosition(mDropCurve.Evaluate(t));
    const Qorv::aVector2 lead = leadAdapter->GetObjectOffset();
    for (CSpyItem* item : mLockItems) {
        if (item == mLeadLockItem) continue;
        if (const auto adapter = item->GetScrAdapter())
            adapter->SetObjectPosition(lead + (item->GetOrigPos() - mLeadLockItem->GetOrigPos()));
    }
}

void CPW_Balcony_CombinationLock::SkipPuzzle()
{
    if (mState != 0) return;
    CRoomBase::SkipPuzzle();
    for (std::size_t i = 0; i < mCode.size(); ++i) {
        const std::wstring light = L"PIN" + std::to_wstring(i);
        if (HasItem(light)) GetItem(light)->SetVisible(true);
    }
    Open();
}

void CPW_Balcony_CombinationLock::StopSounds()
{
    CRoomBase::StopSounds();
    mHold.Stop();
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CPW_Balcony_CombinationLock::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeFourBytes(unit, mState);
    SerializePuzzleFlag(unit, mDragging);
    SerializeFourBytes(unit, mLastMouse[0]);
    SerializeFourBytes(unit, mLastMouse[1]);
    SerializeRawVector(unit, mCode);
    SerializeFourBytes(unit, mStartNumber);
    SerializeFourBytes(unit, mDropTimer);
    DropOldSetUpByte(unit);
    if (!unit.IsReading()) return;
    // A damaged save's state is one of the three.
    if (mState < 0 || mState > 2) mState = 0;
}
