/*
 * Draws 2D pictures through OpenGL behind an interface shaped like an old Direct3D device. Sprites
 * collect in a batch that goes out as one indexed draw when the texture or a render state changes,
 * the batch is full, or a clear, another kind of draw, a read-back or the end of a frame needs it.
 * Each draw picks a shader variant from the state, runs any waiting stencil clear, then streams or
 * uploads its vertices. The frame lands in the window itself or in a separate buffer that Present
 * copies over. Create must succeed before drawing; names released on other threads wait in a queue
 * for the device thread.
 */
#include "platform/display/render_device.h"

#include "platform/display/detail/device_internal.h"
#include "platform/display/detail/gl_functions.h"
#include "platform/system/last_error.h"
#include "platform/system/text.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace Qorv::Platform {

namespace {

// Atomic because DeleteGL and OnDeviceThread read it from whatever thread releases an object;
// Create and the destructor write it.
std::atomic<RenderDevice*> gCurrent{nullptr};
std::thread::id gDeviceThread;
// Number of the current GL context. Create and the destructor both raise it, so a GL name stored
// with an older number is known to belong to a context that has gone. Such a name must be neither
// used nor deleted, since the new context may have given the same number to another object.
std::atomic<uint32_t> gGeneration{1};

// A GL name released away from the device thread. It carries its context's generation because the
// context can be replaced before the queue is run.
struct PendingDelete {
    Detail::GLKind kind;
    uint32_t name;
    uint32_t generation;
};
std::mutex gDeleteMutex;
std::vector<PendingDelete> gPendingDeletes;

// Needs the device's context current on the calling thread; the callers are DeleteGL, after its
// thread test, and RunPendingDeletes.
void DeleteNow(Detail::GLKind kind, GLuint name)
{
    switch (kind) {
    case Detail::GLKind::Texture: GL::DeleteTextures(1, &name); break;
    case Detail::GLKind::Buffer: GL::DeleteBuffers(1, &name); break;
    case Detail::GLKind::Framebuffer: GL::DeleteFramebuffers(1, &name); break;
    case Detail::GLKind::Renderbuffer: GL::DeleteRenderbuffers(1, &name); break;
    }
}

void RunPendingDeletes()
{
    std::vector<PendingDelete> pending;
    {
        // The list is swapped out under the lock and worked through after it, so a thread
        // releasing a texture never waits for GL calls, and names queued meanwhile go into the
        // fresh list for the next run.
        std::lock_guard lock(gDeleteMutex);
        pending.swap(gPendingDeletes);
    }
    for (const PendingDelete& d : pending)
        if (d.generation == gGeneration.load()) DeleteNow(d.kind, d.name); // else its context is gone
}

// Four vertices a sprite make 32768 vertices, so the highest index is 32767 and fits the 16-bit
// index buffer built in Create. Above 16384 sprites the indices would wrap round.
constexpr uint32_t kMaxBatchSprites = 8192;

// Positions arrive in target pixels and are scaled by the whole target, not by the viewport: on a
// target 800 wide, x = 0 gives -1, 400 gives 0 and 800 gives 1. That is why BindTarget sets the GL
// viewport to the full target and SetViewport only moves the scissor.
const char* kVertexShader = R"(#version 330 core
in vec2 aPos;
in vec4 aColor;
in vec2 aUv;
uniform vec2 uTarget;
uniform float uOffset;
out vec4 vColor;
out vec2 vUv;
void main()
{
    vColor = aColor;
    vUv = aUv;
    // Target pixels, top row first in memory: y = 0 is the first row. Lines and points move by half a
    // pixel so that whole coordinates name pixel centres, as the original rasteriser had them. On the
    // window (whose first row is its bottom) the clip origin is upper-left, which turns the picture over
    // with the same fill rule and sample positions as on a separate buffer.
    vec2 p = aPos + vec2(uOffset);
    gl_Position = vec4(p.x / uTarget.x * 2.0 - 1.0, p.y / uTarget.y * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One shader, specialised per colour operation, texture presence and alpha test by the lines put in
// front of it, so the common path carries no branches.
const char* kFragmentShader = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform int uAlphaFunc;
uniform float uAlphaRef;
out vec4 oColor;
void main()
{
#if HAS_TEX
    vec4 t = texture(uTex, vUv);
#else
    vec4 t = vec4(1.0);
#endif
    vec3 d = vColor.rgb;
#if COLOR_OP == 0
    vec3 c = t.rgb * d;
#elif COLOR_OP == 1
    vec3 c = min(t.rgb + d, vec3(1.0));
#elif COLOR_OP == 2
    vec3 c = max(t.rgb - d, vec3(0.0));
#elif COLOR_OP == 3
    vec3 c = max(d - t.rgb, vec3(0.0));
#else
    vec3 c = d;
#endif
    float a = t.a * vColor.a;
#if ALPHA_TEST
    float av = floor(a * 255.0 + 0.5);
    bool pass = true;
    if (uAlphaFunc == 1) pass = false;
    else if (uAlphaFunc == 2) pass = av < uAlphaRef;
    else if (uAlphaFunc == 3) pass = av == uAlphaRef;
    else if (uAlphaFunc == 4) pass = av <= uAlphaRef;
    else if (uAlphaFunc == 5) pass = av > uAlphaRef;
    else if (uAlphaFunc == 6) pass = av != uAlphaRef;
    else if (uAlphaFunc == 7) pass = av >= uAlphaRef;
    if (!pass) discard;
#endif
    oColor = vec4(c, a);
}
)";

// The return after the switch catches a number cast to the enum that names no factor; the other
// ToGL overloads end the same way.
GLenum ToGL(BlendFactor f)
{
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestAlpha: return GL_DST_ALPHA;
    case BlendFactor::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DestColor: return GL_DST_COLOR;
    case BlendFactor::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

GLenum ToGL(CmpFunc f)
{
    switch (f) {
    case CmpFunc::Never: return GL_NEVER;
    case CmpFunc::Less: return GL_LESS;
    case CmpFunc::Equal: return GL_EQUAL;
    case CmpFunc::LessEqual: return GL_LEQUAL;
    case CmpFunc::Greater: return GL_GREATER;
    case CmpFunc::NotEqual: return GL_NOTEQUAL;
    case CmpFunc::GreaterEqual: return GL_GEQUAL;
    case CmpFunc::Always: return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

// The names cross over between the two APIs: GL_INCR and GL_DECR stop at 255 and 0, so they stand
// for the saturating operations, while the plain Incr and Decr wrap round and need the _WRAP
// forms.
GLenum ToGL(StencilOp op)
{
    switch (op) {
    case StencilOp::Keep: return GL_KEEP;
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    case StencilOp::IncrSat: return GL_INCR;
    case StencilOp::DecrSat: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    case StencilOp::Incr: return GL_INCR_WRAP;
    case StencilOp::Decr: return GL_DECR_WRAP;
    }
    return GL_KEEP;
}

GLenum ToGL(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// Vertices that a number of primitives uses: 5 separate lines take 10, a strip of 5 lines takes 6,
// and a strip or fan of 5 triangles takes 7, as each triangle after the first adds one vertex.
// DrawUP reads exactly this many from the caller's array.
uint32_t VertexCount(PrimitiveType type, uint32_t primitives)
{
    switch (type) {
    case PrimitiveType::PointList: return primitives;
    case PrimitiveType::LineList: return primitives * 2;
    case PrimitiveType::LineStrip: return primitives + 1;
    case PrimitiveType::TriangleList: return primitives * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return primitives + 2;
    }
    return 0;
}

// Joins the source pieces in order and returns the shader's name, which the caller then owns. On
// failure the driver's log goes to SetLastError, the shader is deleted and 0 is returned.
GLuint Compile(GLenum kind, const char* const* sources, GLsizei count)
{
    // The testing library can make the driver refuse a source, to see the failure's way out.
    static const char* const kRefused = "#version 330 core\nnot a shader;\n";
    if (Detail::DeviceSeam().shaderCompileFails) {
        sources = &kRefused;
        count = 1;
    }
    const GLuint shader = GL::CreateShader(kind);
    GL::ShaderSource(shader, count, sources, nullptr);
    GL::CompileShader(shader);
    GLint ok = 0;
    GL::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        GL::GetShaderInfoLog(shader, sizeof(log), nullptr, log);
        SetLastError(std::string("shader compile failed: ") + log);
        GL::DeleteShader(shader);
        return 0;
    }
    return shader;
}

// GetString gives null for a name it refuses or without a usable context, which becomes an empty
// text here.
std::wstring GLText(GLenum what)
{
    const auto* text = reinterpret_cast<const char*>(GL::GetString(what));
    return text ? FromUtf8(text) : std::wstring();
}

} // namespace

namespace Detail {

bool OnDeviceThread()
{
    // The device thread is set before the device becomes current and only that thread changes either.
    RenderDevice* device = gCurrent.load();
    // The order of the tests matters: the device is looked into only once the thread is known to
    // be its own, so another thread gets false without touching an object that may be going away.
    return device && std::this_thread::get_id() == gDeviceThread && device->IsCreated();
}

uint32_t DeviceGeneration() { return gGeneration.load(); }

// Releases a GL object from any thread. On the device thread it is deleted at once; elsewhere no
// context is current, so the name is queued until BeginScene, Present or the destructor runs the
// queue. Name 0 and names of an earlier context are dropped, because a context takes its objects
// with it.
void DeleteGL(GLKind kind, uint32_t name, uint32_t generation)
{
    if (!name || generation != gGeneration.load() || !gCurrent.load()) return; // its context is gone
    if (OnDeviceThread()) {
        DeleteNow(kind, name);
        return;
    }
    std::lock_guard lock(gDeleteMutex);
    gPendingDeletes.push_back({kind, name, generation});
}

// Settings shared by the whole program and handed out by reference. Traffic goes both ways: tests
// switch behaviour here, while ChooseBackBuffer reports back through drawsIntoWindow and Create
// uses up nextCreate.
DeviceOverrides& DeviceSeam()
{
    static DeviceOverrides overrides;
    return overrides;
}

} // namespace Detail

const wchar_t* ErrorName(int32_t result)
{
    switch (result) {
    case D3D_OK: return L"D3D_OK";
    case E_FAIL_RESULT: return L"E_FAIL";
    case E_OUTOFMEMORY_RESULT: return L"E_OUTOFMEMORY";
    case D3DERR_DRIVERINTERNALERROR: return L"D3DERR_DRIVERINTERNALERROR";
    case D3DERR_NOTFOUND: return L"D3DERR_NOTFOUND";
    case D3DERR_DEVICELOST: return L"D3DERR_DEVICELOST";
    case D3DERR_DEVICENOTRESET: return L"D3DERR_DEVICENOTRESET";
    case D3DERR_NOTAVAILABLE: return L"D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDCALL: return L"D3DERR_INVALIDCALL";
    default: return L"Unknown";
    }
}

// Everything the device keeps between calls: its GL objects, what GL was last told, the state the
// caller asked for and the sprites not yet drawn. The cached values have to match GL's own, so
// code that changes a binding behind them must restore it or reset the cache.
struct RenderDevice::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // One linked shader variant with its uniform locations and the values last sent. Uniforms
    // belong to the program object and survive a switch to another program, so the values are
    // remembered per variant rather than once for the device.
    struct Program {
        GLuint id = 0;
        // Set at the first attempt, whether or not it worked, so a variant the driver refuses is
        // not compiled again at every draw.
        bool tried = false;
        GLint uTarget = -1, uAlphaFunc = -1, uAlphaRef = -1, uTex = -1, uOffset = -1;
        int sentAlphaFunc = -1;
        // Starting at -1 forces the first upload, as real references, sizes and offsets are never
        // negative.
        float sentAlphaRef = -1, sentTargetW = -1, sentTargetH = -1, sentOffset = -1;
    };
    static constexpr int kColorOps = 5;
    Program programs[kColorOps][2][2]; // colour operation, texture, alpha test
    // The variant in use as UseProgramFor knows it; null makes the next draw select its program
    // again.
    Program* current = nullptr;
    GLuint vertexShader = 0;
    GLuint vao = 0, streamVbo = 0, quadIbo = 0;
    GLuint samplers[2] = {}; // point, linear
    // Largest upload so far in bytes. It never shrinks, so the stream buffer is always reallocated
    // at a size that holds the draw at hand.
    size_t streamSize = 0;
    GLuint backFbo = 0, backColor = 0, backDepth = 0;
    uint32_t targetWidth = 0, targetHeight = 0;

    // The back buffer is the window's own framebuffer (direct) unless something needs the separate one:
    // a window whose surface differs from the back-buffer size, has no stencil or is double-buffered
    // (the presented frame must stay readable). Then backFbo is drawn and Present copies it over.
    bool direct = false;
    bool doubleBuffered = true;
    bool fixedSurface = false; // the surface keeps the size it was made with (an offscreen buffer)
    int surfaceWidth = 0, surfaceHeight = 0;
    bool flipY = false; // the current target is the window
    GLuint framebuffer = 0; // bound for drawing
    bool scissorClipped = false; // the scissor set last keeps to the corner the test seam clips to

    // Depth and stencil clears wait until a draw tests the stencil (nothing tests depth), per framebuffer.
    struct DeferredClear {
        GLuint framebuffer = 0;
        GLbitfield bits = 0;
        float z = 1.0f;
        GLint stencil = 0;
        Rect rect;
    };
    // Holds at most one entry for a framebuffer: DeferClear merges with a waiting entry or runs it
    // before adding its own.
    std::vector<DeferredClear> deferred;

    // What the caller asked for, kept even before Create; ApplyAllState then sends it to the new
    // context.
    RenderState state;
    Rect viewport;
    Texture* texture = nullptr;


    // Pending sprites, in the compact layout the sprite draw sends (position, colour, uv: 20 bytes).
    struct SpriteVertex {
        float x, y;
        uint32_t color;
        float u, v;
    };
    std::vector<SpriteVertex> batch;
    Texture* batchTexture = nullptr;

    bool created = false;
};

namespace {
void DropBackBuffer(RenderDevice::Impl& d);
} // namespace

RenderDevice::RenderDevice() : mImpl(new Impl) {}

// The context is made current first because every deletion below needs it, and the queued names
// are deleted while their generation still counts as the current one. Sprites still in the batch
// are not drawn. Raising the generation afterwards turns names held by surviving textures and
// buffers into stale ones, which DeleteGL ignores.
RenderDevice::~RenderDevice()
{
    Impl& d = *mImpl;
    if (d.created) {
        SDL_GL_MakeCurrent(d.window, d.context);
        RunPendingDeletes();
        DropBackBuffer(d);
        GL::DeleteBuffers(1, &d.streamVbo);
        GL::DeleteBuffers(1, &d.quadIbo);
        GL::DeleteVertexArrays(1, &d.vao);
        GL::DeleteSamplers(2, d.samplers);
        for (auto& byOp : d.programs)
            for (auto& byTex : byOp)
                for (auto& program : byTex)
                    if (program.id) GL::DeleteProgram(program.id);
        if (d.vertexShader) GL::DeleteShader(d.vertexShader);
        SDL_GL_MakeCurrent(d.window, nullptr);
        SDL_GL_DeleteContext(d.context);
    }
    if (gCurrent == this) {
        gCurrent = nullptr;
        ++gGeneration;
        std::lock_guard lock(gDeleteMutex);
        gPendingDeletes.clear();
    }
    delete mImpl;
}

RenderDevice* RenderDevice::Current() { return gCurrent; }

bool RenderDevice::IsCreated() const { return mImpl->created; }

bool RenderDevice::CheckDepthStencilFormat(uint32_t format) { return format == FORMAT_D24S8; }

namespace {

// Replaces the separate back buffer with a new one of at least 1 × 1 pixel, which lets a window of
// size 0 pass. It leaves the new framebuffer bound and the stencil mask fully open. False means
// the driver refused the combination of attachments.
bool MakeBackBuffer(RenderDevice::Impl& d, uint32_t width, uint32_t height)
{
    if (d.backFbo) {
        GL::DeleteFramebuffers(1, &d.backFbo);
        GL::DeleteTextures(1, &d.backColor);
        GL::DeleteRenderbuffers(1, &d.backDepth);
        d.backFbo = d.backColor = d.backDepth = 0;
    }
    width = std::max(1u, width);
    height = std::max(1u, height);
    GL::GenTextures(1, &d.backColor);
    GL::BindTexture(GL_TEXTURE_2D, d.backColor);
    // Only level 0 exists. Without this limit the default range of levels would make the texture
    // incomplete for sampling.
    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    GL::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                   GL_UNSIGNED_BYTE, nullptr);
    GL::GenRenderbuffers(1, &d.backDepth);
    GL::BindRenderbuffer(GL_RENDERBUFFER, d.backDepth);
    GL::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                            static_cast<GLsizei>(height));
    GL::GenFramebuffers(1, &d.backFbo);
    GL::BindFramebuffer(GL_FRAMEBUFFER, d.backFbo);
    GL::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.backColor, 0);
    GL::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, d.backDepth);
    if (GL::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    // A fresh back buffer is black with a clear stencil.
    GL::Disable(GL_SCISSOR_TEST);
    GL::ClearColor(0, 0, 0, 1);
    GL::ClearDepth(1.0);
    GL::ClearStencil(0);
    // GL clears obey the stencil write mask, so a mask left by earlier drawing would keep bits of
    // the old stencil.
    GL::StencilMask(0xFF);
    GL::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    GL::Enable(GL_SCISSOR_TEST);
    return true;
}

// Framebuffer 0 is GL's name for the window's own surface.
GLuint BackFramebuffer(const RenderDevice::Impl& d) { return d.direct ? 0 : d.backFbo; }

GLuint TargetFramebuffer(const RenderDevice::Impl& d, const RenderTexture* target)
{
    return target ? target->Framebuffer() : BackFramebuffer(d);
}

// Whether draws into the bound target fill only its corner (the frame while the test seam says so).
bool ClipsRaster(const RenderDevice::Impl& d)
{
    return Detail::DeviceSeam().clipScreenRaster && d.framebuffer == BackFramebuffer(d);
}

// The scissor for a rectangle of target pixels (top row first), within the corner while clipped.
void ApplyScissor(RenderDevice::Impl& d, Rect r)
{
    // The clip in force is remembered so that FollowRasterClip can tell before a draw or clear
    // whether the scissor is out of date.
    d.scissorClipped = ClipsRaster(d);
    if (d.scissorClipped) {
        // The outer max keeps the width from going negative, which GL refuses: a rectangle
        // starting right of the corner ends up empty instead.
        r.right = std::max(r.left, std::min(r.right, Detail::kClippedRasterSize));
        r.bottom = std::max(r.top, std::min(r.bottom, Detail::kClippedRasterSize));
    }
    // GL counts scissor rows from the bottom of the window. On a window 600 high, a rectangle from
    // row 10 to row 110 starts at 600 - 110 = 490; on a separate buffer it starts at 10, since
    // there row 0 is the top of the picture.
    const GLint y = d.flipY ? static_cast<GLint>(d.targetHeight) - r.bottom : r.top;
    GL::Scissor(r.left, y, r.Width(), r.Height());
}

// The scissor follows the test seam's clip when it changed since the scissor was set.
void FollowRasterClip(RenderDevice::Impl& d)
{
    if (ClipsRaster(d) != d.scissorClipped) ApplyScissor(d, d.viewport);
}

void DropBackBuffer(RenderDevice::Impl& d)
{
    if (!d.backFbo) return;
    GL::DeleteFramebuffers(1, &d.backFbo);
    GL::DeleteTextures(1, &d.backColor);
    GL::DeleteRenderbuffers(1, &d.backDepth);
    d.backFbo = d.backColor = d.backDepth = 0;
}

// What the window's surface offers, asked once the context is current and before anything set the
// viewport (which then still is the surface's size).
void ProbeSurface(RenderDevice::Impl& d)
{
    // GL sets the viewport to the surface's size when a context is first made current, so this
    // reads the real size of the surface, which for an offscreen driver can differ from what the
    // window reports.
    GLint viewport[4] = {};
    GL::GetIntegerv(GL_VIEWPORT, viewport);
    d.surfaceWidth = viewport[2];
    d.surfaceHeight = viewport[3];
    const char* driver = SDL_GetCurrentVideoDriver();
    d.fixedSurface = driver && std::strcmp(driver, "offscreen") == 0; // its buffer never follows the window
    GL::BindFramebuffer(GL_FRAMEBUFFER, 0);
    GLboolean doubleBuffered = GL_TRUE;
    GL::GetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    d.doubleBuffered = doubleBuffered == GL_TRUE;
}

// The window keeps what the separate buffer keeps: stencil and alpha.
bool WindowHasStencilAndAlpha()
{
    GLint stencil = 0, alpha = 0;
    GL::BindFramebuffer(GL_FRAMEBUFFER, 0);
    GL::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil);
    GL::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    // A driver may refuse either question. The value then stays 0, which counts as not having it,
    // and the loop empties the error queue so that later checks do not find these errors.
    while (GL::GetError() != GL_NO_ERROR) {
    }
    return stencil >= 8 && alpha >= 8;
}

// The window's surface has the back buffer's size.
bool SurfaceFits(const RenderDevice::Impl& d, uint32_t width, uint32_t height)
{
    // A fixed surface keeps its probed size; otherwise the current drawable size is asked, so a
    // resize shows up at the next call. Sizes of 0 compare as 1, in line with the smallest buffer
    // MakeBackBuffer makes.
    int w = d.surfaceWidth, h = d.surfaceHeight;
    if (!d.fixedSurface) SDL_GL_GetDrawableSize(d.window, &w, &h);
    return static_cast<uint32_t>(w) == std::max(1u, width) && static_cast<uint32_t>(h) == std::max(1u, height);
}

// Draws into the window when nothing needs the separate back buffer, else makes that (black, clear
// stencil) at the size. False when it cannot be made.
bool ChooseBackBuffer(RenderDevice::Impl& d, uint32_t width, uint32_t height, bool sizeChanged)
{
    // A double-buffered window loses the frame at Present (its front buffer reads back nothing on
    // Mesa's X11 path), and screenshots, read-back and frames that do not clear need it afterwards.
    const bool direct = !Detail::DeviceSeam().separateBackBuffer && SurfaceFits(d, width, height) &&
                        !d.doubleBuffered && GL::ClipControl && WindowHasStencilAndAlpha();
    d.deferred.clear();
    d.direct = direct;
    Detail::DeviceSeam().drawsIntoWindow = direct;
    if (!direct) {
        // With the size unchanged the separate buffer stays as it is, contents included, so a
        // Reset that only changes vsync does not blank the picture.
        if (d.backFbo && !sizeChanged) return true;
        return MakeBackBuffer(d, width, height);
    }
    DropBackBuffer(d);
    // The window starts black with a clear stencil, as the separate buffer does.
    GL::BindFramebuffer(GL_FRAMEBUFFER, 0);
    GL::Disable(GL_SCISSOR_TEST);
    GL::ClearColor(0, 0, 0, 1);
    GL::ClearDepth(1.0);
    GL::ClearStencil(0);
    GL::StencilMask(0xFF);
    // Depth is cleared only where depth writes are allowed, so they are switched on first.
    GL::DepthMask(GL_TRUE);
    GL::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    GL::Enable(GL_SCISSOR_TEST);
    return true;
}

void RunDeferredClear(RenderDevice::Impl& d);

// Ahead of every GL draw: the bound target is ready for it.
void PrepareDraw(RenderDevice::Impl& d)
{
    // The scissor is settled before the deferred clear, which sets its own rectangle and then goes
    // back to the viewport's. Without a stencil test the clear can go on waiting, since
    // ApplyAllState keeps the depth test off and no draw would see the result.
    FollowRasterClip(d);
    if (d.state.stencil) RunDeferredClear(d);
}

// ARGB pixels (top row first) of a rectangle of the back buffer: the frame presented last, or the
// one being drawn.
void ReadBackBuffer(RenderDevice::Impl& d, const Rect& r, uint32_t* out, uint32_t backHeight)
{
    GL::PixelStorei(GL_PACK_ALIGNMENT, 4);
    const GLsizei w = r.Width(), h = r.Height();
    if (!d.direct) {
        GL::BindFramebuffer(GL_READ_FRAMEBUFFER, d.backFbo);
        GL::ReadPixels(r.left, r.top, w, h, GL_BGRA, GL_UNSIGNED_BYTE, out);
    } else {
        const GLint height = static_cast<GLint>(std::max(1u, backHeight));
        GL::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // GL counts rows from the bottom here and returns the lowest first. For rows 10 to 110 of
        // a 600-row window it reads 100 rows from 490, and the loop below then swaps first with
        // last until they meet, giving top row first. An odd middle row stays in place.
        GL::ReadPixels(r.left, height - r.bottom, w, h, GL_BGRA, GL_UNSIGNED_BYTE, out);
        // The window's first row is its bottom.
        for (GLsizei top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(out + static_cast<size_t>(top) * w, out + static_cast<size_t>(top + 1) * w,
                             out + static_cast<size_t>(bottom) * w);
    }
    // Only the read binding was changed, so this puts it back on the framebuffer in use for
    // drawing.
    GL::BindFramebuffer(GL_READ_FRAMEBUFFER, d.framebuffer);
}

// Makes a render texture, or the back buffer when null, the place draws go to. The viewport and
// scissor return to the whole target each time, so a caller wanting a smaller viewport has to set
// it again afterwards.
void BindTarget(RenderDevice::Impl& d, RenderTexture* target, uint32_t backWidth, uint32_t backHeight)
{
    if (target) {
        GL::BindFramebuffer(GL_FRAMEBUFFER, target->Framebuffer());
        d.targetWidth = target->Width();
        d.targetHeight = target->Height();
    } else {
        GL::BindFramebuffer(GL_FRAMEBUFFER, BackFramebuffer(d));
        d.targetWidth = std::max(1u, backWidth);
        d.targetHeight = std::max(1u, backHeight);
    }
    const bool flip = !target && d.direct;
    // Called only when the orientation changes. ClipControl may be absent from the driver, but
    // ChooseBackBuffer picks the window only where it exists, so without it the flip stays false
    // and this is never reached.
    if (flip != d.flipY) GL::ClipControl(flip ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
    d.flipY = flip;
    d.framebuffer = TargetFramebuffer(d, target);
    GL::Viewport(0, 0, static_cast<GLsizei>(d.targetWidth), static_cast<GLsizei>(d.targetHeight));
    d.viewport = {0, 0, static_cast<int32_t>(d.targetWidth), static_cast<int32_t>(d.targetHeight)};
    ApplyScissor(d, d.viewport);
}

// The depth and stencil clear waiting for the bound target, or the end of the list.
std::vector<RenderDevice::Impl::DeferredClear>::iterator FindDeferredClear(RenderDevice::Impl& d)
{
    return std::find_if(d.deferred.begin(), d.deferred.end(),
                        [&](const RenderDevice::Impl::DeferredClear& c) { return c.framebuffer == d.framebuffer; });
}

// Runs the depth and stencil clear waiting for the bound target, if any.
void RunDeferredClear(RenderDevice::Impl& d)
{
    const auto it = FindDeferredClear(d);
    if (it == d.deferred.end()) return;
    // Copied before the erase, which invalidates the iterator and anything it refers to.
    const RenderDevice::Impl::DeferredClear c = *it;
    d.deferred.erase(it);
    // The clear uses the rectangle that was the viewport when it was asked for; the viewport may
    // have moved since.
    ApplyScissor(d, c.rect);
    GL::ClearDepth(c.z);
    GL::DepthMask(GL_TRUE);
    GL::ClearStencil(c.stencil);
    GL::StencilMask(0xFF);
    GL::Clear(c.bits);
    // The clear needed all eight bits writable; the following draw must find the caller's own mask
    // again.
    GL::StencilMask(d.state.stencilWriteMask);
    ApplyScissor(d, d.viewport);
}

// Notes a depth and stencil clear of the bound target for the first draw that tests the stencil. One
// of another rectangle still waiting is run first.
void DeferClear(RenderDevice::Impl& d, GLbitfield bits, float z, GLint stencil)
{
    // Two clears of the same rectangle become one. If a stencil clear to 5 waits and a depth clear
    // to 1.0 arrives, the merged entry clears both kinds, with depth 1.0 and stencil 5. With
    // another rectangle they cannot be joined, so the older one runs now and the order is kept.
    const auto it = FindDeferredClear(d);
    if (it != d.deferred.end()) {
        const Rect& r = it->rect;
        if (r.left == d.viewport.left && r.top == d.viewport.top && r.right == d.viewport.right &&
            r.bottom == d.viewport.bottom) {
            // Same rectangle: a kind this call does not clear keeps the value waiting for it.
            if (!(bits & GL_DEPTH_BUFFER_BIT)) z = it->z;
            if (!(bits & GL_STENCIL_BUFFER_BIT)) stencil = it->stencil;
            bits |= it->bits;
            d.deferred.erase(it);
        } else {
            RunDeferredClear(d);
        }
    }
    d.deferred.push_back({d.framebuffer, bits, z, stencil, d.viewport});
}

// Sends the whole remembered state to GL without comparing, after Create and Reset, where GL's
// settings may differ from it. Depth test and culling are switched off here and nothing turns them
// on again, while the scissor test stays on because it does the viewport's work.
void ApplyAllState(RenderDevice::Impl& d)
{
    GL::Disable(GL_DEPTH_TEST);
    GL::Disable(GL_CULL_FACE);
    GL::Enable(GL_SCISSOR_TEST);
    if (d.state.blend) GL::Enable(GL_BLEND);
    else GL::Disable(GL_BLEND);
    GL::BlendFunc(ToGL(d.state.src), ToGL(d.state.dest));
    if (d.state.stencil) GL::Enable(GL_STENCIL_TEST);
    else GL::Disable(GL_STENCIL_TEST);
    GL::StencilFunc(ToGL(d.state.stencilFunc), d.state.stencilRef, d.state.stencilMask);
    GL::StencilOp(ToGL(d.state.stencilFail), ToGL(d.state.stencilZFail), ToGL(d.state.stencilPass));
    GL::StencilMask(d.state.stencilWriteMask);
    GL::ActiveTexture(GL_TEXTURE0);
    GL::BindSampler(0, d.samplers[d.state.linearFilter ? 1 : 0]);
    GL::BindVertexArray(d.vao);
    // Forgetting the program makes the next draw call UseProgram, which is needed as none is in
    // use after this.
    d.current = nullptr;
    GL::UseProgram(0);
}

// Gives the variant for a colour operation, texture presence and alpha test, compiling it at its
// first use and keeping it afterwards. The operation indexes the table directly, so it has to lie
// between 0 and kColorOps - 1. Null means the variant could not be made, now or at an earlier
// attempt.
RenderDevice::Impl::Program* MakeProgram(RenderDevice::Impl& d, int op, bool hasTexture, bool alphaTest)
{
    RenderDevice::Impl::Program& p = d.programs[op][hasTexture ? 1 : 0][alphaTest ? 1 : 0];
    if (p.tried) return p.id ? &p : nullptr;
    p.tried = true;
    char defines[128];
    std::snprintf(defines, sizeof(defines), "#version 330 core\n#define COLOR_OP %d\n#define HAS_TEX %d\n#define ALPHA_TEST %d\n",
                  op, hasTexture ? 1 : 0, alphaTest ? 1 : 0);
    // The defines come first because GLSL accepts #version only at the start, and the #if lines of
    // the shared source need the values already set.
    const char* sources[2] = {defines, kFragmentShader};
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, sources, 2);
    if (!fs || !d.vertexShader) return nullptr;
    const GLuint id = GL::CreateProgram();
    GL::AttachShader(id, d.vertexShader);
    GL::AttachShader(id, fs);
    // Locations take effect only at linking, so they are bound before it. They have to agree with
    // the attribute numbers in BindVerticesOf, which lets all variants share one vertex array.
    GL::BindAttribLocation(id, 0, "aPos");
    GL::BindAttribLocation(id, 1, "aColor");
    GL::BindAttribLocation(id, 2, "aUv");
    GL::LinkProgram(id);
    // The program keeps the attached shader alive; this only gives up our own hold, so the shader
    // goes when the program is deleted.
    GL::DeleteShader(fs);
    GLint linked = 0;
    GL::GetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        SetLastError("shader link failed");
        GL::DeleteProgram(id);
        return nullptr;
    }
    p.id = id;
    p.uTarget = GL::GetUniformLocation(id, "uTarget");
    p.uAlphaFunc = GL::GetUniformLocation(id, "uAlphaFunc");
    p.uAlphaRef = GL::GetUniformLocation(id, "uAlphaRef");
    p.uTex = GL::GetUniformLocation(id, "uTex");
    p.uOffset = GL::GetUniformLocation(id, "uOffset");
    GL::UseProgram(id);
    // The sampler reads texture unit 0, the only one used. Variants without a texture have
    // location -1, which GL silently ignores.
    GL::Uniform1i(p.uTex, 0);
    d.current = nullptr; // the program in use changed
    return &p;
}

// Selects the shader variant of the state and brings its uniforms up to date; false when it cannot be made.
bool UseProgramFor(RenderDevice::Impl& d, bool hasTexture, bool lines = false)
{
    RenderDevice::Impl::Program* p = MakeProgram(d, static_cast<int>(d.state.colorOp), hasTexture, d.state.alphaTest);
    if (!p) return false;
    if (d.current != p) {
        GL::UseProgram(p->id);
        d.current = p;
    }
    // The enum's number goes to the shader unchanged, so the shader's cases 1 to 7 depend on the
    // order of CmpFunc. The reference is sent as 0 to 255, because the shader scales and rounds
    // its alpha to that range before comparing, which makes an equality test exact.
    if (d.state.alphaTest) {
        const int func = static_cast<int>(d.state.alphaFunc);
        if (func != p->sentAlphaFunc) GL::Uniform1i(p->uAlphaFunc, p->sentAlphaFunc = func);
        const float ref = static_cast<float>(d.state.alphaRef);
        if (ref != p->sentAlphaRef) GL::Uniform1f(p->uAlphaRef, p->sentAlphaRef = ref);
    }
    const float offset = lines ? 0.5f : 0.0f;
    if (offset != p->sentOffset) GL::Uniform1f(p->uOffset, p->sentOffset = offset);
    const float tw = static_cast<float>(d.targetWidth), th = static_cast<float>(d.targetHeight);
    // The variant may have last drawn to a target of another size, so its own record is compared,
    // not the size at the last change of target.
    if (tw != p->sentTargetW || th != p->sentTargetH) {
        GL::Uniform2f(p->uTarget, tw, th);
        p->sentTargetW = tw;
        p->sentTargetH = th;
    }
    return true;
}

// Attribute layout of a buffer of full vertices (28 bytes) or of sprite vertices (20 bytes).
template <class V>
void BindVerticesOf(GLuint buffer)
{
    // VertexAttribPointer records the buffer bound at that moment, so the binding has to come
    // first.
    GL::BindBuffer(GL_ARRAY_BUFFER, buffer);
    GL::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, x)));
    // A colour held as 0xAARRGGBB lies in memory as blue, green, red, alpha on a little-endian
    // machine; GL_BGRA puts the channels back in order, and normalising maps 0 to 255 onto 0 to 1.
    GL::VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
    GL::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, u)));
}

void BindVertices(RenderDevice::Impl&, GLuint buffer) { BindVerticesOf<Vertex>(buffer); }

template <class V>
void Stream(RenderDevice::Impl& d, const V* vertices, size_t count)
{
    const size_t bytes = count * sizeof(V);
    GL::BindBuffer(GL_ARRAY_BUFFER, d.streamVbo);
    // Orphaning keeps the driver from waiting on the draw that used the old contents.
    d.streamSize = std::max(d.streamSize, bytes);
    GL::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.streamSize), nullptr, GL_STREAM_DRAW);
    GL::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
    // Set again at every upload, because sprites and full vertices have different strides and an
    // indexed draw may have pointed the attributes at another buffer.
    BindVerticesOf<V>(d.streamVbo);
}

// Returns 0 for no texture or one without a GL name; the draws then take the shader variant that
// treats the texel as opaque white.
GLuint BindTexture(Texture* texture)
{
    const GLuint name = texture ? texture->GLName() : 0;
    GL::BindTexture(GL_TEXTURE_2D, name);
    return name;
}

// Whether draws into the target are left out (the frame while the test seam says so).
bool SkipsRaster(const RenderTexture* target) { return !target && Detail::DeviceSeam().skipScreenRaster; }

void CountGLDraw()
{
    if (Detail::DrawObserver* observer = Detail::DeviceSeam().observer) observer->OnGLDraw();
}

// Tells the observer of draws, when there is one.
void Record(RenderDevice::Impl& d, Detail::DrawCall::Kind kind, PrimitiveType type, uint32_t count,
            const Vertex* vertices, size_t vertexCount, const Texture* texture)
{
    // Copies the vertices and state into the record, so the observer is not handed the caller's
    // array. An observer that only counts GL draws leaves recordDraws off and costs no copying.
    const Detail::DeviceOverrides& overrides = Detail::DeviceSeam();
    if (!overrides.observer || !overrides.recordDraws) return;
    Detail::DrawCall call;
    call.kind = kind;
    call.primitive = type;
    call.primitiveCount = count;
    call.vertices.assign(vertices, vertices + vertexCount);
    call.texture = texture;
    call.colorOp = d.state.colorOp;
    call.src = d.state.src;
    call.dest = d.state.dest;
    call.alphaTest = d.state.alphaTest;
    call.stencil = d.state.stencil;
    call.linearFilter = d.state.linearFilter;
    overrides.observer->OnDraw(call);
}

} // namespace

int32_t RenderDevice::Create(Window& window, const PresentParams& params)
{
    Detail::DeviceOverrides& overrides = Detail::DeviceSeam();
    // A failure planted by a test is used up by one call: exchange puts D3D_OK back, and the next
    // Create runs normally.
    if (overrides.nextCreate != D3D_OK) return std::exchange(overrides.nextCreate, D3D_OK);
    if (mImpl->created) return D3DERR_INVALIDCALL;
    // Only one created device can exist at a time, because the thread, generation and delete queue
    // are kept once for the whole program.
    if (RenderDevice* other = gCurrent.load(); other && other != this && other->IsCreated()) return D3DERR_NOTAVAILABLE;
    Impl& d = *mImpl;
    d.window = static_cast<SDL_Window*>(window.NativeHandle());
    if (!d.window) return D3DERR_INVALIDCALL;
    d.context = SDL_GL_CreateContext(d.window);
    if (!d.context) {
        SetLastError(std::string("GL context failed: ") + SDL_GetError());
        return D3DERR_NOTAVAILABLE;
    }
    SDL_GL_MakeCurrent(d.window, d.context);
    if (!GL::Load()) {
        SDL_GL_DeleteContext(d.context);
        d.context = nullptr;
        return D3DERR_NOTAVAILABLE;
    }
    // Has to come before BindTarget changes the viewport it reads.
    ProbeSurface(d);

    d.vertexShader = Compile(GL_VERTEX_SHADER, &kVertexShader, 1);
    // The plain textured variant is built right away, so a driver that cannot compile the shaders
    // fails here and not at the first sprite. The other variants are made when a draw first needs
    // them.
    if (!d.vertexShader || !MakeProgram(d, 0, true, false)) {
        if (d.vertexShader) GL::DeleteShader(d.vertexShader);
        d.vertexShader = 0;
        SDL_GL_DeleteContext(d.context);
        d.context = nullptr;
        return D3DERR_DRIVERINTERNALERROR;
    }

    GL::GenVertexArrays(1, &d.vao);
    GL::BindVertexArray(d.vao);
    for (GLuint i = 0; i < 3; ++i) GL::EnableVertexAttribArray(i);
    GL::GenBuffers(1, &d.streamVbo);
    GL::GenBuffers(1, &d.quadIbo);
    std::vector<uint16_t> quads(kMaxBatchSprites * 6);
    // Each sprite is two triangles over its corners 0, 1, 2 and 2, 1, 3, in the corner order
    // DrawSprite writes. The second sprite thus uses 4, 5, 6 and 6, 5, 7. The pattern never
    // changes, so it is uploaded once and every flush uses its beginning.
    for (uint32_t i = 0; i < kMaxBatchSprites; ++i) {
        const auto v = static_cast<uint16_t>(i * 4);
        const uint16_t q[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                               static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 3)};
        std::memcpy(&quads[i * 6], q, sizeof(q));
    }
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.quadIbo);
    GL::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * 2), quads.data(), GL_STATIC_DRAW);

    GL::GenSamplers(2, d.samplers);
    // A bound sampler object overrides the texture's own filter and wrap settings, so one
    // BindSampler changes filtering for every texture. Clamping keeps linear filtering at a
    // picture's edge from mixing in its opposite side.
    for (int i = 0; i < 2; ++i) {
        const GLint filter = i ? GL_LINEAR : GL_NEAREST;
        GL::SamplerParameteri(d.samplers[i], GL_TEXTURE_MIN_FILTER, filter);
        GL::SamplerParameteri(d.samplers[i], GL_TEXTURE_MAG_FILTER, filter);
        GL::SamplerParameteri(d.samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GL::SamplerParameteri(d.samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    mParams = params;
    if (!ChooseBackBuffer(d, params.width, params.height, true)) SetLastError("back buffer incomplete");
    d.created = true;
    gDeviceThread = std::this_thread::get_id();
    ++gGeneration;
    gCurrent = this;
    mTarget = nullptr;
    // ChooseBackBuffer leaves its own framebuffer bound and the cached target unset, so the target
    // is bound here before the state is applied.
    BindTarget(d, nullptr, params.width, params.height);
    ApplyAllState(d);
    SDL_GL_SetSwapInterval(params.vsync ? 1 : 0); // refused by some drivers; not an error

    // Adapter facts.
    mAdapter.description = GLText(GL_RENDERER);
    mAdapter.driver = GLText(GL_VENDOR);
    const std::wstring version = GLText(GL_VERSION);
    // The driver's own version where the text names one ("4.5 (Core Profile) Mesa 22.3.6"), else GL's.
    unsigned parts[4] = {};
    // For the text in the example, reading starts 5 characters after the find, past "Mesa ", and
    // gives 22, 3, 6, 0. Without that word it starts at the front with GL's own version. Parts
    // that are missing stay 0.
    const size_t mesa = version.find(L"Mesa ");
    std::swscanf(version.c_str() + (mesa == std::wstring::npos ? 0 : mesa + 5), L"%u.%u.%u", &parts[0], &parts[1],
                 &parts[2]);
    for (int i = 0; i < 4; ++i) mAdapter.version[i] = static_cast<uint16_t>(parts[i]);
    mAdapter.videoMemory = 0;
    GLint maxSize = 0;
    GL::GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    mCaps.maxTextureWidth = mCaps.maxTextureHeight = static_cast<uint32_t>(maxSize);
    mCaps.maxTextureAspectRatio = static_cast<uint32_t>(maxSize);
    return D3D_OK;
}

int32_t RenderDevice::Reset(const PresentParams& params)
{
    if (!mImpl->created) return D3DERR_INVALIDCALL;
    Impl& d = *mImpl;
    // Queued sprites were meant for the old target and size, so they are drawn before either
    // changes.
    Flush();
    const bool sizeChanged = params.width != mParams.width || params.height != mParams.height;
    if (!ChooseBackBuffer(d, params.width, params.height, sizeChanged)) return D3DERR_NOTAVAILABLE;
    mParams = params;
    SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
    mTarget = nullptr;
    BindTarget(d, nullptr, params.width, params.height);
    ApplyAllState(d);
    return D3D_OK;
}

int32_t RenderDevice::TestCooperativeLevel() const
{
    if (const int32_t forced = Detail::DeviceSeam().cooperativeLevel) return forced;
    return D3D_OK;
}

int32_t RenderDevice::BeginScene()
{
    Impl& d = *mImpl;
    if (!d.created) return D3DERR_INVALIDCALL;
    // A regular point where the context is current, so names released on other threads do not pile
    // up while frames are drawn.
    RunPendingDeletes();
    // A window resized under the device: its frames go to the separate buffer, scaled at Present.
    if (d.direct && !d.fixedSurface && !SurfaceFits(d, mParams.width, mParams.height)) {
        // The queued sprites are drawn to the window before the switch. The target is bound again
        // afterwards because the framebuffer standing for the back buffer and the row order have
        // both changed.
        Flush();
        ChooseBackBuffer(d, mParams.width, mParams.height, true);
        BindTarget(d, mTarget, mParams.width, mParams.height);
    }
    return D3D_OK;
}

int32_t RenderDevice::EndScene()
{
    if (!mImpl->created) return D3DERR_INVALIDCALL;
    Flush();
    return D3D_OK;
}

int32_t RenderDevice::Present()
{
    if (!mImpl->created) return D3DERR_INVALIDCALL;
    Impl& d = *mImpl;
    Flush();
    // With rasterising skipped for the frame there is nothing new to show, so neither copy nor
    // swap takes place, but the delete queue is still run.
    if (SkipsRaster(nullptr)) {
        RunPendingDeletes();
        return D3D_OK;
    }
    if (d.direct) {
        SDL_GL_SwapWindow(d.window); // a single-buffered surface: the frame stays where it was drawn
        RunPendingDeletes();
        return D3D_OK;
    }
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(d.window, &dw, &dh);
    const auto bw = static_cast<GLint>(std::max(1u, mParams.width));
    const auto bh = static_cast<GLint>(std::max(1u, mParams.height));
    // A blit obeys the scissor of the framebuffer it draws to, so a small viewport would otherwise
    // cut the copied frame.
    GL::Disable(GL_SCISSOR_TEST);
    GL::BindFramebuffer(GL_READ_FRAMEBUFFER, d.backFbo);
    GL::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Our targets keep the top row first; the window's first row is its bottom.
    GL::BlitFramebuffer(0, 0, bw, bh, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                        (dw == bw && dh == bh) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(d.window);
    GL::Enable(GL_SCISSOR_TEST);
    // The blit split the read and draw bindings; this joins them again on the target in use, so
    // drawing can go on without SetRenderTarget.
    GL::BindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    RunPendingDeletes();
    return D3D_OK;
}

int32_t RenderDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil)
{
    if (!mImpl->created) return D3DERR_INVALIDCALL;
    Impl& d = *mImpl;
    // Sprites queued earlier must reach the target before the clear covers them.
    Flush();
    GLbitfield bits = 0;
    // Splits the ARGB value into channels from 0 to 1: 0xFF336699 gives red 0.2, green 0.4, blue
    // 0.6 and alpha 1. The colour is cleared at once, and only inside the viewport, because the
    // scissor follows it.
    if (flags & CLEAR_TARGET) {
        GL::ClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (bits && !SkipsRaster(mTarget)) {
        FollowRasterClip(d);
        GL::Clear(bits);
    }
    GLbitfield later = 0;
    if (flags & CLEAR_ZBUFFER) later |= GL_DEPTH_BUFFER_BIT;
    if (flags & CLEAR_STENCIL) later |= GL_STENCIL_BUFFER_BIT;
    // Depth and stencil are only noted here. If no draw with the stencil test on follows, the work
    // is never done.
    if (later) DeferClear(d, later, z, static_cast<GLint>(stencil & 0xFF));
    return D3D_OK;
}

void RenderDevice::SetBlendEnabled(bool on)
{
    Impl& d = *mImpl;
    // The pattern of all the state setters: an equal value returns early and keeps the batch
    // whole, while a new one first flushes the sprites queued under the old state. Leaving out the
    // flush would draw those sprites with the new setting.
    if (d.state.blend == on) return;
    Flush();
    d.state.blend = on;
    if (!d.created) return;
    if (on) GL::Enable(GL_BLEND);
    else GL::Disable(GL_BLEND);
}

void RenderDevice::SetBlend(BlendFactor src, BlendFactor dest)
{
    Impl& d = *mImpl;
    if (d.state.src == src && d.state.dest == dest) return;
    Flush();
    d.state.src = src;
    d.state.dest = dest;
    if (d.created) GL::BlendFunc(ToGL(src), ToGL(dest));
}

void RenderDevice::SetColorOp(ColorOp op)
{
    if (mImpl->state.colorOp == op) return;
    Flush();
    // No GL call is needed for this or the alpha test settings: they live in the shader variant
    // and its uniforms, which UseProgramFor brings up to date at the next draw.
    mImpl->state.colorOp = op;
}

void RenderDevice::SetAlphaTest(bool on)
{
    if (mImpl->state.alphaTest == on) return;
    Flush();
    mImpl->state.alphaTest = on;
}

void RenderDevice::SetAlphaRef(uint8_t ref)
{
    if (mImpl->state.alphaRef == ref) return;
    Flush();
    mImpl->state.alphaRef = ref;
}

void RenderDevice::SetAlphaFunc(CmpFunc func)
{
    if (mImpl->state.alphaFunc == func) return;
    Flush();
    mImpl->state.alphaFunc = func;
}

void RenderDevice::SetStencilEnabled(bool on)
{
    Impl& d = *mImpl;
    if (d.state.stencil == on) return;
    Flush();
    d.state.stencil = on;
    if (!d.created) return;
    if (on) GL::Enable(GL_STENCIL_TEST);
    else GL::Disable(GL_STENCIL_TEST);
}

void RenderDevice::SetStencilFunc(CmpFunc func, uint8_t ref, uint8_t mask)
{
    Impl& d = *mImpl;
    if (d.state.stencilFunc == func && d.state.stencilRef == ref && d.state.stencilMask == mask) return;
    Flush();
    d.state.stencilFunc = func;
    d.state.stencilRef = ref;
    d.state.stencilMask = mask;
    if (d.created) GL::StencilFunc(ToGL(func), ref, mask);
}

void RenderDevice::SetStencilWriteMask(uint8_t mask)
{
    Impl& d = *mImpl;
    if (d.state.stencilWriteMask == mask) return;
    Flush();
    d.state.stencilWriteMask = mask;
    // RunDeferredClear opens the mask for a moment and then restores the value stored just above,
    // so the stored value and GL's have to stay equal.
    if (d.created) GL::StencilMask(mask);
}

void RenderDevice::SetStencilOps(StencilOp fail, StencilOp zfail, StencilOp pass)
{
    Impl& d = *mImpl;
    if (d.state.stencilFail == fail && d.state.stencilZFail == zfail && d.state.stencilPass == pass) return;
    Flush();
    d.state.stencilFail = fail;
    d.state.stencilZFail = zfail;
    d.state.stencilPass = pass;
    if (d.created) GL::StencilOp(ToGL(fail), ToGL(zfail), ToGL(pass));
}

void RenderDevice::SetLinearFilter(bool linear)
{
    Impl& d = *mImpl;
    if (d.state.linearFilter == linear) return;
    Flush();
    d.state.linearFilter = linear;
    if (d.created) GL::BindSampler(0, d.samplers[linear ? 1 : 0]);
}

RenderState RenderDevice::GetRenderState() const
{
    return mImpl->state;
}

void RenderDevice::SetRenderState(const RenderState& s)
{
    // Going through the setters means that only real differences reach GL, and restoring an
    // unchanged state does not break the sprite batch. Several differences cost one draw at most,
    // as the first flush empties the batch.
    SetBlendEnabled(s.blend);
    SetBlend(s.src, s.dest);
    SetColorOp(s.colorOp);
    SetAlphaTest(s.alphaTest);
    SetAlphaRef(s.alphaRef);
    SetAlphaFunc(s.alphaFunc);
    SetStencilEnabled(s.stencil);
    SetStencilFunc(s.stencilFunc, s.stencilRef, s.stencilMask);
    SetStencilWriteMask(s.stencilWriteMask);
    SetStencilOps(s.stencilFail, s.stencilZFail, s.stencilPass);
    SetLinearFilter(s.linearFilter);
}

int32_t RenderDevice::SetViewport(int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    Impl& d = *mImpl;
    if (!d.created) return D3DERR_INVALIDCALL;
    // Outside the target is an invalid call, as for the original device.
    if (x < 0 || y < 0 || static_cast<uint64_t>(x) + width > d.targetWidth ||
        static_cast<uint64_t>(y) + height > d.targetHeight)
        return D3DERR_INVALIDCALL;
    // The checks above bound both edges by the target's size in 64-bit sums, so a huge width
    // cannot wrap round and pass.
    const Rect next{x, y, x + static_cast<int32_t>(width), y + static_cast<int32_t>(height)};
    if (next.left == d.viewport.left && next.top == d.viewport.top && next.right == d.viewport.right &&
        next.bottom == d.viewport.bottom)
        return D3D_OK;
    Flush();
    // Only the scissor moves. Positions still count from the target's corner, so a viewport cuts
    // drawing off without shifting or scaling it.
    d.viewport = next;
    ApplyScissor(d, next);
    return D3D_OK;
}

int32_t RenderDevice::SetRenderTarget(RenderTexture* target)
{
    Impl& d = *mImpl;
    if (!d.created) return D3DERR_INVALIDCALL;
    if (target && !target->IsCreated()) return D3DERR_INVALIDCALL;
    Flush();
    // Kept as a plain pointer that ReadPixels and BeginScene use again, so the render texture has
    // to outlive its time as the target.
    mTarget = target;
    BindTarget(d, target, mParams.width, mParams.height);
    return D3D_OK;
}

void RenderDevice::SetTexture(Texture* texture)
{
    // Needs no flush: sprites bring their own texture in the batch, and this one serves only
    // DrawUP and DrawIndexed, which read it when they draw. The device does not own it.
    mImpl->texture = texture;
}

void RenderDevice::DrawSprite(const SpriteDraw& s)
{
    Impl& d = *mImpl;
    if (!d.created || !s.texture || !s.texture->IsValid()) return;
    // A batch has one texture and ends at 32768 vertices, the most the index buffer covers. The
    // batch keeps only the pointer and reads the texture again at the flush, so the texture has to
    // stay alive until then.
    if (!d.batch.empty() && (d.batchTexture != s.texture || d.batch.size() >= kMaxBatchSprites * 4)) Flush();

    const float tw = static_cast<float>(s.texture->Width());
    const float th = static_cast<float>(s.texture->Height());
    float sx = 0, sy = 0, sw = tw, sh = th;
    if (s.source) {
        sx = s.source->x;
        sy = s.source->y;
        sw = s.source->width;
        sh = s.source->height;
    }
    // Texture coordinates are fractions of the whole texture: a source at x = 32 and 32 wide in a
    // texture of 128 gives u0 = 0.25 and u1 = 0.5.
    const float u0 = sx / tw, v0 = sy / th, u1 = (sx + sw) / tw, v1 = (sy + sh) / th;
    // Corners top-left, top-right, bottom-left, bottom-right: q = p * scale - centre, turned by the
    // angle, then moved by centre + translation. Unturned sprites skip the sine and cosine (same sums).
    const float qx0 = 0 * s.scaleX - s.centreX, qx1 = sw * s.scaleX - s.centreX;
    const float qy0 = 0 * s.scaleY - s.centreY, qy1 = sh * s.scaleY - s.centreY;
    Impl::SpriteVertex q[4];
    // Without a turn the centre cancels out. A source 64 wide at scale 2 with centre 10, placed at
    // x = 100, gives left -10 + 10 + 100 = 100 and right 118 + 10 + 100 = 228.
    if (s.angle == 0) {
        const float x0 = qx0 + s.centreX + s.x, x1 = qx1 + s.centreX + s.x;
        const float y0 = qy0 + s.centreY + s.y, y1 = qy1 + s.centreY + s.y;
        q[0] = {x0, y0, s.color, u0, v0};
        q[1] = {x1, y0, s.color, u1, v0};
        q[2] = {x0, y1, s.color, u0, v1};
        q[3] = {x1, y1, s.color, u1, v1};
    } else {
        const float c = std::cos(s.angle), sn = std::sin(s.angle);
        const auto corner = [&](float qx, float qy, float u, float v) {
            // The angle is in radians. With y running downwards a positive angle turns the sprite
            // clockwise on screen; the centre is counted in scaled pixels, as it was taken off
            // after the scaling.
            return Impl::SpriteVertex{qx * c - qy * sn + s.centreX + s.x, qx * sn + qy * c + s.centreY + s.y, s.color, u, v};
        };
        q[0] = corner(qx0, qy0, u0, v0);
        q[1] = corner(qx1, qy0, u1, v0);
        q[2] = corner(qx0, qy1, u0, v1);
        q[3] = corner(qx1, qy1, u1, v1);
    }
    d.batchTexture = s.texture;
    d.batch.insert(d.batch.end(), q, q + 4);
    // The observer hears of a sprite when it is queued, not when the batch is drawn. The state it
    // records is still the one the sprite is drawn with, as each change of state flushes first.
    if (Detail::DeviceSeam().observer) {
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            quad[i].x = q[i].x;
            quad[i].y = q[i].y;
            quad[i].color = q[i].color;
            quad[i].u = q[i].u;
            quad[i].v = q[i].v;
        }
        Record(d, Detail::DrawCall::Kind::Sprite, PrimitiveType::TriangleList, 2, quad, 4, s.texture);
    }
}

// Draws the queued sprites as one call and empties the batch. It does nothing on an empty batch,
// so callers may use it freely. When no shader can be made the sprites are dropped, or they would
// come back at every later flush.
void RenderDevice::Flush()
{
    Impl& d = *mImpl;
    if (d.batch.empty()) return;
    if (!d.created) {
        d.batch.clear();
        return;
    }
    if (SkipsRaster(mTarget)) {
        // Counted although nothing is rasterised, so an observer sees the same number of draws
        // with and without the skip.
        CountGLDraw();
        d.batch.clear();
        d.batchTexture = nullptr;
        return;
    }
    const bool hasTexture = BindTexture(d.batchTexture) != 0;
    if (!UseProgramFor(d, hasTexture)) {
        d.batch.clear();
        return;
    }
    PrepareDraw(d);
    Stream(d, d.batch.data(), d.batch.size());
    // The index binding belongs to the vertex array, and DrawIndexed puts its own buffer there, so
    // the quad indices are bound again at each flush.
    GL::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.quadIbo);
    // Four vertices become six indices: a batch of 2 sprites holds 8 vertices and draws 12.
    GL::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.batch.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    CountGLDraw();
    d.batch.clear();
    d.batchTexture = nullptr;
}

int32_t RenderDevice::DrawUP(PrimitiveType type, uint32_t primitiveCount, const Vertex* vertices)
{
    Impl& d = *mImpl;
    if (!d.created || !vertices) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    // Keeps the painter's order: sprites queued before this call must end up underneath it.
    Flush();
    const uint32_t count = VertexCount(type, primitiveCount);
    Record(d, Detail::DrawCall::Kind::UP, type, primitiveCount, vertices, count, d.texture);
    if (SkipsRaster(mTarget)) {
        CountGLDraw();
        return D3D_OK;
    }
    const bool hasTexture = BindTexture(d.texture) != 0;
    // Points are included, since they too name a pixel by its whole coordinates and need the
    // half-pixel shift; triangles do not.
    const bool lines = type == PrimitiveType::LineList || type == PrimitiveType::LineStrip || type == PrimitiveType::PointList;
    if (!UseProgramFor(d, hasTexture, lines)) return D3DERR_DRIVERINTERNALERROR;
    PrepareDraw(d);
    Stream(d, vertices, count);
    GL::DrawArrays(ToGL(type), 0, static_cast<GLsizei>(count));
    CountGLDraw();
    return D3D_OK;
}

int32_t RenderDevice::DrawIndexed(VertexBuffer& vb, IndexBuffer& ib, uint32_t baseVertex, uint32_t startIndex,
                                  uint32_t primitiveCount)
{
    Impl& d = *mImpl;
    if (!d.created) return D3DERR_INVALIDCALL;
    if (primitiveCount == 0) return D3D_OK;
    // One past the last index used, counted in 64 bits so that a large count cannot wrap round and
    // pass the test. With startIndex 6 and 2 triangles it is 12, so the buffer needs at least 12
    // indices.
    const uint64_t lastIndex = static_cast<uint64_t>(startIndex) + primitiveCount * 3ull;
    if (lastIndex > ib.mData.size() || vb.mData.empty()) return D3DERR_INVALIDCALL;
    Flush();
    const uint32_t generation = Detail::DeviceGeneration();
    // Brings a buffer's GL copy up to date and leaves it bound. The first use creates it with the
    // contents; later uses send them again only when marked dirty, so unchanged buffers cost just
    // a bind.
    auto upload = [&](auto& buffer, GLenum target, size_t bytes, const void* data) {
        // The name belongs to an earlier context that took the buffer with it, so it is forgotten
        // without a delete and made anew below.
        if (buffer.mGLName && buffer.mGeneration != generation) buffer.mGLName = 0;
        if (!buffer.mGLName) {
            GL::GenBuffers(1, &buffer.mGLName);
            GL::BindBuffer(target, buffer.mGLName);
            GL::BufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
            buffer.mGeneration = generation;
            buffer.mDirty = false;
        } else {
            GL::BindBuffer(target, buffer.mGLName);
            if (buffer.mDirty) {
                GL::BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
                buffer.mDirty = false;
            }
        }
    };
    if (Detail::DeviceSeam().observer && Detail::DeviceSeam().recordDraws) {
        std::vector<Vertex> used;
        for (uint64_t i = startIndex; i < lastIndex; ++i) {
            const uint64_t v = static_cast<uint64_t>(ib.mData[i]) + baseVertex;
            // An index that points past the vertices is recorded as a default vertex, so recording
            // never reads outside the array.
            used.push_back(v < vb.mData.size() ? vb.mData[v] : Vertex{});
        }
        Record(d, Detail::DrawCall::Kind::Indexed, PrimitiveType::TriangleList, primitiveCount, used.data(), used.size(),
               d.texture);
    }
    if (SkipsRaster(mTarget)) {
        CountGLDraw();
        return D3D_OK;
    }
    const bool hasTexture = BindTexture(d.texture) != 0;
    if (!UseProgramFor(d, hasTexture)) return D3DERR_DRIVERINTERNALERROR;
    PrepareDraw(d);
    upload(vb, GL_ARRAY_BUFFER, vb.mData.size() * sizeof(Vertex), vb.mData.data());
    // Comes after the vertex upload, which may only just have created the name.
    BindVertices(d, vb.mGLName);
    upload(ib, GL_ELEMENT_ARRAY_BUFFER, ib.mData.size() * sizeof(uint16_t), ib.mData.data());
    // The start is a byte offset into the index buffer, two bytes an index: startIndex 6 gives 12.
    // GL adds baseVertex after fetching the 16-bit index, so vertices beyond 65535 can be reached.
    GL::DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(primitiveCount * 3), GL_UNSIGNED_SHORT,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(startIndex) * 2),
                               static_cast<GLint>(baseVertex));
    CountGLDraw();
    return D3D_OK;
}

// Reads from the current target, queued sprites included, as ARGB with the top row first. A
// rectangle reaching outside the target gives an empty vector and is not cut to fit, unlike in
// SaveBmp.
std::vector<uint32_t> RenderDevice::ReadPixels(int32_t x, int32_t y, uint32_t width, uint32_t height)
{
    Impl& d = *mImpl;
    if (!d.created || x < 0 || y < 0 || static_cast<uint64_t>(x) + width > d.targetWidth ||
        static_cast<uint64_t>(y) + height > d.targetHeight)
        return {};
    Flush();
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (!mTarget) {
        ReadBackBuffer(d, {x, y, x + static_cast<int32_t>(width), y + static_cast<int32_t>(height)}, pixels.data(),
                       mParams.height);
        return pixels;
    }
    // A render texture already keeps its top row first, so its rows need no turning over. It is
    // also the framebuffer bound for drawing, so the read binding can stay as it is.
    GL::BindFramebuffer(GL_READ_FRAMEBUFFER, mTarget->Framebuffer());
    GL::PixelStorei(GL_PACK_ALIGNMENT, 4);
    GL::ReadPixels(x, y, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE,
                   pixels.data());
    return pixels;
}

int32_t RenderDevice::SaveBmp(const std::string& path, const Rect& rect)
{
    Impl& d = *mImpl;
    if (!d.created) return D3DERR_INVALIDCALL;
    // Cuts the rectangle to the back buffer: from -10 to 100 becomes 0 to 100, and one wholly
    // outside ends up with no width or height and is refused below.
    const Rect r{std::max(0, rect.left), std::max(0, rect.top),
                 std::min(rect.right, static_cast<int32_t>(mParams.width)),
                 std::min(rect.bottom, static_cast<int32_t>(mParams.height))};
    if (r.Width() <= 0 || r.Height() <= 0) return D3DERR_INVALIDCALL;
    Flush();
    std::vector<uint32_t> pixels(static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()));
    // Takes the back buffer even while a render texture is the target; ReadBackBuffer puts the
    // read binding back on that target afterwards.
    ReadBackBuffer(d, r, pixels.data(), mParams.height);
    if (!WriteBmp(path, static_cast<uint32_t>(r.Width()), static_cast<uint32_t>(r.Height()), pixels.data()))
        return E_FAIL_RESULT;
    return D3D_OK;
}

} // namespace Qorv::Platform
