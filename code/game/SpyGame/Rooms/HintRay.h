#pragma once
// CHintRay: the hint effect, a ring of particle systems circling a hinted item for four seconds while the
// item blinks. A value type held in the room's list; it owns its particle systems. Main thread only.
#include "qorv/util/a_short_rect.h"

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class CSpyItem;

class CHintRay {
public:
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
};
