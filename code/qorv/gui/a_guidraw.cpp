#include "qorv/gui/a_guidraw.h"

#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"

#include <algorithm>

namespace Qorv::GUI {

namespace {

aGraphServer* GraphServer()
{
    aApplication* app = aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

bool Invisible(const aImage* image, uint32_t color)
{
    return !image || (color >> 24) == 0;
}

} // namespace

void DrawImageStretched(const aImage* image, const aShortRect& source, const aShortRect& destination,
                        uint32_t color, float angle, const aVector2* centre)
{
    aGraphServer* graph = GraphServer();
    if (Invisible(image, color) || !graph || source.width == 0 || source.height == 0) return;
    const aVector2 scale(static_cast<float>(destination.width) / source.width,
                         static_cast<float>(destination.height) / source.height);
    graph->DrawImage(image, destination.x, destination.y, &source, color, &scale, angle, centre, 0);
}

void DrawImageTiled(const aImage* image, const aShortRect& source, const aShortRect& destination, uint32_t color)
{
    aGraphServer* graph = GraphServer();
    if (Invisible(image, color) || !graph || source.width == 0 || source.height == 0) return;
    const int right = destination.x + destination.width;
    const int bottom = destination.y + destination.height;
    for (int y = destination.y; y < bottom; y += source.height) {
        for (int x = destination.x; x < right; x += source.width) {
            aShortRect piece = source;
            piece.width = static_cast<uint16_t>(std::min<int>(source.width, right - x));
            piece.height = static_cast<uint16_t>(std::min<int>(source.height, bottom - y));
            graph->DrawImage(image, static_cast<float>(x), static_cast<float>(y), &piece, color, nullptr, 0.0f,
                             nullptr, 0);
        }
    }
}

} // namespace Qorv::GUI
