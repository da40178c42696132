#pragma once
// Filled, optionally rotated or scaled rectangles drawn with a white one-pixel image through the graphics
// server, a primitive drawer and a text font for the game, and the packed-colour functions. The game
// embeds one aDrawHelper (main thread).
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_gdi.h"
#include "qorv/util/a_color.h"
#include "qorv/util/a_vector2.h"
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>

namespace Qorv {

class aFont;

class aDrawHelper : public Templates::aSingleton<aDrawHelper> {
public:
    // Needs the graphics server for the white pixel.
    aDrawHelper();
    ~aDrawHelper();

    // The rectangle at (x, y) of width × height (times the scale), turned by the angle about the centre,
    // which is given in pixels of the rectangle and only used when the angle is not 0.
    void FillRect(float x, float y, float width, float height, uint32_t color, const aVector2* scale = nullptr,
                  float angle = 0.0f, const aVector2* centre = nullptr);
    void FillRect(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t color,
                  const aVector2* scale = nullptr, float angle = 0.0f, const aVector2* centre = nullptr);

    aGDI& GetGDI() { return mGDI; }
    const aImage& GetWhitePixel() const { return mPixel; }
    // The game's text font: a "Font" resource, not owned; null until the game sets it.
    void SetFont(aFont* font) { mFont = font; }
    aFont* GetFont() const { return mFont; }

private:
    aFont* mFont = nullptr;
    aGDI mGDI;
    aImage mPixel;
};

// Fills the rectangle with the colour through the draw helper (FillRect); without a draw helper a soft
// assertion fails and nothing is drawn.
void DrawRectInt(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t color);

// Each channel in 0 … 1 times 255, truncated toward zero; the low eight bits form the channel.
uint32_t MakeColorARGB(float alpha, float red, float green, float blue);
// The colour with its alpha byte multiplied by the factor.
inline uint32_t ScaleColorAlpha(uint32_t color, float factor)
{
    return MultiplyColorAlpha(color, factor);
}

} // namespace Qorv
