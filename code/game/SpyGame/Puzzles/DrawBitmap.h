#pragma once
// DrawBitmap: a drawing surface over a screen rectangle. A coverage mask, one byte a pixel, takes brush
// shapes (the alpha of images) stamped by saturating addition (pen) or subtraction (eraser); the mask is
// copied into the alpha of a black texture drawn over the board, and measured by counting covered pixels,
// rows and columns in rectangles. Held by value in its puzzle room. Main thread only (it locks and draws
// images).
#include "qorv/gfx/a_image.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

class DrawBitmap {
public:
    // A canvas side above this is refused (logged): the board is a part of the screen.
    static constexpr std::int32_t kMaxSide = 4096;

    struct Shape {
        std::shared_ptr<const std::vector<std::uint8_t>> data; // w × h alpha bytes, row-major
        std::int32_t w = 0;
        std::int32_t h = 0;
    };

    // (Re)builds the canvas at that screen origin and size: an empty mask and a transparent black texture.
    void Create(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // A shape from the image's alpha; an id already present is kept (logged).
    void AddShape(std::int32_t id, Qorv::aImage& image);
    bool HasShape(std::int32_t id) const { return mShapes.count(id) != 0; }
    // Stamps the shape centred on the screen point; false when nothing of it falls on the canvas.
    bool DrawShape(std::int32_t id, std::int32_t x, std::int32_t y) { return Stamp(id, x, y, true); }
    bool EraseShape(std::int32_t id, std::int32_t x, std::int32_t y) { return Stamp(id, x, y, false); }
    // √((w div 2)² + (h div 2)²); 0 for an unknown id.
    float GetShapeRadius(std::int32_t id) const;
    // Copies the mask into the texture's alpha, once something was drawn.
    void UpdateImage();
    void Clear();
    void Draw(const Qorv::aVector2& position, float alpha) const;
    void Move(const Qorv::aVector2& delta);
    // Measurements over a rectangle in canvas pixels; 0 when it reaches past the right or bottom edge.
    // A part left of or above the canvas is cut off.
    float GetFillRatio(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;
    // Rows (columns) in which, scanning left to right (top to bottom), minimum non-zero bytes are met.
    std::int32_t CountFilledRows(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                 std::int32_t minimum) const
    {
        return CountFilledLines(x, y, w, h, minimum, true);
    }
    std::int32_t CountFilledColumns(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                    std::int32_t minimum) const
    {
        return CountFilledLines(x, y, w, h, minimum, false);
    }
    // Empties the mask, its size with it (0 × 0), and clears drawn.
    void Release();
    // Origin, size, drawn and the mask; a load copies the mask into the texture at once. A loaded canvas of another size gets a texture of its size; a mask
    // that does not fit its size is logged and the canvas is left empty.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    const std::vector<std::uint8_t>& GetMask() const { return mMask; }
    bool IsDrawn() const { return mDrawn; }
    std::int32_t GetOriginX() const { return mOriginX; }
    std::int32_t GetOriginY() const { return mOriginY; }
    std::int32_t GetWidth() const { return mWidth; }
    std::int32_t GetHeight() const { return mHeight; }
    const Qorv::aImage& GetImage() const { return mImage; }

private:
    bool Stamp(std::int32_t id, std::int32_t x, std::int32_t y, bool pen);
    std::int32_t CountFilledLines(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t minimum,
                                  bool rows) const;
    // The rectangle cut to the canvas's left and top; false when it reaches past the right or bottom.
    bool Inside(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const;
    std::uint8_t At(std::int32_t x, std::int32_t y) const
    {
        return mMask[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth)];
    }

    std::map<std::int32_t, Shape> mShapes;
    Qorv::aImage mImage;
    bool mDrawn = false;
    std::vector<std::uint8_t> mMask;
    std::int32_t mOriginX = 0;
    std::int32_t mOriginY = 0;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
};
