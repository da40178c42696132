// Windows dragged by a recorded mouse trace (pointer, buttons injected through the platform layer and
// routed by the GUI server, one frame at a time), and the plain menu kinds.
#include "widget_fixture.h"
#include "qorv/gui/a_guimainmenu.h"
#include "qorv/gui/a_guimenuitem.h"
#include "qorv/gui/a_guipopupmenu.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/gui/a_guiwindow.h"

#include "platform/testing/display_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Qorv::GUI;
namespace Inject = Qorv::Platform::Test;
using Events = std::vector<std::wstring>;

namespace {

// Dialog (drag on) at 100, 100 and Fixed (drag off) at 400, 100 in a desk of 800 x 600.
const char* kWindowLayout = R"(widget Desk
{
  AreaRect 0 0 800 600
  window Dialog
  {
    AreaRect 100 100 200 100
    Drag 1
  }
  window Fixed
  {
    AreaRect 400 100 100 100
  }
}
)";

// Loads the desk and collects the windows' events by name. The handlers fill the list while a
// frame runs, and Frame hands it over, so each step of the trace sees only its own events.
class GuiWindow : public QorvTest::GuiEngine {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the layout is loaded through a member of the base
        // class.
        GuiEngine::SetUp();
        QorvTest::LoadLayout(*files, kWindowLayout);
        for (const wchar_t* name : {L"Dialog", L"Fixed"}) {
            Widget* window = files->Find(name);
            for (const wchar_t* event : {L"MouseDown", L"MouseUp", L"DragStarted", L"Dragging", L"DragFinished"}) {
                // Captured by value below, since this string goes out of scope before any event
                // fires.
                const std::wstring text = std::wstring(name) + L"." + event;
                window->SubscribeEvent(event, [this, text](const EventArgs&) {
                    events.push_back(text);
                    return false;
                });
            }
        }
    }

    Events Frame()
    {
        // Devices are polled before the server runs, so input injected just before is routed in
        // the same frame.
        input->Update();
        files->server->Update(0.02f);
        Events taken;
        taken.swap(events);
        return taken;
    }

    Events events;
};

// Returns the action instead of doing it, so the trace can be written as a table and played one
// step per frame.
std::function<void()> WindowMoveTo(int x, int y)
{
    return [x, y] { Inject::SetCursorPos(Qorv::Platform::Point{x, y}); };
}

std::function<void()> Button(int button, bool down)
{
    return [button, down] { Inject::InjectButton(button, down); };
}

} // namespace

TEST_F(GuiWindow, RecordedTraceDragsTheWindowWithinItsParent)
{
    Widget* dialog = files->Find(L"Dialog");
    struct Step {
        const char* what;
        std::function<void()> input;
        Events expected;
        int16_t x, y;
    };
    // The grip stays where the press landed, 110 - 100 = 10 pixels in, so a pointer at 160 puts
    // the window at 150. Past the edge it is the pointer, not the window, that is held inside the
    // 800 wide desk: 799 - 10 = 789. Dragging is still raised there although the position stays
    // the same. The right release at 700 lies outside the dialog but goes to it, because it took
    // the press.
    const std::vector<Step> trace = {
        {"rest on the window", WindowMoveTo(110, 150), {}, 100, 100},
        {"press 10 pixels into it", Button(0, true), {L"Dialog.MouseDown", L"Dialog.DragStarted"}, 100, 100},
        {"move 50 right", WindowMoveTo(160, 150), {L"Dialog.Dragging"}, 150, 100},
        {"and 20 down", WindowMoveTo(160, 170), {L"Dialog.Dragging"}, 150, 120},
        {"no movement, no drag", [] {}, {}, 150, 120},
        {"past the desk's right edge", WindowMoveTo(900, 170), {L"Dialog.Dragging"}, 789, 120},
        {"further out changes nothing", WindowMoveTo(950, 170), {L"Dialog.Dragging"}, 789, 120},
        {"release", Button(0, false), {L"Dialog.MouseUp", L"Dialog.DragFinished"}, 789, 120},
        {"moves after the release", WindowMoveTo(795, 170), {}, 789, 120},
        {"a right press starts no drag", Button(1, true), {L"Dialog.MouseDown"}, 789, 120},
        {"", WindowMoveTo(700, 170), {}, 789, 120},
        {"", Button(1, false), {L"Dialog.MouseUp"}, 789, 120},
        {"over the fixed window", WindowMoveTo(450, 150), {}, 789, 120},
        {"which does not drag", Button(0, true), {L"Fixed.MouseDown"}, 789, 120},
        {"", WindowMoveTo(480, 160), {}, 789, 120},
        {"", Button(0, false), {L"Fixed.MouseUp"}, 789, 120},
    };
    // Each step starts from the position, pointer and buttons the one before left, so the order
    // cannot change.
    for (const Step& step : trace) {
        step.input();
        EXPECT_EQ(Frame(), step.expected) << step.what;
        EXPECT_EQ(dialog->GetX(), step.x) << step.what;
        EXPECT_EQ(dialog->GetY(), step.y) << step.what;
    }
    EXPECT_EQ(files->Find(L"Fixed")->GetX(), 400);
}

TEST(GuiWindowAlone, WindowWithoutParentStartsNoDrag)
{
    Window window(L"Alone");
    window.SetDragEnabled(true);
    // Dragging is on and the left button is used, as for the dialog in the trace, which did start
    // a drag; here there is no parent whose area could bound the pointer.
    MouseEventArgs press = QorvTest::MouseArgs(&window, MouseLeft, 5, 5);
    window.OnMouseDown(press);
    EXPECT_FALSE(window.IsDragging());
}

TEST(GuiMenus, MenuKindsAnswerTheirTypes)
{
    struct Case {
        const wchar_t* word;
        const wchar_t* type;
        std::vector<const wchar_t*> isA;
    };
    for (const Case& c : {Case{L"mainmenu", L"MainMenu", {L"MainMenu", L"MenuBase"}},
                          Case{L"popupmenu", L"PopupMenu", {L"PopupMenu", L"MenuBase"}},
                          Case{L"menuitem", L"MenuItem", {L"MenuItem"}}, Case{L"window", L"Window", {L"Window"}}}) {
        const std::unique_ptr<Widget> widget = WidgetFactory::Get().NewWidget(c.word, L"Menu");
        // A failure prints only the word's length: 6 is window and 9 popupmenu, but 8 fits both
        // mainmenu and menuitem.
        ASSERT_NE(widget, nullptr) << std::wstring(c.word).size();
        EXPECT_EQ(std::wstring(widget->GetTypeName()), c.type);
        for (const wchar_t* type : c.isA)
            EXPECT_TRUE(widget->IsA(type)) << std::wstring(type).size();
        // The common base is not answered by name, although each of these objects is held as a
        // Widget.
        EXPECT_FALSE(widget->IsA(L"Widget"));
    }
}
