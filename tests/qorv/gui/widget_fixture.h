#pragma once
// Helpers of the widget tests: a layout loaded and initialised in one call, widgets found as their
// class, a monospaced test font, pictures drawn by a function, and mouse and key arguments.
#include "gui_fixture.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiwidget.h"

#include "platform/testing/display_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorvTest {

// Loads the layout text below "gui:" and initialises every widget, as the game does after a Load.
inline void LoadLayout(GuiFiles& files, const std::string& text)
{
    files.Load("test.agui", text);
    files.server->InitializeWidgets();
}

template <class T>
T* FindAs(const GuiFiles& files, const std::wstring& name)
{
    auto* widget = dynamic_cast<T*>(files.Find(name));
    EXPECT_NE(widget, nullptr) << "no widget of that class named " << std::string(name.begin(), name.end());
    return widget;
}

// The font "mono" of the shared group, for layouts' font lists ("fontlist { Mono mono }"): every
// printable ASCII character, the Cyrillic letters and the numero sign 6 x 10 pixels, the caret bar '|'
// 2 x 10, the zero-width space (U+200B) 0 wide, no spacing. With a texture (graphics server needed) glyphs draw from the image "monoglyphs":
// characters as a white block 5 wide and a transparent column, the blank transparent, '|' white.
inline Qorv::aFont* AddMonoFont(GuiFiles& files, bool withTexture)
{
    if (withTexture) {
        auto glyphs = std::make_shared<Qorv::aImage>(14, 10);
        Qorv::aImage::LockInfo info;
        EXPECT_TRUE(glyphs->lock(info));
        for (uint32_t y = 0; y < 10; ++y)
            for (uint32_t x = 0; x < 14; ++x)
                info.SetColorAt(x, y, x < 5 || x >= 12 ? 0xFFFFFFFFu : 0u);
        glyphs->unlock();
        files.resources.AddResource(L"monoglyphs", L"", glyphs);
    }
    std::string text = withTexture ? "[General]\nTexture=monoglyphs.png\n" : "[General]\n";
    text += "CharSpacing=0\nLineSpacing=0\n[Charlist]\n20=6 0 6 10 0 0\n7C=12 0 2 10 0 0\n";
    const auto glyph = [&text](unsigned code) {
        char line[32];
        std::snprintf(line, sizeof line, "%X=0 0 6 10 0 0\n", code);
        text += line;
    };
    for (unsigned code = 0x21; code <= 0x7E; ++code)
        if (code != 0x7C) glyph(code);
    for (unsigned code = 0x401; code <= 0x451; ++code)
        glyph(code);
    glyph(0x2116);
    text += "200B=0 0 0 10 0 0\n";
    files.temp.Write("mono.font", text);
    auto font = std::make_shared<Qorv::aFont>();
    EXPECT_TRUE(font->LoadFromFile(Qorv::aFileSystem::aPath(L"gui:mono.font"), L"", nullptr, nullptr));
    files.resources.AddResource(L"mono", L"", font);
    files.log.Clear();
    return font.get();
}

// A picture of width x height whose pixel (x, y) is colour(x, y), as the "Image" resource name of the
// shared group (graphics server needed).
inline std::shared_ptr<Qorv::aImage> AddPicture(GuiFiles& files, const std::wstring& name, uint32_t width,
                                                uint32_t height, const std::function<uint32_t(int, int)>& colour)
{
    auto image = std::make_shared<Qorv::aImage>(width, height);
    Qorv::aImage::LockInfo info;
    EXPECT_TRUE(image->lock(info));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            info.SetColorAt(x, y, colour(static_cast<int>(x), static_cast<int>(y)));
    image->unlock();
    files.resources.AddResource(name, L"", image);
    return image;
}

inline Qorv::GUI::MouseEventArgs MouseArgs(Qorv::GUI::Widget* widget, int32_t button, int32_t x = 0, int32_t y = 0,
                                           int32_t dx = 0, int32_t dy = 0)
{
    Qorv::GUI::MouseEventArgs args(widget);
    args.button = button;
    args.x = x;
    args.y = y;
    args.dx = dx;
    args.dy = dy;
    return args;
}

inline Qorv::GUI::KeybEventArgs KeyArgs(Qorv::GUI::Widget* widget, uint32_t scanCode, wchar_t character,
                                        uint32_t modifiers = 0)
{
    Qorv::GUI::KeybEventArgs args(widget);
    args.scanCode = scanCode;
    args.character = static_cast<uint16_t>(character);
    args.modifiers = modifiers;
    return args;
}

// One textured quad as drawn: its screen rectangle, the texel of its top-left corner in the texture of
// the given picture, and its colour.
struct DrawnSprite {
    Qorv::aShortRect screen;
    int32_t texelX = 0;
    int32_t texelY = 0;
    uint32_t color = 0;
};

// The textured quads that draw() makes inside a scene (positions rounded to whole pixels).
inline std::vector<DrawnSprite> RecordSprites(Qorv::aGraphServer& graph, const Qorv::aImage* picture,
                                              const std::function<void()>& draw)
{
    namespace Hooks = Qorv::Platform::Test;
    Hooks::ClearRecordedDraws();
    Hooks::RecordDraws(true);
    EXPECT_TRUE(graph.beginScene());
    draw();
    graph.endScene();
    Hooks::RecordDraws(false);
    const Qorv::aTextureInfo* info = picture ? picture->GetTextureInfo() : nullptr;
    std::vector<DrawnSprite> sprites;
    for (const auto& call : Hooks::RecordedDraws()) {
        if (call.kind != Hooks::DrawCall::Kind::Sprite) continue;
        const auto& v = call.vertices;
        const auto round = [](float f) { return static_cast<int32_t>(f + (f < 0 ? -0.5f : 0.5f)); };
        DrawnSprite sprite;
        sprite.screen = {static_cast<int16_t>(round(v[0].x)), static_cast<int16_t>(round(v[0].y)),
                         static_cast<uint16_t>(round(v[3].x - v[0].x)), static_cast<uint16_t>(round(v[3].y - v[0].y))};
        if (info) {
            sprite.texelX = round(v[0].u * info->textureWidth);
            sprite.texelY = round(v[0].v * info->textureHeight);
        }
        sprite.color = v[0].color;
        sprites.push_back(sprite);
    }
    Hooks::ClearRecordedDraws();
    return sprites;
}

// Counts the launches of one event of a widget.
inline std::shared_ptr<int> CountEvent(Qorv::GUI::Widget* widget, const std::wstring& event)
{
    auto count = std::make_shared<int>(0);
    widget->SubscribeEvent(event, [count](const Qorv::GUI::EventArgs&) {
        ++*count;
        return false;
    });
    return count;
}

} // namespace QorvTest
