/*
 * Carries picked items from their place in the room to a target rectangle, or fades them out where
 * they are, and plays the particle bursts of a pick. AddFlight queues a flight, UpdateAll or
 * UpdateFlight moves it on through Advance, and Finish takes an ended flight out and puts its item
 * in the finished queue. The caller collects items from that queue with PopFinished or TakeNext.
 * Items are only pointed to and are not deleted here. Flights and finished items are saved, while
 * particle bursts are dropped on loading.
 */
#include "game/SpyGame/Rooms/RoomItemFlights.h"

#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;

namespace {

// The kind of path a flight walks (two control points).
constexpr int kPathType = 2;

// Raw copy of a 4-byte value. The assertion stops a field of another size from silently changing
// the save layout.
template <class T>
void SerializeFlightRaw(aSerializeUnit& unit, T& value)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == 4);
    Qorv::aSerialize::SerializePlain(unit, value);
}

void SerializeVector2(aSerializeUnit& unit, Qorv::aVector2& value)
{
    SerializeFlightRaw(unit, value.x);
    SerializeFlightRaw(unit, value.y);
}

// The configured colour with its alpha scaled by factor (0..1), truncated to a byte.
std::uint32_t ScaleAlpha(std::uint32_t argb, float factor)
{
    // An alpha of 255 at factor 0.5 gives 127. The cap below keeps a factor above 1 from spilling
    // out of the alpha byte.
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(argb >> 24) * factor);
    return (argb & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24);
}

// The centre of an advanced animation's current frame, or half the item's base size.
Qorv::aVector2 CentreOffset(const CSpyItem& item)
{
    if (const auto* anim = dynamic_cast<const CSpyObjAdvAnim*>(item.GetStateObject(ITEM_STATE_MAIN))) {
        Qorv::aShortRect frame;
        if (anim->GetAnim() && anim->GetAnim()->GetFrameRect(frame, 0))
            return {static_cast<float>(frame.x) + static_cast<float>(frame.width) / 2.0f,
                    static_cast<float>(frame.y) + static_cast<float>(frame.height) / 2.0f};
    }
    return {static_cast<float>(item.GetBaseWidth()) / 2.0f, static_cast<float>(item.GetBaseHeight()) / 2.0f};
}

// The scale at which the item fits the target with its proportions kept; an item that already fits
// is not enlarged. A 200x50 item in a 100x100 target has ratios 0.5 and 2.0, so it ends at 0.5,
// which is 100x25.
float EndScale(const CSpyItem& item, const Qorv::aShortRect& target)
{
    const float width = static_cast<float>(item.GetBaseWidth());
    const float height = static_cast<float>(item.GetBaseHeight());
    if (width <= target.width && height <= target.height) return 1.0f;
    // An item without a picture in a cell without width is 0/0 on that axis: the other axis decides.
    const float byWidth = width > 0.0f ? static_cast<float>(target.width) / width : 1.0f;
    const float byHeight = height > 0.0f ? static_cast<float>(target.height) / height : 1.0f;
    return std::min(byWidth, byHeight);
}

} // namespace

RoomItemFlights::RoomItemFlights() = default;
RoomItemFlights::~RoomItemFlights() = default;

void RoomItemFlights::AddFlight(CSpyItem* item, const Qorv::aShortRect& target, int mode, float delay)
{
    if (!item) return;
    // Finish does not undo these three settings when the flight ends.
    item->SetLocked(true);
    item->EnableMagicStars(false);
    item->SetLinkedItemsVisible(false);

    RoomItemFlight flight;
    flight.item = item;
    flight.mode = mode;
    flight.startCentre = item->GetCenter();
    flight.startZoom = item->GetZoom();
    flight.centreOffset = CentreOffset(*item);
    flight.endScale = EndScale(*item, target);
    // Only these two modes travel, so a fading item gets no path and stays in place.
    if (mode == ModeSpin || mode == ModeFast) {
        flight.path.SetType(kPathType);
        flight.path.AddPoint(std::trunc(flight.startCentre.x), std::trunc(flight.startCentre.y));
        flight.path.AddPoint(static_cast<float>(target.x + target.width / 2),
                             static_cast<float>(target.y + target.height / 2));
        flight.path.Start();
        // The mode's number is also the speed factor: a path of length 300 with a duration of 1
        // second and mode number 2 moves at 600 per second. The length is known only once both
        // points are in the path.
        flight.speed = static_cast<float>(flight.path.GetLength()) / flight.duration * static_cast<float>(mode);
    }
    flight.delay = delay;
    mFlights.push_back(std::move(flight));
}

// Moves one flight on by dt and returns true once it has ended. The caller must then pass it to
// Finish, and must not call this with a null item, since the item is used unchecked.
bool RoomItemFlights::Advance(RoomItemFlight& flight, float dt)
{
    if (flight.delay != 0.0f) {
        flight.delayTimer += dt;
        if (flight.delayTimer < flight.delay) return false;
        // Zeroing the delay marks the flight as started, for this test and for Draw. The frame
        // that ends the wait passes its whole dt on to the flight: with a delay of 0.5, a timer at
        // 0.48 and a dt of 0.03, the flight starts with 0.03 elapsed.
        flight.delay = flight.delayTimer = 0.0f;
    }
    // The clamp makes elapsed equal to duration at the end, so t is then exactly 1 and the
    // equality test of the fade mode holds. The duration must be above 0.
    flight.elapsed = std::clamp(flight.elapsed + dt, 0.0f, flight.duration);
    const float t = flight.elapsed / flight.duration;
    CSpyItem& item = *flight.item;

    if (flight.mode == ModeFade) {
        // Halfway through the fade (t = 0.5) the item has half its original alpha and 1.25 times
        // its starting zoom; it ends transparent at 1.5 times.
        item.SetColor(ScaleAlpha(item.GetOrigColor(), 1.0f - t), false);
        item.SetZoom(flight.startZoom * (1.0f + t * 0.5f), true, false);
        return t == 1.0f;
    }
    // A mode with no movement of its own ends at its first step, so such a flight cannot stay in
    // the list.
    if (flight.mode != ModeSpin && flight.mode != ModeFast) return true;

    if (flight.mode == ModeSpin) item.SetAngle(2.0f * std::numbers::pi_v<float> * t, false);
    const int moved = flight.path.Move(dt * flight.speed);
    float x = 0.0f, y = 0.0f, angle = 0.0f;
    flight.path.GetPosition(&x, &y, &angle);
    // The path runs through centres, so half the item's size is taken off to get the position to
    // set.
    item.SetPos({x - item.GetWidth() / 2.0f, y - item.GetHeight() / 2.0f}, false);
    const Qorv::aVector2 endZoom(flight.endScale, flight.endScale);
    // Linear from the starting zoom to endScale: from 1.0 to 0.5, t = 0.5 gives 0.75.
    item.SetZoom(flight.startZoom - (flight.startZoom - endZoom) * t, false, false);
    // The path decides the end here, not t. A path that is not walking also counts as ended, or
    // its flight would never finish.
    return moved == Qorv::aCurve::MOVE_END || moved == Qorv::aCurve::MOVE_NOT_WALKING;
}

// Removes the flight at index, which must be valid, and queues its item as finished, hidden and
// with its angle and colour restored. The zoom stays as the flight left it. A flight without an
// item is just dropped.
void RoomItemFlights::Finish(std::size_t index)
{
    // Taken out before the erase, which destroys the flight that holds the pointer.
    CSpyItem* item = mFlights[index].item;
    mFlights.erase(mFlights.begin() + static_cast<std::ptrdiff_t>(index));
    if (!item) return;
    item->SetAngle(0.0f, false);
    item->SetColor(item->GetOrigColor(), false);
    item->SetVisible(false);
    mFinished.push_back(item);
}

void RoomItemFlights::UpdateAll(float dt)
{
    // The index moves on only past a flight that is still running: Finish erases entry i, and the
    // next flight slides into its place. The item test comes first because Advance needs an item.
    for (std::size_t i = 0; i < mFlights.size();) {
        if (mFlights[i].item && !Advance(mFlights[i], dt)) {
            ++i;
            continue;
        }
        Finish(i);
    }
}

// Moves on only the first flight of this item. True is returned just on the call that ends it;
// false means either still flying or no such flight. The item then waits in the finished queue as
// with UpdateAll.
bool RoomItemFlights::UpdateFlight(float dt, CSpyItem* item)
{
    const auto found = std::find_if(mFlights.begin(), mFlights.end(),
                                    [item](const RoomItemFlight& flight) { return flight.item == item; });
    if (found == mFlights.end() || !item) return false;
    if (!Advance(*found, dt)) return false;
    Finish(static_cast<std::size_t>(found - mFlights.begin()));
    return true;
}

bool RoomItemFlights::Contains(const CSpyItem* item) const
{
    return std::any_of(mFlights.begin(), mFlights.end(),
                       [item](const RoomItemFlight& flight) { return flight.item == item; });
}

std::size_t RoomItemFlights::GetFlightCount() const
{
    return mFlights.size();
}

// Finished items not yet collected still count as work. Particle bursts do not; HasPickParticles
// answers for those.
bool RoomItemFlights::IsIdle() const
{
    return mFlights.empty() && mFinished.empty();
}

bool RoomItemFlights::HasPickParticles() const
{
    return std::any_of(mPickParticles.begin(), mPickParticles.end(),
                       [](const auto& burst) { return burst->GetParticleCount() != 0; });
}

CSpyItem* RoomItemFlights::PopFinished()
{
    if (mFinished.empty()) return nullptr;
    CSpyItem* item = mFinished.front();
    mFinished.pop_front();
    return item;
}

// Hands over the next finished item, or null. If none is waiting, the oldest flight is cut short
// and its item taken at once. questItem is written only for a quest item, so the caller should set
// it beforehand; other items are switched to their icon state instead.
CSpyItem* RoomItemFlights::TakeNext(CSpyItem*& questItem)
{
    if (mFinished.empty() && !mFlights.empty()) Finish(0);
    CSpyItem* item = PopFinished();
    if (!item) return nullptr;
    if (item->IsQuestItem()) {
        questItem = item;
        item->SetColor(item->GetOrigColor(), false);
        item->SetAngle(0.0f, false);
    } else {
        item->SetIconState();
    }
    return item;
}

void RoomItemFlights::StartPickParticles(const Qorv::aShortRect& rect)
{
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    if (!resources) return;
    const Qorv::aVector2 centre(static_cast<float>(rect.x + rect.width / 2),
                                static_cast<float>(rect.y + rect.height / 2));
    for (const wchar_t* name : {L"PickAnim1", L"PickAnim2"}) {
        const auto* prototype =
            dynamic_cast<const Qorv::aParticleSystem*>(resources->GetResource(name, L"", Qorv::ResKind::ParticleSystem));
        if (!prototype) continue; // logged by the lookup
        // Each burst is a copy, so bursts of several picks can run at once without touching the
        // shared resource.
        auto burst = std::make_shared<Qorv::aParticleSystem>(*prototype);
        mPickParticles.push_back(burst);
        burst->Reset();
        burst->StartAt(centre, false);
    }
}

void RoomItemFlights::UpdateParticles(float dt)
{
    for (auto it = mPickParticles.begin(); it != mPickParticles.end();) {
        (*it)->Update(dt);
        // Counted after the update, so a burst is removed in the same frame in which its last
        // particle goes.
        it = (*it)->GetParticleCount() == 0 ? mPickParticles.erase(it) : it + 1;
    }
}

void RoomItemFlights::HideAll()
{
    for (const RoomItemFlight& flight : mFlights)
        if (flight.item) flight.item->SetVisible(false);
}

void RoomItemFlights::Draw()
{
    for (const RoomItemFlight& flight : mFlights) {
        // Flights still waiting for their delay are not drawn here.
        if (!flight.item || flight.delay != 0.0f || flight.mode < ModeFade || flight.mode > ModeFast) continue;
        // The item is visible only for its own Draw call and is hidden again afterwards, so
        // between calls it stays hidden.
        flight.item->SetVisible(true);
        flight.item->Draw(flight.mode == ModeFast);
        flight.item->SetVisible(false);
    }
    // Drawn after the items, so the bursts lie on top of them.
    for (const auto& burst : mPickParticles)
        burst->Render();
}

// Drops the lists only: the items themselves keep whatever state, such as lock or visibility, they
// have at this moment.
void RoomItemFlights::Clear()
{
    mFlights.clear();
    mPickParticles.clear();
    mFinished.clear();
}

// Saves or loads one flight in a child unit of its own. The order of the fields is the save
// format. The delay is not part of it, so a flight saved while waiting starts right after loading.
void RoomItemFlights::SerializeFlight(aSerializeUnit& unit, RoomItemFlight& flight)
{
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(L"");
    if (!child) return;
    std::uint8_t version = 0;
    child->SerializeBytes(&version, 1);
    SerializeSpyItemRef(*child, flight.item);
    SerializeFlightRaw(*child, flight.mode);
    SerializeFlightRaw(*child, flight.duration);
    SerializeFlightRaw(*child, flight.elapsed);
    SerializeFlightRaw(*child, flight.endScale);
    SerializeFlightRaw(*child, flight.speed);
    Qorv::aSerialize::SerializeStateBlob(*child, flight.path);
    SerializeVector2(*child, flight.startCentre);
    SerializeVector2(*child, flight.startZoom);
    SerializeVector2(*child, flight.centreOffset);
    // Asked before Finish closes the child unit, as the repairs below depend on the answer.
    const bool reading = child->IsReading();
    child->Finish();
    if (!reading) return;
    // A restored flight continues at once. Values no flight can have (a damaged save) are made whole so the
    // flight still ends: a non-positive or non-finite duration or time, a speed that never reaches the end.
    if (!std::isfinite(flight.duration) || flight.duration <= 0.0f) flight.duration = 1.0f;
    if (!std::isfinite(flight.elapsed)) flight.elapsed = 0.0f;
    flight.elapsed = std::clamp(flight.elapsed, 0.0f, flight.duration);
    // The same formula as in AddFlight. The duration is repaired before this because it is the
    // divisor, and the mode is clamped so that a damaged number cannot give a negative or huge
    // factor.
    if (!std::isfinite(flight.speed) || flight.speed <= 0.0f)
        flight.speed = static_cast<float>(flight.path.GetLength()) / flight.duration *
                       static_cast<float>(std::clamp(flight.mode, 0, ModeFast));
    flight.delay = flight.delayTimer = 0.0f;
}

void RoomItemFlights::Serialize(aSerializeUnit& unit)
{
    std::int32_t flights = static_cast<std::int32_t>(mFlights.size());
    SerializeFlightRaw(unit, flights);
    if (unit.IsReading()) {
        // Every flight is a child unit, so a count above the remaining children cannot be genuine
        // and is refused before the list is sized by it.
        if (flights < 0 || static_cast<std::size_t>(flights) > unit.GetRemainingChildren())
            throw aSerializeException(Qorv::aSerialize::EXC_NO_MORE_CHILDREN);
        mFlights.assign(static_cast<std::size_t>(flights), RoomItemFlight());
        mPickParticles.clear();
    }
    for (RoomItemFlight& flight : mFlights)
        SerializeFlight(unit, flight);

    std::int32_t finished = static_cast<std::int32_t>(mFinished.size());
    SerializeFlightRaw(unit, finished);
    if (unit.IsReading()) {
        // Each finished item is a child unit of its own (the item reference).
        if (finished < 0 || static_cast<std::size_t>(finished) > unit.GetRemainingChildren())
            throw aSerializeException(Qorv::aSerialize::EXC_NO_MORE_CHILDREN);
        // Null placeholders, which the loop below fills with the items the references lead to.
        mFinished.assign(static_cast<std::size_t>(finished), nullptr);
    }
    for (CSpyItem*& item : mFinished)
        SerializeSpyItemRef(unit, item);
    // References that led to no item are removed, so that a null from PopFinished keeps meaning an
    // empty queue.
    if (unit.IsReading())
        std::erase(mFinished, nullptr);
}
