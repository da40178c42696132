#pragma once
// Pieces shared by the text widgets scrolled by an optional pair of scroll bars (the memo and the
// formatted text): the bars' page sizes, a wheel step, the line step of a font and the clipping of the
// drawing to the axes that scroll. Main thread only.
#include "qorv/util/a_short_rect.h"

#include <cstdint>

namespace Qorv {
class aFont;
class aGraphServer;
} // namespace Qorv

namespace Qorv::GUI {

class Scrollbar;

// Each bar there is takes its page: the width for the horizontal one, the height for the vertical one.
void SetScrollPages(Scrollbar* horz, Scrollbar* vert, uint16_t width, uint16_t height);

// One wheel step through the bar, when there is one: down (value + step) for a negative wheel, up for a
// positive one, nothing for 0.
void WheelScroll(Scrollbar* bar, float wheel, float step);

// The distance between two lines of the font at the size with the extra spacing; 0 without a font.
float FontLineStep(const aFont* font, float size, float extraSpacing);

// Clips to the rectangle along the axes that scroll and to the whole screen along the others, within the
// current region. Returns the region before, for the caller to put back.
aShortRect ClipScrolledAxes(aGraphServer& graph, const aShortRect& rect, bool clipHorz, bool clipVert);

} // namespace Qorv::GUI
