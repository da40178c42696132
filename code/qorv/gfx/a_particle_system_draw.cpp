// Drawing of particle systems: the texture, the emission area from an image, and the vertex and index
// buffers that every system shares.
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_color.h"

#include "platform/display/render_device.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace Qorv {

namespace {

// Turns the live particles of a system into textured quads and draws them in a single indexed
// call, through buffers that all systems use in turn. The indices and the constant vertex fields
// are written once at creation; each Render then fills in positions, colors and texture
// coordinates for its own particles, so nothing drawn earlier is needed again. SetTexture or
// CopyTexture must have supplied an image first, since Render returns early without one. One mutex
// guards creation, use and release of the buffers.
constexpr std::uint32_t kVertexCount = aParticleSystem::kMaxDrawParticles * 4; // 8000
constexpr std::uint32_t kIndexCount = aParticleSystem::kMaxDrawParticles * 6;  // 12000
constexpr std::uint32_t kVertexBytes = kVertexCount * sizeof(Platform::Vertex);
constexpr std::uint32_t kIndexBytes = kIndexCount * sizeof(std::uint16_t);

// Made on the main thread at the first draw (systems are also constructed on loading threads), and
// released with the last system.
struct SharedBuffers {
    // Held by Render from before creation until its draw is finished, so ReleaseSharedBuffers
    // cannot free the buffers in the middle of a draw.
    std::mutex mutex;
    std::unique_ptr<Platform::VertexBuffer> vertices;
    std::unique_ptr<Platform::IndexBuffer> indices;
    bool failed = false; // creation failed once: logged, not tried again
};

SharedBuffers& Shared()
{
    static SharedBuffers buffers;
    return buffers;
}

std::wstring ErrorText(int32_t result)
{
    return L" " + aGraphServer::ErrorText(result);
}

// Runs with the mutex already held by Render. Both buffers are built in locals and moved into s
// only at the end, so a failure at any step leaves s empty and frees what was made. Render relies
// on this: it tests only the vertices and takes the indices for granted.
bool CreateSharedBuffers(SharedBuffers& s)
{
    auto vertices = std::make_unique<Platform::VertexBuffer>();
    if (!vertices->Create(kVertexBytes)) {
        Log::LogError(L"aParticleSystem. Vertex buffer creation failed" + ErrorText(Platform::E_OUTOFMEMORY_RESULT));
        return false;
    }
    Platform::Vertex* v = vertices->Lock(0, 0);
    if (!v) {
        Log::LogError(L"aParticleSystem. Vertex buffer lock failed" + ErrorText(Platform::E_FAIL_RESULT));
        return false;
    }
    // Render never writes z and rhw, so these values must stay in the buffer from one lock to the
    // next.
    for (std::uint32_t i = 0; i < kVertexCount; ++i) {
        v[i].z = 0.0f;
        v[i].rhw = 1.0f;
    }
    vertices->Unlock();

    auto indices = std::make_unique<Platform::IndexBuffer>();
    if (!indices->Create(kIndexBytes)) {
        Log::LogError(L"aParticleSystem. Index buffer creation failed" + ErrorText(Platform::E_OUTOFMEMORY_RESULT));
        return false;
    }
    std::uint16_t* index = indices->Lock(0, 0);
    if (!index) {
        Log::LogError(L"aParticleSystem. Index buffer lock failed" + ErrorText(Platform::E_FAIL_RESULT));
        return false;
    }
    for (std::uint32_t k = 0; k < aParticleSystem::kMaxDrawParticles; ++k) {
        // The largest index is 1999 * 4 + 3 = 7999, which fits in 16 bits; a larger
        // kMaxDrawParticles must keep it below 65536.
        const auto base = static_cast<std::uint16_t>(k * 4);
        // Two triangles share the edge from top right to bottom left, following the order of
        // Particle::corners. For k = 1 the indices are 4, 6, 5 and 5, 6, 7.
        const std::uint16_t quad[6] = {base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                                       static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                       static_cast<std::uint16_t>(base + 3)};
        std::copy(quad, quad + 6, index + k * 6);
    }
    indices->Unlock();
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    return true;
}

} // namespace

void aParticleSystem::ReleaseSharedBuffers()
{
    SharedBuffers& s = Shared();
    std::lock_guard lock(s.mutex);
    s.indices.reset();
    s.vertices.reset();
    // Lets the next first draw try the creation again after an earlier failure.
    s.failed = false;
}

// ---- Texture -----------------------------------------------------------------------------------------

void aParticleSystem::SetTexture(const aResource* resource)
{
    mTexture.reset();
    mTexWidth = mTexHeight = 0;
    mAspect = 1.0f;
    const auto* image = static_cast<const aImage*>(resource);
    if (!image) return;
    mTexture = std::make_shared<aImage>(*image);
    mTexWidth = image->GetWidth();
    mTexHeight = image->GetHeight();
    const float w = mTexWidth, h = mTexHeight;
    // Shorter side over longer side, so never above 1: 64 x 32 and 32 x 64 both give 0.5. An image
    // with no size gives 1 instead of dividing by zero.
    mAspect = std::max(w, h) > 0.0f ? std::min(w, h) / std::max(w, h) : 1.0f;

    const aTextureInfo* info = image->GetTextureInfo();
    // The texture can be larger than the image in it: 100 pixels in a 128 wide texture end at u =
    // 0.78125. Without texture information the image's own size is used, at least 1 to keep the
    // divisor above zero.
    const float tw = info && info->textureWidth ? info->textureWidth : std::max(w, 1.0f);
    const float th = info && info->textureHeight ? info->textureHeight : std::max(h, 1.0f);
    const TexCoord tl{0.0f, 0.0f}, tr{w / tw, 0.0f}, bl{0.0f, h / th}, br{w / tw, h / th};
    // Corner order matches Particle::corners. Set 1 swaps left and right, set 2 top and bottom,
    // set 3 both.
    const TexCoord sets[4][4] = {{tl, tr, bl, br}, {tr, tl, br, bl}, {bl, br, tl, tr}, {br, bl, tr, tl}};
    std::copy(&sets[0][0], &sets[0][0] + 16, &mTexCoords[0][0]);
}

void aParticleSystem::CopyTexture(const aParticleSystem& other)
{
    // The copy gets its own aImage object, so replacing the texture of one system leaves the
    // other's in place.
    mTexture = other.mTexture ? std::make_shared<aImage>(*other.mTexture) : nullptr;
    mTexWidth = other.mTexWidth;
    mTexHeight = other.mTexHeight;
    mAspect = other.mAspect;
    std::copy(&other.mTexCoords[0][0], &other.mTexCoords[0][0] + 16, &mTexCoords[0][0]);
}

// Builds one bit per pixel, set where alpha is not zero, so even an alpha of 1 counts as inside.
// Bits run row by row: with a width of 10, pixel (3, 2) is bit 23. A null image just removes the
// current area.
void aParticleSystem::SetEmitterImage(const aImage* image, const aVector2* topLeft)
{
    ClearEmitterShape();
    if (!image) return;
    const std::uint32_t width = image->GetWidth(), height = image->GetHeight();
    mOwnArea.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (image->GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y)) >> 24)
                mOwnArea.set(x + static_cast<std::size_t>(y) * width);
    mAreaWidth = width;
    mAreaTopLeft = topLeft;
}

// ---- Render ------------------------------------------------------------------------------------------

void aParticleSystem::Render()
{
    if (!mTexture || !mLive) return;
    aApplication* app = aApplication::GetApplication();
    aGraphServer* graph = app ? app->GetGraphServer() : nullptr;
    Platform::Texture* texture = mTexture->GetTexture();
    if (!graph || !texture) return;

    SharedBuffers& s = Shared();
    std::lock_guard lock(s.mutex);
    if (!s.vertices) {
        if (s.failed) return;
        if (!CreateSharedBuffers(s)) {
            s.failed = true;
            return;
        }
    }
    // The size comes from mCount but the loop below follows the live list, so the two must agree
    // or the writes run past the locked range.
    Platform::Vertex* v = s.vertices->Lock(0, mCount * 4 * sizeof(Platform::Vertex));
    if (!v) {
        Log::LogError(L"aParticleSystem. Vertex buffer lock failed on render" + ErrorText(Platform::E_FAIL_RESULT));
        return;
    }
    for (const Particle* p = mLive; p; p = p->next, v += 4) {
        const std::uint32_t color = mAlpha != 1.0f ? MultiplyColorAlpha(p->currentColor, mAlpha) : p->currentColor;
        // Maps the flip flags to a coordinate set: FLAG_FLIP_X adds 1 and FLAG_FLIP_Y adds 2, so
        // both together select set 3.
        const TexCoord* uv = mTexCoords[((p->flags & FLAG_FLIP_X) ? 1 : 0) + ((p->flags & FLAG_FLIP_Y) ? 2 : 0)];
        for (int i = 0; i < 4; ++i) {
            v[i].x = p->corners[i].x;
            v[i].y = p->corners[i].y;
            v[i].color = color;
            v[i].u = uv[i].u;
            v[i].v = uv[i].v;
        }
    }
    s.vertices->Unlock();

    const uint32_t previousMode = graph->GetRenderMode();
    graph->SetRenderMode(static_cast<uint32_t>(mParams.blendMode));
    Platform::RenderDevice& device = graph->GetDevice();
    device.SetTexture(texture);
    const int32_t result = device.DrawIndexed(*s.vertices, *s.indices, 0, 0, mCount * 2);
    // A failed draw is only logged, without returning, so the texture and the render mode are
    // still restored below.
    if (result != Platform::D3D_OK) Log::LogError(L"aParticleSystem. Render error" + ErrorText(result));
    device.SetTexture(nullptr); // the device keeps no pointer to a texture this system may drop
    graph->SetRenderMode(previousMode);
}

} // namespace Qorv
