#pragma once
// A 16-bit rectangle: source rectangles of draws, locks, glyphs and frames, and the clipping region.
#include <algorithm>
#include <cstdint>

namespace Qorv {

struct aShortRect {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;

    bool operator==(const aShortRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const aShortRect& o) const { return !(*this == o); }
};

inline void RectSet(aShortRect& rect, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
}

inline void RectCopy(aShortRect& rect, const aShortRect& source)
{
    rect = source;
}

// The overlap of a and b; the zero rectangle when they do not overlap. Touching rectangles give a
// width or height of 0.
inline void RectIntersection(const aShortRect& a, const aShortRect& b, aShortRect& out)
{
    const int left = std::max<int>(a.x, b.x);
    const int top = std::max<int>(a.y, b.y);
    const int right = std::min<int>(a.x + a.width, b.x + b.width);
    const int bottom = std::min<int>(a.y + a.height, b.y + b.height);
    if (right < left || bottom < top) {
        out = aShortRect{};
        return;
    }
    RectSet(out, static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<uint16_t>(right - left),
            static_cast<uint16_t>(bottom - top));
}

} // namespace Qorv
