// Sprite frames: 2,000 alpha-blended, linearly filtered 64×64 sprites per 1024×768 frame, drawn
//  - through the engine's frame (aGraphServer::beginScene / endScene, the device's sprite path),
//  - through the platform layer's device alone,
//  - by a minimal OpenGL 3.3 program (one buffer of quads, one draw, straight into the window),
//  - by the same program in the state the engine's frame must have: a depth-stencil buffer on the
//    window (the stencil masks need it; llvmpipe then leaves its cheaper no-depth-buffer rasterizer)
//    and clamped sampling at the texture's edges (sprites' edge texels never blend with the far side).
// Each frame ends with a one-pixel read so the renderer has finished it. Compare the "fps" counters
// (bench/run_pairs.sh prints engine / minimal); run also with LP_NUM_THREADS=2 (a 2-core machine).
#include "platform/display/render_device.h"
#include "platform/display/window.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"

#include <GL/glcorearb.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "sprite_scene.h"

namespace {

using namespace QorvBench;

// Builds a white square whose alpha rises along the diagonal, packed with alpha in the top byte.
// Alpha is (x + y) * 2: 0 at the first pixel and (63 + 63) * 2 = 252 at the last. A side of 64 is
// the largest that fits; at 65 the last value would be 256 and the shift would push it out of the
// integer. White leaves each sprite's own colour unchanged when the two are multiplied.
std::vector<uint32_t> SpritePixels()
{
    std::vector<uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[y * kSide + x] = (static_cast<uint32_t>((x + y) * 2) << 24) | 0xFFFFFFu;
    return pixels;
}

// The scene's sprites, one draw each, through the render device.
void DrawPlacements(Qorv::Platform::RenderDevice& device, Qorv::Platform::Texture& texture,
                    const std::vector<Placement>& placements)
{
    // One descriptor serves all the draws: the loop changes position and colour, and the other
    // fields keep their initial values. It holds the texture by pointer, so the texture must
    // outlive the loop.
    Qorv::Platform::SpriteDraw sprite;
    sprite.texture = &texture;
    for (const Placement& p : placements) {
        sprite.x = p.x;
        sprite.y = p.y;
        sprite.color = p.color;
        device.DrawSprite(sprite);
    }
}

// Sets no blending and clears nothing itself, unlike LayerSprites: that state is left to the
// graphics server's frame, which is part of what is measured. Pixels and placements are prepared
// before the loop, so their cost isn't timed.
void EngineSprites(benchmark::State& state)
{
    using namespace Qorv::Platform;
    ChooseDriver();
    Qorv::aApplication app;
    Qorv::aGraphServer graph(kWidth, kHeight, false, true, L"bench", 0, false, true);
    // The device is reached through the graph and not owned here. The texture is declared after
    // the graph and is therefore destroyed before it.
    RenderDevice& device = graph.GetDevice();
    const std::vector<uint32_t> pixels = SpritePixels();
    Texture texture;
    texture.CreateFromPixels(kSide, kSide, pixels.data(), PixelOrder::BGRA);
    const std::vector<Placement> placements = Placements();
    for (auto _ : state) {
        // SkipWithError only marks the run as failed; a range-based loop has to be left
        // explicitly, hence the return.
        if (!graph.beginScene()) {
            state.SkipWithError("no frame");
            return;
        }
        DrawPlacements(device, texture, placements);
        graph.endScene();
        // The read comes after endScene, so it waits for the whole frame's drawing.
        benchmark::DoNotOptimize(device.ReadPixels(0, 0, 1, 1));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Does by hand what EngineSprites leaves to the graph: it opens the window, creates the device on
// it, sets blending, and clears and presents each frame. The gap between the two results is
// therefore the cost of the engine's frame around the same DrawPlacements call.
void LayerSprites(benchmark::State& state)
{
    using namespace Qorv::Platform;
    ChooseDriver();
    Window window;
    if (!window.Create(L"bench", {0, 0, kWidth, kHeight}, WindowStyle::Framed, nullptr)) {
        state.SkipWithError("no window");
        return;
    }
    // Declared after the window it draws into, so it is destroyed before that window.
    RenderDevice device;
    PresentParams params;
    params.width = kWidth;
    params.height = kHeight;
    if (device.Create(window, params) != D3D_OK) {
        state.SkipWithError("no device");
        return;
    }
    const std::vector<uint32_t> pixels = SpritePixels();
    Texture texture;
    texture.CreateFromPixels(kSide, kSide, pixels.data(), PixelOrder::BGRA);
    const std::vector<Placement> placements = Placements();
    // Set once, as nothing in the loop changes it. Source alpha is texel alpha times sprite alpha,
    // if the device multiplies them as the minimal shader does: the strongest texel, 252/255, with
    // the placements' 0xC0, 192/255, covers about 74% of what lies beneath.
    device.SetBlendEnabled(true);
    device.SetBlend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    for (auto _ : state) {
        device.BeginScene();
        // Blending reads what is already in the target, so without the clear each frame would
        // build on the previous one.
        device.Clear(CLEAR_TARGET | CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        DrawPlacements(device, texture, placements);
        device.EndScene();
        device.Present();
        benchmark::DoNotOptimize(device.ReadPixels(0, 0, 1, 1));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- the minimal program ----

#define BENCH_GL(X)                                                                                    \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                      \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLCREATEPROGRAMPROC, CreateProgram)                  \
    X(PFNGLATTACHSHADERPROC, AttachShader) X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)          \
    X(PFNGLLINKPROGRAMPROC, LinkProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) X(PFNGLUNIFORM2FPROC, Uniform2f)                \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)          \
    X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
    X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                               \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) X(PFNGLGENTEXTURESPROC, GenTextures)  \
    X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D)                            \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri) X(PFNGLENABLEPROC, Enable)                                \
    X(PFNGLBLENDFUNCPROC, BlendFunc) X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear)       \
    X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLREADPIXELSPROC, ReadPixels)                          \
    X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                        \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D) \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)      \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                               \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                       \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) X(PFNGLDELETETEXTURESPROC, DeleteTextures)            \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)        \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) X(PFNGLDELETEPROGRAMPROC, DeleteProgram)      \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)

// A table of GL entry points made from the BENCH_GL list, which is expanded twice: once into null
// members and once into the lookups in Load. Adding a function takes one new row in the list, and
// the two can't drift apart.
struct MinimalGL {
// The row for Clear, for instance, becomes "PFNGLCLEARPROC Clear = nullptr;".
#define BENCH_GL_MEMBER(type, name) type name = nullptr;
    BENCH_GL(BENCH_GL_MEMBER)
#undef BENCH_GL_MEMBER
    bool Load()
    {
        // Every name is looked up even after one is missing, and a single null leaves the result
        // false. A GL context must be current first, which is why the caller creates one before
        // calling this.
        bool ok = true;
// The name is joined to its prefix as text, so Clear is looked up as "glClear".
#define BENCH_GL_LOAD(type, name)                                                                      \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                  \
    ok = ok && name;
        BENCH_GL(BENCH_GL_LOAD)
#undef BENCH_GL_LOAD
        return ok;
    }
};

// One corner of a sprite as it lies in the vertex buffer: 20 bytes, with position at 0, colour at
// 8 and texture coordinates at 12. The attribute pointers in RunMinimalSprites repeat these
// offsets as plain numbers, so a change of layout must be made in both places.
struct QuadVertex {
    float x, y;
    uint32_t color;
    float u, v;
};

// Sets up everything once (context, program, texture, index buffer), then per frame rebuilds all
// the vertices, uploads them and issues one draw. With engineState it adds the depth-stencil
// buffer and edge clamping; nothing else differs, so the two variants can be compared directly.
void RunMinimalSprites(benchmark::State& state, bool engineState)
{
    ChooseDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    // SDL uses these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, engineState ? 24 : 0); // these sprites need neither depth nor stencil
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, engineState ? 8 : 0);
    SDL_Window* window = SDL_CreateWindow("minimal", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // Creating the context also makes it current, which gl.Load and the GL calls after it depend
    // on.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    MinimalGL gl;
    if (!context || !gl.Load()) {
        state.SkipWithError("no GL");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    // Swapping doesn't wait for the display's refresh; otherwise the frame rate would be capped by
    // it.
    SDL_GL_SetSwapInterval(0);
    // The vertex shader turns pixels into clip space by the uniform s: x = 512 of 1024 gives
    // 512/1024*2-1 = 0, the middle, and y = 0 gives -1, which is the bottom edge in GL.
    const char* vs = "#version 330 core\nin vec2 p; in vec4 c; in vec2 t; uniform vec2 s; out vec4 vc; out vec2 vt;\n"
                     "void main(){ vc=c; vt=t; gl_Position=vec4(p.x/s.x*2.0-1.0, p.y/s.y*2.0-1.0, 0.0, 1.0); }\n";
    const char* fs = "#version 330 core\nin vec4 vc; in vec2 vt; uniform sampler2D tex; out vec4 o;\n"
                     "void main(){ o = texture(tex, vt) * vc; }\n";
    const GLuint program = gl.CreateProgram();
    for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        const GLuint shader = gl.CreateShader(kind);
        gl.ShaderSource(shader, 1, &src, nullptr);
        gl.CompileShader(shader);
        gl.AttachShader(program, shader);
    }
    // Locations bound by name take effect at the next link, so these calls stand before
    // LinkProgram. The numbers 0, 1 and 2 are used again by the attribute pointers.
    gl.BindAttribLocation(program, 0, "p");
    gl.BindAttribLocation(program, 1, "c");
    gl.BindAttribLocation(program, 2, "t");
    gl.LinkProgram(program);
    gl.UseProgram(program);
    // Uniforms go to the program in use, hence after UseProgram. The sampler is not set: it starts
    // at unit 0, which is also the unit active when the texture is bound.
    gl.Uniform2f(gl.GetUniformLocation(program, "s"), kWidth, kHeight);

    gl.Viewport(0, 0, kWidth, kHeight);

    const std::vector<uint32_t> pixels = SpritePixels();
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // Needed for more than quality: GL's default minifying filter expects mipmaps, and with only
    // level 0 uploaded the texture would be incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (engineState) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // On a little-endian machine the packed value lies in memory as blue, green, red, alpha, which
    // is what GL_BGRA with unsigned bytes describes.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());

    GLuint vao = 0, vbo = 0, ibo = 0;
    // The vertex array records the index buffer and attribute pointers set below, so it is bound
    // before them. A core profile can't draw without one.
    gl.GenVertexArrays(1, &vao);
    gl.BindVertexArray(vao);
    gl.GenBuffers(1, &vbo);
    gl.GenBuffers(1, &ibo);
    std::vector<uint16_t> indices;
    for (int i = 0; i < kSprites; ++i) {
        // Sprite 1 starts at vertex 4 and gets the indices 4, 5, 6, 6, 5, 7. The highest index is
        // 7,999 for 2,000 sprites; 16-bit indices would run out above 16,384 sprites.
        const auto v = static_cast<uint16_t>(i * 4);
        for (uint16_t k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(v + k));
    }
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    // Each pointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call, so vbo is
    // bound first. Later BufferData calls replace its storage but not its name, and the pointers
    // stay valid.
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(0));
    // GL_BGRA in place of a component count makes GL reorder the packed colour's bytes, and
    // GL_TRUE scales them to 0..1, so alpha 0xC0 arrives as 192/255.
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(8));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(12));
    for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const std::vector<Placement> placements = Placements();
    std::vector<QuadVertex> vertices(static_cast<size_t>(kSprites) * 4);
    gl.ClearColor(0, 0, 0, 1);
    for (auto _ : state) {
        gl.Clear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < kSprites; ++i) {
            const Placement& p = placements[i];
            QuadVertex* q = &vertices[static_cast<size_t>(i) * 4];
            // The corners go left to right, then down, which is the order that the index pattern
            // 0, 1, 2 and 2, 1, 3 assumes.
            q[0] = {p.x, p.y, p.color, 0, 0};
            q[1] = {p.x + kSide, p.y, p.color, 1, 0};
            q[2] = {p.x, p.y + kSide, p.color, 0, 1};
            q[3] = {p.x + kSide, p.y + kSide, p.color, 1, 1};
        }
        // Passing null asks for fresh storage of 8,000 * 20 = 160,000 bytes, so the driver needn't
        // wait for the previous frame's draw before the upload that follows.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), nullptr,
                      GL_STREAM_DRAW);
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                         vertices.data());
        // With an index buffer bound, the last argument is an offset into it, so null means its
        // start.
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        SDL_GL_SwapWindow(window);
        uint32_t pixel = 0;
        gl.ReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &pixel);
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

    // GL objects are deleted while their context is still current, then the context, then the
    // window that it belongs to.
    gl.DeleteTextures(1, &texture);
    gl.DeleteBuffers(1, &vbo);
    gl.DeleteBuffers(1, &ibo);
    gl.DeleteVertexArrays(1, &vao);
    gl.DeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

void MinimalSprites(benchmark::State& state) { RunMinimalSprites(state, false); }

// With a depth-stencil buffer and clamped sampling, as the engine's frame has them.
void MinimalSpritesEngineState(benchmark::State& state) { RunMinimalSprites(state, true); }

} // namespace

// With UseRealTime the fps counter is divided by wall-clock time. By default it would use this
// thread's CPU time, which leaves out work that the renderer does on its own threads.
BENCHMARK(EngineSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
BENCHMARK(LayerSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
BENCHMARK(MinimalSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
BENCHMARK(MinimalSpritesEngineState)->Unit(benchmark::kMillisecond)->UseRealTime()->MinWarmUpTime(0.3);
