// Buttons: the glyph strip and the state images, text colours, check boxes, radio groups, option
// buttons and the pixel-exact hit test of image widgets.
#include "widget_fixture.h"
#include "qorv/gui/a_guicheckbox.h"
#include "qorv/gui/a_guiimagebutton.h"
#include "qorv/gui/a_guioptionbutton.h"
#include "qorv/gui/a_guiradiobutton.h"
#include "qorv/gui/a_guistaticimage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Qorv::GUI;
using Qorv::aShortRect;
using QorvTest::FindAs;
using QorvTest::MouseArgs;

namespace {

// Four 100 x 50 glyphs one above the other: red, green, blue, grey.
uint32_t StripPixel(int, int y)
{
    // y / 50 picks the glyph: rows 0 to 49 give 0 (red) and rows 150 to 199 give 3 (grey). The
    // minimum keeps the index inside the table for larger y.
    const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF808080u};
    return colours[std::min(y / 50, 3)];
}

// Tests that draw or cut real pictures. The glyphs of the strip differ by their row, so a recorded
// texel row tells which state image was drawn.
class GuiButtonDraw : public QorvTest::GuiEngine {
protected:
    void SetUp() override
    {
        // The base goes first, as the next line already dereferences files.
        GuiEngine::SetUp();
        strip = QorvTest::AddPicture(*files, L"strip", 100, 200, StripPixel);
    }

    // The texel rows (y) of the glyphs the button draws now, with their alpha bytes.
    std::vector<std::pair<int32_t, uint32_t>> Drawn(Widget* button)
    {
        std::vector<std::pair<int32_t, uint32_t>> drawn;
        // The sprites keep the order in which they were recorded, so a glyph drawn over another
        // one comes after it. The shift by 24 leaves the top byte of the colour: 0x80FFFFFF gives
        // 128.
        for (const auto& sprite : QorvTest::RecordSprites(*graph, strip.get(), [button] { button->Render(); }))
            drawn.emplace_back(sprite.texelY, sprite.color >> 24);
        return drawn;
    }

    // RecordSprites gets only the raw pointer; this share keeps the image alive as long as the
    // fixture.
    std::shared_ptr<Qorv::aImage> strip;
};

// Tests of state and events alone. They need the server but no graph, so nothing is rendered here.
class GuiButton : public ::testing::Test {
protected:
    void SetUp() override { files.MakeServer(); }
    QorvTest::GuiFiles files;
};

} // namespace

TEST_F(GuiButtonDraw, GlyphStripIsCutInStateOrderAndSingleImagesWin)
{
    // Four names no GlyphCount and is cut in four. Side cuts the 100 x 40 part below row 10 into
    // columns of 100 / 4 = 25 pixels, so its last glyph starts at x = 75. Odd combines an unknown
    // layout and a count of 0 with single images for two states.
    QorvTest::LoadLayout(*files, R"(imagebutton Four
{
  AreaRect 0 0 0 0
  Image strip
}
imagebutton Two
{
  AreaRect 0 0 0 0
  Image strip
  GlyphCount 2
}
imagebutton Side
{
  AreaRect 0 0 60 20
  Image strip
  ImageRect 0 10 100 40
  Layout Horizontal
}
imagebutton Odd
{
  Image strip
  Layout diagonal
  GlyphCount 0
  PushedImage strip
  PushedRect 5 5 10 10
  HoverImage strip
}
)");
    // The whole list is compared, so the unknown layout must be the one error: a GlyphCount of 0
    // logs nothing, and Odd is still built and checked below.
    EXPECT_EQ(files->log.errors, std::vector<std::wstring>{L"ImageButton::EndFillProperties - invalid layout type \"diagonal\""});
    using S = ImageButton;
    struct Case {
        const wchar_t* button;
        ImageButton::State state;
        bool present;
        aShortRect rect;
    };
    // The strip order is normal, pushed, hover, disabled. With two glyphs of 200 / 2 = 100 rows,
    // Pushed starts at y = 100 and the last two states have no image. Odd keeps the whole picture
    // as its normal image; its HoverImage without a rectangle also covers all 100 x 200, while
    // PushedRect cuts the pushed one.
    for (const Case& c : {
             Case{L"Four", S::Normal, true, {0, 0, 100, 50}},   Case{L"Four", S::Pushed, true, {0, 50, 100, 50}},
             Case{L"Four", S::Hover, true, {0, 100, 100, 50}},  Case{L"Four", S::Disabled, true, {0, 150, 100, 50}},
             Case{L"Two", S::Pushed, true, {0, 100, 100, 100}},   Case{L"Two", S::Hover, false, {}},
             Case{L"Two", S::Disabled, false, {}},
             Case{L"Side", S::Normal, true, {0, 10, 25, 40}},   Case{L"Side", S::Disabled, true, {75, 10, 25, 40}},
             Case{L"Odd", S::Normal, true, {0, 0, 100, 200}},   Case{L"Odd", S::Pushed, true, {5, 5, 10, 10}},
             Case{L"Odd", S::Hover, true, {0, 0, 100, 200}},    Case{L"Odd", S::Disabled, false, {}},
         }) {
        auto* button = FindAs<ImageButton>(*files, c.button);
        EXPECT_EQ(button->GetImage(c.state) != nullptr, c.present) << c.state;
        // A state without an image is checked for its absence only; its rectangle is not looked
        // at.
        if (c.present) {
            EXPECT_EQ(button->GetRect(c.state), c.rect) << c.state;
        }
    }
    const Widget* four = files->Find(L"Four");
    // Four has a width and height of 0 in its AreaRect and takes the glyph's 100 x 50. Side gives
    // 60 x 20 and keeps it, though its glyph is 25 x 40.
    EXPECT_EQ(four->GetArea(), (aShortRect{0, 0, 100, 50})) << "the size of the normal glyph";
    EXPECT_EQ(files->Find(L"Side")->GetArea(), (aShortRect{0, 0, 60, 20}));
}

TEST_F(GuiButtonDraw, StateImagesFollowPushHoverAndDisabling)
{
    // The three buttons differ in what hovering finds: a hover glyph at once, no hover glyph at
    // all, and a hover glyph with a fade time.
    QorvTest::LoadLayout(*files, R"(imagebutton Four
{
  AreaRect 0 0 0 0
  Image strip
}
imagebutton Two
{
  AreaRect 0 100 0 0
  Image strip
  GlyphCount 2
}
imagebutton Fading
{
  AreaRect 0 200 0 0
  Image strip
  FadeInTime 0.4
}
)");
    using Glyphs = std::vector<std::pair<int32_t, uint32_t>>;
    auto* four = FindAs<ImageButton>(*files, L"Four");
    auto* two = FindAs<ImageButton>(*files, L"Two");
    EXPECT_EQ(Drawn(four), (Glyphs{{0, 255}}));

    MouseEventArgs press = MouseArgs(four, MouseLeft, 5, 5);
    four->OnMouseDown(press);
    EXPECT_EQ(Drawn(four), (Glyphs{{50, 255}})) << "pushed";
    MouseEventArgs release = MouseArgs(four, MouseLeft, 5, 5);
    // The release ends the push, so the draws below depend on hovering and disabling alone.
    four->OnMouseUp(release);

    // Neither button has a fade time, so a single update of 0.01 seconds brings the hover to its
    // full value. The draws follow after the loop, when the mouse is already over Two; Four keeps
    // its hover glyph because it gets no further update.
    for (Widget* button : {static_cast<Widget*>(four), static_cast<Widget*>(two)}) {
        files->server->SetMouseOverWidget(button);
        button->Update(0.01f);
    }
    EXPECT_EQ(Drawn(four), (Glyphs{{100, 255}})) << "hover at fade 1";
    EXPECT_EQ(Drawn(two), (Glyphs{{0, 255}})) << "no hover glyph: the normal one";
    four->SetEnabled(false);
    // Two has no disabled glyph either, so the normal one stands in again.
    two->SetEnabled(false);
    EXPECT_EQ(Drawn(four), (Glyphs{{150, 255}})) << "disabled, also under the mouse";
    EXPECT_EQ(Drawn(two), (Glyphs{{0, 255}}));

    // With a fade time the hover glyph fades in over the normal one.
    auto* fading = FindAs<ImageButton>(*files, L"Fading");
    files->server->SetMouseOverWidget(fading);
    // 0.2 of 0.4 seconds is a fade of 0.5, and 255 * 0.5 = 127.5 is rounded to 128. The normal
    // glyph stays at 255 beneath it.
    fading->Update(0.2f);
    EXPECT_EQ(Drawn(fading), (Glyphs{{0, 255}, {100, 128}}));
    // The widget's alpha multiplies both glyphs: 255 * 0.5 gives 128 for the normal one, 255 * 0.5
    // * 0.5 = 63.75 gives 64 for the hover.
    fading->SetAlpha(0.5f);
    EXPECT_EQ(Drawn(fading), (Glyphs{{0, 128}, {100, 64}}));
}

TEST_F(GuiButton, TextColourFollowsTheStateAndSingleColoursWin)
{
    // The four values of TextColor stand for normal, hover, pushed and disabled, an order unlike
    // that of the glyph strip, where pushed comes second. TextHoverColor replaces the green second
    // value with yellow.
    QorvTest::LoadLayout(files, R"(imagebutton Plain
{
  AreaRect 0 0 50 20
}
imagebutton Coloured
{
  AreaRect 0 30 50 20
  TextColor ffff0000 ff00ff00 ff0000ff 80ffffff
  TextHoverColor ffffff00
  FadeInTime 0.4
}
)");
    auto* plain = FindAs<ImageButton>(files, L"Plain");
    auto* coloured = FindAs<ImageButton>(files, L"Coloured");
    // Without any colour property the text is opaque white.
    EXPECT_EQ(plain->GetCurrentTextColor(), 0xFFFFFFFFu);
    EXPECT_EQ(coloured->GetCurrentTextColor(), 0xFFFF0000u);
    files.server->SetMouseOverWidget(coloured);
    // Only the green byte differs between the two colours: half of 0xFF is 127.5, rounded to 0x80.
    coloured->Update(0.2f); // hover fade 0.5: halfway from red to yellow
    EXPECT_EQ(coloured->GetCurrentTextColor(), 0xFFFF8000u);
    MouseEventArgs press = MouseArgs(coloured, MouseLeft, 5, 5);
    // The hover is still half faded in at this point, yet the pushed colour shows unmixed.
    coloured->OnMouseDown(press);
    EXPECT_EQ(coloured->GetCurrentTextColor(), 0xFF0000FFu);
    EXPECT_EQ(coloured->GetPushedTextColor(), 0xFF0000FFu);
    // The button's own SetEnabled also drops the push, so enabling it again does not bring back a
    // pressed button.
    coloured->SetEnabled(false);
    EXPECT_FALSE(coloured->IsPushed());
    EXPECT_EQ(coloured->GetCurrentTextColor(), 0x80FFFFFFu);
    // Enabled again first, so that the right press below is refused for its mouse button and not
    // for the disabled state.
    coloured->SetEnabled(true);
    MouseEventArgs right = MouseArgs(coloured, MouseRight, 5, 5);
    coloured->OnMouseDown(right);
    EXPECT_FALSE(coloured->IsPushed()) << "only the left button pushes";
    // Disabled through the widget (not the button's own SetEnabled) a pushed button stays pushed.
    MouseEventArgs again = MouseArgs(coloured, MouseLeft, 5, 5);
    coloured->OnMouseDown(again);
    // The static type decides which function runs: through Widget* the call does not reach the
    // SetEnabled used above, the one that drops the push.
    static_cast<Widget*>(coloured)->SetEnabled(false);
    EXPECT_TRUE(coloured->IsPushed());
}

TEST_F(GuiButton, CheckboxTogglesOnLeftClicksBeforeItsClick)
{
    // The mark is found by name, the checkbox's own name followed by "_auto_check". Bare has no
    // such child, which costs one log entry at loading.
    QorvTest::LoadLayout(files, R"(checkbox Sound
{
  AreaRect 0 0 100 20
  Checked 1
  widget Sound_auto_check
  {
    AreaRect 0 0 10 10
  }
}
checkbox Bare
{
  AreaRect 0 30 100 20
}
)");
    EXPECT_EQ(files.log.errors, std::vector<std::wstring>{L"Checkbox::Initialize - Check widget for checkbox 'Bare' not found"});
    auto* box = FindAs<Checkbox>(files, L"Sound");
    Widget* mark = files.Find(L"Sound_auto_check");
    EXPECT_TRUE(box->IsChecked());
    // Checked stands before the child in the layout; the mark must show the state all the same.
    EXPECT_TRUE(mark->IsVisible(true));
    std::vector<std::wstring> order;
    // Both handlers append to one list, so the list holds the order of the two events and not just
    // their number.
    for (const wchar_t* event : {L"CheckChanged", L"Click"})
        box->SubscribeEvent(event, [&order, event](const EventArgs&) {
            order.emplace_back(event);
            return false;
        });
    // A full click is a press and a release at the same point, here 5, 5 inside the 100 x 20 box.
    const auto click = [box](int32_t button) {
        MouseEventArgs down = MouseArgs(box, button, 5, 5);
        box->OnMouseDown(down);
        MouseEventArgs up = MouseArgs(box, button, 5, 5);
        box->OnMouseUp(up);
    };
    // The right button neither toggles the box nor launches one of the two events.
    click(MouseRight);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(order.empty());
    // The state has changed by the time Click is launched, so a Click handler already reads the
    // new value.
    click(MouseLeft);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_FALSE(mark->IsVisible(true));
    EXPECT_EQ(order, (std::vector<std::wstring>{L"CheckChanged", L"Click"}));
    order.clear();
    // The left click has just unchecked the box, so this sets the value it already has.
    box->SetChecked(false);
    EXPECT_TRUE(order.empty()) << "the same value launches nothing";

    auto* bare = FindAs<Checkbox>(files, L"Bare");
    bare->SetChecked(true);
    EXPECT_TRUE(bare->IsChecked()) << "works without its mark";
}

TEST_F(GuiButton, RadioGroupKeepsOneCheckedAmongSiblings)
{
    // Ra and Rb both checked by the layout: both stay. Rd is in another group, Re in none, Rf is of
    // group 1 under another parent.
    QorvTest::LoadLayout(files, R"(widget Panel
{
  AreaRect 0 0 300 300
  radiobutton Ra
  {
    GroupID 1
    Checked 1
  }
  radiobutton Rb
  {
    GroupID 1
    Checked 1
  }
  radiobutton Rc
  {
    GroupID 1
  }
  radiobutton Rd
  {
    GroupID 2
    Checked 1
  }
  radiobutton Re
  {
    Checked 1
  }
}
widget Other
{
  radiobutton Rf
  {
    GroupID 1
    Checked 1
  }
}
)");
    // Gives the second letter of each checked button's name. The names are walked in a fixed
    // order, so "adef" means Ra, Rd, Re and Rf, whichever was checked first.
    const auto checked = [this] {
        std::wstring names;
        for (const wchar_t* name : {L"Ra", L"Rb", L"Rc", L"Rd", L"Re", L"Rf"})
            if (FindAs<RadioButton>(files, name)->IsChecked()) names += name[1];
        return names;
    };
    EXPECT_EQ(checked(), L"abdef");
    // Counted on Rc because the steps below both check it and uncheck it again.
    const auto changed = QorvTest::CountEvent(files.Find(L"Rc"), L"CheckChanged");
    struct Step {
        const wchar_t* clicked;
        int32_t button;
        const wchar_t* checked;
    };
    // Each step goes on from the state the last one left. Clicking Rb while it is checked does not
    // clear Ra. Clicking Rc clears Ra and Rb, its siblings of group 1, and spares Rd, Re and Rf;
    // clicking Ra then clears Rc alone.
    for (const Step& s : {Step{L"Rb", MouseLeft, L"abdef"}, Step{L"Ra", MouseLeft, L"abdef"}, Step{L"Rc", MouseRight, L"abdef"},
                          Step{L"Rc", MouseLeft, L"cdef"},
                          Step{L"Ra", MouseLeft, L"adef"}, Step{L"Re", MouseLeft, L"adef"}}) {
        Widget* radio = files.Find(s.clicked);
        MouseEventArgs down = MouseArgs(radio, s.button, 0, 0);
        radio->OnMouseDown(down);
        MouseEventArgs up = MouseArgs(radio, s.button, 0, 0);
        radio->OnMouseUp(up);
        EXPECT_EQ(checked(), s.checked) << s.clicked;
    }
    EXPECT_EQ(*changed, 0) << "radio buttons launch no CheckChanged";
}

TEST_F(GuiButton, OptionButtonCyclesBothWays)
{
    QorvTest::LoadLayout(files, "optionbutton Quality\n{\n  AreaRect 0 0 100 20\n}\n");
    auto* option = FindAs<OptionButton>(files, L"Quality");
    const auto changed = QorvTest::CountEvent(option, L"OptionChanged");
    MouseEventArgs left = MouseArgs(option, MouseLeft, 5, 5);
    // With an empty list there is nothing to step to, so the click must not launch the event.
    option->OnClick(left);
    EXPECT_EQ(*changed, 0) << "no options, no change";
    option->Options() = {L"low", L"mid", L"high"};
    option->SetSelected(2);
    const int32_t right = MouseRight;
    struct Step {
        int32_t button;
        int32_t selected;
    };
    // The left button steps forward and wraps from 2 to 0, the right one steps back and wraps from
    // 0 to 2; the middle one does nothing.
    for (const Step& s : {Step{MouseLeft, 0}, Step{right, 2}, Step{right, 1}, Step{MouseMiddle, 1}}) {
        MouseEventArgs click = MouseArgs(option, s.button, 5, 5);
        option->OnClick(click);
        EXPECT_EQ(option->GetSelected(), s.selected) << s.button;
    }
    // One for each of the three clicks that moved the selection. SetSelected above added none, so
    // setting the option from code is silent.
    EXPECT_EQ(*changed, 3);
}

// The caption and the option are measured in the font's unscaled pixels and drawn at the font size:
// with size 2 the caption's 10 pixels place it at the bottom, the option's 18 against the right margin.
TEST_F(GuiButtonDraw, OptionButtonMeasuresItsTextsUnscaled)
{
    QorvTest::AddMonoFont(*files, true);
    QorvTest::LoadLayout(*files, "fontlist\n{\n  Mono mono\n}\noptionbutton Quality\n{\n  AreaRect 0 0 100 40\n"
                                 "  Font Mono\n  FontSize 2\n  Text ab\n  TextVertAlign bottom\n  TextExtent 4 2\n}\n");
    auto* option = FindAs<OptionButton>(*files, L"Quality");
    option->Options() = {L"low"};
    option->SetSelected(0);
    const auto drawn = QorvTest::RecordSprites(*graph, nullptr, [option] { option->Render(); });
    // One sprite a character: two for the caption "ab", then three for the option "low". Index 2
    // is therefore the option's first letter.
    ASSERT_EQ(drawn.size(), 5u);
    // The glyph itself is drawn at twice its 6 x 10 pixels, as 12 x 20. Only the placing uses the
    // unscaled height.
    EXPECT_EQ(drawn[0].screen, (aShortRect{4, 28, 12, 20})) << "y = 40 - 2 - 10";
    // The step between letters is scaled: 4 + 12 = 16.
    EXPECT_EQ(drawn[1].screen.x, 16);
    // "low" counts as 3 * 6 = 18 pixels here, not as the 36 it covers on the screen.
    EXPECT_EQ(drawn[2].screen, (aShortRect{78, 28, 12, 20})) << "x = 100 - 4 - 18";
}

// Text positions from any "TextExtent" are whole pixels, held to the range of the font's integer
// positions: a huge extent puts the caption and the option far off the screen, one that is not a number
// (or refused) at 0.
TEST_F(GuiButtonDraw, OptionButtonTextExtentOfAnyFloatGivesDefinedPositions)
{
    namespace Hooks = Qorv::Platform::Test;
    QorvTest::AddMonoFont(*files, true);
    struct Case {
        const char* extent;
        bool farOff;
    };
    // Both signs, a value near the largest float, and a nan in either half of the extent. 4.9 also
    // shows that a fraction is cut off and not rounded.
    const Case cases[] = {{"1e10 0", true}, {"-1e10 0", true}, {"3e38 0", true}, {"nan 0", false}, {"4.9 nan", false}};
    int i = 0;
    for (const Case& c : cases) {
        // The buttons of earlier cases are not removed, so each case needs a name of its own to be
        // found by.
        const std::string name = "Option" + std::to_string(i++);
        files->Load(name + ".agui", "fontlist\n{\n  Mono mono\n}\noptionbutton " + name +
                                        "\n{\n  AreaRect 0 0 100 40\n  Font Mono\n  Text ab\n  TextExtent " + c.extent +
                                        "\n}\n");
        auto* option = FindAs<OptionButton>(*files, std::wstring(name.begin(), name.end()));
        ASSERT_NE(option, nullptr);
        option->Options() = {L"low"};
        option->SetSelected(0);
        // The draws are recorded by hand to read each position as the float handed to the
        // platform. Clearing before and after keeps the sprites of one case out of the next.
        Hooks::ClearRecordedDraws();
        Hooks::RecordDraws(true);
        ASSERT_TRUE(graph->beginScene());
        option->Render();
        graph->endScene();
        Hooks::RecordDraws(false);
        std::vector<float> xs;
        for (const auto& call : Hooks::RecordedDraws())
            if (call.kind == Hooks::DrawCall::Kind::Sprite) xs.push_back(call.vertices[0].x);
        Hooks::ClearRecordedDraws();
        ASSERT_EQ(xs.size(), 5u) << c.extent;
        if (c.farOff) {
            // The absolute value serves both directions: the extent pushes the caption away from
            // the left edge and the option away from the right one, so the two leave the screen on
            // opposite sides.
            EXPECT_GE(std::fabs(xs[0]), 32767.0f) << c.extent << ": the caption";
            EXPECT_GE(std::fabs(xs[2]), 32767.0f) << c.extent << ": the option";
        } else {
            // In "4.9 nan" the nan is in the vertical half and leaves x alone, which becomes 4.
            EXPECT_EQ(xs[0], std::string(c.extent) == "nan 0" ? 0.0f : 4.0f) << c.extent;
            EXPECT_EQ(xs[0], std::trunc(xs[0])) << c.extent;
        }
    }
}

// The hit test of image buttons and static images: the point is scaled into the source rectangle's size
// and the pixel counted from the image's top-left corner (the rectangle's origin not added); fainter than
// the threshold lets the click through. A point past the picture is reported, never read or thrown.
TEST_F(GuiButtonDraw, TransparentPixelsLetClicksThroughImageWidgets)
{
    // 40 x 10: the left half alpha 100, the right half opaque.
    QorvTest::AddPicture(*files, L"half", 40, 10, [](int x, int) { return x < 20 ? 0x64FFFFFFu : 0xFFFFFFFFu; });
    // Areas and source rectangles have equal sizes, so the scale is 1 and a point's x is the
    // pixel's x. Wide's rectangle runs from 10 to 60 and so past the 40 pixels of the picture.
    QorvTest::LoadLayout(*files, R"(imagebutton Left
{
  AreaRect 0 0 20 10
  NormalImage half
  NormalRect 0 0 20 10
  TransparentAlpha 128
}
imagebutton Right
{
  AreaRect 0 20 20 10
  NormalImage half
  NormalRect 20 0 20 10
  TransparentAlpha 128
}
staticimage Wide
{
  AreaRect 0 40 50 10
  NormalImage half
  NormalRect 10 0 50 10
  TransparentAlpha 128
}
)");
    struct Case {
        const wchar_t* widget;
        float alpha;
        int32_t x;
        bool transparent;
    };
    // Right shows the opaque half, but its point 5 reads the image's pixel 5, in the faint half.
    for (const Case& c : {Case{L"Left", 1.0f, 5, true}, Case{L"Right", 1.0f, 5, true}, Case{L"Wide", 1.0f, 15, true},
                          Case{L"Wide", 1.0f, 25, false}, Case{L"Wide", 0.5f, 25, true}}) {
        Widget* widget = files->Find(c.widget);
        widget->SetAlpha(c.alpha);
        EXPECT_EQ(widget->IsTransparentInPos(c.x, 5), c.transparent) << c.widget << " " << c.x;
    }
    // Emptied so that the one error counted below comes from the next call.
    files->log.Clear();
    EXPECT_FALSE(files->Find(L"Wide")->IsTransparentInPos(45, 5)) << "past the picture: opaque";
    ASSERT_EQ(files->log.errors.size(), 1u);
    // rfind from position 0 can match only at the start, so this compares the beginning of the
    // message and leaves its end open.
    EXPECT_EQ(files->log.errors[0].rfind(L"Qorv::GUI::StaticImage::IsTransparentInPos: fx < image->getWidth() && "
                                         L"fy < image->getHeight()",
                                         0),
              0u);
}
