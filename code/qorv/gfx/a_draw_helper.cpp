/*
 * Draws filled rectangles by stretching a white one-pixel image, and packs float channels into a
 * colour. The constructor prepares the pixel, and the other rectangle calls all lead to the float
 * FillRect.
 */
#include "qorv/gfx/a_draw_helper.h"

#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"

#include <cmath>

namespace Qorv {

namespace {

uint32_t Channel(float value)
{
    // 0.5 gives 127.5 and so 127; 2.0 gives 510, whose low byte is 254. The signed 64-bit step
    // lets negative values convert too.
    const float scaled = value * 255.0f;
    if (!(scaled > -1.0e9f && scaled < 1.0e9f)) return 0; // no undefined conversion
    return static_cast<uint32_t>(static_cast<int64_t>(scaled)) & 0xFFu;
}

} // namespace

uint32_t MakeColorARGB(float alpha, float red, float green, float blue)
{
    return (Channel(alpha) << 24) | (Channel(red) << 16) | (Channel(green) << 8) | Channel(blue);
}

aDrawHelper::aDrawHelper()
{
    mPixel.Create(1, 1);
    aImage::LockInfo info;
    if (mPixel.lock(info)) {
        info.SetColorAt(0, 0, 0xFFFFFFFF);
        mPixel.unlock();
    }
}

aDrawHelper::~aDrawHelper() = default;

void aDrawHelper::FillRect(float x, float y, float width, float height, uint32_t color, const aVector2* scale,
                           float angle, const aVector2* centre)
{
    // The image is one pixel in size, so its scale is the rectangle's size: 10 × 4 scaled by (2,
    // 1) becomes (20, 4).
    const aVector2 s = scale ? aVector2(width * scale->x, height * scale->y) : aVector2(width, height);
    aVector2 pixelCentre;
    const aVector2* c = centre;
    if (angle != 0.0f && centre) {
        // The centre goes into the image's own unscaled pixels: (5, 2) in a 10 × 4 rectangle
        // becomes (0.5, 0.5).
        pixelCentre = aVector2(centre->x / width, centre->y / height);
        c = &pixelCentre;
    }
    const aApplication* app = aApplication::GetApplication();
    if (aGraphServer* server = app ? app->GetGraphServer() : nullptr)
        server->DrawImage(&mPixel, x, y, nullptr, color, &s, angle, c, 0);
}

void aDrawHelper::FillRect(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t color,
                           const aVector2* scale, float angle, const aVector2* centre)
{
    // The casts select the float overload; without them this would call itself.
    FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height),
             color, scale, angle, centre);
}

void DrawRectInt(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t color)
{
    aDrawHelper* helper = aDrawHelper::GetSingletonPtr();
    if (QORV_ASSERT(helper)) helper->FillRect(x, y, width, height, color);
}

} // namespace Qorv
