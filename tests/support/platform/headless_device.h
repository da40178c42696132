/*
 * Gives each test its own small window and render device, so it can draw textured sprites and read
 * the resulting pixels back. SetUp creates the window before the device, which is created on it;
 * if either assertion fails, the test body is skipped but TearDown still runs.
 */
#pragma once
// A hidden window with a render device on the offscreen video driver, for pixel tests.
#include "platform/display/render_device.h"
#include "platform/testing/display_hooks.h"
#include "platform/display/window.h"
#include "platform/system/last_error.h"
#include "support/color_near.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace QorvTest {

class HeadlessDevice : public ::testing::Test {
protected:
    static constexpr uint32_t kWidth = 64;
    static constexpr uint32_t kHeight = 48;

    void SetUp() override
    {
        // The last argument 0 keeps a driver already set in the environment; SDL reads the
        // variable when its video starts, so this must precede Create.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = std::make_unique<Qorv::Platform::Window>();
        ASSERT_TRUE(window->Create(L"test", {0, 0, kWidth, kHeight}, Qorv::Platform::WindowStyle::Framed, nullptr))
            << Qorv::Platform::LastError();
        device = std::make_unique<Qorv::Platform::RenderDevice>();
        Qorv::Platform::PresentParams params;
        params.width = kWidth;
        params.height = kHeight;
        ASSERT_EQ(device->Create(*window, params), Qorv::Platform::D3D_OK);
        device->SetBlendEnabled(true);
        // Source-over blending: white with alpha 0x80 over black reads back as about 0x80 per
        // colour channel.
        device->SetBlend(Qorv::Platform::BlendFactor::SrcAlpha, Qorv::Platform::BlendFactor::InvSrcAlpha);
    }

    void TearDown() override
    {
        Qorv::Platform::Test::RecordDraws(false);
        Qorv::Platform::Test::ClearRecordedDraws();
        // The device goes before the window it was created on; reset also accepts the null
        // pointers left by a failed SetUp.
        device.reset();
        window.reset();
    }

    uint32_t PixelAt(int32_t x, int32_t y)
    {
        const std::vector<uint32_t> p = device->ReadPixels(x, y, 1, 1);
        // A failed read yields this marker, so a comparison with any other colour fails instead of
        // indexing an empty vector.
        return p.empty() ? 0xDEADBEEF : p[0];
    }

    // Solid texture of one colour.
    static std::unique_ptr<Qorv::Platform::Texture> Solid(uint32_t argb, uint32_t w = 8, uint32_t h = 8)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, argb);
        auto t = std::make_unique<Qorv::Platform::Texture>();
        // On a little-endian machine 0xAARRGGBB lies in memory as B, G, R, A, hence this order.
        t->CreateFromPixels(w, h, pixels.data(), Qorv::Platform::PixelOrder::BGRA);
        return t;
    }

    void DrawAt(Qorv::Platform::Texture& t, float x, float y, uint32_t color = 0xFFFFFFFF, float scale = 1.0f)
    {
        Qorv::Platform::SpriteDraw s;
        s.texture = &t;
        s.x = x;
        s.y = y;
        s.scaleX = s.scaleY = scale;
        s.color = color;
        device->DrawSprite(s);
    }

    std::unique_ptr<Qorv::Platform::Window> window;
    std::unique_ptr<Qorv::Platform::RenderDevice> device;
};

} // namespace QorvTest
