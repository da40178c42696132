// Input routing as the program runs it: keys, buttons and the pointer injected through the platform
// layer, polled by the input server, routed by the GUI server, one frame at a time.
#include "gui_fixture.h"
#include "qorv/gui/a_guikeyboard.h"
#include "qorv/gui/a_guikeyrepeattimer.h"
#include "qorv/gui/a_guiwidgetfactory.h"

#include "platform/testing/display_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Qorv::GUI;
namespace Inject = Qorv::Platform::Test;
using Events = std::vector<std::wstring>;

namespace {

class Field : public Widget {
public:
    using Widget::Widget;
    bool IsFocusable() const override { return true; }
};
QORV_GUI_REGISTER_WIDGET(L"testfield", Field);

// Screen rectangles: Panel 100..500 x 100..400; Button 110..210 x 110..150; Edit 110..310 x 200..230;
// Name 110..310 x 250..280; Save (hotkey Ctrl+S) 400..450 x 110..130; Ok 400..480 x 300..330.
const char* kLayout = R"(widget Panel
{
  AreaRect 100 100 400 300
  widget Button
  {
    AreaRect 10 10 100 40
    MultiClick 1
  }
  testfield Edit
  {
    AreaRect 10 100 200 30
  }
  testfield Name
  {
    AreaRect 10 150 200 30
  }
  widget Save
  {
    AreaRect 300 10 50 20
    Hotkey ctrl|s
  }
  widget Off
  {
    AreaRect 300 100 50 50
    Enabled 0
  }
  stylebutton Ok
  {
    AreaRect 300 200 80 30
  }
}
)";

class GuiInput : public QorvTest::GuiEngine {
protected:
    void SetUp() override
    {
        GuiEngine::SetUp();
        files->Load("input.agui", kLayout);
        files->server->InitializeWidgets();
        for (const wchar_t* name : {L"Panel", L"Button", L"Edit", L"Name", L"Save", L"Off"})
            recorder.Watch(files->Find(name));
    }

    // One frame of the game loop: poll, then route.
    Events Frame(float dt = 0.05f)
    {
        input->Update();
        files->server->Update(dt);
        return recorder.Take();
    }

    QorvTest::EventRecorder recorder;
};

void MoveTo(int x, int y)
{
    Inject::SetCursorPos(Qorv::Platform::Point{x, y});
}

} // namespace

TEST_F(GuiInput, RecordedTraceGivesTheExpectedEvents)
{
    struct Step {
        const char* what;
        std::function<void()> input;
        float dt;
        Events expected;
    };
    const auto left = [](bool down) { return [down] { Inject::InjectButton(0, down); }; };
    const auto key = [](uint8_t code, bool down) { return [code, down] { Inject::InjectKey(code, down); }; };
    const std::vector<Step> steps = {
        {"hover the button", [] { MoveTo(150, 130); }, 0.05f,
         {L"Panel.MouseEnter", L"Button.MouseEnter", L"Button.MouseMove"}},
        {"wheel", [] { Inject::InjectWheel(1); }, 0.05f, {L"Button.MouseWheel"}},
        {"click", left(true), 0.05f, {L"Button.MouseDown"}},
        {"", left(false), 0.05f, {L"Button.MouseUp", L"Button.Click"}},
        {"double click", left(true), 0.05f, {L"Button.MouseDown", L"Button.DoubleClick"}},
        {"", left(false), 0.05f, {L"Button.MouseUp"}},
        {"wait out the double-click time", [] {}, 0.6f, {}},
        {"press inside", left(true), 0.05f, {L"Button.MouseDown"}},
        {"move out while held", [] { MoveTo(150, 300); }, 0.05f, {L"Button.MouseMove"}},
        {"release outside", left(false), 0.05f, {L"Button.MouseUp", L"Button.MouseLeave"}},
        {"disabled widgets take no hover", [] { MoveTo(420, 220); }, 0.05f, {L"Panel.MouseLeave"}},
        {"hover the edit box", [] { MoveTo(150, 210); }, 0.05f,
         {L"Panel.MouseEnter", L"Edit.MouseEnter", L"Edit.MouseMove"}},
        {"click it: focus", left(true), 0.05f, {L"Edit.MouseDown", L"Edit.FocusGain"}},
        {"", left(false), 0.05f, {L"Edit.MouseUp", L"Edit.Click"}},
        {"hold A", key(30, true), 0.1f, {L"Edit.KeyDown"}},
        {"", [] {}, 0.1f, {}},
        {"first repeat after 0.3 s", [] {}, 0.15f, {L"Edit.KeyDown"}},
        {"", [] {}, 0.02f, {}},
        {"then every 0.05 s", [] {}, 0.04f, {L"Edit.KeyDown"}},
        {"at most one a frame", [] {}, 0.1f, {L"Edit.KeyDown"}},
        {"", [] {}, 0.03f, {L"Edit.KeyDown"}},
        {"release A", key(30, false), 0.05f, {L"Edit.KeyUp"}},
        {"Ctrl+S is a hotkey", [] { Inject::InjectKey(29, true); Inject::InjectKey(31, true); }, 0.05f,
         {L"Edit.KeyDown", L"Save.Click"}},
        {"its release still reaches the focus", [] { Inject::InjectKey(29, false); Inject::InjectKey(31, false); },
         0.05f, {L"Edit.KeyUp", L"Edit.KeyUp"}},
        {"a press goes where the pointer was", [] { MoveTo(150, 260); Inject::InjectButton(0, true); }, 0.05f,
         {L"Edit.MouseDown", L"Edit.FocusLost", L"Edit.FocusGain", L"Edit.MouseMove"}},
        {"", left(false), 0.05f, {L"Edit.MouseUp", L"Edit.MouseLeave", L"Name.MouseEnter"}},
        {"focus moves to the name", left(true), 0.05f, {L"Name.MouseDown", L"Edit.FocusLost", L"Name.FocusGain"}},
        {"", left(false), 0.05f, {L"Name.MouseUp", L"Name.Click"}},
    };
    for (const Step& step : steps) {
        step.input();
        EXPECT_EQ(Frame(step.dt), step.expected) << step.what;
    }
    EXPECT_EQ(files->server->GetFocusedWidget(), files->Find(L"Name"));
}

TEST_F(GuiInput, ButtonsAndKeysWaitWhileAnotherButtonIsHeld)
{
    MoveTo(150, 210);
    Frame();
    recorder.Take();
    Inject::InjectButton(0, true);
    EXPECT_EQ(Frame(), (Events{L"Edit.MouseDown", L"Edit.FocusGain"}));
    Inject::InjectButton(1, true);
    Inject::InjectKey(30, true);
    EXPECT_EQ(Frame(), Events{});
    // Released: the key held meanwhile is a new press in the same frame, after the release.
    Inject::InjectButton(0, false);
    EXPECT_EQ(Frame(), (Events{L"Edit.MouseUp", L"Edit.Click", L"Edit.KeyDown"}));
    // The right button, still held, is a new press now; taking the focus again clears the key states.
    EXPECT_EQ(Frame(), (Events{L"Edit.MouseDown", L"Edit.FocusLost", L"Edit.FocusGain"}));
    // So the key, still held, comes again once the button is up.
    Inject::InjectButton(1, false);
    EXPECT_EQ(Frame(), (Events{L"Edit.MouseUp", L"Edit.KeyDown"}));
}

// At a desktop the pointer and the buttons come as the window's events, which the message pump takes at
// the start of each frame: after the pointer moves onto a button, by one jump or step by step, and
// rests there, a press and a release some frames later are one click of that button.
TEST_F(GuiInput, WindowEventsGiveTheButtonUnderThePointerOneClickPerPress)
{
    recorder.Watch(files->Find(L"Ok"));
    const auto frames = [this](int count) {
        Events seen;
        for (int i = 0; i < count; ++i) {
            Qorv::Platform::Msg msg;
            while (Qorv::Platform::PeekMsg(msg))
                if (msg.id != Qorv::Platform::WM_QUIT) Qorv::Platform::DispatchMsg(msg);
            for (const std::wstring& e : Frame(0.02f)) seen.push_back(e);
        }
        return seen;
    };
    struct Target {
        std::wstring widget;
        Qorv::Platform::Point at;
        int steps; // frames the move takes
    };
    const Target targets[] = {
        {L"Button", {150, 130}, 1}, {L"Ok", {440, 315}, 1}, {L"Button", {160, 140}, 6}, {L"Ok", {410, 305}, 6},
        {L"Save", {425, 120}, 1},
    };
    Qorv::Platform::Point from{0, 0};
    for (const Target& t : targets) {
        for (int i = 1; i <= t.steps; ++i) {
            Inject::SendMotionEvent({from.x + (t.at.x - from.x) * i / t.steps, from.y + (t.at.y - from.y) * i / t.steps});
            frames(1);
        }
        from = t.at;
        frames(10); // resting until the button shows its hover
        Inject::SendButtonEvent(0, true);
        Events seen = frames(8);
        Inject::SendButtonEvent(0, false);
        for (const std::wstring& e : frames(8)) seen.push_back(e);
        const auto count = [&seen](const std::wstring& event) { return std::count(seen.begin(), seen.end(), event); };
        EXPECT_EQ(count(t.widget + L".MouseDown"), 1) << t.widget;
        EXPECT_EQ(count(t.widget + L".Click"), 1) << t.widget;
        for (const wchar_t* other : {L"Button", L"Ok", L"Save"}) {
            if (t.widget != other) {
                EXPECT_EQ(count(std::wstring(other) + L".MouseDown"), 0) << t.widget << " " << other;
            }
        }
    }
}

TEST(GuiKeyboard, ScanCodesGiveUsLayoutCharacters)
{
    struct Case {
        uint32_t code;
        uint32_t modifiers;
        char16_t expected;
    };
    const Case cases[] = {
        {30, 0, u'a'},          {30, ModShift, u'A'},  {30, ModShift | ModCapsLock, u'a'}, {30, ModCapsLock, u'A'},
        {2, ModShift, u'!'},    {57, 0, u' '},         {57, ModShift, 0},                  {71, 0, u'7'},
        {71, ModShift, u'&'},   {79, ModShift, u'!'},  {82, ModNumLock, u'0'},             {156, 0, 0},
        {78, 0, 0},             {51, 0, u','},         {41, ModShift, u'~'},               {43, 0, u'\\'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanCodeToChar(c.code, c.modifiers), c.expected) << c.code << " " << c.modifiers;
    // Every printable character has a key.
    for (uint32_t code = 0; code < 256; ++code)
        for (uint32_t shift : {0u, 1u}) {
            const uint16_t c = ScanCodeToChar(code, shift);
            EXPECT_TRUE(c == 0 || (c >= 32 && c <= 126)) << code;
        }
}

TEST(GuiKeyboard, RepeatTimerFiresOnPressAfterTheDelayThenEveryInterval)
{
    KeyRepeatTimer timer(0.3f, 0.05f);
    KeyRepeatTimer::Entry entry;
    std::vector<bool> fired;
    fired.push_back(timer.Query(entry, true)); // goes down: true at once
    for (float dt : {0.1f, 0.1f, 0.12f, 0.02f, 0.04f, 0.1f}) {
        timer.Advance(entry, dt, true);
        fired.push_back(timer.Query(entry, true));
    }
    fired.push_back(timer.Query(entry, false));
    // 0.32 s: first repeat; the interval is then counted from what is left over; one answer per step.
    EXPECT_EQ(fired, (std::vector<bool>{true, false, false, true, false, true, true, false}));
}
