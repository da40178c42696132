#pragma once
// MaskBrush: a picture whose alpha the player rubs away or paints back with a brush image, with a count
// of how much of a chosen area is done. A room member. Main thread only (it draws and locks images).
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <vector>

namespace Qorv {
class aImage;
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class MaskBrush {
public:
    MaskBrush();
    ~MaskBrush();
    MaskBrush(const MaskBrush&) = delete;
    MaskBrush& operator=(const MaskBrush&) = delete;

    // Stores both images (not owned) and replaces the counting polygon with the given points, if any.
    void SetImages(Qorv::aImage* source, Qorv::aImage* brush, const std::vector<Qorv::aVector2>* polygon);
    // Builds the working image and the pixel arrays and counts the pixels that can be done; reveal mode
    // starts the picture invisible.
    void Init(const Qorv::aShortRect* rect, int strength, int threshold, bool reveal);
    // One stamp that lowers alpha; true when the counted share reached the fraction.
    bool Erase(const Qorv::aVector2& position, const Qorv::aVector2& centre, float fraction, bool count);
    // One stamp that raises alpha; true when the counted share reached the fraction.
    bool Paint(const Qorv::aVector2& position, const Qorv::aVector2& centre, float scale, float fraction, bool count);
    // Draws the working image (alpha 0-1); false when there is none.
    bool DrawImageAlpha(const Qorv::aVector2& position, const Qorv::aShortRect* sourceRect, float alpha);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
};
