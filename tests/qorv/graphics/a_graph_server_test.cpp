/*
 * Runs the graph server on a headless display and checks the pixels it leaves, the draw calls it
 * records and the lines it logs. The fixture builds a windowed 1024 x 768 server with a known
 * clear colour, and most tests then draw between beginScene and endScene and read pixels back.
 * Tests about display modes, device failures or letterboxing destroy input and graph, change the
 * display, and build the servers again. Platform::Test switches are shared state, so a test that
 * turns on recording or a lasting failure also turns it off.
 */
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/graphics/a_gdi.h"
#include "qorv/graphics/a_graph_server.h"
#include "support/engine/headless_engine.h"
#include "support/picture_files.h"
#include "support/capture_log.h"

#include "qorv/filesystem/a_fs_core.h"
#include "platform/system/native_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Qorv::aGraphServer;
using Qorv::Platform::BlendFactor;
using Qorv::Platform::ColorOp;

namespace {

// The three channels differ, so a result with swapped channels can't match.
constexpr uint32_t kClearColour = 0xFF804020;

// Returns one 8-bit channel as 0 to 1. The shift is 24 for alpha, 16 for red, 8 for green and 0
// for blue.
float Channel(uint32_t c, int shift)
{
    return static_cast<float>((c >> shift) & 0xFF) / 255.0f;
}

uint32_t Pack(float r, float g, float b)
{
    auto q = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return 0xFF000000u | (q(r) << 16) | (q(g) << 8) | q(b);
}

// Fixture for the tests below. Those that need another display reset input and then graph, call
// UseDisplay and run MakeServers again. The new server doesn't have the clear colour from SetUp,
// so such tests set mClearColor themselves when they check the cleared picture.
class GraphServer : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        // The base sets up the engine first. The display must be described before MakeServers,
        // because the server picks its modes and window size while it is being built.
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        graph->mClearColor = kClearColour;
    }

    // Makes a texture from 0xAARRGGBB values, row by row from the top. On a little-endian machine
    // their bytes lie in memory as blue, green, red, alpha, hence BGRA. The vector must hold w * h
    // values.
    std::unique_ptr<Qorv::Platform::Texture> Texture(std::vector<uint32_t> pixels, uint32_t w, uint32_t h)
    {
        auto t = std::make_unique<Qorv::Platform::Texture>();
        t->CreateFromPixels(w, h, pixels.data(), Qorv::Platform::PixelOrder::BGRA);
        return t;
    }

    // Draws straight through the device, so the sprite is subject to whatever blend, colour
    // operation and filter the server last issued. The scale multiplies the texture size: a 4 x 4
    // texture at scale 16 covers 64 x 64 pixels.
    void Sprite(Qorv::Platform::Texture& texture, float x, float y, float scale, uint32_t color)
    {
        Qorv::Platform::SpriteDraw s;
        s.texture = &texture;
        s.x = x;
        s.y = y;
        s.scaleX = s.scaleY = scale;
        s.color = color;
        graph->GetDevice().DrawSprite(s);
    }
};

} // namespace

// Draws one half-transparent rectangle per blend mode and compares its centre with the formula
// worked out on the CPU. For mode 0, red is 1.0 * 0.502 + 0.502 * 0.498 = 0.752, which is 192.
// Mode 3 leaves the colours as they were, since it writes to the stencil.
TEST_F(GraphServer, BlendModesMixSourceAndTargetAsTheTableSays)
{
    const uint32_t source = 0x80FF8040;
    const float a = Channel(source, 24);
    struct Case {
        // Takes source and target channel values from 0 to 1; the source alpha is captured from
        // the test.
        uint32_t mode;
        std::function<float(float s, float d)> mix;
    };
    const std::vector<Case> cases{
        {0, [&](float s, float d) { return s * a + d * (1 - a); }},
        {1, [&](float s, float d) { return s * a + d; }},
        {2, [&](float s, float d) { return d * s; }},
        {3, [&](float, float d) { return d; }},
        {4, [&](float, float d) { return d * (1 - a); }},
        {5, [&](float, float d) { return d * a; }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(graph->beginScene());
        graph->SetRenderMode(c.mode);
        Qorv::aGDI gdi;
        gdi.mColor = source;
        gdi.DrawRect(100, 100, 50, 50, true);
        // Leaving mode 3 turns the stencil test on, so it is switched off here. Otherwise the
        // cases after mode 3 would be masked by its stencil.
        graph->SetRenderMode(0);
        graph->EnableStencilTest(false);
        graph->endScene();
        const uint32_t expected = Pack(c.mix(Channel(source, 16), Channel(kClearColour, 16)),
                                       c.mix(Channel(source, 8), Channel(kClearColour, 8)),
                                       c.mix(Channel(source, 0), Channel(kClearColour, 0)));
        EXPECT_TRUE(QorvTest::ColorNear(PixelAt(125, 125), expected)) << "blend mode " << c.mode;
        // A pixel outside the rectangle must keep the clear colour, whatever the mode.
        EXPECT_TRUE(QorvTest::ColorNear(PixelAt(50, 50), kClearColour)) << "blend mode " << c.mode;
    }
}

// The second hexadecimal digit group of the mode, 0x000 to 0x400, picks how texture and vertex
// colour combine. The low byte stays 0 and both colours are opaque, so blending passes the result
// through unchanged.
TEST_F(GraphServer, ColorOperationsCombineTextureAndVertexColour)
{
    const uint32_t texel = 0xFF604020;
    const uint32_t vertex = 0xFF20A010;
    auto texture = Texture(std::vector<uint32_t>(16, texel), 4, 4);
    struct Case {
        uint32_t mode;
        std::function<float(float t, float v)> op;
    };
    // The colours make both subtractions reach below zero in some channel. For 0x200, green is
    // 0x40 - 0xA0 and clamps to 0, while red is 0x60 - 0x20 = 0x40; for 0x300, green is 0x60 and
    // red clamps to 0.
    const std::vector<Case> cases{
        {0x000, [](float t, float v) { return t * v; }},
        {0x100, [](float t, float v) { return t + v; }},
        {0x200, [](float t, float v) { return t - v; }},
        {0x300, [](float t, float v) { return v - t; }},
        {0x400, [](float, float v) { return v; }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(graph->beginScene());
        graph->SetRenderMode(c.mode);
        // The sprite covers 200 to 264 on both axes, so the probe at 232 is its middle.
        Sprite(*texture, 200, 200, 16, vertex);
        graph->endScene();
        const uint32_t expected = Pack(c.op(Channel(texel, 16), Channel(vertex, 16)),
                                       c.op(Channel(texel, 8), Channel(vertex, 8)),
                                       c.op(Channel(texel, 0), Channel(vertex, 0)));
        EXPECT_TRUE(QorvTest::ColorNear(PixelAt(232, 232), expected)) << std::hex << "mode 0x" << c.mode;
    }
}

TEST_F(GraphServer, StencilModeMasksLaterDrawsUntilTurnedOff)
{
    // Left half opaque, right half transparent: only the left half reaches the stencil.
    std::vector<uint32_t> pixels(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels[static_cast<size_t>(y * 8 + x)] = x < 4 ? 0xFFFFFFFF : 0x00FFFFFF;
    auto mask = Texture(pixels, 8, 8);

    ASSERT_TRUE(graph->beginScene());
    // Without filtering the edge between opaque and transparent texels stays sharp, at x = 100 + 4
    // * 8 = 132.
    graph->SetLinearFiltering(false);
    graph->SetRenderMode(3);
    Sprite(*mask, 100, 100, 8, 0xFFFFFFFF);
    // Going from mode 3 to another mode is what turns the stencil test on; the next line checks
    // it.
    graph->SetRenderMode(0);
    EXPECT_TRUE(graph->IsStencilEnabled());
    Qorv::aGDI gdi;
    gdi.mColor = 0xFFFF0000;
    gdi.DrawRect(0, 0, 400, 400, true);
    graph->EnableStencilTest(false);
    gdi.mColor = 0xFF00FF00;
    // This spot also lay under the red rectangle, which the stencil kept out. Green can appear
    // here because the test is off.
    gdi.DrawRect(300, 300, 20, 20, true);
    graph->endScene();

    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(110, 130), 0xFFFF0000)); // stencil set
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(150, 130), kClearColour));     // drawn with alpha 0: no stencil
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(50, 50), kClearColour));       // never drawn
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(310, 310), 0xFF00FF00)); // after the test was turned off
}

TEST_F(GraphServer, FrameStartIssuesModeZeroAndClearsStencilWritingStates)
{
    auto blue = Texture(std::vector<uint32_t>(16, 0xFF0000FF), 4, 4);
    // The last frame ends in the stencil-writing mode with a high alpha reference and the
    // vertex-colour-only operation.
    graph->SetStencilAlphaRef(200);
    ASSERT_TRUE(graph->beginScene());
    // 0x403 joins both halves: colour operation 0x400, the vertex colour alone, and blend mode 3,
    // the stencil writer.
    graph->SetRenderMode(0x403);
    graph->endScene();
    graph->EnableStencilTest(false);

    // The next frame draws half-transparent blue in mode 0 without setting it again.
    ASSERT_TRUE(graph->beginScene());
    EXPECT_EQ(graph->GetRenderMode(), 0u);
    // Each state left over would show. With the alpha reference still at 200, an alpha of 128
    // would be rejected; with the vertex-colour operation still set, the sprite would be white
    // instead of blue. The right result is about red 64, green 32, blue 144.
    Sprite(*blue, 100, 100, 16, 0x80FFFFFF);
    graph->endScene();
    const float a = 128.0f / 255.0f;
    const uint32_t expected = Pack(Channel(kClearColour, 16) * (1 - a), Channel(kClearColour, 8) * (1 - a),
                                   a + Channel(kClearColour, 0) * (1 - a));
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(130, 130), expected));
}

// Records three draws to see which device states each mode change issues. The step from 0x101 to
// 0x001 must change the colour operation and keep the additive blend.
TEST_F(GraphServer, RenderModeChangesOnlyTheHalfThatDiffers)
{
    auto white = Texture(std::vector<uint32_t>(4, 0xFFFFFFFF), 2, 2);
    ASSERT_TRUE(graph->beginScene());
    Qorv::Platform::Test::ClearRecordedDraws();
    Qorv::Platform::Test::RecordDraws(true);
    graph->SetRenderMode(0x101);
    Sprite(*white, 0, 0, 1, 0xFFFFFFFF);
    graph->SetRenderMode(0x001);
    Sprite(*white, 0, 0, 1, 0xFFFFFFFF);
    // The stage still holds Modulate from the draw before, and that is what the third draw must
    // show.
    graph->SetRenderMode(0x501); // colour operations above 0x400 leave the stage alone
    Sprite(*white, 0, 0, 1, 0xFFFFFFFF);
    graph->SetRenderMode(0);
    graph->endScene();
    Qorv::Platform::Test::RecordDraws(false);
    const auto draws = Qorv::Platform::Test::RecordedDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].colorOp, ColorOp::Add);
    EXPECT_EQ(draws[0].src, BlendFactor::SrcAlpha);
    EXPECT_EQ(draws[0].dest, BlendFactor::One);
    EXPECT_EQ(draws[1].colorOp, ColorOp::Modulate);
    EXPECT_EQ(draws[1].dest, BlendFactor::One);
    EXPECT_EQ(draws[2].colorOp, ColorOp::Modulate);
    EXPECT_EQ(graph->GetRenderMode(), 0u);
}

// The server remembers the mode and filter it last issued and skips equal requests. This test
// changes the device directly so that the memory is stale, then checks that InvalidateRenderState
// makes the same requests take effect again.
TEST_F(GraphServer, InvalidatedRenderStateIsIssuedInFullByTheSameMode)
{
    auto white = Texture(std::vector<uint32_t>(4, 0xFFFFFFFF), 2, 2);
    ASSERT_TRUE(graph->beginScene());
    graph->SetRenderMode(0x101);
    graph->SetLinearFiltering(false);
    // Code behind the server's back leaves the device in other states.
    Qorv::Platform::RenderDevice& device = graph->GetDevice();
    device.SetColorOp(ColorOp::Subtract);
    device.SetBlend(BlendFactor::Zero, BlendFactor::SrcColor);
    device.SetLinearFilter(true);
    Qorv::Platform::Test::ClearRecordedDraws();
    Qorv::Platform::Test::RecordDraws(true);
    graph->SetRenderMode(0x101); // cached: nothing issued
    graph->SetLinearFiltering(false);
    Sprite(*white, 0, 0, 1, 0xFFFFFFFF);
    graph->InvalidateRenderState();
    graph->SetRenderMode(0x101);
    graph->SetLinearFiltering(false);
    Sprite(*white, 0, 0, 1, 0xFFFFFFFF);
    graph->endScene();
    Qorv::Platform::Test::RecordDraws(false);
    const auto draws = Qorv::Platform::Test::RecordedDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The first draw still has the foreign states, which proves that the repeated calls were
    // skipped.
    EXPECT_EQ(draws[0].colorOp, ColorOp::Subtract);
    EXPECT_TRUE(draws[0].linearFilter);
    EXPECT_EQ(draws[1].colorOp, ColorOp::Add);
    EXPECT_EQ(draws[1].src, BlendFactor::SrcAlpha);
    EXPECT_EQ(draws[1].dest, BlendFactor::One);
    EXPECT_FALSE(draws[1].linearFilter);
}

// The first frame fills the picture with the clear colour. The second has clear colour 0 and draws
// nothing, so the pixel must still show the first frame.
TEST_F(GraphServer, ClearColourZeroKeepsThePreviousFrame)
{
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    graph->mClearColor = 0;
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(10, 10), kClearColour));
}

// Both wrong orders are logged: ending a scene that never began, and beginning one inside another.
// The refused second beginScene leaves the open scene intact, so one endScene closes it.
TEST_F(GraphServer, SceneBracketsAreCheckedAndLogged)
{
    QorvTest::CaptureLog log;
    graph->endScene();
    EXPECT_TRUE(log.HasError(L"aGraphServer::endScene() - scene not started"));
    ASSERT_TRUE(graph->beginScene());
    EXPECT_FALSE(graph->beginScene());
    EXPECT_TRUE(log.HasError(L"aGraphServer::beginScene() - previous scene not finished"));
    graph->endScene();
    EXPECT_FALSE(graph->IsSceneStarted());
}

// A device waiting for a reset is an ordinary state: beginScene returns false, and no endScene
// must follow. A driver's internal error is thrown as a uint32_t instead.
TEST_F(GraphServer, DeviceLossSkipsTheFrameAndAnInternalErrorThrows)
{
    QorvTest::CaptureLog log;
    Qorv::Platform::Test::ForceCooperativeLevel(Qorv::Platform::D3DERR_DEVICENOTRESET);
    EXPECT_FALSE(graph->beginScene());
    EXPECT_TRUE(log.HasMessage(L"aGraphServer::beginScene() - D3DERR_DEVICENOTRESET"));
    Qorv::Platform::Test::ForceCooperativeLevel(Qorv::Platform::D3DERR_DRIVERINTERNALERROR);
    try {
        graph->beginScene();
        ADD_FAILURE() << "no exception";
    } catch (uint32_t code) {
        EXPECT_EQ(code, 0x88760827u);
    }
    EXPECT_TRUE(log.HasError(L"aGraphServer::beginScene() - D3DERR_DRIVERINTERNALERROR"));
    // The forced level lasts until it is set again, so it goes back to normal before the last
    // frame.
    Qorv::Platform::Test::ForceCooperativeLevel(Qorv::Platform::D3D_OK);
    EXPECT_TRUE(graph->beginScene());
    graph->endScene();
}

TEST_F(GraphServer, ClippingRegionIsKeptAndClipsDrawing)
{
    Qorv::aShortRect clip;
    // The arguments are x, y, width and height: the region runs from 100 to 150, so 120 lies
    // inside and 160 outside.
    Qorv::RectSet(clip, 100, 100, 50, 50);
    ASSERT_TRUE(graph->beginScene());
    graph->SetClippingRegion(clip);
    EXPECT_EQ(graph->GetClippingRegion(), clip);
    Qorv::aGDI gdi;
    gdi.mColor = 0xFF00FF00;
    gdi.DrawRect(0, 0, 400, 400, true);
    graph->endScene();
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(120, 120), 0xFF00FF00));
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(160, 120), kClearColour));
}

// A new server already has the font "__system__", so creating it again is an error, as is deleting
// a name it doesn't know.
TEST_F(GraphServer, FontsAreRecordedOnceByName)
{
    QorvTest::CaptureLog log;
    Qorv::aDeviceFont* slot = nullptr;
    graph->createFont(L"__system__", Qorv::aLogFont{}, &slot);
    EXPECT_TRUE(log.HasError(L"aGraphServer. Font with name '__system__' already exists"));
    graph->deleteFont(L"nothing");
    EXPECT_TRUE(log.HasError(L"aGraphServer::deleteFont. Font 'nothing' not exists"));
}

// Checks the geometry that aGDI sends, not the pixels. The first rectangle is drawn before mColor
// is set and so shows that the default is white.
TEST_F(GraphServer, GdiWritesTheVerticesOfTheTable)
{
    ASSERT_TRUE(graph->beginScene());
    Qorv::Platform::Test::ClearRecordedDraws();
    Qorv::Platform::Test::RecordDraws(true);
    Qorv::aGDI gdi;
    gdi.DrawRect(10, 20, 30, 40, false);
    gdi.mColor = 0xFF112233;
    gdi.DrawRect(10, 20, 30, 40, true);
    gdi.DrawEllipse(100, 100, 20, 10, true);
    gdi.DrawEllipse(100, 100, 20, 10, false);
    gdi.DrawEllipseRing(100, 100, 20, 10, 100, 100, 30, 15);
    gdi.DrawLine(1, 2, 3, 4);
    Qorv::Platform::Test::RecordDraws(false);
    graph->endScene();

    const auto draws = Qorv::Platform::Test::RecordedDraws();
    ASSERT_EQ(draws.size(), 6u);
    auto corners = [](const Qorv::Platform::Test::DrawCall& d) {
        std::vector<std::pair<float, float>> out;
        for (const auto& v : d.vertices) out.emplace_back(v.x, v.y);
        return out;
    };
    using P = std::vector<std::pair<float, float>>;
    EXPECT_EQ(draws[0].primitive, Qorv::Platform::PrimitiveType::LineStrip);
    EXPECT_EQ(draws[0].primitiveCount, 4u);
    // An outline runs through its last pixels, so the far corner is 10 + 30 - 1 = 39 and 20 + 40 -
    // 1 = 59. The fifth point closes the strip.
    EXPECT_EQ(corners(draws[0]), (P{{10, 20}, {39, 20}, {39, 59}, {10, 59}, {10, 20}}));
    EXPECT_EQ(draws[0].vertices[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(draws[1].primitive, Qorv::Platform::PrimitiveType::TriangleStrip);
    // A filled rectangle uses exclusive far edges, 40 and 60, where the outline stops one pixel
    // earlier.
    EXPECT_EQ(corners(draws[1]), (P{{10, 20}, {40, 20}, {10, 60}, {40, 60}}));
    EXPECT_EQ(draws[1].vertices[0].color, 0xFF112233u);
    EXPECT_EQ(draws[2].primitive, Qorv::Platform::PrimitiveType::TriangleFan);
    EXPECT_EQ(draws[2].primitiveCount, 49u);
    EXPECT_FLOAT_EQ(draws[2].vertices[1].x, 120.0f); // angle 0 is the rightmost point
    EXPECT_EQ(draws[3].primitive, Qorv::Platform::PrimitiveType::LineStrip);
    // 50 segments need 51 points, and the last returns to the first.
    EXPECT_EQ(draws[3].primitiveCount, 50u);
    EXPECT_FLOAT_EQ(draws[3].vertices.back().x, draws[3].vertices.front().x);
    EXPECT_EQ(draws[4].primitive, Qorv::Platform::PrimitiveType::TriangleStrip);
    // 100 triangles in a strip take 102 vertices, which is 51 pairs of one point on each ellipse.
    EXPECT_EQ(draws[4].primitiveCount, 100u);
    EXPECT_FLOAT_EQ(draws[4].vertices[0].x, 130.0f); // ellipse B first
    EXPECT_FLOAT_EQ(draws[4].vertices[1].x, 120.0f);
    EXPECT_EQ(draws[5].primitive, Qorv::Platform::PrimitiveType::LineList);
}

// The first size given is the desktop's own, here higher than wide. Full screen is refused both
// when asked for at creation and by a later SetFullscreen, even though a 1024 x 768 mode is
// listed.
TEST_F(GraphServer, PortraitDesktopNeverGoesFullScreen)
{
    input.reset();
    graph.reset();
    UseDisplay({{768, 1024}, {1024, 768}});
    QorvTest::CaptureLog log;
    MakeServers(1024, 768, true);
    EXPECT_TRUE(graph->IsPortrait());
    EXPECT_FALSE(graph->IsFullscreen());
    EXPECT_TRUE(log.HasMessage(L"aGraphServer: Detected use portrait mode. Fullscreen not available!"));
    graph->SetFullscreen(true);
    EXPECT_FALSE(graph->IsFullscreen());
}

// A failed device must not leave a half-built server behind: the constructor throws, and the
// application no longer knows a graph server. The servers from SetUp are destroyed first for that
// reason.
TEST_F(GraphServer, DeviceCreationFailureThrowsItsResultCode)
{
    input.reset();
    graph.reset();
    struct Case {
        int32_t result;
        // Kept apart from result because the thrown code is checked as a plain number.
        uint32_t thrown;
    };
    for (const Case c : {Case{Qorv::Platform::E_FAIL_RESULT, 0x8A760003u},
                         Case{Qorv::Platform::D3DERR_DRIVERINTERNALERROR, 0x88760827u}}) {
        QorvTest::CaptureLog log;
        // This arms one failure, so each case sets it again.
        Qorv::Platform::Test::FailNextDeviceCreate(c.result);
        try {
            MakeServers();
            ADD_FAILURE() << "no exception";
        } catch (uint32_t code) {
            EXPECT_EQ(code, c.thrown);
        }
        EXPECT_TRUE(log.HasError(L"aGraphServer. Error create device object ("));
        EXPECT_EQ(app->GetGraphServer(), nullptr);
    }
}

// Unlike the tests that capture the log in memory, this one starts the application's real log file
// and reads it back after Shutdown.
TEST_F(GraphServer, AShaderTheDriverRefusesReachesTheLogFile)
{
    input.reset();
    graph.reset();
    ASSERT_EQ(app->Init(L"QorvShaderTest", nullptr, L"game.exe", L"Test Co", false), 0);
    const auto* core = Qorv::aFileSystem::aFSCore::GetInstance();
    // The path is resolved while the application is still running, since it depends on its user
    // data folder.
    const std::string logFile = Qorv::Platform::ToNativePath(
        core->ResolveAssigns(Qorv::aFileSystem::aPath(app->GetUserDataFolder() + L"qorv.log"), false));
    Qorv::Platform::Test::FailShaderCompile(true);
    EXPECT_THROW(MakeServers(), uint32_t);
    // The failure stays on until it is cleared, and later tests need working shaders.
    Qorv::Platform::Test::FailShaderCompile(false);
    app->Shutdown();

    const std::string log = ReadFile(logFile);
    EXPECT_NE(log.find("\taGraphServer. Error create device object ("), std::string::npos) << log;
    EXPECT_NE(log.find("\taGraphServer. shader compile failed: "), std::string::npos) << log;
}

// A width of 0 lets the server choose; on a 16:10 desktop that is 1280. The scale is the smaller
// of 1920 / 1280 = 1.5 and 1200 / 768 = 1.5625. The picture is then 1152 high, which leaves 24
// pixels above and below.
TEST_F(GraphServer, WideScreenTargetIsLetterboxedOntoTheBackBuffer)
{
    input.reset();
    graph.reset();
    UseDisplay({{1920, 1200}, {1024, 768}});
    MakeServers(0, 768, true);
    ASSERT_TRUE(graph->IsFullscreen());
    ASSERT_TRUE(graph->IsWide());
    EXPECT_EQ(graph->GetScreenWidth(), 1280);
    EXPECT_EQ(graph->GetWindowWidth(), 1920);
    EXPECT_FLOAT_EQ(graph->GetLetterboxScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(graph->GetLetterboxOffsetY(), 24.0f);

    graph->mClearColor = 0xFF0000FF;
    ASSERT_TRUE(graph->beginScene());
    Qorv::aGDI gdi;
    gdi.mColor = 0xFFFF0000;
    gdi.DrawRect(0, 0, 100, 100, true); // screen (0..100) -> back buffer (0..150, 24..174)
    graph->endScene();
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(140, 160), 0xFFFF0000));
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(160, 160), 0xFF0000FF));
}

TEST_F(GraphServer, FullScreenOnALargerDesktopScalesTheScreenBetweenBlackBarsWithoutAModeChange)
{
    input.reset();
    graph.reset();
    // The desktop offers no 1024 x 768 mode: full screen keeps the desktop's 1920 x 1080 and scales the
    // screen by 1080 / 768 = 1.40625 to 1440 x 1080, 240 pixels in from either side.
    UseDisplay({{1920, 1080}});
    // Drops requests from earlier servers, so the list compared at the end holds this test's own.
    Qorv::Platform::Test::ClearFullscreenRequests();
    MakeServers(1024, 768, true);
    ASSERT_TRUE(graph->IsFullscreen());
    EXPECT_FALSE(graph->IsWide());
    EXPECT_TRUE(graph->IsLetterboxed());
    EXPECT_EQ(graph->GetScreenWidth(), 1024);
    EXPECT_EQ(graph->GetWindowWidth(), 1920);
    EXPECT_EQ(graph->GetDevice().BackBufferWidth(), 1920u);
    EXPECT_EQ(graph->GetDevice().BackBufferHeight(), 1080u);
    EXPECT_FLOAT_EQ(graph->GetLetterboxScaleX(), 1.40625f);
    EXPECT_FLOAT_EQ(graph->GetLetterboxOffsetX(), 240.0f);
    EXPECT_FLOAT_EQ(graph->GetLetterboxOffsetY(), 0.0f);

    // The game's clear colour fills the screen, not the bars.
    graph->mClearColor = kClearColour;
    ASSERT_TRUE(graph->beginScene());
    Qorv::aGDI gdi;
    gdi.mColor = 0xFFFF0000;
    gdi.DrawRect(0, 0, 16, 16, true);
    gdi.mColor = 0xFF00FF00;
    gdi.DrawRect(1024 - 16, 768 - 16, 16, 16, true);
    // Recording starts after the rectangles, so the one draw seen is the copy of the screen onto
    // the back buffer. At a scale other than 1 it is filtered.
    Qorv::Platform::Test::ClearRecordedDraws();
    Qorv::Platform::Test::RecordDraws(true);
    graph->endScene();
    Qorv::Platform::Test::RecordDraws(false);
    const auto draws = Qorv::Platform::Test::RecordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].linearFilter);

    // A back buffer position and the colour expected there.
    struct Probe {
        int32_t x, y;
        uint32_t color;
    };
    // The 16-pixel squares become 22.5 pixels wide: red spans 240 to 262.5 and green 1657.5 to
    // 1680. Probes stay a few pixels off the bar edges, at 236 and 1683, because filtering may
    // blend the pixels right at an edge.
    for (const Probe p : {Probe{0, 0, 0xFF000000}, Probe{236, 540, 0xFF000000}, Probe{1683, 540, 0xFF000000},
                          Probe{1919, 1079, 0xFF000000}, Probe{243, 3, 0xFFFF0000}, Probe{260, 19, 0xFFFF0000},
                          Probe{1676, 1076, 0xFF00FF00}, Probe{1659, 1060, 0xFF00FF00}, Probe{960, 540, kClearColour},
                          Probe{270, 30, kClearColour}})
        EXPECT_TRUE(QorvTest::ColorNear(PixelAt(p.x, p.y), p.color))
            << p.x << "," << p.y << ": " << std::hex << PixelAt(p.x, p.y);

    // A clear colour of 0 keeps the game's picture of the last frame; only the bars are cleared.
    graph->mClearColor = 0;
    // Nothing is drawn in this frame, so the red square can come only from the frame before.
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    for (const Probe p : {Probe{0, 0, 0xFF000000}, Probe{243, 3, 0xFFFF0000}, Probe{960, 540, kClearColour}})
        EXPECT_TRUE(QorvTest::ColorNear(PixelAt(p.x, p.y), p.color))
            << p.x << "," << p.y << ": " << std::hex << PixelAt(p.x, p.y);
    graph->mClearColor = kClearColour;

    // The pointer maps back through the same scale and offset; over a bar it is outside the screen.
    struct Point {
        int32_t x, y;
    };
    // Each pair is (client - offset) / scale with the fraction dropped. For x, (960 - 240) /
    // 1.40625 = 512 and (1679 - 240) / 1.40625 = 1023.3, giving 1023. Over the left bar (100 -
    // 240) / 1.40625 = -99.6, which is cut towards zero to -99.
    for (const auto& [client, screen] : {std::pair{Point{240, 0}, Point{0, 0}}, std::pair{Point{960, 540}, Point{512, 384}},
                                        std::pair{Point{1679, 1079}, Point{1023, 767}},
                                        std::pair{Point{100, 540}, Point{-99, 384}},
                                        std::pair{Point{1800, 540}, Point{1109, 384}}}) {
        int32_t x = client.x, y = client.y;
        // Converts in place. The screen here is the game's picture, not the desktop.
        graph->ClientToScreen(x, y);
        EXPECT_EQ(x, screen.x) << client.x;
        EXPECT_EQ(y, screen.y) << client.y;
    }

    // Back to a window of the screen's size, drawn directly again.
    graph->SetFullscreen(false);
    EXPECT_FALSE(graph->IsLetterboxed());
    EXPECT_EQ(graph->GetDevice().BackBufferWidth(), 1024u);
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(1023, 767), kClearColour));
    using Request = Qorv::Platform::Test::FullscreenRequest;
    // Exactly one switch to desktop full screen and one back, with no request for another mode in
    // between.
    EXPECT_EQ(Qorv::Platform::Test::FullscreenRequests(), (std::vector<Request>{Request::Desktop, Request::Off}));
}

// A 1366 x 768 screen fits its desktop exactly, yet still goes through the copy. At scale 1 point
// filtering keeps the pixels unchanged, and the game's own filter setting must be back afterwards.
TEST_F(GraphServer, WideScreenCopyAtScaleOneUsesPointFiltering)
{
    input.reset();
    graph.reset();
    UseDisplay({{1366, 768}, {1024, 768}});
    MakeServers(0, 768, true);
    ASSERT_TRUE(graph->IsWide());
    ASSERT_FLOAT_EQ(graph->GetLetterboxScaleX(), 1.0f);
    ASSERT_TRUE(graph->beginScene());
    Qorv::Platform::Test::ClearRecordedDraws();
    Qorv::Platform::Test::RecordDraws(true);
    graph->endScene();
    Qorv::Platform::Test::RecordDraws(false);
    const auto draws = Qorv::Platform::Test::RecordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FALSE(draws[0].linearFilter);
    EXPECT_TRUE(graph->IsLinearFiltering()); // the game's setting is back
}

TEST_F(GraphServer, VerticalSyncSwitchResetsTheDeviceAroundTheSurfaces)
{
    // Notes the order of the two calls: surfaces must be let go before the device is reset and
    // made again after it.
    struct Listener : Qorv::aSurfaceListener {
        std::vector<std::string> calls;
        void OnLostDevice() override { calls.push_back("lost"); }
        void OnResetDevice() override { calls.push_back("reset"); }
    } listener;
    aGraphServer::AddSurfaceListener(&listener);
    graph->SetVSync(true);
    graph->SetVSync(true); // unchanged: nothing
    // The server is handed a pointer to a local object, so it is removed before the test ends.
    aGraphServer::RemoveSurfaceListener(&listener);
    EXPECT_TRUE(graph->IsVSync());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"lost", "reset"}));
    // A frame after the reset shows that the device and its states work again.
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(5, 5), kClearColour));
}

// The work area is 560 high and can't hold a 768-high window, so the server goes full screen
// unasked. The chosen mode has index 0, which must count as a mode and not as none.
TEST_F(GraphServer, TooSmallAWorkAreaSwitchesToFullScreenEvenWithModeIndexZero)
{
    input.reset();
    graph.reset();
    UseDisplay({{1024, 768}});
    Qorv::Platform::Test::SetWorkArea(Qorv::Platform::Rect{0, 0, 800, 560});
    QorvTest::CaptureLog log;
    MakeServers();
    ASSERT_EQ(graph->GetModes().index32, 0); // sorted first
    EXPECT_TRUE(log.HasMessage(L"To low resolution, switch to fullscreen"));
    EXPECT_TRUE(graph->IsFullscreen());
    EXPECT_EQ(graph->GetWindowWidth(), 1024);
    EXPECT_FALSE(graph->IsModeFitting(1024, 768));
}

// On a black background any light pixel belongs to the text. One blue channel is enough to find
// the brightest, and the first 900 columns must stay black, so the text keeps to its 32-pixel
// strip.
TEST_F(GraphServer, FrameRateTextIsDrawnInWhiteAtTheRightEdge)
{
    graph->mClearColor = 0xFF000000;
    graph->mShowFps = true;
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    EXPECT_EQ(graph->mFpsTextX, 1024 - 32);
    const auto pixels = graph->GetDevice().ReadPixels(1024 - 32, 0, 32, 20);
    const auto brightest = *std::max_element(pixels.begin(), pixels.end(), [](uint32_t a, uint32_t b) {
        return (a & 0xFF) < (b & 0xFF);
    });
    EXPECT_GT(brightest & 0xFF, 0x80u);
    const auto left = graph->GetDevice().ReadPixels(0, 0, 900, 20);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; }));
}

TEST_F(GraphServer, WideScreenTargetThatCannotBeMadeFallsBackToTheStandardScreen)
{
    input.reset();
    graph.reset();
    UseDisplay({{1920, 1080}, {1024, 768}});
    // 32-bit modes only: too narrow a window then stays a window (the switch needs both depths).
    Qorv::Platform::Test::SetModes(std::vector<Qorv::Platform::DisplayMode>{
        {1920, 1080, 60, Qorv::Platform::FORMAT_X8R8G8B8, 0}, {1024, 768, 60, Qorv::Platform::FORMAT_X8R8G8B8, 1}});
    QorvTest::CaptureLog log;
    // Wider than any texture may be: the wide-screen target fails. No mode is 20000 wide: the mode is
    // the desktop's.
    MakeServers(20000, 768);
    EXPECT_TRUE(log.HasError(L"aGraphServer. Failed to create texture (1920x1080) for wide screen support.("));
    EXPECT_FALSE(graph->IsWide());
    EXPECT_EQ(graph->GetScreenWidth(), 1024);
    EXPECT_EQ(graph->GetScreenHeight(), 768);
    EXPECT_EQ(graph->GetWindowWidth(), 1024);
    EXPECT_EQ(graph->GetWindowHeight(), 768);
    EXPECT_EQ(graph->GetClippingRegion().width, 1024);
    EXPECT_EQ(graph->GetModeWidth(), 1024);
    EXPECT_EQ(graph->GetDevice().BackBufferWidth(), 1024u);

    graph->mClearColor = kClearColour;
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    // The far corner is the first place to stay unpainted if some size were still wrong.
    EXPECT_TRUE(QorvTest::ColorNear(PixelAt(1023, 767), kClearColour));
}

TEST_F(GraphServer, WindowIconComesFromAPictureFileAndABadOneIsLogged)
{
    const auto png = QorvTest::MakePng(3, 2, std::vector<uint32_t>(6, 0xFF102030u));
    temp.Write("home/icon.png", std::string(png.begin(), png.end()));
    // Begins like a PNG signature and then breaks off, so it fails in decoding, while the missing
    // file fails at opening.
    temp.Write("home/broken.png", "\x89PNG not really");
    Qorv::aFileSystem::aFSCore files;
    // The icon paths use the "home:" prefix, which needs a running file system.
    files.Init();
    EXPECT_TRUE(graph->SetWindowIcon(Qorv::aFileSystem::aPath(L"home:icon.png")));
    EXPECT_EQ(graph->GetWindow().IconSize().x, 3);
    EXPECT_EQ(graph->GetWindow().IconSize().y, 2);
    for (const wchar_t* bad : {L"home:broken.png", L"home:missing.png"}) {
        QorvTest::CaptureLog log;
        EXPECT_FALSE(graph->SetWindowIcon(Qorv::aFileSystem::aPath(bad)));
        EXPECT_TRUE(log.HasError(L"aGraphServer::SetWindowIcon(). Error, icon \"")) << bad;
        EXPECT_EQ(graph->GetWindow().IconSize().x, 3); // the earlier icon stays
    }
    files.Shutdown();
}
