/*
 * Rubs away or paints in the alpha of a working copy of a picture with brush stamps, and reports
 * when a wanted share of its pixels is done. SetImages comes first, then Init, which builds the
 * copy, the total of countable pixels and the brush's alpha; after that Erase and Paint can stamp
 * and DrawImageAlpha can draw. The float mask mAlpha holds the true state and the copy's alpha
 * bytes are derived from it. Mask values outside 0 to 255 mark pixels already counted, so that no
 * stamp counts them twice.
 */
#include "game/SpyGame/Rooms/MaskBrush.h"

#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/gfx/a_image.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <string>

using Qorv::aSerialize::aSerializeUnit;

namespace {

// Positions and scales come from the rooms' data: NaN gives 0 and values beyond int its bounds.
int Trunc(float value)
{
    return Qorv::Math::SaturatingCast<int>(value);
}

// Rounded to the nearest integer, halves up.
int RoundHalfUp(float value)
{
    return Qorv::Math::SaturatingFloor<int>(value + 0.5f);
}

// The brush's corner: far enough inside int that adding the brush's size cannot overflow.
int Corner(float position, float centre)
{
    constexpr std::int64_t kFar = 1 << 30;
    // The subtraction is done in 64 bits because both terms can sit at the bounds of int.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{Trunc(position)} - Trunc(centre), -kFar, kFar));
}

// The overlap of two rectangles given as left, top, right, bottom; empty when they do not meet.
Qorv::aShortRect Intersect(int left, int top, int right, int bottom, int width, int height)
{
    // Clips to the picture from 0, 0 to width, height: a brush 32 wide at x -10 gives left 0,
    // right 22 and so a width of 22.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    Qorv::aShortRect rect;
    if (right <= left || bottom <= top) return rect;
    Qorv::RectSet(rect, static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                  static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(bottom - top));
    return rect;
}

} // namespace

MaskBrush::MaskBrush() = default;
MaskBrush::~MaskBrush() = default;

// Even-odd test: each edge crossed to the left of the point flips the result, beginning with the
// edge that joins the last vertex to the first. The strict comparisons in y make a vertex shared
// by two edges count once and leave horizontal edges out.
bool MaskBrush::PointInPolygon(const std::vector<Qorv::aVector2>& polygon, float px, float py)
{
    if (polygon.size() < 2) return false;
    bool inside = false;
    const Qorv::aVector2* previous = &polygon.back();
    for (const Qorv::aVector2& current : polygon) {
        const bool a = py > previous->y;
        const bool b = py > current.y;
        const float d = (current.y - previous->y) * (previous->x - px) - (previous->y - py) * (current.x - previous->x);
        if ((b && !a && d > 0.0f) || (!b && a && d < 0.0f)) inside = !inside;
        previous = &current;
    }
    return inside;
}

void MaskBrush::SetImages(Qorv::aImage* source, Qorv::aImage* brush, const std::vector<Qorv::aVector2>* polygon)
{
    mSource = source;
    mBrush = brush;
    // Cleared even when no polygon is given, which is what makes Init build a rectangle instead.
    mPolygon.clear();
    if (polygon) mPolygon = *polygon;
}

void MaskBrush::Init(const Qorv::aShortRect* rect, int strength, int threshold, bool reveal)
{
    // Without a source picture the mask and the working copy stay as they were and just the brush
    // is read again.
    if (mSource) {
        mWidth = mSource->GetWidth();
        mHeight = mSource->GetHeight();
        const std::size_t pixels = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
        mSourceAlpha.assign(pixels, 0);
        mAlpha.assign(pixels, 0.0f);
        mReveal = reveal;
        mClip = rect ? Intersect(rect->x, rect->y, rect->x + rect->width, rect->y + rect->height, mWidth, mHeight)
                     : Intersect(0, 0, mWidth, mHeight, mWidth, mHeight);
        if (mPolygon.empty()) {
            const float w = static_cast<float>(mClip.width);
            const float h = static_cast<float>(mClip.height);
            // For a 100 by 50 picture with no rectangle the corners are 0, 0 and 99, 49. By the
            // strict tests of PointInPolygon, x 1 to 99 and y 1 to 49 lie inside, while column 0
            // and row 0 do not.
            mPolygon = {{0.0f, 0.0f}, {w - 1.0f, 0.0f}, {w - 1.0f, h - 1.0f}, {0.0f, h - 1.0f}};
        }
        mThreshold = threshold;
        mStrength = strength;
        mWorking.reset();
        mInverseTotal = 0.0f;
        mCounted = 0;
        if (pixels != 0) {
            auto working = std::make_unique<Qorv::aImage>(static_cast<std::uint32_t>(mWidth),
                                                          static_cast<std::uint32_t>(mHeight));
            // An image that did not get the wanted size is dropped, as the mask's indices would
            // not fit it. With no working copy, BrushRect and DrawImageAlpha return false.
            if (working->GetWidth() == mWidth && working->GetHeight() == mHeight) mWorking = std::move(working);
        }
        if (mWorking) FillFromSource();
    }
    CopyBrushAlpha();
}

void MaskBrush::FillFromSource()
{
    Qorv::aImage::LockInfo info;
    if (!mWorking->lock(info)) return;
    int total = 0;
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            std::uint32_t c = mSource->GetPixel(x, y);
            const std::uint8_t alpha = static_cast<std::uint8_t>(c >> 24);
            const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + x;
            // Has to be stored before InTotal, which reads it. It keeps the source's alpha even in
            // reveal mode, where the mask and the copy start at 0 and Paint needs it as the limit.
            mSourceAlpha[index] = alpha;
            if (InTotal(index, x, y)) ++total;
            if (mReveal) c &= 0x00FFFFFFu;
            // The pitch is counted in pixels here, since data is indexed as 32-bit values.
            info.data[static_cast<std::size_t>(y) * static_cast<std::size_t>(info.pitch) + x] = c;
            mAlpha[index] = static_cast<float>(c >> 24);
        }
    }
    mWorking->unlock();
    // With nothing to count the inverse is 0, so the share stays at 0 and there is no division by
    // zero.
    mInverseTotal = total != 0 ? 1.0f / static_cast<float>(total) : 0.0f;
    mCounted = 0;
}

// Whether the source pixel makes part of the total (stamps count by their own alpha test and the polygon).
bool MaskBrush::InTotal(std::size_t index, int x, int y) const
{
    const std::uint8_t alpha = mSourceAlpha[index];
    // In reveal mode the pixels with some alpha count. Otherwise, with a threshold of 10, alphas 0
    // and 11 count but 5 and 10 do not.
    const bool countable = mReveal ? alpha != 0 : (alpha > mThreshold || alpha == 0);
    return countable && PointInPolygon(mPolygon, static_cast<float>(x), static_cast<float>(y));
}

// Stamps read this copy instead of the image, so a change to the brush picture shows after the
// next Init. Without a brush the copy is empty and BrushRect refuses the stamp.
void MaskBrush::CopyBrushAlpha()
{
    mBrushAlpha.clear();
    mBrushWidth = mBrushHeight = 0;
    if (!mBrush) return;
    mBrushWidth = mBrush->GetWidth();
    mBrushHeight = mBrush->GetHeight();
    mBrushAlpha.resize(static_cast<std::size_t>(mBrushWidth) * static_cast<std::size_t>(mBrushHeight));
    for (int y = 0; y < mBrushHeight; ++y)
        for (int x = 0; x < mBrushWidth; ++x)
            mBrushAlpha[static_cast<std::size_t>(y) * mBrushWidth + x] =
                static_cast<std::uint8_t>(mBrush->GetPixel(x, y) >> 24);
}

bool MaskBrush::BrushRect(const Qorv::aVector2& position, const Qorv::aVector2& centre, Qorv::aShortRect& rect,
                          int& x0, int& y0) const
{
    if (!mBrush || !mWorking || mBrushAlpha.empty()) return false;
    // The centre is the point of the brush that lies on the position: position 100 and centre 16
    // put the corner at 84. The corner may be negative; the rectangle returned is already clipped,
    // and BrushAlphaAt needs points inside it.
    x0 = Corner(position.x, centre.x);
    y0 = Corner(position.y, centre.y);
    rect = Intersect(x0, y0, x0 + mBrushWidth, y0 + mBrushHeight, mWidth, mHeight);
    return rect.width != 0 && rect.height != 0;
}

std::uint8_t MaskBrush::BrushAlphaAt(int x, int y, int x0, int y0) const
{
    return mBrushAlpha[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(mBrushWidth) + (x - x0)];
}

std::uint8_t MaskBrush::AlphaByte(std::size_t index) const
{
    const float value = mAlpha[index];
    // Written as a negated test so that NaN gives 0 along with the negative marks. A mark above
    // 255 stands for a fully painted pixel and shows the source's alpha.
    if (!(value >= 0.0f)) return 0;
    if (value > 255.0f) return mSourceAlpha[index];
    return static_cast<std::uint8_t>(Trunc(value));
}

// Copies the mask's alpha into the working picture for the pixels the filter accepts, leaving
// their colour alone. The locked data begins at the rectangle's corner while the mask is indexed
// over the whole picture, hence the two different indices.
template <class Filter>
void MaskBrush::WriteAlpha(const Qorv::aShortRect& rect, Filter&& filter)
{
    Qorv::aImage::LockInfo info;
    if (!mWorking->lock(info, &rect)) return;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + x;
            if (!filter(mAlpha[index])) continue;
            std::uint32_t& pixel =
                info.data[static_cast<std::size_t>(y - rect.y) * static_cast<std::size_t>(info.pitch) + (x - rect.x)];
            pixel = (pixel & 0x00FFFFFFu) | static_cast<std::uint32_t>(AlphaByte(index)) << 24;
        }
    }
    mWorking->unlock();
}

bool MaskBrush::Reached(float fraction) const
{
    // With 1000 countable pixels and 600 counted, the share is 0.6 and a wanted fraction of 0.5 is
    // reached.
    return static_cast<float>(mCounted) * mInverseTotal >= fraction;
}

bool MaskBrush::Erase(const Qorv::aVector2& position, const Qorv::aVector2& centre, float fraction, bool count)
{
    Qorv::aShortRect rect;
    int x0 = 0;
    int y0 = 0;
    if (!BrushRect(position, centre, rect, x0, y0)) return false;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const std::uint8_t b = BrushAlphaAt(x, y, x0, y0);
            float& alpha = mAlpha[static_cast<std::size_t>(y) * mWidth + x];
            if (b > 0 && alpha > 0.0f)
                alpha = std::max(0.0f, alpha - static_cast<float>(mStrength) * static_cast<float>(b) / 255.0f);
        }
    }
    // Must run before the counting below, which replaces the alphas by marks that this filter
    // passes over.
    WriteAlpha(rect, [](float alpha) { return alpha >= 0.0f; });
    if (count) {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                const std::size_t index = static_cast<std::size_t>(y) * mWidth + x;
                float& alpha = mAlpha[index];
                // With a threshold of 10, an alpha of 9.7 counts and 10.2 does not. The whole
                // rectangle is looked at, including pixels the brush itself leaves untouched.
                if (alpha < 0.0f || Trunc(alpha) >= mThreshold) continue;
                if (!PointInPolygon(mPolygon, static_cast<float>(x), static_cast<float>(y))) continue;
                // The mark has to be negative, or the test above would count the pixel again.
                // Stamps made without count leave no marks, so a later counting stamp can still
                // take those pixels.
                alpha = kRubbedCounted;
                ++mCounted;
            }
        }
    }
    return Reached(fraction);
}

bool MaskBrush::Paint(const Qorv::aVector2& position, const Qorv::aVector2& centre, float scale, float fraction,
                      bool count)
{
    Qorv::aShortRect rect;
    int x0 = 0;
    int y0 = 0;
    if (!BrushRect(position, centre, rect, x0, y0)) return false;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const std::size_t index = static_cast<std::size_t>(y) * mWidth + x;
            // The scale weakens the brush before the strength applies: brush alpha 255 at scale
            // 0.5 gives 127, which at strength 100 adds about 49.8.
            const int k = Trunc(static_cast<float>(BrushAlphaAt(x, y, x0, y0)) * scale);
            const float limit = mReveal ? static_cast<float>(mSourceAlpha[index]) : 255.0f;
            float& alpha = mAlpha[index];
            // Passes over finished pixels and those marked as painted, whose value lies above any
            // limit.
            if (!(limit > alpha)) continue;
            alpha += static_cast<float>(mStrength) * static_cast<float>(k) / 255.0f;
            // Compared after rounding: with a limit of 200, 200.4 stays as it is and 200.5 is cut
            // to 200. Both then round to the source's alpha for the count.
            if (static_cast<float>(RoundHalfUp(alpha)) > limit) alpha = limit;
        }
    }
    WriteAlpha(rect, [](float alpha) { return alpha <= 255.0f; });
    if (count) {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                const std::size_t index = static_cast<std::size_t>(y) * mWidth + x;
                float& alpha = mAlpha[index];
                // The test above 0 leaves out pixels that are transparent in the source, which the
                // reveal total does not hold either.
                if (!(alpha > 0.0f && alpha <= 255.0f) || RoundHalfUp(alpha) != mSourceAlpha[index]) continue;
                if (!PointInPolygon(mPolygon, static_cast<float>(x), static_cast<float>(y))) continue;
                alpha = kPaintedCounted;
                ++mCounted;
            }
        }
    }
    return Reached(fraction);
}

bool MaskBrush::DrawImageAlpha(const Qorv::aVector2& position, const Qorv::aShortRect* sourceRect, float alpha,
                               const Qorv::aVector2* scale)
{
    if (!mWorking) return false;
    const float clamped = std::clamp(alpha, 0.0f, 1.0f);
    // The clamp keeps the value within the alpha byte: 0.5 gives 127, drawn as 0x7FFFFFFF, so the
    // colours keep their full strength.
    const auto byte = static_cast<std::uint32_t>(Trunc(255.0f * clamped));
    mWorking->Draw(position, sourceRect, byte << 24 | 0x00FFFFFFu, scale);
    return true;
}

void MaskBrush::Serialize(aSerializeUnit& unit)
{
    // The working picture and the total are not saved: Init must have made them before a load, and
    // the picture's alpha is then rebuilt from the mask. Without a working picture the values are
    // read and nothing is drawn into it.
    SerializeValueVector(unit, mAlpha);
    unit.SerializeBytes(&mCounted, 4);
    unit.SerializeBytes(&mReserved, 1);
    if (!unit.IsReading() || !mWorking) return;
    // An empty or differently sized mask (a save from before Init or of another picture) would be read
    // out of bounds by the next stamp: the picture starts afresh instead.
    const std::size_t pixels = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    if (mAlpha.size() != pixels) {
        Qorv::Log::LogError(L"MaskBrush::Serialize(). Saved mask of " + std::to_wstring(mAlpha.size()) +
                            L" pixels does not fit the picture of " + std::to_wstring(mWidth) + L"x" +
                            std::to_wstring(mHeight) + L", the mask starts afresh.");
        mAlpha.assign(pixels, 0.0f);
        // Also sets the count read from the save back to 0, so that it agrees with the fresh mask.
        if (mSource) FillFromSource();
        return;
    }
    WriteAllAlpha();
}

void MaskBrush::SerializeChild(aSerializeUnit& unit, MaskBrush& brush)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [&brush](aSerializeUnit& child) { brush.Serialize(child); });
}

void MaskBrush::WriteAllAlpha()
{
    Qorv::aShortRect whole;
    Qorv::RectSet(whole, 0, 0, static_cast<std::uint16_t>(mWidth), static_cast<std::uint16_t>(mHeight));
    // Unlike a stamp's filter, this one accepts the marks too: after a load the picture still
    // shows its starting alpha, and pixels counted earlier have to be written as 0 or as the
    // source's alpha.
    WriteAlpha(whole, [](float) { return true; });
}
