/*
 * Swings a room's items between a negative and a positive angle, both drawn at random. Load fills
 * the list from the room's options, and Restart gives each record its first period and end angles.
 * After that UpdateAll runs each record's swing time up to the period and back down to 0, and the
 * curve turns the share of the period into an angle. At each turn only the end the item is about
 * to head for is drawn anew, so the angle does not jump.
 */
#include "game/SpyGame/Rooms/RoomSwayItems.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/util/a_text_utils.h"

#include <vector>

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

std::vector<std::wstring> ReadSwayNames(const Qorv::aFileSystem::aOptionsFile& file, const std::wstring& key)
{
    std::vector<std::wstring> names;
    if (file.HasKey(key)) Qorv::SplitString(file.GetValue(key), names, L", ");
    return names;
}

// The item's own section: "Angle" (degrees), "PeriodTime" (one or two values), "UpdateMult".
void ReadSwaySection(const Qorv::aFileSystem::aOptionsFile& file, RoomSwayItem& record)
{
    Qorv::aVector2 angles(0.0f, 0.0f);
    angles = file.GetCurrentVec2(L"Angle", angles);
    record.angleMin = angles.x * kDegreesToRadians;
    record.angleMax = angles.y * kDegreesToRadians;
    if (file.HasKey(L"PeriodTime")) {
        std::vector<float> periods;
        Qorv::SplitToFloats(file.GetValue(L"PeriodTime"), periods, L", ");
        // One value makes the period fixed, two give the range it is drawn from. With any other
        // count the record keeps its default range of 1 to 1.
        if (periods.size() == 1) record.periodMin = record.periodMax = periods[0];
        if (periods.size() == 2) {
            record.periodMin = periods[0];
            record.periodMax = periods[1];
        }
    }
    record.rate = file.GetCurrentFloat(L"UpdateMult", 1.0f);
}

} // namespace

RoomSwayItems::RoomSwayItems() = default;
RoomSwayItems::~RoomSwayItems() = default;

void RoomSwayItems::Load(CSpyItemManager& items, Qorv::aFileSystem::aOptionsFile& roomIni)
{
    mItems.clear();
    if (!roomIni.SetCurrentSection(L"Room")) return;
    // All names are taken before the loop starts, because its body moves the file's current
    // section from Room to the item's own.
    for (const std::wstring& name : ReadSwayNames(roomIni, L"Leaves")) {
        CSpyItem* item = items.GetItemConst(name, false);
        if (!item) continue;
        RoomSwayItem& record = mItems.emplace_back();
        record.item = item;
        // Without a section of its own the item keeps end angles of 0 and hangs still.
        if (roomIni.SetCurrentSection(name)) ReadSwaySection(roomIni, record);
        Restart(record);
        if (CSpyItem* pivotItem = items.GetItemConst(L"P_" + name, false)) pivotItem->SetVisible(false);
    }
}

void RoomSwayItems::Restart(RoomSwayItem& record)
{
    record.swingTime = 0.0f;
    record.forward = true;
    record.period = RandomFloat(record.periodMin, record.periodMax);
    record.curve.SetKnotValue(0, -RandomFloat(record.angleMin, record.angleMax));
    record.curve.SetKnotValue(1, RandomFloat(record.angleMin, record.angleMax));
}

void RoomSwayItems::UpdateAll(float dt)
{
    for (RoomSwayItem& record : mItems)
        Swing(record, dt);
}

void RoomSwayItems::Swing(RoomSwayItem& record, float dt)
{
    if (record.forward) {
        record.swingTime += record.rate * dt;
        if (record.swingTime >= record.period) {
            // The overshoot is dropped and the time set to the newly drawn period, which keeps the
            // position at 1. With a period of 2, 1.9 plus a step of 0.2 gives 2.1; if the new
            // period is 3, the time becomes 3 and the way back takes 3 seconds at rate 1.
            record.period = RandomFloat(record.periodMin, record.periodMax);
            record.forward = false;
            record.swingTime = record.period;
            record.curve.SetKnotValue(0, -RandomFloat(record.angleMin, record.angleMax));
        }
    } else {
        record.swingTime -= record.rate * dt;
        if (record.swingTime <= 0.0f) {
            record.period = RandomFloat(record.periodMin, record.periodMax);
            record.forward = true;
            record.swingTime = 0.0f;
            record.curve.SetKnotValue(1, RandomFloat(record.angleMin, record.angleMax));
        }
    }
    // A period of 0 ("PeriodTime" 0) stands at the end the swing has reached.
    const float position = record.period > 0.0f ? record.swingTime / record.period : (record.forward ? 0.0f : 1.0f);
    record.angle = record.curve.Evaluate(position);
    if (record.item) record.item->SetAngle(record.angle, false);
}
