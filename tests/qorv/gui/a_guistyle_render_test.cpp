// Styles drawn headless and read back. The reference picture beside this file was made by this test
// (run once with QORV_WRITE_REFERENCE=1) after every pixel had matched the model the test states; it
// guards the drawing from then on.
#include "gui_fixture.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guistyle.h"
#include "qorv/gui/a_guiwidgetfactory.h"

#include "platform/testing/display_hooks.h"

#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Qorv::GUI;
namespace Hooks = Qorv::Platform::Test;

namespace {

// A window drawn with the style "Frame", darkened as the pointer's hover fade rises (white to 50% grey).
class FramedWindow : public Widget {
public:
    using Widget::Widget;
    void Draw() override
    {
        const Style* style = Server::GetSingletonPtr()->GetStyle(L"Frame");
        const auto tint = static_cast<uint32_t>(255.0f - 127.0f * GetHoverFade() + 0.5f);
        const Qorv::aShortRect r = GetScreenRect();
        style->Draw(r.x, r.y, r.width, r.height, 0xFF000000u | tint << 16 | tint << 8 | tint);
    }
};
QORV_GUI_REGISTER_WIDGET(L"framedwindow", FramedWindow);

using Qorv::aShortRect;

// The style's picture: nine 10 x 10 cells, cell (cx, cy) with red 60 + 60 cx + 20 cy and, per pixel
// (i, j) of the cell, green 20 i and blue 20 j, so every drawn pixel tells which source pixel it shows.
uint32_t SourcePixel(int cx, int cy, int i, int j)
{
    const uint32_t red = 60 + 60 * cx + 20 * cy;
    return 0xFF000000u | red << 16 | static_cast<uint32_t>(20 * i) << 8 | static_cast<uint32_t>(20 * j);
}

std::shared_ptr<Qorv::aImage> MakeCells(uint32_t width, uint32_t height)
{
    auto image = std::make_shared<Qorv::aImage>(width, height);
    Qorv::aImage::LockInfo info;
    EXPECT_TRUE(image->lock(info));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            info.SetColorAt(x, y, SourcePixel(std::min(x / 10, 2u), std::min(y / 10, 2u), x % 10, y % 10));
    image->unlock();
    return image;
}

uint32_t Tinted(uint32_t argb, uint32_t tint)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((argb >> shift) & 0xFF) * tint + 127) / 255 << shift;
    return out;
}

// What a 100 x 60 window at (20, 20) shows with corners unscaled, edges stretched (top and bottom x8,
// sides x4) and the interior tiled; black around it.
uint32_t Model(int x, int y, uint32_t tint)
{
    const int wx = x - 20, wy = y - 20;
    if (wx < 0 || wy < 0 || wx >= 100 || wy >= 60) return 0xFF000000u;
    const auto column = [](int d) { return d < 10 ? std::pair{0, d} : d >= 90 ? std::pair{2, d - 90} : std::pair{1, -1}; };
    const auto row = [](int d) { return d < 10 ? std::pair{0, d} : d >= 50 ? std::pair{2, d - 50} : std::pair{1, -1}; };
    auto [cx, i] = column(wx);
    auto [cy, j] = row(wy);
    if (cx == 1) i = cy == 1 ? (wx - 10) % 10 : (wx - 10) / 8; // interior tiles, top and bottom stretch
    if (cy == 1) j = cx == 1 ? (wy - 10) % 10 : (wy - 10) / 4; // sides stretch
    return Tinted(SourcePixel(cx, cy, i, j), tint);
}

class GuiStyle : public QorvTest::GuiEngine {
protected:
    void SetUp() override
    {
        GuiEngine::SetUp();
        files->resources.AddResource(L"cells", L"gui", MakeCells(30, 30));
        files->resources.AddResource(L"odd", L"gui", MakeCells(31, 32));
    }
    void TearDown() override
    {
        Hooks::RecordDraws(false);
        Hooks::ClearRecordedDraws();
        GuiEngine::TearDown();
    }

    // The sprite rectangles (x, y, width, height on screen) one style draw makes; mirrored tells which
    // of them were drawn left-right mirrored.
    std::vector<aShortRect> DrawnRects(const std::string& style, const aShortRect& where, uint32_t color = 0xFFFFFFFF)
    {
        mirrored.clear();
        files->Load(style + ".agui", "style " + style + "\n{\n" + styleText + "}\n");
        Hooks::ClearRecordedDraws();
        Hooks::RecordDraws(true);
        EXPECT_TRUE(graph->beginScene());
        files->server->GetStyle(std::wstring(style.begin(), style.end()))->Draw(where.x, where.y, where.width, where.height, color);
        graph->endScene();
        Hooks::RecordDraws(false);
        std::vector<aShortRect> rects;
        for (const auto& draw : Hooks::RecordedDraws()) {
            if (draw.kind != Hooks::DrawCall::Kind::Sprite) continue;
            const auto& v = draw.vertices;
            const float left = std::min(v[0].x, v[3].x);
            rects.push_back({static_cast<int16_t>(left + 0.5f), static_cast<int16_t>(v[0].y + 0.5f),
                             static_cast<uint16_t>(std::abs(v[3].x - v[0].x) + 0.5f),
                             static_cast<uint16_t>(v[3].y - v[0].y + 0.5f)});
            mirrored.push_back(v[3].x < v[0].x);
        }
        return rects;
    }

    std::string styleText;
    std::vector<bool> mirrored;
};

} // namespace

TEST_F(GuiStyle, StyledWindowWithHoverFadeMatchesTheReferencePicture)
{
    files->Load("window.agui", R"(style Frame
{
  Image cells:gui
  AutoSlice all
  EdgeGlobal stretch
  FillType tile
}
framedwindow Window
{
  AreaRect 20 20 100 60
  FadeInTime 0.4
}
)");
    files->server->InitializeWidgets();
    Hooks::SetCursorPos(Qorv::Platform::Point{60, 50});
    for (int frame = 0; frame < 4; ++frame) { // 0.2 s over the window: half faded in
        input->Update();
        files->server->Update(0.05f);
    }
    ASSERT_FLOAT_EQ(files->Find(L"Window")->GetHoverFade(), 0.5f);

    graph->mClearColor = 0xFF000000u;
    ASSERT_TRUE(graph->beginScene());
    graph->SetLinearFiltering(false);
    files->server->Render();
    graph->endScene();
    constexpr uint32_t kW = 140, kH = 100;
    const std::vector<uint32_t> pixels = graph->GetDevice().ReadPixels(0, 0, kW, kH);

    const auto tint = static_cast<uint32_t>(255.0f - 127.0f * files->Find(L"Window")->GetHoverFade() + 0.5f);
    QorvTest::ComparePicture(pixels, kW, kH, [tint](int x, int y) { return Model(x, y, tint); },
                             std::filesystem::path(QORV_TEST_DIR) / "a_guistyle_hover.png");
}

TEST_F(GuiStyle, AutoSliceCutsThreeEqualCellsAndDropsTheRest)
{
    styleText = "Image odd:gui\nAutoSlice ALL\nEdgeGlobal none\nFillType none\n";
    DrawnRects("Odd", {0, 0, 30, 30});
    const Style* style = files->server->GetStyle(L"Odd");
    const std::vector<std::pair<Style::Piece, aShortRect>> pieces = {
        {Style::TopLeft, {0, 0, 10, 10}},   {Style::Top, {10, 0, 10, 10}},      {Style::TopRight, {20, 0, 10, 10}},
        {Style::Left, {0, 10, 10, 10}},     {Style::Interior, {10, 10, 10, 10}}, {Style::Right, {20, 10, 10, 10}},
        {Style::BottomLeft, {0, 20, 10, 10}}, {Style::Bottom, {10, 20, 10, 10}}, {Style::BottomRight, {20, 20, 10, 10}},
    };
    for (const auto& [piece, rect] : pieces)
        EXPECT_EQ(style->GetPiece(piece), rect) << piece;
}

TEST_F(GuiStyle, PiecesAreDrawnWhereTheFrameRulesPutThem)
{
    // 10-pixel corners and edges of a 30 x 30 picture, the interior stretched: a 100 x 50 frame at
    // (5, 7) has its interior at (15, 17) scaled (8, 3), then edges, then corners.
    styleText = "Image cells:gui\nAutoSlice all\nEdgeGlobal stretch\nFillType stretch\n";
    EXPECT_EQ(DrawnRects("Full", {5, 7, 100, 50}),
              (std::vector<aShortRect>{{15, 17, 80, 30}, {15, 7, 80, 10}, {15, 47, 80, 10}, {5, 17, 10, 30},
                                       {95, 17, 10, 30}, {5, 7, 10, 10}, {95, 7, 10, 10}, {5, 47, 10, 10},
                                       {95, 47, 10, 10}}));
    // Narrower than its two top corners: no top or bottom edge, the corners overlap, and the interior,
    // 5 pixels too narrow, is drawn mirrored from x 10 back to x 5 (scale -0.5).
    EXPECT_EQ(DrawnRects("Full", {0, 0, 15, 40}),
              (std::vector<aShortRect>{{5, 10, 5, 20}, {0, 10, 10, 20}, {5, 10, 10, 20}, {0, 0, 10, 10},
                                       {5, 0, 10, 10}, {0, 30, 10, 10}, {5, 30, 10, 10}}));
    EXPECT_EQ(mirrored, (std::vector<bool>{true, false, false, false, false, false, false}));
    // Tiled, an interior of negative size holds no tile.
    styleText = "Image cells:gui\nAutoSlice all\nEdgeGlobal stretch\nFillType tile\n";
    EXPECT_EQ(DrawnRects("Tiled", {0, 0, 15, 40}).size(), 6u);
    EXPECT_TRUE(DrawnRects("Full", {0, 0, 100, 50}, 0x00FFFFFF).empty());
    EXPECT_EQ(DrawnRects("Full", {0, 0, 100, 50}, 0x01FFFFFF).size(), 9u);
}

TEST_F(GuiStyle, MissingTypeWordsAreLoggedAndDrawNoEdges)
{
    styleText = "Image cells:gui\nTopLeft 0 0 10 10\nInterior 10 10 10 10\nTop 10 0 10 10\nFillType Tile\n";
    files->log.Clear();
    EXPECT_EQ(DrawnRects("Bare", {0, 0, 30, 30}), (std::vector<aShortRect>{{0, 0, 10, 10}, {10, 0, 10, 10},
                                                                           {20, 0, 10, 10}, {0, 10, 10, 10},
                                                                           {10, 10, 10, 10}, {20, 10, 10, 10},
                                                                           {0, 20, 10, 10}, {10, 20, 10, 10},
                                                                           {20, 20, 10, 10}, {0, 0, 10, 10}}));
    EXPECT_EQ(files->log.errors, std::vector<std::wstring>(4, L"Style::MakeFromScript - invalid name = "));
    EXPECT_EQ(files->server->GetStyle(L"Bare")->GetPiece(Style::Top), (aShortRect{})); // edge of type none: not read
    styleText = "Image nothing\n";
    EXPECT_TRUE(DrawnRects("Empty", {0, 0, 30, 30}).empty());
    EXPECT_TRUE(files->log.HasError(L"Can't find image nothing for style!"));
}
