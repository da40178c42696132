#pragma once
// Colours: a float RGBA colour where colours are interpolated, and packed 32-bit ARGB (alpha in the
// top byte) for drawing.
#include <cstdint>

namespace Qorv {

class aFColor {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr aFColor() = default;
    constexpr aFColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    void MultiplyAlpha(float factor) { a *= factor; }
    void MultiplyRgb(float factor)
    {
        r *= factor;
        g *= factor;
        b *= factor;
    }

    bool operator==(const aFColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const aFColor& o) const { return !(*this == o); }
};

// The colour with its alpha byte multiplied by the factor, truncated toward zero; only the low eight
// bits of the product are kept (factors are meant to lie in [0, 1]; nothing clamps). Red, green and
// blue are unchanged.
inline uint32_t MultiplyColorAlpha(uint32_t argb, float factor)
{
    float product = static_cast<float>(argb >> 24) * factor;
    if (!(product > -1.0e9f && product < 1.0e9f)) product = 0.0f; // no undefined conversion
    const auto alpha = static_cast<uint32_t>(static_cast<int64_t>(product)) & 0xFFu;
    return (argb & 0x00FFFFFFu) | (alpha << 24);
}

// The product of two ARGB colours channel by channel (each channel as a fraction of 255, rounded); white
// leaves the other colour as it is.
constexpr uint32_t MultiplyColors(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t product = ((a >> shift) & 0xFFu) * ((b >> shift) & 0xFFu);
        out |= ((product + 127u) / 255u) << shift;
    }
    return out;
}

} // namespace Qorv
