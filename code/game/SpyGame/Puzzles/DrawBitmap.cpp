/*
 * Keeps a drawing as a mask of one byte per pixel and shows it as the alpha channel of a texture.
 * Create sizes both, AddShape stores brush masks by id, and Stamp adds or subtracts a brush. Stamp
 * changes only the mask, so UpdateImage has to follow before Draw shows the result. The fill
 * queries read the mask and do not need the texture. Stamp takes positions that still include the
 * canvas origin, while the queries count from the mask's own corner.
 */
#include "game/SpyGame/Puzzles/DrawBitmap.h"

#include "qorv/gfx/a_draw_helper.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>
#include <cmath>
#include <string>

// The texture and the shapes are kept; the empty mask is what stops Draw and UpdateImage from
// using the texture.
void DrawBitmap::Release()
{
    mMask.clear();
    mWidth = mHeight = 0; // the size goes with the mask: stamps and saves never outrun it
    mDrawn = false;
}

void DrawBitmap::Create(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    Release();
    mOriginX = x;
    mOriginY = y;
    // Negative sides become 0. A side above the limit makes both 0, so the canvas is empty and
    // later stamps return false.
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    if (mWidth > kMaxSide || mHeight > kMaxSide) {
        Qorv::Log::LogError(L"DrawBitmap::Create - Error size " + std::to_wstring(mWidth) + L"x" + std::to_wstring(mHeight) + L".");
        mWidth = mHeight = 0;
    }
    mMask.assign(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight), 0);
    if (mMask.empty()) return;
    mImage.Create(static_cast<std::uint32_t>(mWidth), static_cast<std::uint32_t>(mHeight));
    Qorv::aImage::LockInfo info;
    if (!mImage.lock(info)) {
        Qorv::Log::LogError(L"DrawBitmap::Create - Error lock draw image.");
        return;
    }
    // Filled row by row because the pitch, counted in pixels here, may be larger than the width.
    // Zero is transparent black; UpdateImage later replaces only the alpha and keeps these colour
    // bits.
    for (std::int32_t row = 0; row < mHeight; ++row)
        std::fill_n(info.data + static_cast<std::ptrdiff_t>(row) * info.pitch, mWidth, 0u);
    mImage.unlock();
}

void DrawBitmap::AddShape(std::int32_t id, Qorv::aImage& image)
{
    // The first shape under an id stays, and a second one is logged and ignored.
    if (mShapes.count(id)) {
        Qorv::Log::LogError(L"DrawBitmap::AddShape - Error shape " + std::to_wstring(id) + L" exist.");
        return;
    }
    Shape shape;
    Qorv::aImage::LockInfo info;
    const std::int32_t w = image.GetWidth();
    const std::int32_t h = image.GetHeight();
    if (w > 0 && h > 0 && image.lock(info, nullptr, true)) {
        // Only the top byte of each colour, its alpha, is kept: 0x80FF0000 is stored as 128. The
        // image is not needed for stamping afterwards.
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                (*bytes)[static_cast<std::size_t>(x + y * w)] =
                    static_cast<std::uint8_t>(info.GetColorAt(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) >> 24);
        image.unlock();
        shape = {std::move(bytes), w, h};
    }
    // An image that is empty or cannot be locked is still entered, without data. Its id is then
    // taken and Stamp returns false for it.
    mShapes.emplace(id, std::move(shape));
}

float DrawBitmap::GetShapeRadius(std::int32_t id) const
{
    const auto found = mShapes.find(id);
    if (found == mShapes.end()) return 0.0f;
    // Half the diagonal, from halves rounded down: a 64 by 48 shape gives 32 and 24, so the radius
    // is 40.
    const float hw = static_cast<float>(found->second.w / 2);
    const float hh = static_cast<float>(found->second.h / 2);
    return std::sqrt(hw * hw + hh * hh);
}

// Centres the shape on the point and returns true only if some part of it lies on the canvas, even
// where the mask values do not change.
bool DrawBitmap::Stamp(std::int32_t id, std::int32_t x, std::int32_t y, bool pen)
{
    const auto found = mShapes.find(id);
    if (found == mShapes.end() || !found->second.data) return false;
    const Shape& shape = found->second;
    // Clips one axis: the first source index, the count and the canvas start.
    const auto clip = [](std::int32_t start, std::int32_t size, std::int32_t limit, std::int32_t& source,
                         std::int32_t& count) {
        source = 0;
        count = size;
        // A shape 8 wide centred at 2 starts at -2: the first 2 source columns are skipped, 6
        // remain and the canvas start becomes 0.
        if (start < 0) {
            source = -start;
            count = size - source;
            start = 0;
        }
        // On a canvas 100 wide, a start of 96 leaves 4 of 8 columns. A start of 105 gives -5,
        // which the check below turns away together with shapes wholly off the near side.
        if (start + count > limit) count = limit - start;
        return start;
    };
    std::int32_t sr = 0, nr = 0, sc = 0, nc = 0;
    const std::int32_t r0 = clip(y - shape.h / 2 - mOriginY, shape.h, mHeight, sr, nr);
    const std::int32_t c0 = clip(x - shape.w / 2 - mOriginX, shape.w, mWidth, sc, nc);
    if (nc < 1 || nr < 1 || sr >= shape.h || sc >= shape.w) return false;
    const std::vector<std::uint8_t>& source = *shape.data;
    for (std::int32_t k = 0; k < nr; ++k) {
        std::uint8_t* row = mMask.data() + static_cast<std::size_t>(c0) + static_cast<std::size_t>(r0 + k) * static_cast<std::size_t>(mWidth);
        const std::uint8_t* from = source.data() + static_cast<std::size_t>(sc) + static_cast<std::size_t>(sr + k) * static_cast<std::size_t>(shape.w);
        for (std::int32_t j = 0; j < nc; ++j) {
            // Computed as int so that it cannot wrap in a byte: 200 + 100 is held at 255, and
            // erasing 100 from 50 stops at 0.
            const int value = pen ? row[j] + from[j] : row[j] - from[j];
            row[j] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        }
    }
    mDrawn = true;
    return true;
}

void DrawBitmap::UpdateImage()
{
    // Before the first stamp the texture is still as Create cleared it, so there is nothing to
    // copy.
    if (!mDrawn || mMask.empty()) return;
    Qorv::aImage::LockInfo info;
    if (!mImage.lock(info)) return;
    // Bounded by the locked area as well as by the mask, so a texture smaller than the mask is not
    // written past its end.
    for (std::int32_t y = 0; y < mHeight && y < info.rect.height; ++y) {
        std::uint32_t* row = info.data + static_cast<std::ptrdiff_t>(y) * info.pitch;
        for (std::int32_t x = 0; x < mWidth && x < info.rect.width; ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | (static_cast<std::uint32_t>(At(x, y)) << 24);
    }
    mImage.unlock();
}

void DrawBitmap::Clear()
{
    // The size and mDrawn stay as they are, so an earlier drawing is wiped from the texture at
    // once.
    std::fill(mMask.begin(), mMask.end(), std::uint8_t{0});
    UpdateImage();
}

void DrawBitmap::Draw(const Qorv::aVector2& position, float alpha) const
{
    if (mMask.empty()) return;
    // The caller chooses the position; the canvas origin is not used here, so the two have to be
    // kept in step.
    mImage.Draw(position, nullptr, Qorv::MakeColorARGB(alpha, 1.0f, 1.0f, 1.0f));
}

void DrawBitmap::Move(const Qorv::aVector2& delta)
{
    // Fractions are cut towards zero on each axis: 2.9 moves the origin by 2 and -2.9 by -2.
    mOriginX += static_cast<std::int32_t>(delta.x);
    mOriginY += static_cast<std::int32_t>(delta.y);
}

// Changes the caller's values. A part beyond the left or top edge is cut off, so x -3 with width
// 10 becomes x 0 with width 7, while a rectangle reaching past the right or bottom edge is refused
// whole.
bool DrawBitmap::Inside(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const
{
    if (x < 0) w += x, x = 0;
    if (y < 0) h += y, y = 0;
    return w > 0 && h > 0 && x + w <= mWidth && y + h <= mHeight;
}

float DrawBitmap::GetFillRatio(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const
{
    if (!Inside(x, y, w, h)) return 0.0f;
    std::int32_t filled = 0;
    for (std::int32_t row = y; row < y + h; ++row)
        for (std::int32_t column = x; column < x + w; ++column)
            filled += At(column, row) != 0 ? 1 : 0;
    // The share is taken of the rectangle after cutting, and Inside has made sure that its area is
    // above 0. Faint pixels count in full: 25 nonzero ones in a 10 by 10 area give 0.25.
    return static_cast<float>(filled) / static_cast<float>(w * h);
}

std::int32_t DrawBitmap::CountFilledLines(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                          std::int32_t minimum, bool rows) const
{
    if (!Inside(x, y, w, h)) return 0;
    const std::int32_t lines = rows ? h : w;
    const std::int32_t length = rows ? w : h;
    std::int32_t filled = 0;
    for (std::int32_t line = 0; line < lines; ++line) {
        std::int32_t count = 0;
        for (std::int32_t along = 0; along < length; ++along) {
            const std::uint8_t value = rows ? At(x + along, y + line) : At(x + line, y + along);
            if (value != 0 && ++count >= minimum) {
                ++filled;
                break;
            }
        }
    }
    return filled;
}

void DrawBitmap::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    // Works on copies, so that loaded values reach the canvas only after the check below has
    // passed.
    std::int32_t x = mOriginX, y = mOriginY, w = mWidth, h = mHeight;
    for (std::int32_t* value : {&x, &y, &w, &h})
        unit.SerializeBytes(value, 4);
    bool drawn = mDrawn;
    Qorv::aSerialize::SerializeFlag(unit, drawn);
    std::vector<std::uint8_t> mask = mMask;
    const std::size_t count = unit.SerializeCount(mask.size(), 1);
    if (unit.IsReading()) mask.resize(count);
    if (!mask.empty()) unit.SerializeBytes(mask.data(), mask.size());
    if (!unit.IsReading()) return;
    // The size and the mask are stored separately and must agree, since the drawing code indexes
    // the mask by width and height.
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide || mask.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {
        Qorv::Log::LogError(L"DrawBitmap::Serialize - Error mask of " + std::to_wstring(mask.size()) +
                            L" bytes for " + std::to_wstring(w) + L"x" + std::to_wstring(h) + L", the canvas starts empty.");
        // The canvas keeps its present size and origin and only loses its drawing.
        Clear();
        return;
    }
    // The texture takes the loaded size when it differs, so the copy never runs past it.
    if (w != mWidth || h != mHeight || mImage.GetWidth() != w || mImage.GetHeight() != h) Create(x, y, w, h);
    // Set here as well, because Create is skipped when the size already matches.
    mOriginX = x;
    mOriginY = y;
    // Has to come after Create, which fills the mask with zeros.
    mMask = std::move(mask);
    // A load counts as drawn: the texture shows the loaded mask at once.
    mDrawn = true;
    UpdateImage();
}
