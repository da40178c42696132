/*
 * Does the drawing arithmetic and colour conversion that widgets share, then hands the result to
 * the graphics server or a sprite. The draw functions check for missing objects, zero alpha and
 * empty sources first, because the source size is used as a divisor. Server lookups happen on each
 * call, so nothing is drawn while there is no application or server. Colours travel as packed ARGB
 * and are widened to floats only for arithmetic, with ChannelByte as the one way back to bytes.
 */
#include "qorv/gui/a_guidraw.h"

#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_sprite.h"
#include "qorv/graphics/a_gdi.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guipropertyset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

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

// A channel that is not a number gives 0, like a channel of 0.
uint32_t ChannelByte(float value)
{
    // Adding 0.5 before truncation rounds to the nearest byte: 0.5 gives 128 and 1.0 gives 255. It
    // also lets a byte divided by 255 return to itself despite small float errors.
    return Math::SaturatingCast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f, 0u);
}

} // namespace

void DrawImageStretched(const aImage* image, const aShortRect& source, const aShortRect& destination,
                        uint32_t color, float angle, const aVector2* centre)
{
    aGraphServer* graph = GraphServer();
    if (Invisible(image, color) || !graph || source.width == 0 || source.height == 0) return;
    // A 32 pixel wide source over a 64 pixel wide destination gives a horizontal scale of 2. The
    // two axes are independent, so proportions are not kept.
    const aVector2 scale(static_cast<float>(destination.width) / source.width,
                         static_cast<float>(destination.height) / source.height);
    graph->DrawImage(image, destination.x, destination.y, &source, color, &scale, angle, centre, 0);
}

void DrawSpriteStretched(const aSprite* sprite, const aShortRect& destination, uint32_t color, float angle,
                         const aVector2* centre)
{
    if (!sprite || (color >> 24) == 0) return;
    const uint16_t width = sprite->GetFrameWidth();
    const uint16_t height = sprite->GetFrameHeight();
    // An empty frame has no size to scale from, and the divisions below would be by zero.
    if (width == 0 || height == 0) return;
    const aVector2 scale(static_cast<float>(destination.width) / width, static_cast<float>(destination.height) / height);
    sprite->Draw(aVector2(destination.x, destination.y), color, &scale, angle, centre, 0);
}

void DrawImageTiled(const aImage* image, const aShortRect& source, const aShortRect& destination, uint32_t color)
{
    aGraphServer* graph = GraphServer();
    if (Invisible(image, color) || !graph || source.width == 0 || source.height == 0) return;
    // The edges are held as int because the sum of a position and a width can exceed the 16-bit
    // range of the rectangle.
    const int right = destination.x + destination.width;
    const int bottom = destination.y + destination.height;
    // Only the tiles that reach into the clipping region are drawn: a small tile over a large layout area
    // would otherwise ask for billions of draws that show nothing. The grid stays anchored at the corner.
    const aShortRect& clip = graph->GetClippingRegion();
    const int visibleLeft = std::max<int>(destination.x, clip.x);
    const int visibleTop = std::max<int>(destination.y, clip.y);
    const int visibleRight = std::min(right, clip.x + clip.width);
    const int visibleBottom = std::min(bottom, clip.y + clip.height);
    if (visibleLeft >= visibleRight || visibleTop >= visibleBottom) return;
    // Integer division drops the part tile: with the destination at 10, tiles 16 wide and the clip
    // starting at 50, (50 - 10) / 16 = 2, so drawing starts at 42. The visible edge is never left
    // of the destination, so the quotient is not negative.
    const int firstX = destination.x + (visibleLeft - destination.x) / source.width * source.width;
    const int firstY = destination.y + (visibleTop - destination.y) / source.height * source.height;
    for (int y = firstY; y < visibleBottom; y += source.height) {
        for (int x = firstX; x < visibleRight; x += source.width) {
            aShortRect piece = source;
            // Trimmed against the destination's edge, not the clip's. With a destination from 10
            // to 50 and 16 wide tiles, the columns start at 10, 26 and 42, and the last is cut to
            // 8.
            piece.width = static_cast<uint16_t>(std::min<int>(source.width, right - x));
            piece.height = static_cast<uint16_t>(std::min<int>(source.height, bottom - y));
            graph->DrawImage(image, static_cast<float>(x), static_cast<float>(y), &piece, color, nullptr, 0.0f,
                             nullptr, 0);
        }
    }
}

void SetWidgetImage(const aImage* image, const aShortRect* source, std::unique_ptr<aImage>* slot,
                    aShortRect* heldSource)
{
    if (!slot || !heldSource) return;
    // The comparison matters when a caller passes the held image itself: replacing it would
    // destroy the object whose size is read below. The slot owns a copy, so passing the same
    // outside image again makes a fresh copy.
    if (image != slot->get()) *slot = image ? std::make_unique<aImage>(*image) : nullptr;
    if (source) {
        *heldSource = *source;
    } else if (image) {
        *heldSource = {0, 0, image->GetWidth(), image->GetHeight()};
    } else {
        heldSource->x = 0;
        heldSource->y = 0;
    }
}

void SetWidgetImage(const PropertyRecord& image, const PropertyRecord& source, std::unique_ptr<aImage>& slot,
                    aShortRect& heldSource)
{
    const Server* server = Server::GetSingletonPtr();
    // With no server, or when the lookup finds nothing, this is null and the call below empties
    // the slot. Whether the image property is set is not tested here.
    const aImage* found = server ? server->GetImage(image.value) : nullptr;
    aShortRect rect;
    if (source.isSet) StringToRect(source.value, rect);
    SetWidgetImage(found, source.isSet ? &rect : nullptr, &slot, &heldSource);
}

bool IsImageTransparentAt(const aImage& image, const aShortRect& source, uint16_t width, uint16_t height, int32_t x,
                          int32_t y, float widgetAlpha, uint32_t threshold, const char* function)
{
    // Guards the divisions below; a widget without area counts as opaque.
    if (width == 0 || height == 0) return false;
    // A point at x = 10 on a widget 64 wide showing a source 32 wide maps to column 32 * 10 / 64 =
    // 5. The product is taken in 64 bits because a 16-bit width times a 32-bit coordinate can
    // overflow 32.
    const int32_t fx = static_cast<int32_t>(static_cast<int64_t>(source.width) * x / width);
    const int32_t fy = static_cast<int32_t>(static_cast<int64_t>(source.height) * y / height);
    // The pixel is counted from the image's top-left corner (the source rectangle's origin is not added);
    // a point outside the image is logged and read as opaque, never read.
    if (fx < 0 || fy < 0 || fx >= image.GetWidth() || fy >= image.GetHeight()) {
        Log::SoftAssertFailed(function, "fx < image->getWidth() && fy < image->getHeight()", __FILE__, __LINE__);
        return false;
    }
    // Alpha stays on the 0..255 scale here, to match the threshold: a pixel alpha of 200 on a
    // widget at 0.5 gives 100, which is transparent for a threshold of 128. A threshold of 0 makes
    // no pixel transparent.
    const float alpha = static_cast<float>(image.GetPixel(fx, fy) >> 24) * widgetAlpha;
    const auto byte = Math::SaturatingCast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f), 0u); // NaN: transparent
    return byte < threshold;
}

aFColor ColorFromArgb(uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

uint32_t ArgbFromColor(const aFColor& color)
{
    return ChannelByte(color.a) << 24 | ChannelByte(color.r) << 16 | ChannelByte(color.g) << 8 | ChannelByte(color.b);
}

uint32_t Faded(const aFColor& color, float alpha)
{
    // Works on a copy, so the widget's stored colour keeps its own alpha and repeated draws do not
    // fade it further.
    aFColor faded = color;
    faded.MultiplyAlpha(alpha);
    return ArgbFromColor(faded);
}

uint32_t AlphaByte(float alpha)
{
    return ChannelByte(alpha);
}

aGDI* SharedGDI()
{
    static aGraphServer* madeFor = nullptr;
    static std::unique_ptr<aGDI> gdi;
    aGraphServer* graph = GraphServer();
    if (!graph) return nullptr;
    // The object is rebuilt when the server's address changes, which destroys the previous one.
    // Callers should therefore ask again for each use and not keep the pointer, which this
    // function still owns.
    if (!gdi || madeFor != graph) {
        gdi = std::make_unique<aGDI>();
        madeFor = graph;
    }
    return gdi.get();
}

} // namespace Qorv::GUI
