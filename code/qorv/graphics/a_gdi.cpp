/*
 * Builds the vertices of simple shapes in one member array and submits them at once through the
 * graphics server's device. A shape method fills slots from 0 upwards with Put, which stamps the
 * current colour, and then calls Draw. The next shape overwrites the array, so a colour or segment
 * change affects later calls alone. Without a graphics server, drawing does nothing.
 */
#include "qorv/graphics/a_gdi.h"

#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"

#include <cmath>

namespace Qorv {

aGDI::aGDI()
{
    // Set once here, because Put leaves z and rhw alone.
    for (Platform::Vertex& v : mVertices) {
        v.z = 0.0f;
        v.rhw = 1.0f;
    }
    aApplication* app = aApplication::GetApplication();
    if (!app) {
        Log::LogError(L"aGDI. Error, aApplication object not created!");
        return;
    }
    // Fetched once, so the graphics server must exist before this object is made.
    mGraphServer = app->GetGraphServer();
    if (!mGraphServer) Log::LogError(L"aGDI. Error, aGraphServer object not created!");
}

void aGDI::Put(int index, float x, float y)
{
    Platform::Vertex& v = mVertices[index];
    v.x = x;
    v.y = y;
    v.color = mColor;
}

// The count is in primitives, not vertices: a strip of 2 triangles reads 4 vertices.
void aGDI::Draw(Platform::PrimitiveType type, uint32_t count)
{
    if (!mGraphServer) return;
    Platform::RenderDevice& device = mGraphServer->GetDevice();
    device.SetTexture(nullptr);
    device.DrawUP(type, count, mVertices);
}

void aGDI::DrawLine(float x1, float y1, float x2, float y2)
{
    Put(0, x1, y1);
    Put(1, x2, y2);
    Draw(Platform::PrimitiveType::LineList, 1);
}

void aGDI::DrawRect(float x, float y, float width, float height, bool filled)
{
    if (filled) {
        Put(0, x, y);
        Put(1, x + width, y);
        // A strip needs this zigzag order, with bottom left before bottom right.
        Put(2, x, y + height);
        Put(3, x + width, y + height);
        Draw(Platform::PrimitiveType::TriangleStrip, 2);
        return;
    }
    // The outline runs through the last column and row of the filled rectangle.
    Put(0, x, y);
    Put(1, x + width - 1, y);
    Put(2, x + width - 1, y + height - 1);
    Put(3, x, y + height - 1);
    // A line strip does not close itself, so the first corner is repeated.
    Put(4, x, y);
    Draw(Platform::PrimitiveType::LineStrip, 4);
}

void aGDI::DrawRectShort(const aShortRect& rect, bool filled)
{
    DrawRect(static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
             static_cast<float>(rect.height), filled);
}

void aGDI::DrawEllipse(float centreX, float centreY, float radiusX, float radiusY, bool filled)
{
    const int n = mSegments;
    // Slots 0 to n are used, so n may be at most 399; other counts draw nothing.
    if (n < 3 || n > kVertexCount - 1) return;
    const float pi = 3.14159265358979f;
    if (filled) {
        // The centre takes one of the n points, so 50 segments give a rim of 49 triangles.
        const float step = pi * 2.0f / static_cast<float>(n - 1);
        Put(0, centreX, centreY);
        for (int k = 0; k < n - 1; ++k) {
            const float angle = static_cast<float>(k) * step;
            Put(k + 1, centreX + std::cos(angle) * radiusX, centreY + std::sin(angle) * radiusY);
        }
        // Copying the first rim point closes the shape without a rounding gap.
        mVertices[n] = mVertices[1];
        Draw(Platform::PrimitiveType::TriangleFan, static_cast<uint32_t>(n - 1));
        return;
    }
    const float step = pi * 2.0f / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        const float angle = static_cast<float>(k) * step;
        Put(k, centreX + std::cos(angle) * radiusX, centreY + std::sin(angle) * radiusY);
    }
    mVertices[n] = mVertices[0];
    Draw(Platform::PrimitiveType::LineStrip, static_cast<uint32_t>(n));
}

void aGDI::DrawEllipseRing(float centreXA, float centreYA, float radiusXA, float radiusYA, float centreXB,
                           float centreYB, float radiusXB, float radiusYB)
{
    const int n = mSegments;
    // The ring uses 2n + 2 slots, which allows up to 199 segments.
    if (n < 3 || 2 * n + 2 > kVertexCount) return;
    const float step = 3.14159265358979f * 2.0f / static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        const float angle = static_cast<float>(k) * step;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Points of B and A alternate at the same angle, so a further pair adds two triangles to
        // the band.
        Put(2 * k, centreXB + c * radiusXB, centreYB + s * radiusYB);
        Put(2 * k + 1, centreXA + c * radiusXA, centreYA + s * radiusYA);
    }
    mVertices[2 * n] = mVertices[0];
    mVertices[2 * n + 1] = mVertices[1];
    Draw(Platform::PrimitiveType::TriangleStrip, static_cast<uint32_t>(2 * n));
}

} // namespace Qorv
