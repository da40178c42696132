#pragma once
// Drawing on OpenGL 3.3 core: the device, textures, render targets, vertex and index buffers.
//
// Coordinates are pre-transformed target pixels (origin top left, y down); the viewport only clips.
// Frames are drawn into a back-buffer target (RGBA8 + depth 24 / stencil 8) that Present copies to the
// window, so the last frame can be read back. Sprite draws are batched: consecutive sprites that share
// texture and render state go out as one draw; any state or texture change, another kind of draw,
// EndScene and ReadPixels flush the batch.
//
// Textures may be made and filled on any thread (CPU memory only); their GL objects are made, updated
// and deleted on the main thread at first use after a change. Everything else is main-thread only.
#include "platform/display/window.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Qorv::Platform {

// Result codes (the original numbers).
constexpr int32_t D3D_OK = 0;
constexpr int32_t E_FAIL_RESULT = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_OUTOFMEMORY_RESULT = static_cast<int32_t>(0x8007000Eu);
constexpr int32_t D3DERR_DRIVERINTERNALERROR = static_cast<int32_t>(0x88760827u);
constexpr int32_t D3DERR_NOTFOUND = static_cast<int32_t>(0x88760866u);
constexpr int32_t D3DERR_DEVICELOST = static_cast<int32_t>(0x88760868u);
constexpr int32_t D3DERR_DEVICENOTRESET = static_cast<int32_t>(0x88760869u);
constexpr int32_t D3DERR_NOTAVAILABLE = static_cast<int32_t>(0x8876086Au);
constexpr int32_t D3DERR_INVALIDCALL = static_cast<int32_t>(0x8876086Cu);

// "D3DERR_DEVICELOST", "E_FAIL", ...; unknown codes give "Unknown".
const wchar_t* ErrorName(int32_t result);

enum class BlendFactor : uint8_t { Zero, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha, DestColor, InvDestColor };
enum class CmpFunc : uint8_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp : uint8_t { Keep = 1, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };
// Colour of a textured draw; alpha is always texture alpha x vertex alpha. No texture reads as white.
enum class ColorOp : uint8_t {
    Modulate,        // texture x vertex colour
    Add,             // texture + vertex colour
    Subtract,        // texture - vertex colour
    ReverseSubtract, // vertex colour - texture
    SelectDiffuse,   // vertex colour
};
enum class PrimitiveType : uint8_t { PointList = 1, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

// Clear flags.
constexpr uint32_t CLEAR_TARGET = 1;
constexpr uint32_t CLEAR_ZBUFFER = 2;
constexpr uint32_t CLEAR_STENCIL = 4;

// Pre-transformed, coloured, textured vertex: 28 bytes.
struct Vertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t color = 0xFFFFFFFF; // ARGB
    float u = 0, v = 0;
};
static_assert(sizeof(Vertex) == 28);

struct ShortRect {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

struct LockedRect {
    void* bits = nullptr; // first pixel of the locked rectangle, 32-bit ARGB
    int32_t pitch = 0;    // bytes per row
};

// Pixel order of bytes handed to CreateFromPixels.
enum class PixelOrder : uint8_t { BGRA, RGBA };

// A picture: a CPU copy in 32-bit ARGB (survives a device reset) and, once drawn, a GL texture.
class Texture {
public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Transparent black picture; the format is reported by Format() (pixels are stored 32-bit).
    bool CreateEmpty(uint32_t width, uint32_t height, uint32_t format = FORMAT_A8R8G8B8);
    // Copies 32-bit pixels (rows top to bottom, pitch bytes apart; 0 = width * 4).
    bool CreateFromPixels(uint32_t width, uint32_t height, const void* pixels, PixelOrder order,
                          uint32_t pitch = 0, uint32_t format = FORMAT_A8R8G8B8);

    // Access to the CPU copy (null rect = whole picture). Unlock after a writing lock marks the GL
    // texture for an update at its next use. Any thread; one lock at a time.
    LockedRect Lock(const ShortRect* rect, bool readOnly);
    void Unlock();

    uint32_t Width() const { return mWidth; }
    uint32_t Height() const { return mHeight; }
    uint32_t Format() const { return mFormat; }
    bool IsValid() const { return mWidth != 0 && mHeight != 0; }
    // ARGB pixel of the CPU copy; 0 outside.
    uint32_t Pixel(uint32_t x, uint32_t y) const;

    // Main thread: the GL name, made or updated from the CPU copy when needed (0 when empty).
    uint32_t GLName();

protected:
    friend class RenderDevice;
    void ReleaseGL();

    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mFormat = FORMAT_UNKNOWN;
    std::vector<uint32_t> mPixels; // ARGB, row-major, top row first
    uint32_t mGLName = 0;
    uint32_t mGeneration = 0; // device the GL name belongs to
    uint32_t mGLWidth = 0;    // size of the GL picture
    uint32_t mGLHeight = 0;
    bool mDirty = false;
    bool mLocked = false;
    bool mLockReadOnly = false;
    mutable std::mutex mMutex;
};

// A texture that can be drawn into (with its own depth 24 / stencil 8). Its GL objects are remade by
// Create after a device reset; ReadBack keeps the picture in the CPU copy, Upload puts it back.
class RenderTexture : public Texture {
public:
    RenderTexture();
    ~RenderTexture() override;

    bool Create(uint32_t width, uint32_t height, uint32_t format = FORMAT_A8R8G8B8);
    void Release(); // GL objects only; the CPU copy stays
    bool IsCreated() const { return mFramebuffer != 0; }
    bool ReadBack();  // GL picture -> CPU copy
    bool Upload();    // CPU copy -> GL picture
    uint32_t Framebuffer() const { return mFramebuffer; }

private:
    uint32_t mFramebuffer = 0;
    uint32_t mDepthStencil = 0;
};

// Elements for DrawIndexed; Lock gives CPU memory that Unlock uploads.
template <class Element>
class DrawBuffer {
public:
    DrawBuffer() = default;
    ~DrawBuffer();
    DrawBuffer(const DrawBuffer&) = delete;
    DrawBuffer& operator=(const DrawBuffer&) = delete;
    bool Create(uint32_t bytes);
    Element* Lock(uint32_t offsetBytes, uint32_t sizeBytes); // size 0 = to the end
    void Unlock();
    uint32_t Size() const { return static_cast<uint32_t>(mData.size() * sizeof(Element)); }
    const std::vector<Element>& Data() const { return mData; }

private:
    friend class RenderDevice;
    std::vector<Element> mData;
    uint32_t mGLName = 0;
    uint32_t mGeneration = 0;
    bool mDirty = false;
};

extern template class DrawBuffer<Vertex>;
extern template class DrawBuffer<uint16_t>;
using VertexBuffer = DrawBuffer<Vertex>;
using IndexBuffer = DrawBuffer<uint16_t>; // 16-bit indices

struct PresentParams {
    uint32_t width = 0;  // back-buffer size
    uint32_t height = 0;
    bool fullscreen = false;
    bool vsync = false;
    uint32_t format = FORMAT_X8R8G8B8;
    uint32_t depthStencilFormat = FORMAT_D24S8;
};

struct AdapterInfo {
    std::wstring description; // GL renderer
    std::wstring driver;      // GL vendor
    uint16_t version[4] = {}; // GL version numbers, high part first
    uint64_t videoMemory = 0; // bytes, 0 when unknown
};

struct DeviceCaps {
    bool canRenderWindowed = true;
    bool canManageResource = true;
    bool dynamicTextures = true;
    bool no2DDuring3DScene = false;
    bool intervalImmediate = true, intervalOne = true, intervalTwo = false, intervalThree = false, intervalFour = false;
    bool separateTextureMemories = false;
    bool textureNonLocalVidMem = false;
    bool textureSystemMemory = false;
    bool textureVideoMemory = true;
    bool srcBlendSrcAlpha = true;
    bool destBlendInvSrcAlpha = true;
    bool destBlendOne = true;
    uint32_t maxTextureWidth = 0, maxTextureHeight = 0, maxTextureAspectRatio = 0;
    bool pow2 = false, squareOnly = false, alphaPixels = true;
    uint32_t maxPrimitiveCount = 0xFFFFF;
    bool hardwareTransformAndLight = true;
    bool pureDevice = false;
};

// One sprite: the picture's source rectangle (null = whole), scaled about its top-left corner, moved
// by -centre, rotated by angle (radians, clockwise on screen) about the origin, then moved by
// centre + translation. Negative scale mirrors. uv = source / texture size.
struct SpriteDraw {
    Texture* texture = nullptr;
    const ShortRect* source = nullptr;
    float scaleX = 1, scaleY = 1;
    float centreX = 0, centreY = 0;
    float angle = 0;
    float x = 0, y = 0;
    uint32_t color = 0xFFFFFFFF;
};

// Everything the state setters set, for code that must leave the state as it found it.
struct RenderState {
    bool blend = false;
    BlendFactor src = BlendFactor::One, dest = BlendFactor::Zero;
    ColorOp colorOp = ColorOp::Modulate;
    bool alphaTest = false;
    uint8_t alphaRef = 0;
    CmpFunc alphaFunc = CmpFunc::Always;
    bool stencil = false;
    CmpFunc stencilFunc = CmpFunc::Always;
    uint8_t stencilRef = 0, stencilMask = 0xFF, stencilWriteMask = 0xFF;
    StencilOp stencilFail = StencilOp::Keep, stencilZFail = StencilOp::Keep, stencilPass = StencilOp::Keep;
    bool linearFilter = true;
};

class RenderDevice {
public:
    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The device made last, or null.
    static RenderDevice* Current();

    // GL context on the window and the back-buffer target. D3D_OK or an error code.
    int32_t Create(Window& window, const PresentParams& params);
    // New back-buffer size, vertical sync and presentation. Render textures must be remade by their owners.
    int32_t Reset(const PresentParams& params);
    // D3D_OK, unless a test forced another result.
    int32_t TestCooperativeLevel() const;
    bool IsCreated() const;
    const PresentParams& Params() const { return mParams; }

    const DeviceCaps& Caps() const { return mCaps; }
    const AdapterInfo& Adapter() const { return mAdapter; }
    // Only D24S8 is offered.
    static bool CheckDepthStencilFormat(uint32_t format);

    int32_t BeginScene();
    int32_t EndScene();
    // Copies the back-buffer target to the window and swaps.
    int32_t Present();
    // Clears inside the viewport.
    int32_t Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil);

    void SetBlendEnabled(bool on);
    void SetBlend(BlendFactor src, BlendFactor dest); // same factors on alpha
    void SetColorOp(ColorOp op);
    void SetAlphaTest(bool on);
    void SetAlphaRef(uint8_t ref);
    void SetAlphaFunc(CmpFunc func);
    void SetStencilEnabled(bool on);
    void SetStencilFunc(CmpFunc func, uint8_t ref, uint8_t mask);
    void SetStencilWriteMask(uint8_t mask);
    void SetStencilOps(StencilOp fail, StencilOp zfail, StencilOp pass);
    void SetLinearFilter(bool linear);
    RenderState GetRenderState() const;
    void SetRenderState(const RenderState& state);
    // Clip rectangle in target pixels; coordinates stay target pixels.
    int32_t SetViewport(int32_t x, int32_t y, uint32_t width, uint32_t height);
    // Draw into the render texture (null: the back buffer). The viewport becomes the whole target.
    int32_t SetRenderTarget(RenderTexture* target);
    RenderTexture* RenderTarget() const { return mTarget; }
    // Texture for DrawUP / DrawIndexed (null: none, which reads as white).
    void SetTexture(Texture* texture);

    void DrawSprite(const SpriteDraw& sprite);
    // Sends the pending sprite batch.
    void Flush();
    // primitiveCount primitives of the type from the vertices.
    int32_t DrawUP(PrimitiveType type, uint32_t primitiveCount, const Vertex* vertices);
    // Indexed triangle list: primitiveCount triangles from indices starting at startIndex, each index
    // offset by baseVertex.
    int32_t DrawIndexed(VertexBuffer& vertices, IndexBuffer& indices, uint32_t baseVertex, uint32_t startIndex,
                        uint32_t primitiveCount);

    // ARGB pixels of the current target (top row first); the back buffer holds the last frame.
    std::vector<uint32_t> ReadPixels(int32_t x, int32_t y, uint32_t width, uint32_t height);
    // The rectangle of the back buffer as a 24-bit BMP file (path in UTF-8). D3D_OK or an error.
    int32_t SaveBmp(const std::string& path, const Rect& rect);

    uint32_t BackBufferWidth() const { return mParams.width; }
    uint32_t BackBufferHeight() const { return mParams.height; }

    struct Impl;

private:
    Impl* mImpl;
    PresentParams mParams;
    DeviceCaps mCaps;
    AdapterInfo mAdapter;
    RenderTexture* mTarget = nullptr;
};

// Writes 32-bit ARGB pixels (top row first) as a 24-bit BMP. False when the file cannot be written.
bool WriteBmp(const std::string& path, uint32_t width, uint32_t height, const uint32_t* argb);

} // namespace Qorv::Platform
