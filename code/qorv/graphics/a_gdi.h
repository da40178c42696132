#pragma once
// Immediate primitives: untextured lines, rectangles, ellipses and elliptic rings in one colour, drawn
// at the moment of the call with pre-transformed vertices. Blending and the other render states are
// whatever the graphics server has set.
#include "qorv/util/a_short_rect.h"

#include "platform/display/render_device.h"

#include <cstdint>

namespace Qorv {

class aGraphServer;

class aGDI {
public:
    static constexpr int kVertexCount = 400;

    aGDI();

    void DrawLine(float x1, float y1, float x2, float y2);
    void DrawRect(float x, float y, float width, float height, bool filled);
    void DrawRectShort(const aShortRect& rect, bool filled);
    void DrawEllipse(float centreX, float centreY, float radiusX, float radiusY, bool filled);
    // The band between ellipse A and ellipse B.
    void DrawEllipseRing(float centreXA, float centreYA, float radiusXA, float radiusYA, float centreXB,
                         float centreYB, float radiusXB, float radiusYB);

    // Colour of the next primitive (ARGB); callers set it directly.
    uint32_t mColor = 0xFFFFFFFF;
    // Segments of an ellipse.
    uint16_t mSegments = 50;

private:
    void Put(int index, float x, float y);
    void Draw(Platform::PrimitiveType type, uint32_t count);

    aGraphServer* mGraphServer = nullptr;
    Platform::Vertex mVertices[kVertexCount];
};

} // namespace Qorv
