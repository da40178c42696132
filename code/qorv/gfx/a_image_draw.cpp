// The one image draw and the graphics server's image-drawing names, which forward to it.
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/util/a_color.h"

#include <cmath>

namespace Qorv {

void aImage::Draw(float x, float y, const aShortRect* source, uint32_t color, const aVector2* scale, float angle,
                  const aVector2* centre, uint32_t flags) const
{
    const aApplication* app = aApplication::GetApplication();
    aGraphServer* server = app ? app->GetGraphServer() : nullptr;
    Platform::Texture* texture = GetTexture();
    // Without application, graphics server or texture the draw is skipped silently, so callers
    // need not check first.
    if (!server || !texture) return;

    aShortRect rect;
    if (source)
        rect = *source;
    else
        RectSet(rect, 0, 0, GetTextureInfo()->width, GetTextureInfo()->height);
    if (rect.width == 0 || rect.height == 0) return;
    const float w = rect.width, h = rect.height;

    aVector2 s = scale ? *scale : aVector2(1.0f, 1.0f);
    // A given centre is in unscaled pixels of the rectangle and scaled once below. The centre that a
    // mirrored draw fixes without one is taken scaled already, and is scaled again below as well.
    aVector2 c;
    bool haveCentre = centre != nullptr;
    if (haveCentre) c = *centre;
    if (flags != 0) {
        if (!haveCentre) c = aVector2(std::fabs(s.x) * w * 0.5f, std::fabs(s.y) * h * 0.5f);
        haveCentre = true;
        // A negative scale draws leftwards from x, so x first moves to the right edge and the
        // picture keeps its place. The centre is relative to x and must move back by the same
        // width: with width 100, scale 1 and a given centre of 30, x grows by 100 and the centre
        // becomes -70, still the point 30 from the old x. The vertical case does the same with the
        // height.
        if (flags & MIRROR_HORIZONTAL) {
            x += s.x * w;
            s.x = -s.x;
            c.x += s.x >= 0.0f ? w : -w;
        }
        if (flags & MIRROR_VERTICAL) {
            y += s.y * h;
            s.y = -s.y;
            c.y += s.y >= 0.0f ? h : -h;
        }
    }
    if (!haveCentre) c = aVector2(w * 0.5f, h * 0.5f);
    DrawTextureRect(*server, texture, rect, x, y, color, s, angle, c);
}

void DrawTextureRect(aGraphServer& server, Platform::Texture* texture, const aShortRect& rect, float x, float y,
                     uint32_t color, const aVector2& scale, float angle, const aVector2& centre)
{
    // The sprite points to this local rectangle, so the sprite must not be kept beyond this call.
    const Platform::ShortRect src{rect.x, rect.y, rect.width, rect.height};
    Platform::SpriteDraw sprite;
    sprite.texture = texture;
    sprite.source = &src;
    sprite.scaleX = scale.x;
    sprite.scaleY = scale.y;
    // The absolute scale keeps the centre's sign as the caller gave it: centre 30 at scale -2
    // gives 60. Mirroring has already been worked into the centre by aImage::Draw.
    sprite.centreX = std::fabs(scale.x) * centre.x;
    sprite.centreY = std::fabs(scale.y) * centre.y;
    sprite.angle = angle;
    sprite.x = x;
    sprite.y = y;
    sprite.color = color;
    server.GetDevice().DrawSprite(sprite);
}

void aGraphServer::DrawImage(const aImage* image, float x, float y, const aShortRect* source, uint32_t color,
                             const aVector2* scale, float angle, const aVector2* centre, uint32_t flags)
{
    // The global colour is applied here and not in aImage::Draw, so an image drawn directly
    // ignores it. A null image draws nothing.
    if (image) image->Draw(x, y, source, MultiplyColors(color, mGlobalColor), scale, angle, centre, flags);
}

void aGraphServer::DrawImageAlpha(const aImage* image, float x, float y, const aShortRect* source, uint8_t alpha)
{
    // White leaves the picture's colours to the global colour; alpha 128 gives 0x80FFFFFF. The
    // cast comes before the shift because a promoted signed int could overflow.
    DrawImage(image, x, y, source, (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu, nullptr, 0.0f, nullptr, 0);
}

void aGraphServer::DrawImageAtPoint(const aImage* image, const aVector2& point, uint32_t color, const aVector2* scale)
{
    DrawImage(image, point.x, point.y, nullptr, color, scale, 0.0f, nullptr, 0);
}

void aGraphServer::DrawImageAtIntPoint(const aImage* image, int16_t x, int16_t y, const aShortRect* source,
                                       uint32_t color, const aVector2* scale, float angle, const aVector2* centre,
                                       uint32_t flags)
{
    DrawImage(image, static_cast<float>(x), static_cast<float>(y), source, color, scale, angle, centre, flags);
}

} // namespace Qorv
