// Static widgets: picture sizes, tints and the disabled picture; the formatted text's lazy layout, its
// scroll bar and wheel; animation strips; shapes as bands and fills.
#include "widget_fixture.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiscrollbar.h"
#include "qorv/gui/a_guishape.h"
#include "qorv/gui/a_guistaticanim.h"
#include "qorv/gui/a_guistaticimage.h"
#include "qorv/gui/a_guistatictext.h"

#include "platform/system/rand.h"
#include "platform/testing/display_hooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace Qorv::GUI;
using Qorv::aAnim;
using Qorv::aShortRect;
using QorvTest::FindAs;
namespace Hooks = Qorv::Platform::Test;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class GuiStaticDraw : public QorvTest::GuiEngine {
protected:
    void SetUp() override
    {
        GuiEngine::SetUp();
        // 64 x 32: the left half red, the right half green. The strip: eight 10 x 10 frames in a row.
        picture = QorvTest::AddPicture(*files, L"picture", 64, 32, [](int x, int) { return x < 32 ? 0xFFFF0000u : 0xFF00FF00u; });
        QorvTest::AddPicture(*files, L"strip", 80, 10, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x); });
    }

    std::vector<QorvTest::DrawnSprite> Drawn(Widget* widget)
    {
        return QorvTest::RecordSprites(*graph, picture.get(), [widget] { widget->Render(); });
    }

    std::shared_ptr<Qorv::aImage> picture;
};

class GuiStatic : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.MakeServer();
        QorvTest::AddMonoFont(files, false);
    }
    QorvTest::GuiFiles files;
};

} // namespace

TEST_F(GuiStaticDraw, StaticImageTakesThePictureSizeAndItsTint)
{
    QorvTest::LoadLayout(*files, R"(staticimage Auto
{
  AreaRect 5 6 0 0
  NormalImage picture
}
staticimage Wide
{
  AreaRect 0 0 128 32
  NormalImage picture
  NormalRect 32 0 32 32
  Color 80ff0000
}
staticimage Gated
{
  AreaRect 0 0 64 32
  NormalImage picture
  DisabledImage picture
  DisabledRect 0 16 64 16
  Color ff00ff00
}
)");
    EXPECT_EQ(files->Find(L"Auto")->GetArea(), (aShortRect{5, 6, 64, 32}));

    auto* wide = FindAs<StaticImage>(*files, L"Wide");
    auto drawn = Drawn(wide);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].screen, (aShortRect{0, 0, 128, 32})) << "stretched to the area";
    EXPECT_EQ(drawn[0].texelX, 32);
    EXPECT_EQ(drawn[0].color, 0xFFFF0000u) << "the colour's own alpha is not used";
    wide->SetAlpha(0.5f);
    EXPECT_EQ(Drawn(wide)[0].color, 0x80FF0000u);
    wide->SetEnabled(false);
    EXPECT_EQ(Drawn(wide)[0].color, 0x80FF0000u) << "no disabled picture: the normal one, tinted";

    auto* gated = FindAs<StaticImage>(*files, L"Gated");
    gated->SetEnabled(false);
    drawn = Drawn(gated);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].texelY, 16);
    EXPECT_EQ(drawn[0].color, 0xFFFFFFFFu) << "the disabled picture untinted";

    gated->SetNormalImage(nullptr);
    EXPECT_EQ(gated->GetNormalImage(), nullptr);
    EXPECT_EQ(gated->GetNormalRect(), (aShortRect{0, 0, 64, 32})) << "no picture: the origin 0, the size kept";
    gated->SetEnabled(true);
    EXPECT_TRUE(Drawn(gated).empty());
    gated->SetNormalImage(picture.get());
    EXPECT_EQ(gated->GetArea(), (aShortRect{0, 0, 64, 32}));
}

// Alpha and colour channels of any float (a layout's or a saved alpha) give a defined byte: clamped to
// 0..1, x 255, + 0.5, truncated; not a number counts as 0.
TEST(GuiDraw, AlphaAndChannelBytesOfAnyFloat)
{
    struct Case {
        float value;
        uint32_t byte;
    };
    const Case cases[] = {{kNaN, 0},   {-kNaN, 0}, {kInf, 255},  {-kInf, 0},  {-1.0f, 0},  {2.0f, 255},  {1e10f, 255},
                          {-1e30f, 0}, {1e-39f, 0}, {0.5f, 128}, {0.499f, 127}, {1.0f, 255}, {0.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(AlphaByte(c.value), c.byte) << c.value;
        EXPECT_EQ(ArgbFromColor({c.value, c.value, c.value, c.value}), c.byte * 0x01010101u) << c.value;
    }
}

// A widget's alpha, as a layout or a save gives it, draws the picture with a defined alpha byte; one that
// is not a number draws nothing, and neither the pixel test nor a shape's fill reads it as more.
TEST_F(GuiStaticDraw, AnyWidgetAlphaDrawsADefinedByteOrNothing)
{
    QorvTest::LoadLayout(*files, R"(staticimage Picture
{
  AreaRect 0 0 64 32
  NormalImage picture
  TransparentAlpha 1
}
shape Box
{
  AreaRect 0 0 40 40
  FillColor ffff0000
}
)");
    auto* picture = FindAs<StaticImage>(*files, L"Picture");
    Widget* box = files->Find(L"Box");
    struct Case {
        float alpha;
        uint32_t drawnAlpha; // 0: nothing drawn
    };
    const Case cases[] = {{kNaN, 0}, {kInf, 0xFF}, {-kInf, 0}, {-1.0f, 0}, {2.0f, 0xFF}, {0.5f, 0x80}, {1e-39f, 0}};
    for (const Case& c : cases) {
        picture->SetAlpha(c.alpha);
        const auto drawn = Drawn(picture);
        if (c.drawnAlpha == 0) {
            EXPECT_TRUE(drawn.empty()) << c.alpha;
        } else {
            ASSERT_EQ(drawn.size(), 1u) << c.alpha;
            EXPECT_EQ(drawn[0].color >> 24, c.drawnAlpha) << c.alpha;
        }
        // The opaque picture, times an alpha of no byte, lies below the threshold 1: clicks pass.
        EXPECT_EQ(picture->IsTransparentInPos(10, 10), c.drawnAlpha == 0) << c.alpha;

        box->SetAlpha(c.alpha);
        Hooks::ClearRecordedDraws();
        Hooks::RecordDraws(true);
        EXPECT_TRUE(graph->beginScene());
        box->Render();
        graph->endScene();
        Hooks::RecordDraws(false);
        int fills = 0;
        for (const auto& call : Hooks::RecordedDraws())
            fills += call.kind == Hooks::DrawCall::Kind::UP && !call.vertices.empty() &&
                             (call.vertices[0].color & 0xFFFFFF) == 0xFF0000
                         ? 1
                         : 0;
        EXPECT_EQ(fills, c.drawnAlpha == 0 ? 0 : 1) << c.alpha;
    }
    Hooks::ClearRecordedDraws();
}

// "FrameSize" of any float: whole pixels held to 0..65535; a size the strip cannot take builds no animation
// and is logged. A pair that holds a number that is not finite reads as one that is no number: the
// widget's own size stands.
TEST_F(GuiStaticDraw, StaticAnimFrameSizeOfAnyFloatIsHeldOrRefused)
{
    struct Case {
        const char* size;
        uint32_t frames;
        const wchar_t* logged;
    };
    const Case cases[] = {
        {"nan 16", 8, nullptr},
        {"-nan 10", 8, nullptr},
        {"1e10 10", 0, L"Frame width 65535 does not fit the strip width 80."},
        {"-1e10 10", 0, L"Frame width 0 does not fit the strip width 80."},
        {"10.9 nan", 8, nullptr},
        {"10 1e10", 8, nullptr},
    };
    int i = 0;
    for (const Case& c : cases) {
        files->log.Clear();
        const std::string name = "Anim" + std::to_string(i++);
        files->Load(name + ".agui", "staticanim " + name + "\n{\n  NormalImage strip\n  NumFrames 8\n  FrameSize " +
                                        c.size + "\n}\n");
        auto* anim = FindAs<StaticAnim>(*files, std::wstring(name.begin(), name.end()));
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->GetNormalAnim().GetFrameCount(), c.frames) << c.size;
        if (c.logged) {
            EXPECT_TRUE(files->log.HasError(c.logged)) << c.size;
        }
        if (c.frames != 0 && std::string(c.size).find("nan ") != 0 && std::string(c.size).find("-nan") != 0) {
            EXPECT_EQ(anim->GetNormalAnim().GetFrameWidth(), 10u) << c.size;
        }
    }
}

// A tiled image covers its destination from the corner, but only the tiles that reach into the clipping
// region are drawn: a 1 x 1 tile over the largest area costs the clip's pixels, not four billion draws.
TEST_F(GuiStaticDraw, TiledImageDrawsOnlyTheTilesInsideTheClip)
{
    struct Case {
        aShortRect source, destination;
        std::size_t tiles;
        aShortRect first;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, {-32768, -32768, 65535, 65535}, 256, {0, 0, 1, 1}},
        {{0, 0, 3, 3}, {1, 1, 100, 100}, 25, {1, 1, 3, 3}},    // columns at 1, 4, 7, 10, 13
        {{0, 0, 3, 3}, {-5, -5, 12, 8}, 6, {-2, -2, 3, 3}},   // the grid stays on the corner: 3 columns, 2 rows
        {{0, 0, 3, 3}, {20, 20, 100, 100}, 0, {}},             // wholly outside the clip
    };
    for (const Case& c : cases) {
        const aShortRect saved = graph->GetClippingRegion();
        const auto drawn = QorvTest::RecordSprites(*graph, picture.get(), [&] {
            graph->SetClippingRegion({0, 0, 16, 16});
            DrawImageTiled(picture.get(), c.source, c.destination, 0xFFFFFFFFu);
            graph->SetClippingRegion(saved);
        });
        ASSERT_EQ(drawn.size(), c.tiles) << c.destination.x << " " << c.destination.width;
        if (c.tiles != 0) {
            EXPECT_EQ(drawn[0].screen, c.first) << c.destination.x;
        }
    }
}

TEST_F(GuiStaticDraw, StaticAnimCutsItsStripAndStartsWhereAsked)
{
    QorvTest::LoadLayout(*files, R"(staticanim Spin
{
  AreaRect 0 0 0 0
  NormalImage strip
  NumFrames 8
  FrameSize 10 10
  FPS 10
  AnimType noloop
}
staticanim Fixed
{
  AreaRect 0 0 20 20
  NormalImage strip
  NumFrames 8
  FrameSize 10 10
  StartFrame 3
}
staticanim Empty
{
  NormalImage strip
  NumFrames 0
  FrameSize 10 10
}
)");
    auto* spin = FindAs<StaticAnim>(*files, L"Spin");
    const aAnim& anim = spin->GetNormalAnim();
    EXPECT_EQ(anim.GetFrameCount(), 8u);
    EXPECT_LT(anim.GetCurrentFrame(), 8);
    EXPECT_EQ(spin->GetArea(), (aShortRect{0, 0, 10, 10}));
    EXPECT_FLOAT_EQ(anim.GetFrameTime(), 0.1f);
    EXPECT_EQ(anim.GetFlags(), 0u);
    auto* fixed = FindAs<StaticAnim>(*files, L"Fixed");
    EXPECT_EQ(fixed->GetNormalAnim().GetCurrentFrame(), 3);
    EXPECT_FLOAT_EQ(fixed->GetNormalAnim().GetFrameTime(), 1.0f / 40.0f);
    fixed->Update(1.0f / 40.0f);
    EXPECT_EQ(fixed->GetNormalAnim().GetCurrentFrame(), 4) << "advances every frame";
    EXPECT_EQ(FindAs<StaticAnim>(*files, L"Empty")->GetNormalAnim().GetFrameCount(), 1u) << "no frames counts as one";

    const auto drawn = QorvTest::RecordSprites(*graph, nullptr, [fixed] { fixed->Render(); });
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].screen, (aShortRect{0, 0, 20, 20}));

    // Several layouts of one frame count give more than one start frame.
    std::set<int> starts;
    for (int i = 0; i < 8; ++i) {
        files->Load("spin.agui", "staticanim Spin" + std::to_string(i) + "\n{\n  NormalImage strip\n  NumFrames 8\n  FrameSize 10 10\n}\n");
        starts.insert(FindAs<StaticAnim>(*files, L"Spin" + std::to_wstring(i))->GetNormalAnim().GetCurrentFrame());
    }
    EXPECT_GT(starts.size(), 1u);
    EXPECT_LT(*starts.rbegin(), 8);

    // "StartFrame" replaces a random frame that is drawn all the same: the generator advances for it.
    Qorv::Platform::SRand(92);
    Qorv::Platform::Rand();
    const int second = Qorv::Platform::Rand() % 8;
    Qorv::Platform::SRand(92);
    files->Load("pair.agui", "staticanim Given\n{\n  NormalImage strip\n  NumFrames 8\n  FrameSize 10 10\n  StartFrame 5\n}\n"
                             "staticanim Drawn\n{\n  NormalImage strip\n  NumFrames 8\n  FrameSize 10 10\n}\n");
    EXPECT_EQ(FindAs<StaticAnim>(*files, L"Given")->GetNormalAnim().GetCurrentFrame(), 5);
    EXPECT_EQ(FindAs<StaticAnim>(*files, L"Drawn")->GetNormalAnim().GetCurrentFrame(), second);
}

TEST(GuiStaticAnim, AnimTypeWordsGiveThePlaybackFlags)
{
    struct Case {
        const wchar_t* words;
        uint32_t flags;
    };
    for (const Case& c : {Case{L"", aAnim::FLAG_LOOP}, Case{L"noloop back", aAnim::FLAG_BACKWARDS},
                          Case{L"PingPong", aAnim::FLAG_LOOP | aAnim::FLAG_PINGPONG}, Case{L"sideways", aAnim::FLAG_LOOP},
                          Case{L"loop loop loop noloop", aAnim::FLAG_LOOP}})
        EXPECT_EQ(StaticAnim::AnimFlagsOf(c.words), c.flags) << std::wstring(c.words).size();
}

// A static text's own "LineSpacing" and "FontSize" of any value reach the pixel-snapped pens as whole
// numbers: the first line stays at the text's corner, a second line too far away for 32 bits is held at
// the range's end, and nothing converts a value that is not a number into an undefined one (a glyph
// scaled by a size that is not finite has no finite corners to check).
TEST_F(GuiStaticDraw, StaticTextSpacingAndSizeOfAnyValueSnapDefinedPens)
{
    QorvTest::AddMonoFont(*files, true);
    struct Case {
        const char* spacing;
        float fontSize;
        bool finiteSecondLine; // unchecked for a size that is not finite
    };
    const Case cases[] = {{"1e10", 1.0f, false}, {"-1e10", 1.0f, false}, {"3e38", 1.0f, false}, {"2.4", 1.0f, true},
                          {"0", 1e10f, false},   {"0", kNaN, false},     {"0", kInf, false},  {"0", 1e-39f, true}};
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "Text" + std::to_string(i++);
        files->Load(name + ".agui", "fontlist\n{\n  Mono mono\n}\nstatictext " + name +
                                        "\n{\n  AreaRect 20 30 200 100\n  Font Mono\n  Text a\\nb\n  LineSpacing " +
                                        c.spacing + "\n}\n");
        auto* text = FindAs<StaticText>(*files, std::wstring(name.begin(), name.end()));
        ASSERT_NE(text, nullptr);
        text->SetText(L"a\nb");
        text->SetFontSize(c.fontSize);
        text->Update(0.0f);
        Hooks::ClearRecordedDraws();
        Hooks::RecordDraws(true);
        ASSERT_TRUE(graph->beginScene());
        text->Render();
        graph->endScene();
        Hooks::RecordDraws(false);
        std::vector<std::pair<float, float>> pens;
        for (const auto& call : Hooks::RecordedDraws())
            if (call.kind == Hooks::DrawCall::Kind::Sprite) pens.emplace_back(call.vertices[0].x, call.vertices[0].y);
        Hooks::ClearRecordedDraws();
        ASSERT_EQ(pens.size(), 2u) << c.spacing << " " << c.fontSize;
        if (!std::isfinite(c.fontSize)) continue;
        EXPECT_EQ(pens[0], (std::pair<float, float>{20.0f, 30.0f})) << c.spacing << " " << c.fontSize;
        EXPECT_EQ(pens[1].first, 20.0f) << c.spacing << " " << c.fontSize;
        EXPECT_EQ(std::fabs(pens[1].second) < 2.0e9f, c.finiteSecondLine) << c.spacing << " " << c.fontSize;
    }
}

// Shapes: a fill faded by the widget's alpha inside the pen width, then four pen bands never faded.
TEST_F(GuiStaticDraw, ShapeDrawsItsFillAndFourBands)
{
    QorvTest::LoadLayout(*files, R"(shape Box
{
  AreaRect 10 20 100 50
  PenWidth 2
  PenColor ff0000ff
  FillColor 80ff0000
  Alpha 0.5
}
shape Hollow
{
  AreaRect 0 0 40 40
  FillColor 00ffffff
}
)");
    struct Quad {
        float x, y, w, h;
        uint32_t color;
        bool operator==(const Quad&) const = default;
    };
    const auto quads = [this](Widget* shape) {
        Hooks::ClearRecordedDraws();
        Hooks::RecordDraws(true);
        EXPECT_TRUE(graph->beginScene());
        shape->Render();
        graph->endScene();
        Hooks::RecordDraws(false);
        std::vector<Quad> drawn;
        for (const auto& call : Hooks::RecordedDraws()) {
            const auto& v = call.vertices;
            if (call.kind == Hooks::DrawCall::Kind::UP && v.size() == 4)
                drawn.push_back({v[0].x, v[0].y, v[3].x - v[0].x, v[3].y - v[0].y, v[0].color});
        }
        return drawn;
    };
    EXPECT_EQ(quads(files->Find(L"Box")),
              (std::vector<Quad>{{12, 22, 96, 46, 0x40FF0000u}, {10, 20, 2, 50, 0xFF0000FFu}, {10, 20, 100, 2, 0xFF0000FFu},
                                 {108, 20, 2, 50, 0xFF0000FFu}, {10, 68, 100, 2, 0xFF0000FFu}}));
    EXPECT_EQ(quads(files->Find(L"Hollow")),
              (std::vector<Quad>{{0, 0, 1, 40, 0xFFFFFFFFu}, {0, 0, 40, 1, 0xFFFFFFFFu}, {39, 0, 1, 40, 0xFFFFFFFFu},
                                 {0, 39, 40, 1, 0xFFFFFFFFu}}));
}

// The text of 5 words of 4 letters wraps two words a line in 60 pixels: 3 lines of 10 with 2 between,
// 34 high, scrolled through a page of 20.
TEST_F(GuiStatic, StaticTextLaysOutLazilyAndScrollsByLines)
{
    QorvTest::LoadLayout(files, R"(fontlist
{
  Mono mono
}
statictext Story
{
  AreaRect 0 0 60 20
  Font Mono
  LineSpacing 2
  Text AAAA BBBB CCCC DDDD EEEE
}
scrollbar Story_auto_vscroll
{
  AreaRect 60 0 10 20
  Vertical 1
  widget Story_auto_vscroll_auto_thumb
  {
    AreaRect 0 0 10 10
  }
}
widget Panel
{
  Font Mono
  statictext Plain
  {
    AreaRect 0 0 60 20
    Text AAAA BBBB CCCC DDDD EEEE
  }
  scrollbar Plain_auto_vscroll
  {
    AreaRect 60 0 10 20
    Vertical 1
  }
}
)");
    auto* story = FindAs<StaticText>(files, L"Story");
    Scrollbar* bar = story->GetVertScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetParent(), story) << "the bar is adopted by its text";
    EXPECT_EQ(bar->GetPageSize(), 20.0f);
    EXPECT_EQ(bar->GetDocumentSize(), 0.0f) << "no layout before the first update";
    EXPECT_EQ(story->GetTextHeight(), 34.0f);
    EXPECT_EQ(bar->GetDocumentSize(), 34.0f);

    const auto wheel = [story](float steps) {
        MouseEventArgs turn(story);
        turn.wheel = steps;
        story->OnMouseWheel(turn);
        return story->GetVertOffset();
    };
    // The first layout asked for 0 while the document was empty: the bar stored document less page.
    EXPECT_EQ(bar->GetValue(), -20.0f);
    EXPECT_EQ(wheel(-1), 0.0f) << "one line up from -20 is below 0: 0";
    EXPECT_EQ(wheel(-1), 12.0f) << "one line: 10 high and 2 between";
    EXPECT_EQ(wheel(-1), 14.0f) << "the end: document less page";
    EXPECT_EQ(wheel(1), 2.0f);
    story->SetText(L"AAAA");
    EXPECT_EQ(story->GetVertOffset(), 2.0f) << "kept until the next layout";
    files.server->Update(0.02f);
    EXPECT_EQ(story->GetVertOffset(), 0.0f);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_EQ(bar->GetDocumentSize(), 10.0f);

    // A text whose block gives no font of its own is laid out by nothing and the wheel leaves it.
    auto* plain = FindAs<StaticText>(files, L"Plain");
    files.server->Update(0.02f);
    const auto turned = QorvTest::CountEvent(plain, L"MouseWheel");
    MouseEventArgs turn(plain);
    turn.wheel = -1;
    plain->OnMouseWheel(turn);
    EXPECT_EQ(plain->GetVertScrollbar()->GetValue(), -20.0f) << "as its layout left it";
    EXPECT_EQ(*turned, 1);

    story->SetTextColour(0x80FF0000u);
    EXPECT_EQ(story->GetTextColour(), 0x80FF0000u);
}
