/*
 * Covers a box with repeated copies of a source rectangle, shifted by a scroll offset. The offset
 * is kept in zoomed units within one tile: SetScrollPosition wraps it, Update advances it through
 * the same call, and Draw turns it back into source texels to crop the first row and column. The
 * image and size must be set before the offset, which is otherwise ignored. A change of image or
 * zoom does not wrap the offset again; the next SetScrollPosition or Update does, and Draw shows
 * nothing while it lies outside the tile.
 */
#include "qorv/gfx/a_tiled_sprite.h"

#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

namespace Qorv {

namespace {

constexpr char kFile[] = "gfx/a_tiled_sprite.cpp";
constexpr char kClass[] = "Qorv::aTiledSprite::";
// A pattern of more tiles than this is not drawn (a zoom near 0 would otherwise never finish).
constexpr long kMaxTiles = 1L << 20;

std::string Function(const char* name)
{
    return std::string(kClass) + name;
}

// Keeps the offset inside [0, tile): a negative position counts back from the tile's end, and an offset
// that lands on the tile's end is the tile's start.
float Wrap(float position, float tile)
{
    // With a tile of 64, position 70 gives 6 and -10 gives 54. For -64 the remainder is 0, so 64 -
    // 0 lands on the tile's end and becomes 0. The double keeps large positions exact until the
    // final rounding to float.
    const double r = std::fmod(std::fabs(static_cast<double>(position)), static_cast<double>(tile));
    const float offset = static_cast<float>(position < 0.0f ? tile - r : r);
    return offset >= tile ? 0.0f : offset;
}

// Screen coordinates and sizes held to 16 bits; not a number gives 0.
int16_t ToShort(float v)
{
    return Math::SaturatingCast<int16_t>(v);
}

uint16_t ToUShort(float v)
{
    return Math::SaturatingCast<uint16_t>(v);
}

// Null without an application or a graphics server; Draw then still draws, but sets no clipping
// region.
aGraphServer* Server()
{
    aApplication* app = aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

} // namespace

void aTiledSprite::SetImage(aImage* image, const aShortRect* sourceRect, const aVector2* zoom)
{
    mImage = image;
    // Without an image or a rectangle the source becomes 0 by 0, which IsValid rejects.
    if (sourceRect)
        mSourceRect = *sourceRect;
    else
        RectSet(mSourceRect, 0, 0, image ? image->GetWidth() : 0, image ? image->GetHeight() : 0);
    if (zoom)
        SetTextureZoom(*zoom);
}

void aTiledSprite::SetSize(uint16_t width, uint16_t height)
{
    mWidth = width;
    mHeight = height;
}

void aTiledSprite::SetTextureZoom(const aVector2& zoom)
{
    if (zoom.x < 0.0f)
        Log::SoftAssertFailed(Function("SetTextureZoom"), "zoom.x >= 0", kFile, 64);
    if (zoom.y < 0.0f)
        Log::SoftAssertFailed(Function("SetTextureZoom"), "zoom.y >= 0", kFile, 65);
    if (std::isnan(zoom.x) || std::isnan(zoom.y))
        Log::HardAssertFailed(Function("SetTextureZoom"), "!_isnan(zoom.x) && !_isnan(zoom.y)", kFile, 66);
    mZoom = aVector2(std::max(zoom.x, 0.0f), std::max(zoom.y, 0.0f));
}

void aTiledSprite::SetAutoScrollSpeed(float xSpeed, float ySpeed)
{
    if (std::isnan(xSpeed) || std::isnan(ySpeed))
        Log::HardAssertFailed(Function("SetAutoScrollSpeed"), "!_isnan(xSpeed) && !_isnan(ySpeed)", kFile, 89);
    mScrollSpeed = aVector2(xSpeed, ySpeed);
}

// A zoom of 0 passes this test; SetScrollPosition and Draw each turn it away themselves.
bool aTiledSprite::IsValid() const
{
    return mImage && mSourceRect.width && mSourceRect.height && mWidth && mHeight;
}

float aTiledSprite::GetTileWidth() const
{
    // The distance after which the pattern repeats, one texel less when tiles overlap: 64 texels
    // at zoom 2 give 126 instead of 128. A source one texel wide keeps its width, since the
    // distance would otherwise be 0.
    const int w = mSourceRect.width - (mPixelOverlapped && mSourceRect.width >= 2 ? 1 : 0);
    return static_cast<float>(w) * mZoom.x;
}

float aTiledSprite::GetTileHeight() const
{
    const int h = mSourceRect.height - (mPixelOverlapped && mSourceRect.height >= 2 ? 1 : 0);
    return static_cast<float>(h) * mZoom.y;
}

void aTiledSprite::SetScrollPosition(float x, float y)
{
    constexpr float maxPos = 4294967296.0f;
    if (std::isnan(x) || std::isnan(y))
        Log::HardAssertFailed(Function("SetScrollPosition"), "!_isnan(x) && !_isnan(y)", kFile, 108);
    // Phrased as a negated range test so that a value that is not a number fails it too.
    if (!(x < maxPos && x > -maxPos))
        Log::HardAssertFailed(Function("SetScrollPosition"), "x < maxPos && x > -maxPos", kFile, 109);
    if (!(y < maxPos && y > -maxPos))
        Log::HardAssertFailed(Function("SetScrollPosition"), "y < maxPos && y > -maxPos", kFile, 110);
    if (!IsValid())
        return;
    const float tileWidth = GetTileWidth();
    const float tileHeight = GetTileHeight();
    // A remainder by 0 is not a number and would spoil the stored offset for good.
    if (tileWidth == 0.0f || tileHeight == 0.0f)
        return;
    mScroll = aVector2(Wrap(x, tileWidth), Wrap(y, tileHeight));
}

void aTiledSprite::Update(float dt)
{
    // Goes through the setter so the offset stays small however long it scrolls: at 120 with speed
    // 30, dt 0.5 and a tile of 128, 135 becomes 7.
    SetScrollPosition(mScroll.x + dt * mScrollSpeed.x, mScroll.y + dt * mScrollSpeed.y);
}

void aTiledSprite::Draw(const aVector2& position, uint32_t colour, const aVector2* scale, float angle,
                        const aVector2* centre) const
{
    if (!IsValid())
        return;
    const aShortRect& src = mSourceRect;
    if (!(mScroll.x >= 0.0f && mScroll.x < src.width * mZoom.x && mScroll.y >= 0.0f &&
          mScroll.y < src.height * mZoom.y))
        return;
    const aVector2 s = scale ? *scale : aVector2(1.0f, 1.0f);
    const float sx = s.x * mZoom.x;
    const float sy = s.y * mZoom.y;
    // A tile of no size covers nothing (and would divide by 0 below).
    if (!(sx > 0.0f && sy > 0.0f))
        return;

    aGraphServer* server = Server();
    aShortRect savedClip;
    // The region is an upright rectangle and cannot bound a turned box, so rotated drawing goes
    // without it. Otherwise it trims the partial texels that stick out at the box edges.
    const bool clipping = angle == 0.0f && server;
    if (clipping) {
        savedClip = server->GetClippingRegion();
        aShortRect area;
        aShortRect screen;
        RectSet(area, ToShort(position.x), ToShort(position.y), ToUShort(mWidth * s.x), ToUShort(mHeight * s.y));
        RectSet(screen, 0, 0, server->GetScreenWidth(), server->GetScreenHeight());
        aShortRect visible;
        RectIntersection(area, screen, visible);
        // Leaves before the region is changed, so there is nothing to put back.
        if (visible.width == 0 || visible.height == 0)
            return;
        server->SetClippingRegion(visible);
    }

    aVector2 turn;
    if (angle != 0.0f) {
        turn = centre ? *centre : aVector2(mWidth * 0.5f, mHeight * 0.5f);
        // The pivot is given in box units and is converted to source texels here, the unit of the
        // per-tile pivots below.
        turn = turn / mZoom;
    }
    const aVector2 tileScale(sx, sy);

    // At zoom 2 an offset of 37 is 18.5 texels: 18 columns are skipped, a source 64 wide starts
    // with a strip of 46, and startX moves left by the remaining half texel, one pixel at scale 1.
    const float texelX = mScroll.x / mZoom.x;
    const float texelY = mScroll.y / mZoom.y;
    // The offset test above keeps these inside the tile; rounding of the division must not push them out.
    const int skipX = std::min(Math::SaturatingCast<int>(texelX), src.width - 1);
    const int skipY = std::min(Math::SaturatingCast<int>(texelY), src.height - 1);
    const int firstSrcX = src.x + skipX;
    const int firstSrcY = src.y + skipY;
    const int firstWidth = src.width - skipX;
    const int firstHeight = src.height - skipY;
    const float startX = position.x - (texelX - static_cast<float>(skipX)) * sx;
    const float endX = position.x + mWidth * s.x;
    const float endY = position.y + mHeight * s.y;
    const int srcRight = src.x + src.width;
    const int srcBottom = src.y + src.height;

    // Counted across both loops, so the limit holds for the whole pattern and not per row.
    long tiles = 0;
    float y = position.y - (texelY - static_cast<float>(skipY)) * sy;
    int srcY = firstSrcY;
    int rowHeight = firstHeight;
    while (tiles < kMaxTiles) {
        int h = rowHeight;
        // Crops the last row to the texels still needed, rounded up: 21 pixels left at sy 2 give
        // 10.5 + 0.99999, hence 11 rows. With nothing left the result is 0 and the loop ends.
        if (y + h * sy > endY)
            h = Math::SaturatingCast<int>((endY - y) / sy + 0.99999f);
        if (h <= 0)
            break;
        float x = startX;
        int srcX = firstSrcX;
        int colWidth = firstWidth;
        while (tiles < kMaxTiles) {
            int w = colWidth;
            if (x + w * sx > endX)
                w = Math::SaturatingCast<int>((endX - x) / sx + 0.99999f);
            if (w <= 0)
                break;
            aShortRect rect;
            RectSet(rect, static_cast<int16_t>(srcX), static_cast<int16_t>(srcY), static_cast<uint16_t>(w),
                    static_cast<uint16_t>(h));
            // Only the drawn position is cut to whole pixels; x and y stay exact, so rounding
            // errors do not add up along the row.
            const aVector2 at = mPixelSnap ? aVector2(std::trunc(x), std::trunc(y)) : aVector2(x, y);
            aVector2 tileCentre;
            const aVector2* tileCentrePtr = nullptr;
            if (angle != 0.0f) {
                // Restates the shared pivot relative to this tile's corner, so the pattern turns
                // as one piece. With a pivot of 50 texels, a tile 128 pixels to the right at tile
                // scale 2 gets 50 - 64 = -14.
                tileCentre = turn - (aVector2(x, y) - position) / tileScale;
                tileCentrePtr = &tileCentre;
            }
            mImage->Draw(at, &rect, colour, &tileScale, angle, tileCentrePtr, 0);
            ++tiles;
            x += w * sx;
            // Steps back one texel only after a strip that reached the source's right edge, which
            // gives the same spacing as GetTileWidth. With a source one texel wide the step would
            // cancel out and the row would never advance.
            if (mPixelOverlapped && src.width >= 2 && srcX + w == srcRight)
                x -= sx;
            // Only the first strip starts inside the source; the following ones start at its left
            // edge with the full width.
            srcX = src.x;
            colWidth = src.width;
        }
        y += h * sy;
        if (mPixelOverlapped && src.height >= 2 && srcY + h == srcBottom)
            y -= sy;
        srcY = src.y;
        rowHeight = src.height;
    }

    // No return lies between setting the region and this point, so the previous one is put back
    // after the loops.
    if (clipping)
        server->SetClippingRegion(savedClip);
}

void aTiledSprite::Serialize(aSerialize::aSerializeUnit& unit)
{
    // Reading and writing share this one sequence, so its order and sizes are the saved layout.
    // Width and height go directly through the members, the rest through locals that are copied
    // back only when reading.
    bool overlapped = mPixelOverlapped;
    bool snap = mPixelSnap;
    aVector2 zoom = mZoom, scrollSpeed = mScrollSpeed, scroll = mScroll;
    aSerialize::SerializeVec2(unit, zoom);
    unit.SerializeBytes(&mWidth, 2);
    unit.SerializeBytes(&mHeight, 2);
    aSerialize::SerializeVec2(unit, scrollSpeed);
    aSerialize::SerializeVec2(unit, scroll);
    aSerialize::SerializeFlag(unit, overlapped);
    aSerialize::SerializeFlag(unit, snap);
    if (!unit.IsReading())
        return;
    mPixelOverlapped = overlapped;
    mPixelSnap = snap;
    mZoom = zoom;
    mScrollSpeed = scrollSpeed;
    mScroll = scroll;
    // A negative zoom no setter would have let through is put back to rest.
    if (mZoom.x < 0.0f || mZoom.y < 0.0f) {
        Log::LogError(L"aTiledSprite. Saved state with invalid zoom, speed or scroll; reset.");
        // The size and both flags keep the values just read.
        mZoom = aVector2(1.0f, 1.0f);
        mScrollSpeed = aVector2();
        mScroll = aVector2();
    }
}

} // namespace Qorv
