#pragma once
// Image drawing shared by the widgets and the styles: a source rectangle stretched over, or repeated
// across, a destination rectangle, through the graphics server. Nothing is drawn without an image or
// with a colour whose alpha byte is 0. Main thread (GL).
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>

namespace Qorv {
class aImage;
}

namespace Qorv::GUI {

// The source rectangle drawn at the destination's corner, scaled to its size, tinted, turned by the
// angle (radians) about the centre (null: the rectangle's middle).
void DrawImageStretched(const aImage* image, const aShortRect& source, const aShortRect& destination,
                        uint32_t color, float angle = 0.0f, const aVector2* centre = nullptr);
// The source rectangle repeated unscaled over the destination, row by row from its top-left corner;
// the last column and row take only the left or top part of the source that still fits.
void DrawImageTiled(const aImage* image, const aShortRect& source, const aShortRect& destination, uint32_t color);

} // namespace Qorv::GUI
