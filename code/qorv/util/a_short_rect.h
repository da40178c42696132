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

// Left and top edges inside, right and bottom edges outside.
inline bool RectContainsPoint(const aShortRect& rect, int x, int y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// Each one's left edge lies left of the other's right edge and each one's top edge above the other's
// bottom edge (edges exclusive).
inline bool RectsOverlap(const aShortRect& a, const aShortRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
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

// The bounding rectangle of a and b.
inline aShortRect RectUnion(const aShortRect& a, const aShortRect& b)
{
    const int left = std::min<int>(a.x, b.x);
    const int top = std::min<int>(a.y, b.y);
    const int right = std::max<int>(a.x + a.width, b.x + b.width);
    const int bottom = std::max<int>(a.y + a.height, b.y + b.height);
    aShortRect out;
    RectSet(out, static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<uint16_t>(right - left),
            static_cast<uint16_t>(bottom - top));
    return out;
}

} // namespace Qorv
