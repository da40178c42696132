/*
 * Arithmetic and clipping helpers for text views that may lack either scroll bar. They keep no
 * state and work on the bars, font and graphics server passed in.
 */
#include "qorv/gui/a_guiscrolledtext.h"

#include "qorv/gfx/a_font.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiscrollbar.h"

namespace Qorv::GUI {

void SetScrollPages(Scrollbar* horz, Scrollbar* vert, uint16_t width, uint16_t height)
{
    if (horz) horz->SetPageSize(width);
    if (vert) vert->SetPageSize(height);
}

void WheelScroll(Scrollbar* bar, float wheel, float step)
{
    if (!bar) return;
    if (wheel < 0.0f)
        bar->SetValue(bar->GetValue() + step);
    else if (wheel > 0.0f)
        bar->SetValue(bar->GetValue() - step);
}

float FontLineStep(const aFont* font, float size, float extraSpacing)
{
    if (!font || !font->GetData()) return 0.0f;
    const auto& data = *font->GetData();
    // Both spacings are added before scaling: size 0.5 with line height 20, line spacing 2 and
    // extra 2 gives a step of 12.
    return size * (static_cast<float>(data.mLineHeight) + data.mLineSpacing + extraSpacing);
}

aShortRect ClipScrolledAxes(aGraphServer& graph, const aShortRect& rect, bool clipHorz, bool clipVert)
{
    const aShortRect saved = graph.GetClippingRegion();
    aShortRect clip = rect;
    // An axis that does not scroll is opened to the full screen, but the intersection below still
    // holds it inside the region set earlier.
    if (!clipHorz) {
        clip.x = 0;
        clip.width = graph.GetScreenWidth();
    }
    if (!clipVert) {
        clip.y = 0;
        clip.height = graph.GetScreenHeight();
    }
    aShortRect clipped;
    RectIntersection(clip, saved, clipped);
    graph.SetClippingRegion(clipped);
    return saved;
}

} // namespace Qorv::GUI
