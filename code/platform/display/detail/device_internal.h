#pragma once
// Shared between the render device and its resources (internal to the layer), and the seam the testing
// library (code/platform/testing) uses: forced results and an observer of draws, left alone in the
// program. Main thread, except DeleteGL.
#include "platform/display/render_device.h"

#include <cstdint>
#include <vector>

namespace Qorv::Platform::Detail {

// A device exists and this is its thread (GL calls are allowed).
bool OnDeviceThread();
// Changes whenever a device is made or destroyed; GL names of another generation are dead.
uint32_t DeviceGeneration();

enum class GLKind { Texture, Buffer, Framebuffer, Renderbuffer };
// Deletes the name now on the device thread, else at the device's next frame.
void DeleteGL(GLKind kind, uint32_t name, uint32_t generation);

// One draw as the device received it, with the state it was drawn in.
struct DrawCall {
    enum class Kind { Sprite, UP, Indexed } kind = Kind::Sprite;
    PrimitiveType primitive = PrimitiveType::TriangleList;
    uint32_t primitiveCount = 0;
    std::vector<Vertex> vertices; // as drawn (sprites: the 4 corners, top-left, top-right, bottom-left, bottom-right)
    const Texture* texture = nullptr;
    ColorOp colorOp = ColorOp::Modulate;
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dest = BlendFactor::InvSrcAlpha;
    bool alphaTest = false;
    bool stencil = false;
    bool linearFilter = true;
};

class DrawObserver {
public:
    virtual void OnDraw(const DrawCall& call) = 0;
    // One GL draw went out (a sprite batch is one).
    virtual void OnGLDraw() = 0;

protected:
    ~DrawObserver() = default;
};

struct DeviceOverrides {
    int32_t cooperativeLevel = 0; // answered by TestCooperativeLevel when not D3D_OK
    int32_t nextCreate = 0;       // answered once by Create instead of making the device, when not D3D_OK
    bool shaderCompileFails = false; // shaders fail to compile, as with a driver that refuses them
    DrawObserver* observer = nullptr;
    bool recordDraws = false; // the observer is told of each draw (it always hears of GL draws)
    bool separateBackBuffer = false; // devices made now draw into the separate back buffer, never the window
    bool drawsIntoWindow = false;    // the back buffer chosen last is the window's own
    // Draws, clears and presents aimed at the frame (no render texture set) are recorded and counted but
    // not rasterized: play recordings between the frames no check reads. Render textures still draw.
    bool skipScreenRaster = false;
    // Draws and clears aimed at the frame go through GL as always but fill only its top left corner
    // (kClippedRasterSize pixels square): the frames no check reads, spared the rasterizer's fill.
    bool clipScreenRaster = false;
};
inline constexpr int32_t kClippedRasterSize = 16;
DeviceOverrides& DeviceSeam();

} // namespace Qorv::Platform::Detail
