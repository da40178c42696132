/*
 * Circles a hinted item with particle systems and makes it blink, fading the ring in and out over
 * a fixed run. Start picks the area to circle and keeps it as local measures with the zoom of that
 * moment; Update turns them back into a screen rectangle from the item's present position and
 * zoom, so the ring follows the item. Stop gives back the saved blink mode, so it has to run
 * before the item is forgotten. The list of covering items serves both the trimming of the area
 * and IsPointCoveredBy.
 */
#include "game/SpyGame/Rooms/HintRay.h"

#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kFadeInEnd = 0.5f;
constexpr float kFadeOutStart = 3.0f;
constexpr float kRotationSpeed = 2.0f;
constexpr float kHotSpotHalf = 60.0f;
constexpr float kHotSpotSize = 120.0f;
constexpr int kScanStep = 4;
constexpr wchar_t kParticleName[] = L"hint_ray";
constexpr std::int32_t kBlinking = 1;

bool IsSceneState(const CSpyItem& item)
{
    // A range test, so it depends on the order of the state enumerators.
    const std::int32_t state = item.GetState();
    return state >= ITEM_STATE_MAIN && state <= ITEM_STATE_DISABLED;
}

// A screen coordinate: items and their zoom come from data and saves, so it is held at 16 bits (NaN 0).
std::int16_t Floor(float value) { return Qorv::Math::SaturatingFloor<std::int16_t>(value); }

// The local measure at the capture zoom scaled to the zoom of now; a zero capture zoom keeps the measure.
float Rescale(float local, float captured, float now) { return captured == 0.0f ? local : local / captured * now; }

} // namespace

CHintRay::CHintRay() = default;
CHintRay::~CHintRay() = default;
// A copy shares the particle systems with its source through the shared pointers, so updating one
// moves the other's ring as well.
CHintRay::CHintRay(const CHintRay&) = default;
CHintRay& CHintRay::operator=(const CHintRay&) = default;

void CHintRay::Start(CSpyItem* item, const Qorv::aShortRect& clipRect)
{
    if (!item || !item->IsVisible()) return;
    // Must come before the blink mode is read: when the same item is hinted again, this restores
    // its own mode, which would otherwise be saved as the blinking one.
    Stop();
    mItem = item;
    mClipRect = clipRect;
    // Keeps a ray without particles from giving the item a stale blink mode when it ends.
    mSavedBlinkMode = item->GetFlashMode();

    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    const auto* prototype = resources ? dynamic_cast<const Qorv::aParticleSystem*>(resources->GetResource(
                                            kParticleName, L"", Qorv::ResKind::ParticleSystem))
                                      : nullptr;
    // Without the particle resource the item stays set, so Update still counts down the run, but
    // nothing is drawn and the item does not blink.
    if (!prototype) return;

    CSpyObject* base = item->GetStateObject(ITEM_STATE_MAIN);
    // Three sources for the area, in this order: the first frame of an animation, a box around the
    // hint hot spot (a negative x means there is none), or the part of the current object that can
    // be seen. The clip rectangle counts in the last case alone.
    if (dynamic_cast<CSpyObjAdvAnim*>(base)) {
        CaptureAnimationRect();
    } else if (base && base->GetHintHotSpot().x >= 0) {
        const CSpyObject::HotSpot spot = base->GetHintHotSpot();
        // The box is centred on the spot: x 100 gives a left edge of 40 and, with the width of
        // 120, a right edge of 160.
        mLocalX = static_cast<float>(spot.x) - kHotSpotHalf;
        mLocalY = static_cast<float>(spot.y) - kHotSpotHalf;
        mLocalWidth = mLocalHeight = kHotSpotSize;
        mCaptureZoom = item->GetZoom();
        // No pixel is tested in this branch, so the covering items are gathered here for
        // IsPointCoveredBy.
        CollectCoveringItems();
        PlaceScreenRect();
    } else {
        const CSpyObject* current = item->GetCurrentObject();
        const Qorv::aShortRect objectRect = current ? current->GetRect() : item->GetRect();
        Qorv::RectIntersection(objectRect, mClipRect, mScreenRect);
        TrimToVisiblePixels();
        // Kept as an offset from the object's corner, taken after the trimming, so that
        // PlaceScreenRect can move the trimmed area along with the item.
        mLocalX = static_cast<float>(mScreenRect.x - objectRect.x);
        mLocalY = static_cast<float>(mScreenRect.y - objectRect.y);
        mLocalWidth = mScreenRect.width;
        mLocalHeight = mScreenRect.height;
        mCaptureZoom = item->GetZoom();
    }

    for (int k = 0; k < kSystems; ++k) {
        auto system = std::make_shared<Qorv::aParticleSystem>(*prototype);
        system->Reset();
        mSystems.push_back(std::move(system));
    }
    mSavedBlinkMode = item->GetFlashMode();
    item->SetFlashMode(kBlinking);
}

bool CHintRay::Update(float dt)
{
    if (!mItem) return false;
    // The first frame starts the systems at their places on the ring; later frames move the
    // emitters and advance the particles. A frame of zero length leaves the elapsed time at 0, so
    // the next one counts as first again.
    const bool first = mElapsed == 0.0f;
    mElapsed += dt;
    if (mElapsed >= kRunTime) {
        Stop();
        return false;
    }
    if (dynamic_cast<CSpyObjAdvAnim*>(mItem->GetStateObject(ITEM_STATE_MAIN)))
        CaptureAnimationRect();
    else
        PlaceScreenRect();

    // The pieces meet without a jump: 0.5 at 0.25 s, 1 from 0.5 s to 3 s, 0.5 at 3.5 s and 0 at
    // the end. Moving a bound means changing the slope here too.
    if (mElapsed < kFadeInEnd)
        mFade = 2.0f * mElapsed;
    else if (mElapsed < kFadeOutStart)
        mFade = 1.0f;
    else
        mFade = kRunTime - mElapsed;

    const Qorv::aVector2 centre = GetCentre();
    // The ring turns 2 radians a second, and the loop sets the nine systems 40 degrees apart.
    float angle = kRotationSpeed * mElapsed;
    for (const auto& system : mSystems) {
        const Qorv::aVector2 position(centre.x + kRadius * std::cos(angle), centre.y + kRadius * std::sin(angle));
        system->SetAlpha(mFade);
        if (first) {
            system->StartAt(position, false);
        } else {
            system->SetEmitterPosition(position);
            system->Update(dt);
        }
        angle += 2.0f * std::numbers::pi_v<float> / kSystems;
    }
    return true;
}

Qorv::aVector2 CHintRay::GetCentre() const
{
    return {static_cast<float>(mScreenRect.x) + static_cast<float>(mScreenRect.width) / 2.0f,
            static_cast<float>(mScreenRect.y) + static_cast<float>(mScreenRect.height) / 2.0f};
}

void CHintRay::PlaceScreenRect()
{
    const Qorv::aVector2 zoom = mItem->GetZoom();
    const Qorv::aVector2 pos = mItem->GetPos();
    using Qorv::Math::SaturatingFloor;
    // Adding 0.5 before the floor rounds to the nearest pixel. With a capture zoom of 1 and a zoom
    // of 2, a local x of 40 and a width of 120 become 80 and 240 before the position is added.
    mScreenRect.x = Floor(Rescale(mLocalX, mCaptureZoom.x, zoom.x) + pos.x + 0.5f);
    mScreenRect.y = Floor(Rescale(mLocalY, mCaptureZoom.y, zoom.y) + pos.y + 0.5f);
    mScreenRect.width = SaturatingFloor<std::uint16_t>(Rescale(mLocalWidth, mCaptureZoom.x, zoom.x) + 0.5f);
    mScreenRect.height = SaturatingFloor<std::uint16_t>(Rescale(mLocalHeight, mCaptureZoom.y, zoom.y) + 0.5f);
}

void CHintRay::CaptureAnimationRect()
{
    const auto* base = dynamic_cast<CSpyObjAdvAnim*>(mItem->GetStateObject(ITEM_STATE_MAIN));
    const Qorv::aAdvAnim* anim = base ? base->GetAnim() : nullptr;
    Qorv::aShortRect frame;
    if (!anim || !anim->GetFrameRect(frame, 0)) frame = Qorv::aShortRect{};
    // The measures are taken at the present zoom and that zoom is stored with them, so Rescale
    // leaves them unchanged here. Update repeats this for each frame of an animated item.
    mCaptureZoom = mItem->GetZoom();
    mLocalX = frame.x * mCaptureZoom.x;
    mLocalY = frame.y * mCaptureZoom.y;
    mLocalWidth = frame.width * mCaptureZoom.x;
    mLocalHeight = frame.height * mCaptureZoom.y;
    PlaceScreenRect();
}

// Moves the four edges inward one pixel at a time until each touches a visible pixel. A settled
// edge is not tested again, and an item with no visible pixel found ends as an empty rectangle.
void CHintRay::TrimToVisiblePixels()
{
    Qorv::aShortRect& r = mScreenRect;
    bool settled[4] = {false, false, false, false}; // top, bottom, left, right
    const auto edgeVisible = [&](int edge) {
        const bool row = edge < 2;
        const int length = row ? r.width : r.height;
        // Samples every fourth pixel to save hit tests, so a detail narrower than that can be
        // missed and the trim is approximate.
        for (int offset = 0; offset < length; offset += kScanStep) {
            const int x = row ? r.x + offset : (edge == 2 ? r.x : r.x + r.width - 1);
            const int y = row ? (edge == 0 ? r.y : r.y + r.height - 1) : r.y + offset;
            if (IsPixelVisible(x, y)) return true;
        }
        return false;
    };
    while (r.width > 0 && r.height > 0 && !(settled[0] && settled[1] && settled[2] && settled[3])) {
        for (int edge = 0; edge < 4; ++edge) {
            if (settled[edge]) continue;
            if (edgeVisible(edge)) {
                settled[edge] = true;
                continue;
            }
            // The top and left edges move the origin as well as the size; the bottom and right
            // edges change the size alone.
            if (edge == 0) ++r.y;
            if (edge == 2) ++r.x;
            if (edge < 2)
                --r.height;
            else
                --r.width;
            // Leaves before the next edge is tried: with a height of 1, the top edge takes it to 0
            // and the bottom edge would then take it below zero.
            if (r.width == 0 || r.height == 0) return;
        }
    }
}

void CHintRay::CollectCoveringItems()
{
    if (mCoveringCollected) return;
    // Set before the manager is looked up, so the search is made once per ray even when it finds
    // nothing; Stop clears it for the next item.
    mCoveringCollected = true;
    const CSpyItemManager* manager = mItem->GetItemManager();
    if (!manager) return;
    const CSpyItemManager::ItemList& order = manager->GetDrawOrder();
    // Walks back from the item drawn last and stops at the hinted one, so just the items drawn
    // over it are considered.
    for (auto it = order.rbegin(); it != order.rend() && *it != mItem; ++it) {
        CSpyItem* other = *it;
        if (!other->IsVisible() || !IsSceneState(*other) || other->IsLinkedItem()) continue;
        const CSpyObject* base = other->GetStateObject(ITEM_STATE_MAIN);
        if (!base || base->GetAlphaClick() == CSpyObject::kAlphaClickNever) continue;
        mCoveringItems.push_back(other);
        if (CSpyObject* current = other->GetCurrentObject()) mCoveringObjects.push_back(current);
    }
}

bool CHintRay::IsPixelVisible(std::int32_t x, std::int32_t y)
{
    CollectCoveringItems();
    // A pixel counts as visible when no covering object is hit there and the hinted item itself
    // is.
    for (CSpyObject* object : mCoveringObjects)
        if (object->HitTest(x, y)) return false;
    return mItem->HitTest(x, y);
}

void CHintRay::Draw()
{
    for (const auto& system : mSystems)
        system->Render();
}

void CHintRay::Stop()
{
    if (mItem) mItem->SetFlashMode(mSavedBlinkMode);
    mElapsed = 0.0f;
    mItem = nullptr;
    mSystems.clear();
    mCoveringObjects.clear();
    mCoveringItems.clear();
    mCoveringCollected = false;
}

bool CHintRay::IsPointCoveredBy(const CSpyItem* item) const
{
    if (!mItem || std::find(mCoveringItems.begin(), mCoveringItems.end(), item) == mCoveringItems.end())
        return false;
    const CSpyObject* base = mItem->GetStateObject(ITEM_STATE_MAIN);
    if (!base) return false;
    const CSpyObject::HotSpot spot = base->GetHintHotSpot();
    std::int32_t x = mScreenRect.x + mScreenRect.width / 2;
    std::int32_t y = mScreenRect.y + mScreenRect.height / 2;
    // With a hot spot the tested point is the spot itself, offset from the item's position:
    // position 200.7 and spot 30 give 230. Otherwise it is the middle of the circled area.
    if (spot.x >= 0) {
        const Qorv::aVector2 pos = mItem->GetPos();
        x = Floor(pos.x) + spot.x;
        y = Floor(pos.y) + spot.y;
    }
    return const_cast<CSpyItem*>(item)->HitTest(x, y);
}

CSpyItem* CHintRay::GetItem() const { return mItem; }

void CHintRay::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    SerializeSpyItemRef(unit, mItem);
    unit.SerializeBytes(&mSavedBlinkMode, sizeof(mSavedBlinkMode));
    // The elapsed time and the particle systems are not saved, so the item gets its own blink mode
    // back at once on loading.
    if (unit.IsReading() && mItem) mItem->SetFlashMode(mSavedBlinkMode);
}
