// Slider, scroll bar and spinner: the arithmetic of positions, values and thumbs, the drag rule, the
// step buttons and the spinner's number forms, on layouts that declare the parts as the game's do.
#include "widget_fixture.h"
#include "qorv/gui/a_guiscrollbar.h"
#include "qorv/gui/a_guislider.h"
#include "qorv/gui/a_guispinner.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Qorv::GUI;
using QorvTest::FindAs;
using QorvTest::MouseArgs;

namespace {

// A composite "<word> <name>" of the given area with plain widgets as its parts (name suffix and area).
std::string Composite(const std::string& word, const std::string& name, const std::string& area,
                      const std::string& properties,
                      const std::vector<std::pair<std::string, std::string>>& parts)
{
    std::string text = word + " " + name + "\n{\n  AreaRect " + area + "\n" + properties;
    for (const auto& [suffix, partArea] : parts)
        text += "  widget " + name + suffix + "\n  {\n    AreaRect " + partArea + "\n  }\n";
    return text + "}\n";
}

class GuiValue : public ::testing::Test {
protected:
    void SetUp() override { files.MakeServer(); }

    // Clicks a part (a left press and release inside it, as the widget base turns them into Click).
    static void Click(Widget* part)
    {
        MouseEventArgs down = MouseArgs(part, MouseLeft, 1, 1);
        part->OnMouseDown(down);
        MouseEventArgs up = MouseArgs(part, MouseLeft, 1, 1);
        part->OnMouseUp(up);
    }

    QorvTest::GuiFiles files;
};

// The mouse at slider coordinate x: the move's arguments relative to the thumb, as the server makes them.
void DragTo(Widget* thumb, int32_t& mouseX, int32_t x)
{
    MouseEventArgs move = MouseArgs(thumb, MouseLeft, x - thumb->GetX(), 5, x - mouseX, 0);
    mouseX = x;
    thumb->OnMouseMove(move);
}

} // namespace

TEST_F(GuiValue, SliderPositionPlacesTheThumbAndAlwaysReports)
{
    QorvTest::LoadLayout(files, Composite("slider", "Volume", "0 0 200 20", "",
                                          {{"_auto_thumb", "0 0 20 20"}, {"_auto_incbtn", "0 30 10 10"}, {"_auto_decbtn", "20 30 10 10"}}));
    auto* slider = FindAs<Slider>(files, L"Volume");
    Widget* thumb = slider->GetThumb();
    ASSERT_NE(thumb, nullptr);
    const auto changed = QorvTest::CountEvent(slider, L"PositionChanged");
    struct Case {
        float set;
        float position;
        int16_t x;
        int reports;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 90, 1}, Case{0.5f, 0.5f, 90, 2}, Case{2.0f, 1.0f, 180, 3},
                          Case{-1.0f, 0.0f, 0, 4}}) {
        slider->SetPosition(c.set);
        EXPECT_FLOAT_EQ(slider->GetPosition(), c.position) << c.set;
        EXPECT_EQ(thumb->GetX(), c.x) << c.set;
        EXPECT_EQ(*changed, c.reports) << c.set;
    }

    // The default step 0.1: ten clicks reach the end, further clicks stay there and still report. A
    // second initialisation (the game initialises after every layout it loads) binds nothing twice.
    files.server->InitializeWidgets();
    Widget* increase = files.Find(L"Volume_auto_incbtn");
    for (int i = 0; i < 10; ++i)
        Click(increase);
    EXPECT_FLOAT_EQ(slider->GetPosition(), 1.0f);
    *changed = 0;
    Click(increase);
    EXPECT_FLOAT_EQ(slider->GetPosition(), 1.0f);
    EXPECT_EQ(*changed, 1);
    Click(files.Find(L"Volume_auto_decbtn"));
    EXPECT_FLOAT_EQ(slider->GetPosition(), 0.9f);
}

TEST_F(GuiValue, DraggedThumbStopsAtTheEndAndFollowsBackOnlyFromItsGrabPoint)
{
    QorvTest::LoadLayout(files, Composite("slider", "Volume", "0 0 200 20", "", {{"_auto_thumb", "0 0 20 20"}}));
    auto* slider = FindAs<Slider>(files, L"Volume");
    Widget* thumb = slider->GetThumb();
    const auto started = QorvTest::CountEvent(slider, L"ThumbTrackStarted");
    const auto finished = QorvTest::CountEvent(slider, L"ThumbTrackFinished");

    MouseEventArgs right = MouseArgs(thumb, MouseRight, 5, 5);
    thumb->OnMouseDown(right);
    EXPECT_FALSE(slider->IsDragging());
    MouseEventArgs press = MouseArgs(thumb, MouseLeft, 5, 5); // grabbed 5 pixels into the thumb
    thumb->OnMouseDown(press);
    ASSERT_TRUE(slider->IsDragging());
    EXPECT_EQ(*started, 1);

    int32_t mouse = 5;
    struct Step {
        int32_t mouse;
        int16_t thumbX;
    };
    for (const Step& s : {Step{50, 45}, Step{300, 180}, Step{320, 180}, // stopped at the track's end
                          Step{250, 180}, Step{190, 180},                 // back, but right of the grab point
                          Step{183, 173}, Step{100, 90}}) {               // at the grab point: it follows
        DragTo(thumb, mouse, s.mouse);
        EXPECT_EQ(thumb->GetX(), s.thumbX) << "mouse " << s.mouse;
        EXPECT_FLOAT_EQ(slider->GetPosition(), s.thumbX / 180.0f) << "mouse " << s.mouse;
    }
    MouseEventArgs release = MouseArgs(thumb, MouseLeft, 5, 5);
    thumb->OnMouseUp(release);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(*finished, 1);
    DragTo(thumb, mouse, 150);
    EXPECT_EQ(thumb->GetX(), 90) << "no drag after the release";
}

TEST_F(GuiValue, ScrollbarThumbShowsThePageShareAndTheValue)
{
    QorvTest::LoadLayout(files, Composite("scrollbar", "Bar", "0 0 10 200", "  Vertical 1\n",
                                          {{"_auto_thumb", "0 0 10 10"}}));
    auto* bar = FindAs<Scrollbar>(files, L"Bar");
    Widget* thumb = bar->GetThumb();
    ASSERT_NE(thumb, nullptr);
    EXPECT_FALSE(thumb->IsClipByParent());
    const auto changed = QorvTest::CountEvent(bar, L"PositionChanged");

    bar->SetPageSize(100);
    bar->SetDocumentSize(400);
    EXPECT_EQ(thumb->GetHeight(), 50);
    struct Case {
        float set;
        float value;
        int16_t y;
    };
    for (const Case& c : {Case{150, 150, 75}, Case{1000, 300, 150}, Case{-5, 0, 0}}) {
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->GetValue(), c.value) << c.set;
        EXPECT_EQ(thumb->GetY(), c.y) << c.set;
    }
    EXPECT_EQ(*changed, 3);
    bar->SetValue(0);
    EXPECT_EQ(*changed, 3) << "the same value reports nothing";

    // A new page or document size puts the thumb at the start of its track and leaves the value.
    bar->SetValue(150);
    ASSERT_EQ(thumb->GetY(), 75);
    bar->SetDocumentSize(500);
    EXPECT_EQ(thumb->GetY(), 0);
    EXPECT_EQ(thumb->GetHeight(), 40);
    EXPECT_FLOAT_EQ(bar->GetValue(), 150.0f);
    bar->SetPageSize(250);
    EXPECT_EQ(thumb->GetY(), 0);
    EXPECT_FLOAT_EQ(bar->GetValue(), 150.0f);
    bar->SetPageSize(100);
    bar->SetDocumentSize(400);
    bar->SetValue(0);
    EXPECT_EQ(*changed, 5);

    // Dragged: the value follows the thumb over the track of 150.
    MouseEventArgs press = MouseArgs(thumb, MouseLeft, 5, 5);
    thumb->OnMouseDown(press);
    MouseEventArgs move = MouseArgs(thumb, MouseLeft, 5, 35, 0, 30);
    thumb->OnMouseMove(move);
    EXPECT_EQ(thumb->GetY(), 30);
    EXPECT_FLOAT_EQ(bar->GetValue(), 60.0f);
    EXPECT_EQ(*changed, 6);
}

// A document shorter than its page has a negative range: every value above 0 (0 included) stores
// document size - page size, one below 0 stores 0; a thumb that fills its bar has no track to drag along.
TEST_F(GuiValue, DocumentShorterThanThePageStoresTheNegativeRange)
{
    QorvTest::LoadLayout(files, Composite("scrollbar", "Fit", "0 0 200 10", "", {{"_auto_thumb", "0 0 10 10"}}) +
                                    Composite("scrollbar", "Hide", "0 20 200 10", "  AutoHide 1\n",
                                              {{"_auto_thumb", "0 0 10 10"}}) +
                                    Composite("scrollbar", "Fixed", "0 40 200 10", "  Stretch 0\n  StepValue 25\n",
                                              {{"_auto_thumb", "0 0 10 10"}, {"_auto_incbtn", "0 0 5 5"},
                                               {"_auto_decbtn", "0 0 5 5"}}));
    auto* fit = FindAs<Scrollbar>(files, L"Fit");
    fit->SetPageSize(100);
    fit->SetDocumentSize(80);
    EXPECT_EQ(fit->GetThumb()->GetWidth(), 200) << "the thumb fills the bar";
    for (auto [asked, stored] : {std::pair{0.0f, -20.0f}, {-1.0f, 0.0f}, {50.0f, -20.0f}}) {
        fit->SetValue(asked);
        EXPECT_EQ(fit->GetValue(), stored) << asked;
        EXPECT_EQ(fit->GetThumb()->GetX(), 0) << asked;
    }
    Widget* thumb = fit->GetThumb();
    MouseEventArgs press = MouseArgs(thumb, MouseLeft, 5, 5);
    thumb->OnMouseDown(press);
    for (int dx : {30, -30}) {
        MouseEventArgs move = MouseArgs(thumb, MouseLeft, 5 + dx, 5, dx, 0);
        thumb->OnMouseMove(move);
        EXPECT_EQ(thumb->GetX(), 0);
        EXPECT_EQ(fit->GetValue(), -20.0f);
    }

    auto* hide = FindAs<Scrollbar>(files, L"Hide");
    hide->SetPageSize(100);
    hide->SetDocumentSize(80);
    EXPECT_FALSE(hide->IsVisible(true));
    hide->SetDocumentSize(300);
    EXPECT_TRUE(hide->IsVisible(true));

    // Without stretching, a fitting document hides the thumb and disables the buttons until it grows.
    auto* fixed = FindAs<Scrollbar>(files, L"Fixed");
    fixed->SetPageSize(100);
    fixed->SetDocumentSize(50);
    EXPECT_FALSE(fixed->GetThumb()->IsVisible(true));
    EXPECT_FALSE(files.Find(L"Fixed_auto_incbtn")->IsEnabled(true));
    fixed->SetDocumentSize(200);
    EXPECT_TRUE(fixed->GetThumb()->IsVisible(true));
    EXPECT_TRUE(files.Find(L"Fixed_auto_decbtn")->IsEnabled(true));
    EXPECT_EQ(fixed->GetThumb()->GetWidth(), 10) << "no stretching";
    Click(files.Find(L"Fixed_auto_incbtn"));
    Click(files.Find(L"Fixed_auto_incbtn"));
    Click(files.Find(L"Fixed_auto_decbtn"));
    EXPECT_FLOAT_EQ(fixed->GetValue(), 25.0f);
    EXPECT_EQ(fixed->GetThumb()->GetX(), 47) << "trunc (25 / 100 x 190)";
}

TEST_F(GuiValue, MissingPartsAreLoggedAndLeaveTheWidgetsWorking)
{
    QorvTest::LoadLayout(files, "slider Lone\n{\n  AreaRect 0 0 100 10\n}\nscrollbar Bare\n{\n  AreaRect 0 0 100 10\n}\n"
                                "spinner Count\n{\n  AreaRect 0 0 100 10\n}\n");
    EXPECT_EQ(files.log.errors, (std::vector<std::wstring>{
                                    L"Spinner::Initialize - Editbox for spinner 'Count' not found",
                                    L"Spinner::Initialize - Increment button for spinner 'Count' not found",
                                    L"Spinner::Initialize - Decrement button for spinner 'Count' not found",
                                    L"Scrollbar::Initialize - Thumb for scrollbar 'Bare' not found",
                                    L"Slider::Initialize - Thumb for slider 'Lone' not found",
                                }));
    auto* slider = FindAs<Slider>(files, L"Lone");
    const auto moved = QorvTest::CountEvent(slider, L"PositionChanged");
    slider->SetPosition(0.25f);
    EXPECT_FLOAT_EQ(slider->GetPosition(), 0.25f);
    EXPECT_EQ(*moved, 1);

    auto* bar = FindAs<Scrollbar>(files, L"Bare");
    files.log.Clear();
    bar->SetPageSize(0);
    ASSERT_EQ(files.log.errors.size(), 1u);
    EXPECT_EQ(files.log.errors[0], L"Qorv::GUI::Scrollbar::SetPageSize: size (a_guiscrollbar.cpp, line 319)");
    bar->SetDocumentSize(50);
    bar->SetValue(20);
    EXPECT_FLOAT_EQ(bar->GetValue(), 20.0f) << "a page of 0 is accepted";

    auto* spinner = FindAs<Spinner>(files, L"Count");
    const auto valued = QorvTest::CountEvent(spinner, L"ValueChanged");
    EXPECT_EQ(spinner->GetValue(), 0.0f);
    spinner->SetValue(7);
    EXPECT_EQ(spinner->GetStoredValue(), 7.0f);
    EXPECT_EQ(*valued, 1);
}

TEST_F(GuiValue, SpinnerReadsStepsAndWritesItsNumberForms)
{
    QorvTest::LoadLayout(files, Composite("spinner", "Count", "0 0 100 20", "  Maximum 255\n  Value 5\n",
                                          {{"_auto_editbox", "0 0 80 20"}, {"_auto_incbtn", "80 0 20 10"},
                                           {"_auto_decbtn", "80 10 20 10"}}));
    auto* spinner = FindAs<Spinner>(files, L"Count");
    Widget* edit = files.Find(L"Count_auto_editbox");
    EXPECT_EQ(spinner->GetStoredValue(), 5.0f);
    EXPECT_EQ(edit->GetText(), L"") << "binding the parts writes no text";
    Widget* increase = files.Find(L"Count_auto_incbtn");
    EXPECT_TRUE(increase->IsMouseAutoRepeat());
    const auto changed = QorvTest::CountEvent(spinner, L"ValueChanged");
    struct Case {
        int32_t mode;
        const wchar_t* typed;
        bool up;
        const wchar_t* shown;
        float value;
    };
    for (const Case& c : {Case{0, L"7", true, L"8", 8}, Case{0, L"1.5", true, L"2", 2}, Case{0, L"word", true, L"1", 1},
                          Case{2, L"1.5", true, L"2.5", 2.5f}, Case{1, L"ff", false, L"FE", 254},
                          Case{1, L"FE", true, L"FF", 255}, Case{1, L"FF", true, L"FF", 255},
                          // Numbers beyond the integer range are held at its ends; a float that is not
                          // finite does not parse.
                          Case{0, L"99999999999999999999", true, L"255", 255},
                          Case{1, L"123456789ABCDEF0123", true, L"FF", 255}, Case{2, L"nan", true, L"1", 1},
                          Case{0, L"0", false, L"0", 0}}) {
        spinner->SetInputMode(c.mode);
        edit->SetText(c.typed);
        MouseEventArgs press = MouseArgs(c.up ? increase : files.Find(L"Count_auto_decbtn"), MouseRight);
        (c.up ? increase : files.Find(L"Count_auto_decbtn"))->OnMouseDown(press); // any button steps
        EXPECT_EQ(edit->GetText(), c.shown) << c.typed;
        EXPECT_EQ(spinner->GetStoredValue(), c.value) << c.typed;
    }
    EXPECT_EQ(*changed, 11) << "a step past the maximum shows and reports the maximum again";
}

// The shown number of any value: truncated, held to the 32-bit range (2147483647.0f is 2^31, beyond it),
// and 0 for a value that is not a number, which a step that is not one makes.
TEST_F(GuiValue, SpinnerShowsAnyValueAsADefinedNumber)
{
    QorvTest::LoadLayout(files, Composite("spinner", "Wide", "0 0 100 20", "",
                                          {{"_auto_editbox", "0 0 80 20"}, {"_auto_incbtn", "80 0 20 10"},
                                           {"_auto_decbtn", "80 10 20 10"}}));
    auto* spinner = FindAs<Spinner>(files, L"Wide");
    Widget* edit = files.Find(L"Wide_auto_editbox");
    Widget* increase = files.Find(L"Wide_auto_incbtn");
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    spinner->SetMinimum(-kInf);
    spinner->SetMaximum(kInf);
    struct Case {
        int32_t mode;
        float step;
        const wchar_t* decimalOrHex;
    };
    const Case cases[] = {
        {0, kNaN, L"0"},
        {1, kNaN, L"0"},
        {0, 2147483648.0f, L"2147483647"},
        {0, 2147483647.0f, L"2147483647"}, // the same float
        {0, 2147483520.0f, L"2147483520"}, // the largest float below 2^31
        {0, -3e9f, L"-2147483648"},
        {0, 1e10f, L"2147483647"},
        {0, kInf, L"2147483647"},
        {0, -kInf, L"-2147483648"},
        {1, 2147483648.0f, L"7FFFFFFF"},
        {1, -1.5f, L"FFFFFFFF"},
        {0, 1e-39f, L"0"},
    };
    for (const Case& c : cases) {
        spinner->SetInputMode(c.mode);
        spinner->SetStep(c.step);
        spinner->SetValue(-1.0f); // another value than the step gives: the step is shown
        edit->SetText(L"0");
        MouseEventArgs press = MouseArgs(increase, MouseLeft);
        increase->OnMouseDown(press);
        EXPECT_EQ(edit->GetText(), c.decimalOrHex) << c.step;
    }
}
