/*
 * Integrates the motion of chosen items frame by frame from gravity and a drag that depends on
 * their speed relative to one shared wind. Load must come first: besides the winds and object
 * records it sets wind speed, gravity, time scale and rectangle, which Serialize does not store.
 * Update lets the winds change mWindSpeed, then moves unlocked objects by the new speed and drops
 * records whose item lies outside the rectangle. Load leaves records locked, so items stay put
 * until SetLockItemPhysics frees them.
 */
#include "game/SpyGame/Rooms/RoomPhysicsManager.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;

namespace {

constexpr float kPi = 3.1415927f;
// Floor for the relative speed in MoveObject, which divides by it; an item moving exactly with the
// wind would give 0 / 0.
constexpr float kMinRelativeSpeed = 1e-8f;

std::vector<std::wstring> ReadNames(const Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key)
{
    std::vector<std::wstring> names;
    if (file.HasKey(key)) Qorv::SplitString(file.GetValue(key), names, L", ");
    return names;
}


float RandomShare()
{
    return static_cast<float>(Qorv::Rand()) / static_cast<float>(Qorv::kRandMax);
}

// "LINE" .. "EXP"; any other text leaves the law as it was.
void ReadFrictionLaw(const std::wstring& text, std::int32_t& law)
{
    static const wchar_t* const kNames[] = {L"LINE", L"SQR", L"TRIPLE", L"QUAD", L"EXP"};
    for (std::int32_t i = 0; i < 5; ++i)
        if (text == kNames[i]) law = i;
}

float Clamp(float value, float low, float high)
{
    return std::max(low, std::min(high, value));
}

template <class T>
void SerializePhysicsRaw(aSerializeUnit& unit, T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    Qorv::aSerialize::SerializePlain(unit, value);
}

void SerializePhysicsVector2(aSerializeUnit& unit, Qorv::aVector2& value)
{
    SerializePhysicsRaw(unit, value.x);
    SerializePhysicsRaw(unit, value.y);
}

// A count of 4 bytes whose entries each take one unnamed child unit; a count the children cannot hold is
// a corrupt save.
std::size_t SerializeChildCount(aSerializeUnit& unit, std::size_t count)
{
    std::int32_t value = static_cast<std::int32_t>(count);
    SerializePhysicsRaw(unit, value);
    if (unit.IsReading() && (value < 0 || static_cast<std::size_t>(value) > unit.GetRemainingChildren()))
        throw aSerializeException(Qorv::aSerialize::EXC_NO_MORE_CHILDREN);
    return static_cast<std::size_t>(value);
}

template <class Fn>
void SerializeInChild(aSerializeUnit& unit, Fn&& fn)
{
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(L"");
    if (!child) return;
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    fn(*child);
    child->Finish();
}

void SerializeWind(aSerializeUnit& unit, RoomWind& wind)
{
    // This order and the field widths are the save format for reading and writing alike; moving a
    // line makes older saves load into the wrong fields.
    SerializePhysicsRaw(unit, wind.phaseTime);
    SerializePhysicsVector2(unit, wind.changeRate);
    SerializePhysicsRaw(unit, wind.idle);
    SerializePhysicsRaw(unit, wind.phaseLength);
    SerializePhysicsVector2(unit, wind.maxSpeed);
    SerializePhysicsVector2(unit, wind.minSpeed);
    SerializePhysicsRaw(unit, wind.maxChangingTime);
    SerializePhysicsRaw(unit, wind.maxIdleTime);
}

void SerializeObject(aSerializeUnit& unit, RoomPhysicsObject& object)
{
    SerializePhysicsRaw(unit, object.locked);
    SerializePhysicsRaw(unit, object.frictionLaw);
    SerializePhysicsRaw(unit, object.frictionFactor);
    SerializePhysicsRaw(unit, object.mass);
    SerializePhysicsVector2(unit, object.velocity);
}

} // namespace

CRoomPhysicsManager::CRoomPhysicsManager() = default;
CRoomPhysicsManager::~CRoomPhysicsManager() = default;

void CRoomPhysicsManager::Load(Qorv::aFileSystem::aOptionsFile& roomIni, CSpyItemManager& items)
{
    mObjects.clear();
    mWinds.clear();
    if (!roomIni.SetCurrentSection(L"Physics")) return;
    // The present value is the fallback, so a missing key keeps what an earlier Load or the gusts
    // left there.
    mWindSpeed = roomIni.GetCurrentVec2(L"WindSpeed", mWindSpeed);
    mGravity = roomIni.GetCurrentFloat(L"G", mGravity);
    mTimeScale = roomIni.GetCurrentFloat(L"Speed", mTimeScale);
    if (roomIni.HasKey(L"CalcRect"))
        Qorv::ReadFloat4(roomIni.GetValue(L"CalcRect"), mCalcRect.x, mCalcRect.y, mCalcRect.width, mCalcRect.height);
    // Both lists are read before the loops, since those move the file's current section away from
    // "Physics".
    const std::vector<std::wstring> winds = ReadNames(roomIni, L"Winds");
    const std::vector<std::wstring> objects = ReadNames(roomIni, L"Objects");

    for (const std::wstring& name : winds) {
        // A wind without a section is skipped, while an object without one still gets a locked
        // record with default values.
        if (!roomIni.SetCurrentSection(name)) continue;
        RoomWind& wind = mWinds.emplace_back();
        wind.maxSpeed = roomIni.GetCurrentVec2(L"MaxSpeed", wind.maxSpeed);
        wind.minSpeed = roomIni.GetCurrentVec2(L"MinSpeed", wind.minSpeed);
        wind.maxChangingTime = roomIni.GetCurrentFloat(L"MaxChangingTime", wind.maxChangingTime);
        wind.maxIdleTime = roomIni.GetCurrentFloat(L"MaxIdleTime", wind.maxIdleTime);
    }
    for (const std::wstring& name : objects)
        if (CSpyItem* item = items.GetItemConst(name, false)) LoadObject(roomIni, item);
}

void CRoomPhysicsManager::LoadObject(Qorv::aFileSystem::aOptionsFile& roomIni, CSpyItem* item)
{
    RoomPhysicsObject& object = mObjects[item];
    object.locked = 1;
    if (!roomIni.SetCurrentSection(item->GetName())) return;
    // Each random default is drawn whether or not its key is there.
    object.frictionLaw = static_cast<std::int32_t>(RoomFrictionLaw::Line);
    if (roomIni.HasKey(L"Friction")) ReadFrictionLaw(roomIni.GetValue(L"Friction"), object.frictionLaw);
    // Shares of 0 to 1 give a factor from 1e-10 to 1e-5, a mass from 1 to 10 and speeds from -5 to
    // 5 on both axes.
    const float factor = 1e-10f + RandomShare() * 9.9999e-6f;
    object.frictionFactor = roomIni.GetCurrentFloat(L"FrictionKoef", factor);
    const float mass = 1.0f + RandomShare() * 9.0f;
    object.mass = roomIni.GetCurrentFloat(L"Mass", mass);
    Qorv::aVector2 speed;
    speed.x = RandomShare() * 10.0f - 5.0f;
    speed.y = RandomShare() * 10.0f - 5.0f;
    object.velocity = roomIni.GetCurrentVec2(L"Speed", speed);
}

void CRoomPhysicsManager::Update(float dt)
{
    for (RoomWind& wind : mWinds)
        UpdateWind(wind, dt);
    // The time scale applies to the objects alone; the winds above run on the unscaled dt.
    const float h = mTimeScale * dt;
    for (auto it = mObjects.begin(); it != mObjects.end();) {
        CSpyItem* item = it->first;
        const CSpyItem::ScrAdapterPtr adapter = item->GetScrAdapter();
        if (!it->second.locked && adapter) MoveObject(item, it->second, h);
        // Tested after the move and for locked items too; the record goes, the item itself is left
        // alone. An item without an adapter has no position to test and keeps its record.
        if (adapter && !IsInside(adapter->GetObjectOffset()))
            it = mObjects.erase(it);
        else
            ++it;
    }
}

void CRoomPhysicsManager::UpdateWind(RoomWind& wind, float dt)
{
    // A fresh wind has both times at 0, so its first update flips idle to 1 and it begins calm.
    // The frame that switches phase spends no time in the new one.
    if (!(wind.phaseLength > wind.phaseTime)) {
        wind.phaseTime = 0.0f;
        wind.idle = wind.idle ? 0 : 1;
        if (wind.idle) {
            wind.phaseLength = wind.maxIdleTime * RandomShare();
            return;
        }
        wind.phaseLength = std::max(RandomShare() * wind.maxChangingTime, kMinChangingTime);
        const float targetX = RandomFloat(wind.minSpeed.x, wind.maxSpeed.x);
        const float targetY = RandomFloat(wind.minSpeed.y, wind.maxSpeed.y);
        // The rate would reach the drawn target as the phase ends: from 10 to 5 in 2 seconds is
        // -2.5 per second. Other winds steer the same mWindSpeed meanwhile.
        wind.changeRate.x = (targetX - mWindSpeed.x) / wind.phaseLength;
        wind.changeRate.y = (targetY - mWindSpeed.y) / wind.phaseLength;
        return;
    }
    wind.phaseTime += dt;
    if (wind.idle) return;
    // The last frame of a phase can run past its length, and other winds may have pushed the speed
    // elsewhere; the clamp brings it back into this wind's own range.
    mWindSpeed.x = Clamp(mWindSpeed.x + wind.changeRate.x * dt, wind.minSpeed.x, wind.maxSpeed.x);
    mWindSpeed.y = Clamp(mWindSpeed.y + wind.changeRate.y * dt, wind.minSpeed.y, wind.maxSpeed.y);
}

float CRoomPhysicsManager::FrictionForce(std::int32_t law, float k, float s)
{
    // With k 2 and s 3 the power laws give 6, 18, 54 and 162. Exp subtracts 1 so that a relative
    // speed of 0 means no force.
    switch (static_cast<RoomFrictionLaw>(law)) {
    case RoomFrictionLaw::Line: return k * s;
    case RoomFrictionLaw::Sqr: return k * s * s;
    case RoomFrictionLaw::Triple: return k * s * s * s;
    case RoomFrictionLaw::Quad: return k * s * s * s * s;
    case RoomFrictionLaw::Exp: return k * (std::exp(s) - 1.0f);
    }
    return s;
}

void CRoomPhysicsManager::MoveObject(CSpyItem* item, RoomPhysicsObject& object, float h)
{
    const Qorv::aVector2 u = object.velocity - mWindSpeed;
    const float s = std::max(std::sqrt(u.x * u.x + u.y * u.y), kMinRelativeSpeed);
    const float force = FrictionForce(object.frictionLaw, object.frictionFactor, s);
    // Dividing by s turns u into a direction, so the drag's size is force / mass. For Line, factor
    // 0.5, mass 2 and u (3, 4): s is 5, force 2.5, drag 0.25, and friction adds (-0.75, -1) to
    // gravity.
    const float drag = force / (object.mass * s);
    const Qorv::aVector2 a(-u.x * drag, mGravity - u.y * drag);

    const CSpyItem::ScrAdapterPtr adapter = item->GetScrAdapter();
    const Qorv::aVector2 before = item->GetPos();
    const Qorv::aVector2 p = adapter->GetObjectOffset();
    // Exact for a constant acceleration: speed 10, acceleration 4 and h 0.5 move the item (10 + 1)
    // * 0.5 = 5.5, and the speed becomes 12. Nothing is stored until the check below has passed.
    const Qorv::aVector2 next = p + (object.velocity + a * (h / 2.0f)) * h;
    const Qorv::aVector2 velocity = object.velocity + a * h;
    // A step beyond the floats (a friction that overflows, a mass of 0) would leave the item nowhere and its
    // saved place not finite: the object stops where it is instead.
    if (!std::isfinite(next.x) || !std::isfinite(next.y) || !std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
        // The lock is saved with the record, so the object stays stopped until SetLockItemPhysics
        // frees it, and then starts from rest.
        object.velocity = Qorv::aVector2();
        object.locked = 1;
        return;
    }
    object.velocity = velocity;
    // Placed through the room's horizontal zoom on both axes.
    item->SetPos(adapter->GetBase() + next * adapter->GetScale().x, false);

    // Passing x before y makes the turn 0 for a move along positive y and a quarter turn per
    // scaled second for one along positive x; no movement gives 0.
    const Qorv::aVector2 moved = item->GetPos() - before;
    float angle = item->GetAngle() + h * std::atan2(moved.x, moved.y);
    if (angle > kPi) angle -= 2.0f * kPi;
    if (angle < -kPi) angle += 2.0f * kPi;
    item->SetAngle(angle, false);
}

bool CRoomPhysicsManager::IsInside(const Qorv::aVector2& position) const
{
    // Left and top edges belong to the rectangle, right and bottom do not: x 0 and width 100
    // accept 0 and refuse 100. The default empty rectangle holds no position.
    return mCalcRect.x <= position.x && position.x < mCalcRect.x + mCalcRect.width && mCalcRect.y <= position.y &&
           position.y < mCalcRect.y + mCalcRect.height;
}

void CRoomPhysicsManager::SetLockItemPhysics(CSpyItem* item, bool locked)
{
    const auto found = mObjects.find(item);
    if (found == mObjects.end()) {
        const std::wstring name = item ? item->GetName() : std::wstring();
        Qorv::Log::LogError(L"CRoomPhysicsManager::SetLockItemPhysics - Item '" + name + L"' not find!");
        return;
    }
    // The velocity is kept while locked, so a freed item goes on with the speed it had.
    found->second.locked = locked ? 1 : 0;
}

void CRoomPhysicsManager::Serialize(aSerializeUnit& unit)
{
    const std::size_t winds = SerializeChildCount(unit, mWinds.size());
    if (unit.IsReading()) mWinds.assign(winds, RoomWind{});
    for (RoomWind& wind : mWinds)
        SerializeInChild(unit, [&wind](aSerializeUnit& child) { SerializeWind(child, wind); });

    if (!unit.IsReading()) {
        SerializeChildCount(unit, mObjects.size());
        // The map's own order follows pointer values, which can differ between runs, so entries
        // are written through EntriesByItemName.
        for (auto* entry : EntriesByItemName(mObjects)) {
            CSpyItem* reference = entry->first;
            SerializeSpyItemRef(unit, reference);
            auto& object = entry->second;
            SerializeInChild(unit, [&object](aSerializeUnit& child) { SerializeObject(child, object); });
        }
        return;
    }
    mObjects.clear();
    const std::size_t objects = SerializeChildCount(unit, 0);
    for (std::size_t i = 0; i < objects; ++i) {
        CSpyItem* item = nullptr;
        SerializeSpyItemRef(unit, item);
        RoomPhysicsObject object;
        // The record is read even when the item is null, to keep the unit in step for the entries
        // after it.
        SerializeInChild(unit, [&object](aSerializeUnit& child) { SerializeObject(child, object); });
        // An item the game no longer has loses its record.
        if (item) mObjects[item] = object;
    }
}
