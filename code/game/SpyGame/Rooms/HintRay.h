#pragma once
// CHintRay: the hint effect, a ring of particle systems circling a hinted item for four seconds while the
// item blinks. A value type held in the room's list; it owns its particle systems. Main thread only.
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Qorv {
class aParticleSystem;
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CSpyItem;
class CSpyObject;

class CHintRay {
public:
    static constexpr float kRunTime = 4.0f;
    static constexpr float kRadius = 60.0f;
    static constexpr int kSystems = 9;

    CHintRay();
    ~CHintRay();
    CHintRay(const CHintRay& other);
    CHintRay& operator=(const CHintRay& other);

    // Begins the ray on the item, clipped to the room's screen rectangle.
    void Start(CSpyItem* item, const Qorv::aShortRect& clipRect);
    // Advances the ray; false when it has ended or is idle.
    bool Update(float dt);
    void Draw();
    // Ends the ray and gives the item back its blink mode.
    void Stop();
    // Whether the item lies above the hinted item and covers the hint point.
    bool IsPointCoveredBy(const CSpyItem* item) const;
    // The hinted item, or null while idle.
    CSpyItem* GetItem() const;
    // The item reference and the saved blink mode.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    // The area circled this frame, its centre and the fade factor of the last update.
    const Qorv::aShortRect& GetScreenRect() const { return mScreenRect; }
    Qorv::aVector2 GetCentre() const;
    float GetFade() const { return mFade; }
    const std::vector<std::shared_ptr<Qorv::aParticleSystem>>& GetSystems() const { return mSystems; }

private:
    void CaptureAnimationRect();
    void TrimToVisiblePixels();
    bool IsPixelVisible(std::int32_t x, std::int32_t y);
    void CollectCoveringItems();
    void PlaceScreenRect();

    CSpyItem* mItem = nullptr;
    Qorv::aShortRect mClipRect;
    std::int32_t mSavedBlinkMode = 0;
    float mElapsed = 0.0f;
    std::vector<std::shared_ptr<Qorv::aParticleSystem>> mSystems;
    Qorv::aShortRect mScreenRect;
    float mLocalX = 0.0f;
    float mLocalY = 0.0f;
    float mLocalWidth = 0.0f;
    float mLocalHeight = 0.0f;
    Qorv::aVector2 mCaptureZoom{1.0f, 1.0f};
    std::vector<CSpyObject*> mCoveringObjects;
    std::vector<CSpyItem*> mCoveringItems;
    bool mCoveringCollected = false;
    float mFade = 0.0f;
};
