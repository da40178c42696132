// The widget gallery (a_guigallery.agui beside this file) driven as the game runs it: pointer, wheel,
// buttons and keys injected through the platform layer and routed by the GUI server frame by frame,
// then rendered headless and read back. Each picture is checked against the model the test paints and
// against its reference picture (a_guigallery_*.png, written by a run with QORV_WRITE_REFERENCE=1 after
// the model check had passed).
#include "widget_fixture.h"
#include "qorv/gui/a_guieditbox.h"
#include "qorv/gui/a_guislider.h"
#include "qorv/gui/a_guistatictext.h"

#include "platform/testing/display_hooks.h"

#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace Qorv::GUI;
namespace Inject = Qorv::Platform::Test;

namespace {

const std::filesystem::path kHere = std::filesystem::path(QORV_TEST_DIR);

// Colours of the gallery's pictures.
constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGlyphs[4] = {0xFFC03030u, 0xFF30C030u, 0xFF3030C0u, 0xFF808080u}; // normal, pushed, hover, disabled
constexpr uint32_t kBox = 0xFFE0E0E0u, kMark = 0xFF202020u, kTrack = 0xFF606060u, kThumb = 0xFFFFFF00u,
                   kIncrease = 0xFF00FFFFu, kBar = 0xFFFF00FFu, kFrameEdge = 0xFFB0B000u, kFrameInside = 0xFF004080u,
                   kBadge = 0xFF8000FFu, kGreen = 0xFF00FF00u, kRed = 0xFFFF0000u;

// The expected picture, painted as the widgets draw: solid rectangles blended over what lies below.
class Canvas {
public:
    Canvas(int width, int height) : mWidth(width), mHeight(height), mPixels(static_cast<std::size_t>(width * height), kBlack) {}

    void Fill(int x, int y, int w, int h, uint32_t argb)
    {
        const uint32_t a = argb >> 24;
        for (int j = std::max(0, y); j < std::min(mHeight, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(mWidth, x + w); ++i) {
                uint32_t& out = mPixels[static_cast<std::size_t>(j * mWidth + i)];
                uint32_t blended = 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const uint32_t s = (argb >> shift) & 0xFF, d = (out >> shift) & 0xFF;
                    blended |= ((s * a + d * (255 - a) + 127) / 255) << shift;
                }
                out = blended;
            }
    }
    // Mono glyphs: a 5-pixel block per character but the blank, 6 pixels apart.
    void Text(int x, int y, const std::wstring& text, uint32_t argb)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] != L' ') Fill(x + 6 * static_cast<int>(i), y, 5, 10, argb);
    }
    uint32_t At(int x, int y) const { return mPixels[static_cast<std::size_t>(y * mWidth + x)]; }

private:
    int mWidth, mHeight;
    std::vector<uint32_t> mPixels;
};

class GuiGallery : public QorvTest::GuiEngine {
protected:
    void SetUp() override
    {
        GuiEngine::SetUp();
        const auto solid = [this](const wchar_t* name, uint32_t w, uint32_t h, uint32_t argb) {
            QorvTest::AddPicture(*files, name, w, h, [argb](int, int) { return argb; });
        };
        QorvTest::AddPicture(*files, L"glyphs", 40, 80, [](int, int y) { return kGlyphs[y / 20]; });
        const uint32_t boxes[4] = {kBox, 0xFFA0A0A0u, 0xFFC0C0FFu, 0xFF606060u};
        QorvTest::AddPicture(*files, L"box", 12, 48, [boxes](int, int y) { return boxes[y / 12]; });
        solid(L"mark", 6, 6, kMark);
        solid(L"track", 100, 2, kTrack);
        solid(L"thumbpic", 10, 20, kThumb);
        solid(L"incpic", 10, 20, kIncrease);
        solid(L"barpic", 10, 10, kBar);
        solid(L"badgepic", 10, 10, kBadge);
        QorvTest::AddPicture(*files, L"framepic", 9, 9, [](int x, int y) {
            return x < 3 || x > 5 || y < 3 || y > 5 ? kFrameEdge : kFrameInside;
        });
        QorvTest::AddMonoFont(*files, true);
        std::ifstream layout(kHere / "a_guigallery.agui");
        std::stringstream text;
        text << layout.rdbuf();
        QorvTest::LoadLayout(*files, text.str());
        ASSERT_TRUE(files->log.errors.empty()) << std::string(files->log.errors[0].begin(), files->log.errors[0].end());
        graph->mClearColor = kBlack;
    }

    void Frame(const std::function<void()>& input = [] {})
    {
        input();
        this->input->Update();
        files->server->Update(0.02f);
    }
    void MoveTo(int x, int y)
    {
        Frame([x, y] { Inject::SetCursorPos(Qorv::Platform::Point{x, y}); });
    }
    void Click()
    {
        Frame([] { Inject::InjectButton(0, true); });
        Frame([] { Inject::InjectButton(0, false); });
    }
    void Key(uint8_t code, bool shift = false)
    {
        Frame([code, shift] {
            if (shift) Inject::InjectKey(42, true);
            Inject::InjectKey(code, true);
        });
        Frame([code, shift] {
            Inject::InjectKey(code, false);
            if (shift) Inject::InjectKey(42, false);
        });
    }

    std::vector<uint32_t> Render(int x, int y, int w, int h)
    {
        EXPECT_TRUE(graph->beginScene());
        graph->SetLinearFiltering(false);
        files->server->Render();
        graph->endScene();
        return graph->GetDevice().ReadPixels(x, y, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    }
};

} // namespace

// The glyph-strip button at rest, under the pointer, pressed and disabled, side by side.
TEST_F(GuiGallery, ImageButtonShowsItsFourStateGlyphs)
{
    constexpr int kW = 40, kH = 20;
    std::vector<uint32_t> strip(static_cast<std::size_t>(4 * kW * kH));
    const auto capture = [&](int slot) {
        const std::vector<uint32_t> pixels = Render(10, 10, kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                strip[static_cast<std::size_t>(y * 4 * kW + slot * kW + x)] = pixels[static_cast<std::size_t>(y * kW + x)];
    };
    MoveTo(300, 190);
    capture(0);
    MoveTo(30, 20);
    capture(2);
    Frame([] { Inject::InjectButton(0, true); });
    capture(1);
    Frame([] { Inject::InjectButton(0, false); });
    files->Find(L"Btn")->SetEnabled(false);
    capture(3);
    QorvTest::ComparePicture(strip, 4 * kW, kH, [](int x, int) { return kGlyphs[x / kW]; },
                             kHere / "a_guigallery_button.png");
}

TEST_F(GuiGallery, DrivenGalleryMatchesItsReferencePicture)
{
    MoveTo(15, 45); // the check box
    Click();
    MoveTo(35, 65); // the second radio button
    Click();
    MoveTo(120, 90); // the slider's increase button, five times
    for (int i = 0; i < 5; ++i)
        Click();
    // Two wheel steps down the story: its first layout asked its bar for 0 while the document was still
    // empty (shorter than the page), which stored the negative range; the first step takes it to 0.
    MoveTo(160, 20);
    Frame([] { Inject::InjectWheel(-1); });
    Frame([] { Inject::InjectWheel(-1); });
    MoveTo(225, 45); // the window, 5 pixels into it, dragged by 10 and 90
    Frame([] { Inject::InjectButton(0, true); });
    MoveTo(230, 70);
    MoveTo(235, 135);
    Frame([] { Inject::InjectButton(0, false); });
    MoveTo(20, 115); // the edit box: focus, "abcd" typed in capitals, two characters selected backwards
    Click();
    for (uint8_t key : {30, 48, 46, 32})
        Key(key);
    Key(203, true);
    Key(203, true);
    MoveTo(5, 195);

    ASSERT_FLOAT_EQ(static_cast<Slider*>(files->Find(L"Vol"))->GetPosition(), 0.5f);
    ASSERT_EQ(static_cast<StaticText*>(files->Find(L"Story"))->GetVertOffset(), 10.0f);
    const auto* name = static_cast<Editbox*>(files->Find(L"Name"));
    ASSERT_EQ(name->GetText(), L"ABCD");
    ASSERT_EQ(name->GetSelectedText(), L"CD");
    ASSERT_TRUE(name->IsCaretVisible());

    constexpr int kW = 320, kH = 200;
    Canvas model(kW, kH);
    model.Fill(10, 10, 40, 20, kGlyphs[0]);                   // the button
    model.Fill(10, 40, 12, 12, kBox);                         // the check box, checked, its label centred
    model.Fill(13, 43, 6, 6, kMark);
    model.Text(40, 41, L"ON", kWhite);
    model.Fill(10, 60, 12, 12, kBox);                         // the radio group: the second one checked
    model.Fill(30, 60, 12, 12, kBox);
    model.Fill(33, 63, 6, 6, kMark);
    model.Fill(10, 89, 100, 2, kTrack);                       // the slider at 0.5
    model.Fill(55, 80, 10, 20, kThumb);
    model.Fill(115, 80, 10, 20, kIncrease);
    model.Text(140, 10, L"CCCC DDDD", kGreen);                // the story one line down, clipped to its box
    model.Text(140, 20, L"EEEE FFFF", kGreen);
    model.Text(140, 30, L"GGGG HHHH", kGreen);
    model.Fill(200, 18, 10, 22, kBar);                        // its bar's thumb: 22 long, 8 down
    model.Text(140, 50, L"WIDE TEXT", kWhite);                // no scroll bars: not clipped to its box
    model.Fill(22, 115, 12, 10, 0x800000FFu);                 // the edit box: selection, text, caret
    model.Text(10, 115, L"ABCD", kWhite);
    model.Fill(22, 115, 2, 10, kRed);
    model.Fill(230, 130, 80, 60, kFrameEdge);                 // the window where the trace left it
    model.Fill(233, 133, 74, 54, kFrameInside);
    model.Fill(240, 140, 10, 10, kBadge);
    QorvTest::ComparePicture(Render(0, 0, kW, kH), kW, kH, [&model](int x, int y) { return model.At(x, y); },
                             kHere / "a_guigallery.png");
}
