// The standard draw sequence of scene objects, seen through the recorded draw calls, and one picture
// drawn headless with a stencil shape. The reference picture beside this file was made by the last
// test (run once with QORV_WRITE_REFERENCE=1) after every pixel had passed the model it states.
#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/Objects/SpyObjText.h"
#include "game/SpyGame/Items/Objects/SpyObjTiledImage.h"
#include "support/reference_picture.h"

#include "objects_test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Qorv::Platform::BlendFactor;
using Qorv::Platform::Test::DrawCall;
using SpyTest::LoadObject;

class ObjectDraw : public SpyTest::ObjectsEngine {};

// Beside this file (the build names the item tests' folder, this file's parent).
std::filesystem::path ReferencePath(const std::string& name)
{
    return std::filesystem::path(QORV_TEST_DIR) / "Objects" / name;
}

struct Pass {
    BlendFactor src;
    BlendFactor dest;
    bool stencil;
    std::uint32_t color;
    float width;
};

void ExpectPasses(const std::vector<DrawCall>& draws, const std::vector<Pass>& passes)
{
    ASSERT_EQ(draws.size(), passes.size());
    for (std::size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        const DrawCall& draw = draws[i];
        ASSERT_EQ(draw.vertices.size(), 4u);
        EXPECT_EQ(draw.src, passes[i].src);
        EXPECT_EQ(draw.dest, passes[i].dest);
        EXPECT_EQ(draw.stencil, passes[i].stencil);
        EXPECT_EQ(draw.vertices[0].color, passes[i].color) << std::hex << draw.vertices[0].color;
        EXPECT_FLOAT_EQ(draw.vertices[1].x - draw.vertices[0].x, passes[i].width);
    }
}

TEST_F(ObjectDraw, BlendModeAndStencilSwitchWrapThePictureDraw)
{
    AddImage(L"pic", 4, 4, [](int, int) { return 0xFFFF0000u; });
    const Pass normal{BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, false, 0x80FFFFFF, 8.0f};
    Pass additive = normal;
    additive.dest = BlendFactor::One;
    Pass stencilTest = normal;
    stencilTest.stencil = true;
    const Pass stencilWrite{BlendFactor::Zero, BlendFactor::One, true, 0xFFFFFFFF, 8.0f};
    const auto with = [](Pass pass, auto change) {
        change(pass);
        return pass;
    };
    struct Case {
        std::uint32_t outerMode;
        std::string keys;
        bool unscaled;
        float alpha;
        std::vector<Pass> passes;
    };
    const std::vector<Case> cases = {
        {0, "", false, 1.0f, {normal}},
        {0, "BlendMode=1", false, 1.0f, {additive}},
        {0, "BlendMode=3", false, 1.0f, {normal, stencilWrite}}, // drawn, then written into the stencil
        {1, "BlendMode=3", false, 1.0f, {additive}},             // an outer mode wins: one pass in it
        {0, "EnableStencil=1", false, 1.0f, {stencilTest}},
        {0, "EnableStencil=1", true, 1.0f, {with(normal, [](Pass& p) { p.width = 4.0f; })}},
        {0, "BlendMode=3", true, 1.0f,
         {with(normal, [](Pass& p) { p.width = 4.0f; }),
          with(stencilWrite, [](Pass& p) { p.width = 4.0f, p.color = 0x80FFFFFF; })}},
        {0, "", false, 0.5f, {with(normal, [](Pass& p) { p.color = 0x40FFFFFF; })}},
        {0, "", false, 2.0f, {normal}}, // an alpha above 1 never carries out of the alpha byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + " outer " + std::to_string(c.outerMode) + (c.unscaled ? " unscaled" : "") + " alpha " +
                     std::to_string(c.alpha));
        auto object = LoadObject<CSpyObjImage>("Image=pic\nColor=0x80ffffff\nZoomX=2\nZoomY=2\n" + c.keys);
        object->InitResources(true);
        object->Reset();
        object->SetUnscaled(c.unscaled);
        object->SetAlpha(c.alpha);
        const auto draws = Record([&] {
            graph->SetRenderMode(c.outerMode);
            object->Draw();
            EXPECT_EQ(graph->GetRenderMode(), c.outerMode);
            EXPECT_FALSE(graph->IsStencilEnabled());
        });
        ExpectPasses(draws, c.passes);
    }
}

TEST_F(ObjectDraw, TextBoxWithoutPictureIsFilledInTheObjectColour)
{
    struct Case {
        std::string keys;
        std::uint32_t color;
    };
    const std::vector<Case> cases = {
        {"", 0xFFFFFFFF}, // opaque white by default
        {"Color=0x00000000", 0x00000000},
        {"Color=0xff123456\nEnableStencil=1", 0xFF123456},
    };
    for (const Case& c : cases) {
        auto object = LoadObject<CSpyObjText>("Width=30\nHeight=20\n" + c.keys);
        object->InitResources(true);
        object->Reset();
        const auto draws = Record([&] { object->Draw(); });
        const bool stencil = c.keys.find("EnableStencil") != std::string::npos;
        ExpectPasses(draws, {{BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, stencil, c.color, 30.0f}});
        EXPECT_FLOAT_EQ(draws[0].vertices[2].y - draws[0].vertices[0].y, 20.0f);
    }
}

TEST_F(ObjectDraw, StencilShapeLimitsTheObjectsDrawnWithTheStencilTest)
{
    // A shape whose left half is opaque green writes the stencil in blend mode 3; a half-transparent blue
    // square with the stencil test shows only over that half; a red picture without it shows anywhere.
    AddImage(L"shape", 16, 16, [](int x, int) { return x < 8 ? 0xFF00FF00u : 0x0000FF00u; });
    AddImage(L"blue", 32, 32, [](int, int) { return 0xFF0000FFu; });
    AddImage(L"red", 4, 4, [](int, int) { return 0xFFFF0000u; });
    auto shape = LoadObject<CSpyObjImage>("Image=shape\nX=8\nY=8\nBlendMode=3");
    auto over = LoadObject<CSpyObjImage>("Image=blue\nEnableStencil=1\nColor=0x80ffffff");
    auto free = LoadObject<CSpyObjImage>("Image=red\nX=28");
    for (CSpyObject* object : {static_cast<CSpyObject*>(shape.get()), static_cast<CSpyObject*>(over.get()),
                               static_cast<CSpyObject*>(free.get())}) {
        object->InitResources(true);
        object->Reset();
    }
    const auto pixels = Render([&] {
        shape->Draw();
        over->Draw();
        free->Draw();
    }, 0, 0, 32, 32);
    QorvTest::ComparePicture(pixels, 32, 32, [](int x, int y) -> std::uint32_t {
        if (x >= 8 && x < 16 && y >= 8 && y < 24)
            return 0xFF007F80; // half blue over the green
        if (x >= 28 && y < 4)
            return 0xFFFF0000;
        return 0xFF000000;
    }, ReferencePath("SpyObjectDraw_stencil.png"));
}

} // namespace
