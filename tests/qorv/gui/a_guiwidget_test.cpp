/*
 * Drives single widgets and small widget trees directly, without a layout file, and compares what
 * they report. AddNamed builds the trees: it fills a new widget through Fill, then hands it to its
 * parent, so the properties are in place before the child joins. Mouse input and time come from
 * direct calls to the On... methods and to Update with chosen seconds, so no result depends on a
 * real clock. Handlers and log captures append to local vectors, which makes the order of calls
 * part of what is checked.
 */
#include "qorv/gui/a_guiwidget.h"

#include "gui_fixture.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace Qorv::GUI;
using Events = std::vector<std::wstring>;

namespace {

// A widget filled as a layout would fill it: every "name value" pair, then EndFillProperties.
void Fill(Widget& widget, const std::vector<std::pair<std::wstring, std::wstring>>& properties)
{
    // The bracket matters: an AreaRect set inside it raises neither Moved nor Sized and is not
    // widened to the minimum width, unlike a later SetArea.
    widget.BeginFillProperties();
    for (const auto& [name, value] : properties)
        widget.Set(name, value);
    widget.EndFillProperties();
}

// The child is made with new because a parent deletes its children by default. It is filled before
// AddChild, so a flag such as AlwaysOnTop is already set when the child joins the z order.
Widget* AddNamed(Widget& parent, const std::wstring& name,
                 const std::vector<std::pair<std::wstring, std::wstring>>& properties = {})
{
    auto* child = new Widget(name);
    Fill(*child, properties);
    return parent.AddChild(child);
}

std::vector<std::wstring> WidgetNames(const std::vector<Widget*>& widgets)
{
    std::vector<std::wstring> names;
    for (const Widget* w : widgets)
        names.push_back(w->GetName());
    return names;
}

// A subscriber that notes its own deletion.
class NotingBinder : public SubscriberInterface {
public:
    // Keeps only a reference, so the caller's flag must outlive the binder, whose destructor
    // writes to it.
    explicit NotingBinder(bool& deleted) : mDeleted(deleted) {}
    ~NotingBinder() override { mDeleted = true; }
    bool operator()(const EventArgs&) override { return true; }

private:
    bool& mDeleted;
};

} // namespace

// Event names match without regard to case, so both handlers sit on one event. The first returns
// true and the second false; a true result does not stop the later handler, and true OR false
// gives true.
TEST(GuiEvents, HandlersAreAllCalledInOrderAndTheirResultsOred)
{
    Widget widget(L"w");
    std::vector<int> calls;
    widget.SubscribeEvent(L"click", [&](const EventArgs&) { calls.push_back(1); return true; });
    widget.SubscribeEvent(L"Click", [&](const EventArgs&) { calls.push_back(2); return false; });
    MouseEventArgs args(&widget);
    EXPECT_TRUE(widget.LaunchEvent(L"CLICK", args));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // A handler that disconnects itself and the next one while the event fires.
    Widget other(L"o");
    EventConnection* second = nullptr;
    // Both pointers are captured by reference because neither has its value when the lambda is
    // made; they are assigned before the first launch.
    EventConnection* first = other.SubscribeEvent(L"Show", [&](const EventArgs&) {
        calls.push_back(3);
        first->Disconnect();
        second->Disconnect();
        return false;
    });
    second = other.SubscribeEvent(L"Show", [&](const EventArgs&) { calls.push_back(4); return true; });
    WidgetEventArgs show(&other);
    // The first launch records 3 and drops both connections. Had the second handler still run, 4
    // would be recorded and its true would change the result. The second launch finds no handler
    // left.
    EXPECT_FALSE(other.LaunchEvent(L"Show", show));
    EXPECT_FALSE(other.LaunchEvent(L"Show", show));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(GuiEvents, UnknownNamesAreLoggedAndTheSubscriberIsNotLeaked)
{
    QorvTest::CaptureLog log;
    Widget widget(L"w");
    bool deleted = false;
    // An unknown name still yields a connection object, only with a null event, and the binder is
    // already deleted when the call returns.
    EventConnection* connection = widget.SubscribeEvent(L"Clack", std::make_unique<NotingBinder>(deleted));
    EXPECT_TRUE(deleted);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->GetEvent(), nullptr);
    connection->Disconnect(); // does nothing
    WidgetEventArgs args(&widget);
    EXPECT_FALSE(widget.LaunchEvent(L"Clack", args));
    widget.Set(L"Colour", L"1");
    EXPECT_EQ(widget.Get(L"Colour", true), L"");
    widget.AddEvent(L"click");
    PropertyRecord other;
    widget.AddProperty(L"text", &other); // refused: the widget's own record stays
    // The messages follow the order of the calls and spell names as the caller did. Disconnect on
    // the connection without an event adds none.
    EXPECT_EQ(log.errors, (Events{L"EventSet::SubscribeEvent - event Clack not found",
                                  L"EventSet::LaunchEvent - event 'Clack' not found",
                                  L"PropertySet::Set - property 'Colour' not found",
                                  L"PropertySet::Get - property 'Colour' not found",
                                  L"EventSet::AddEvent - event click already exists",
                                  L"PropertySet::AddProperty - property 'text' already exists"}));
}

// d press, u release inside, o release outside, m move, w wait 0.6 s, r / R right press / release.
TEST(GuiWidget, MultiClickSequences)
{
    struct Case {
        bool multiClick;
        const char* actions;
        Events expected;
    };
    // Double and triple clicks are raised on the press, between Down and Up, and the release after
    // them gives no Click. The fourth press of dudududu starts a new count. A move or a long wait
    // also restarts it; the right button and a release outside give no click event.
    const std::vector<Case> cases = {
        {false, "dudu", {L"Down", L"Up", L"Click", L"Down", L"Up", L"Click"}},
        {true, "dudududu",
         {L"Down", L"Up", L"Click", L"Down", L"DoubleClick", L"Up", L"Down", L"TripleClick", L"Up", L"Down", L"Up",
          L"Click"}},
        {true, "dumdu", {L"Down", L"Up", L"Click", L"Move", L"Down", L"Up", L"Click"}},
        {true, "duwdu", {L"Down", L"Up", L"Click", L"Down", L"Up", L"Click"}},
        {true, "rRrR", {L"Down", L"Up", L"Down", L"Up"}},
        {true, "do", {L"Down", L"Up"}},
    };
    for (const Case& c : cases) {
        Widget widget(L"w");
        widget.SetArea(0, 0, 100, 50);
        Fill(widget, {{L"MultiClick", c.multiClick ? L"1" : L"0"}});
        Events seen;
        // Cutting five characters turns MouseDown into Down, while the click names stay whole. The
        // name is captured by value because the loop variable changes.
        for (const wchar_t* name : {L"MouseDown", L"MouseUp", L"MouseMove", L"Click", L"DoubleClick", L"TripleClick"})
            widget.SubscribeEvent(name, [&seen, name](const EventArgs&) {
                std::wstring event = name;
                seen.push_back(event.starts_with(L"Mouse") ? event.substr(5) : event);
                return false;
            });
        for (const char* a = c.actions; *a; ++a) {
            MouseEventArgs args(&widget);
            args.button = (*a == 'r' || *a == 'R') ? MouseRight : MouseLeft;
            args.x = *a == 'o' ? 150 : 10;
            args.y = 10;
            switch (*a) {
            case 'd': case 'r': widget.OnMouseDown(args); break;
            case 'u': case 'o': case 'R': widget.OnMouseUp(args); break;
            case 'm': args.dx = 1; widget.OnMouseMove(args); break;
            case 'w': widget.Update(0.6f); break;
            }
            // Each action takes 0.05 s, so in dudu the second press comes 0.1 s after the first.
            // In duwdu it comes after 0.05 + 0.05 + 0.6 + 0.05 = 0.75 s, too late for a double
            // click.
            widget.Update(0.05f);
        }
        EXPECT_EQ(seen, c.expected) << c.actions << (c.multiClick ? " with" : " without") << " multi click";
    }
}

TEST(GuiWidget, ZOrderKeepsAlwaysOnTopChildrenAbove)
{
    Widget parent(L"p");
    AddNamed(parent, L"A");
    AddNamed(parent, L"B", {{L"AlwaysOnTop", L"1"}});
    AddNamed(parent, L"C", {{L"AlwaysOnTop", L"1"}});
    AddNamed(parent, L"D");
    // D is added last but goes below B and C, which form a group of their own on top. BringToFront
    // then lifts A only to the top of the ordinary group.
    EXPECT_EQ(WidgetNames(parent.GetZOrder()), (Events{L"A", L"D", L"B", L"C"}));
    parent.FindChild(L"A", false)->BringToFront();
    EXPECT_EQ(WidgetNames(parent.GetZOrder()), (Events{L"D", L"A", L"B", L"C"}));
    EXPECT_EQ(WidgetNames(parent.GetChildren()), (Events{L"A", L"B", L"C", L"D"}));

    // A press inside "D" rises it (RiseOnClick), not its child that lacks the flag.
    Widget* d = parent.FindChild(L"D", false);
    Fill(*d, {{L"RiseOnClick", L"1"}});
    Widget* knob = AddNamed(*d, L"knob");
    AddNamed(*d, L"other");
    // The rise starts at the knob and goes up through its parents: D moves from below A to above
    // it, still under B.
    knob->RiseChain();
    EXPECT_EQ(WidgetNames(parent.GetZOrder()), (Events{L"A", L"D", L"B", L"C"}));
    EXPECT_EQ(WidgetNames(d->GetZOrder()), (Events{L"knob", L"other"}));
}

TEST(GuiWidget, FindWidgetAtHonoursStaticClippingModalAndVisibility)
{
    Widget root(L"root");
    root.SetArea(0, 0, 400, 300);
    Widget* panel = AddNamed(root, L"panel", {{L"AreaRect", L"10 10 100 100"}});
    AddNamed(*panel, L"button", {{L"AreaRect", L"5 5 20 20"}});
    AddNamed(*panel, L"spill", {{L"AreaRect", L"90 90 40 40"}, {L"ClipByParent", L"0"}});
    AddNamed(*panel, L"clipped", {{L"AreaRect", L"90 0 40 20"}});
    AddNamed(*panel, L"glass", {{L"AreaRect", L"0 40 100 20"}, {L"Static", L"1"}});
    AddNamed(*panel, L"hidden", {{L"AreaRect", L"0 70 50 20"}, {L"Visible", L"0"}});
    // Aligned offsets count from the parent's middle and bottom edge: x = 10 + 50 - 10 = 50 and y
    // = 10 + 100 - 10 = 100, so this box holds the point 65, 105.
    AddNamed(*panel, L"centred", {{L"AreaRect", L"-10 -10 20 20"}, {L"HorizontalAlign", L"center"},
                                  {L"VerticalAlign", L"bottom"}});
    const auto nameAt = [&root](int x, int y) {
        const Widget* found = root.FindWidgetAt(x, y, true, true);
        return found ? found->GetName() : L"(none)";
    };
    // The panel ends at 110, so "clipped" is hit at x = 105 but cut off at 125. Nothing is
    // reported there although the root covers the point, as the root does not count itself.
    // "spill" has clipping off and is hit outside the panel; the static and the hidden widget let
    // the point through to the panel.
    const std::vector<std::tuple<int, int, const wchar_t*>> cases = {
        {20, 20, L"button"}, {50, 50, L"panel"}, {125, 125, L"spill"}, {105, 15, L"clipped"},
        {125, 15, L"(none)"}, {30, 55, L"panel"}, {30, 85, L"panel"},  {65, 105, L"centred"},
    };
    for (const auto& [x, y, expected] : cases)
        EXPECT_EQ(nameAt(x, y), expected) << x << ", " << y;
    // False as the last argument lets static widgets count. False as the third keeps the search to
    // direct children, so the button inside the panel is not reached.
    EXPECT_EQ(root.FindWidgetAt(30, 55, true, false)->GetName(), L"glass");
    EXPECT_EQ(root.FindWidgetAt(20, 20, false, true)->GetName(), L"panel");

    // A visible modal dialog on top: nothing below it can be hit, inside it or not.
    Widget* dialog = AddNamed(root, L"dialog", {{L"AreaRect", L"200 0 100 100"}, {L"Modal", L"1"}});
    EXPECT_EQ(nameAt(250, 50), L"dialog");
    EXPECT_EQ(nameAt(20, 20), L"(none)");
    dialog->SetVisible(false);
    EXPECT_EQ(nameAt(20, 20), L"button");
}

TEST(GuiWidget, HotkeysCompareTheLowModifierBitsAndRespectVisibilityAndModality)
{
    Widget root(L"root");
    Widget* save = AddNamed(root, L"save", {{L"Hotkey", L"ctrl s"}});
    Widget* panel = AddNamed(root, L"panel");
    Widget* inner = AddNamed(*panel, L"inner", {{L"Hotkey", L"f5"}});
    int saves = 0, inners = 0;
    // Adds 100 if the arguments do not arrive marked as handled, so the later check for 1 covers
    // both the count and the flag. The false returned here does not make DispatchHotkey return
    // false.
    save->SubscribeEvent(L"Click", [&](const EventArgs& a) { saves += a.handled ? 1 : 100; return false; });
    inner->SubscribeEvent(L"Click", [&](const EventArgs&) { ++inners; return false; });

    // Lock states are left out of the comparison, while an extra Shift or a missing Ctrl prevents
    // the match.
    EXPECT_TRUE(root.DispatchHotkey(31, ModCtrl | ModCapsLock | ModNumLock));
    EXPECT_FALSE(root.DispatchHotkey(31, ModCtrl | ModShift));
    EXPECT_FALSE(root.DispatchHotkey(31, 0));
    EXPECT_EQ(saves, 1);

    EXPECT_TRUE(root.DispatchHotkey(63, 0));
    // Disabling the panel blocks the hotkey of the child inside it. It is enabled again before the
    // child is hidden, so each refusal has a single cause.
    panel->SetEnabled(false);
    EXPECT_FALSE(root.DispatchHotkey(63, 0));
    panel->SetEnabled(true);
    inner->SetVisible(false);
    EXPECT_FALSE(root.DispatchHotkey(63, 0));
    EXPECT_EQ(inners, 1);

    // A visible modal window above "save" stops its hotkey; hidden, it does not.
    Widget* dialog = AddNamed(root, L"dialog", {{L"Modal", L"1"}});
    EXPECT_FALSE(root.DispatchHotkey(31, ModCtrl));
    dialog->SetVisible(false);
    EXPECT_TRUE(root.DispatchHotkey(31, ModCtrl));
}

TEST(GuiWidget, HotkeyTexts)
{
    QorvTest::CaptureLog log;
    struct Case {
        const wchar_t* text;
        uint32_t key;
        uint32_t modifiers;
    };
    // Modifier bits add up: shift 1, ctrl 2, alt 4, so ctrl|shift|f5 gives 3. Bar, space and tab
    // all separate words. A lone c before the key counts as ctrl and a leading bar as shift; "ctrl
    // | s" gives 2 + 1 = 3 where "ctrl|s" gives 2.
    const Case cases[] = {
        {L"ctrl|s", 31, 2},     {L"ctrl s", 31, 2},       {L"Ctrl S", 31, 2},   {L"ctrl|shift|f5", 63, 3},
        {L"alt", 0, 4},         {L"0", 11, 0},            {L"a", 30, 0},        {L"f11", 87, 0},
        {L"numenter", 156, 0},  {L"num/", 181, 0},        {L"insert", 210, 0},  {L"pause", 197, 0},
        {L"space", 57, 0},      {L"  shift\tesc", 1, 1},  {L"shift|shift|x", 45, 1},
        {L"c|a", 30, 2},        {L"ctrl | s", 31, 3},     {L"|s", 31, 1},
    };
    for (const Case& c : cases) {
        const Widget::Hotkey hotkey = Widget::StringToHotkey(c.text);
        EXPECT_EQ(hotkey.key, c.key) << c.text;
        EXPECT_EQ(hotkey.modifiers, c.modifiers) << c.text;
    }
    // Drops whatever the table logged, so only the message for the unknown key name is compared.
    log.Clear();
    const Widget::Hotkey comma = Widget::StringToHotkey(L"ctrl|comma");
    EXPECT_EQ(comma.key, 0u);
    EXPECT_EQ(log.errors, (Events{L"StringToHotkey.can't find hotkey comma"}));
}

TEST(GuiWidget, PropertiesApplyAsLayoutsSetThem)
{
    class Sized : public Widget {
    public:
        // The minimum is in place before any property is filled, so the zero width read back below
        // shows that filling does not apply it.
        explicit Sized(const std::wstring& name) : Widget(name) { mMinWidth = 50; }
    };
    Sized widget(L"w");
    QorvTest::EventRecorder recorder;
    recorder.Watch(&widget);
    // AreaRect with two numbers leaves width and height 0. Alignment words ignore case, but
    // "middle" has no effect on the vertical one, which stays at the top. Tag takes hexadecimal:
    // 0x10 is 16.
    Fill(widget, {{L"AreaRect", L"10 20"}, {L"AutoRepeatDelay", L"0.5"}, {L"HorizontalAlign", L"Center"},
                  {L"VerticalAlign", L"middle"}, {L"Tag", L"0x10"}, {L"Text", L"Hello"}});
    EXPECT_EQ(widget.GetArea(), (Qorv::aShortRect{10, 20, 0, 0}));
    EXPECT_EQ(recorder.Take(), (Events{L"w.TextChanged"})); // no Moved, no Sized
    EXPECT_FLOAT_EQ(widget.GetAutoRepeatDelay(), 0.5f);
    EXPECT_FLOAT_EQ(widget.GetAutoRepeatRate(), 0.05f);
    EXPECT_EQ(widget.GetHorizontalAlign(), Widget::AlignCenter);
    EXPECT_EQ(widget.GetVerticalAlign(), Widget::AlignTop);
    EXPECT_EQ(widget.GetTag(), 16);
    EXPECT_EQ(widget.GetText(), L"Hello");

    widget.SetArea(10, 20, 10, 10); // width raised to the minimum
    EXPECT_EQ(widget.GetWidth(), 50);
    EXPECT_EQ(recorder.Take(), (Events{L"w.Sized"}));
    // The font size and text calls give one TextChanged between them. SetVisible raises an event
    // only on a real change, so the first and third calls are silent.
    widget.SetFontSize(1.0f);
    widget.SetText(L"Hello");
    widget.SetVisible(true);
    widget.SetVisible(false);
    widget.SetVisible(false);
    EXPECT_EQ(recorder.Take(), (Events{L"w.TextChanged", L"w.Hide"}));
}

TEST(GuiWidget, FontSizeAndAlphaAreInheritedUnlessAskedAlone)
{
    Widget parent(L"p");
    // A font size of 0 takes the parent's size: asking with false resolves it to 2, with true
    // returns the stored 0. Alpha multiplies instead: 0.5 * 0.5 = 0.25.
    Widget* child = AddNamed(parent, L"c", {{L"FontSize", L"0"}, {L"Alpha", L"0.5"}});
    // The parent is filled after the child was attached, so inherited values must follow later
    // changes of the parent.
    Fill(parent, {{L"FontSize", L"2"}, {L"Alpha", L"0.5"}});
    EXPECT_FLOAT_EQ(child->GetFontSize(false), 2.0f);
    EXPECT_FLOAT_EQ(child->GetFontSize(true), 0.0f);
    EXPECT_FLOAT_EQ(child->GetAlpha(false), 0.25f);
    EXPECT_FLOAT_EQ(child->GetAlpha(true), 0.5f);
    Fill(*child, {{L"InheritsAlpha", L"0"}});
    EXPECT_FLOAT_EQ(child->GetAlpha(false), 0.5f);
}

TEST(GuiWidget, HoverFadeFollowsTheFadeTimes)
{
    Widget widget(L"w");
    // Each frame adds 0.1 / 0.5 = 0.2, so four give 0.8; six would give 1.2, which is held at 1.
    Fill(widget, {{L"FadeInTime", L"0.5"}});
    WidgetEventArgs args(&widget);
    widget.OnMouseEnter(args);
    for (int frame = 0; frame < 4; ++frame)
        widget.Update(0.1f);
    EXPECT_NEAR(widget.GetHoverFade(), 0.8f, 1e-5f);
    widget.Update(0.1f);
    widget.Update(0.1f);
    EXPECT_FLOAT_EQ(widget.GetHoverFade(), 1.0f);
    widget.OnMouseLeave(args);
    widget.Update(0.01f); // fade-out time 0: gone at once
    EXPECT_FLOAT_EQ(widget.GetHoverFade(), 0.0f);
}

// The hover fade stays within 0..1 whatever the fade times: a negative time near zero (its step is
// infinite), a denormal, one that is not a number (read as 0), a huge one; ordinary times keep their ramp.
// Each case hovers for five frames of 0.1 s, then leaves for five.
TEST(GuiWidget, HoverFadeStaysWithin0And1ForAnyFadeTime)
{
    // With time 1, five frames add 5 * 0.1 = 0.5 and leaving takes it off again. With -1 the
    // direction flips: hovering is held at 0 and leaving climbs to 0.5. With 0.25 a frame adds
    // 0.4, so the third one reaches 1.
    const struct {
        const wchar_t* time;
        float hovered; // after the frames over the widget
        float left;    // after the frames away from it
    } cases[] = {
        {L"0", 1.0f, 0.0f},        {L"-1e-30", 0.0f, 1.0f}, {L"-1e-39", 0.0f, 1.0f}, {L"1e-39", 1.0f, 0.0f},
        {L"nan", 1.0f, 0.0f},      {L"-1", 0.0f, 0.5f},     {L"1", 0.5f, 0.0f},      {L"0.25", 1.0f, 0.0f},
        {L"3e38", 0.0f, 0.0f},     {L"-3e38", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.time, c.time + std::wcslen(c.time)));
        Widget widget(L"w");
        Fill(widget, {{L"FadeInTime", c.time}, {L"FadeOutTime", c.time}});
        WidgetEventArgs args(&widget);
        widget.OnMouseEnter(args);
        for (int frame = 0; frame < 5; ++frame) {
            widget.Update(0.1f);
            // Checked after each frame because later frames could hide a stray value. Not a number
            // fails too, since comparing it gives false.
            ASSERT_GE(widget.GetHoverFade(), 0.0f);
            ASSERT_LE(widget.GetHoverFade(), 1.0f);
        }
        EXPECT_NEAR(widget.GetHoverFade(), c.hovered, 1e-5f);
        widget.OnMouseLeave(args);
        for (int frame = 0; frame < 5; ++frame) {
            widget.Update(0.1f);
            ASSERT_GE(widget.GetHoverFade(), 0.0f);
            ASSERT_LE(widget.GetHoverFade(), 1.0f);
        }
        EXPECT_NEAR(widget.GetHoverFade(), c.left, 1e-5f);
    }
}

TEST(GuiWidget, DestroyingAWidgetDeletesOwnedChildrenAndLeavesItsParent)
{
    // Static because a local class cannot use automatic variables of the function around it.
    static int alive = 0;
    class Counted : public Widget {
    public:
        explicit Counted(const std::wstring& name) : Widget(name) { ++alive; }
        ~Counted() override { --alive; }
    };
    auto root = std::make_unique<Widget>(L"root");
    Widget* panel = root->AddChild(new Counted(L"panel"));
    panel->AddChild(new Counted(L"a"));
    Counted kept(L"kept");
    // This widget lives on the stack; without the call the panel would delete it during its own
    // destruction.
    kept.SetDeleteWithParent(false);
    panel->AddChild(&kept);
    EXPECT_EQ(alive, 3);

    // A child deleted directly takes itself out of the parent's child list and z order, so the
    // panel does not delete it a second time.
    delete panel->FindChild(L"a", false);
    EXPECT_EQ(WidgetNames(panel->GetChildren()), (Events{L"kept"}));
    EXPECT_EQ(WidgetNames(panel->GetZOrder()), (Events{L"kept"}));
    root.reset();
    EXPECT_EQ(alive, 1); // only the one its owner keeps
    EXPECT_EQ(kept.GetParent(), nullptr);
}

TEST(GuiWidget, FindChildIgnoresCaseAndLengthAndReadsOnlyTheView)
{
    Widget root(L"root");
    Widget* panel = AddNamed(root, L"Panel");
    // A Cyrillic capital, searched below by its small form, so case folding must reach beyond
    // ASCII.
    Widget* deep = AddNamed(*panel, L"\u0416urnal");
    AddNamed(root, L"Panel2");
    EXPECT_EQ(root.FindChild(L"PANEL", false), panel);
    EXPECT_EQ(root.FindChild(L"\u0436URNAL", true), deep);
    EXPECT_EQ(root.FindChild(L"\u0436URNAL", false), nullptr);
    EXPECT_EQ(root.FindChild(L"Pane", true), nullptr);
    // The view ends before the x; a search reading on to the terminator would compare "panel2x"
    // and miss the widget.
    EXPECT_EQ(root.FindChild(std::wstring_view(L"panel2x", 6), false)->GetName(), L"Panel2");
    EXPECT_EQ(root.FindChild(L"", true), nullptr);

    WidgetEventArgs args(panel);
    bool fired = false;
    panel->SubscribeEvent(L"Show", [&](const EventArgs&) { return fired = true; });
    EXPECT_TRUE(panel->LaunchEvent(std::wstring_view(L"ShowX", 4), args));
    EXPECT_TRUE(fired);
}

// The kept result must follow every change of the tree: a new earlier match, a removal, a deletion,
// a detached subtree, another root.
TEST(GuiWidget, CachedSearchFollowsTreeChanges)
{
    auto root = std::make_unique<Widget>(L"root");
    Widget* late = AddNamed(*AddNamed(*root, L"b"), L"Target");
    CachedWidgetSearch search(L"target");
    EXPECT_EQ(search.Find(root.get()), late);
    EXPECT_EQ(search.Find(root.get()), late);

    Widget* a = new Widget(L"a");
    root->AddChild(a);
    EXPECT_EQ(search.Find(root.get()), late); // a comes after b in creation order
    // Added under b after the first match, so it comes second in search order and the kept result
    // stands.
    Widget* early = AddNamed(*root->FindChild(L"b", false), L"TARGET");
    EXPECT_EQ(search.Find(root.get()), late);
    // RemoveChild hands the widget back without deleting it, so the test has to delete it later.
    // The search must already skip it while it is still alive.
    root->FindChild(L"b", false)->RemoveChild(late);
    EXPECT_EQ(search.Find(root.get()), early);
    delete late;

    Widget* b = root->FindChild(L"b", false);
    root->RemoveChild(b); // the subtree leaves the tree, still alive
    EXPECT_EQ(search.Find(root.get()), nullptr);
    a->AddChild(b);
    EXPECT_EQ(search.Find(root.get()), early);
    // The kept result now points to a deleted widget, so the search has to notice the deletion
    // before returning it.
    delete early;
    EXPECT_EQ(search.Find(root.get()), nullptr);

    Widget other(L"other");
    Widget* there = AddNamed(other, L"target");
    EXPECT_EQ(search.Find(&other), there);
    EXPECT_EQ(search.Find(nullptr), nullptr);
    root.reset();
    auto next = std::make_unique<Widget>(L"root"); // may take the old root's address
    Widget* again = AddNamed(*next, L"Target");
    EXPECT_EQ(search.Find(next.get()), again);
    next->DestroyChildren();
    EXPECT_EQ(search.Find(next.get()), nullptr);
}

TEST(GuiWidget, SavedStateRoundTripsAndAChildCountMismatchKeepsWhatWasRead)
{
    // Loading puts values into widgets that already exist, so both trees must be built alike
    // first; the extra child breaks that match on purpose.
    auto build = [](Widget& root, bool extra) {
        Widget* a = AddNamed(root, L"a", {{L"AreaRect", L"1 2 3 4"}});
        AddNamed(*a, L"a1");
        AddNamed(root, L"b");
        if (extra) AddNamed(*a, L"a2");
    };
    Widget saved(L"root");
    build(saved, false);
    saved.SetAlpha(0.5f);
    saved.FindChild(L"a1", true)->SetText(L"text");
    saved.FindChild(L"b", false)->SetVisible(false);

    Qorv::aSerialize::aSerializeUnit unit(Qorv::aSerialize::aSerializeUnit::MODE_WRITE);
    // The same call writes or reads, depending on the unit's mode. Finish ends the writing before
    // StartRead turns the unit to reading.
    saved.Serialize(unit);
    unit.Finish();

    Widget restored(L"root");
    build(restored, false);
    unit.StartRead();
    restored.Serialize(unit);
    unit.Finish();
    EXPECT_FLOAT_EQ(restored.GetAlpha(true), 0.5f);
    EXPECT_EQ(restored.FindChild(L"a1", true)->GetText(), L"text");
    EXPECT_FALSE(restored.FindChild(L"b", false)->IsVisible(true));
    EXPECT_EQ(restored.FindChild(L"a", false)->GetArea(), (Qorv::aShortRect{1, 2, 3, 4}));

    // "a" has a child more than was saved: the load throws at a's child count, in one pass: the root's
    // fields and a's own fields have their saved values, "b" (after the failure) keeps its own.
    Widget other(L"root");
    build(other, true);
    // The saved text of "a" is empty, so losing "before" shows that its own fields were read ahead
    // of the throw.
    other.FindChild(L"a", false)->SetText(L"before");
    unit.StartRead();
    try {
        other.Serialize(unit);
        ADD_FAILURE() << "no exception";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_SIZE_TYPE);
    }
    EXPECT_FLOAT_EQ(other.GetAlpha(true), 0.5f);
    EXPECT_EQ(other.FindChild(L"a", false)->GetText(), L"");
    // "b" was saved hidden, so its staying visible shows that reading stopped before it.
    EXPECT_TRUE(other.FindChild(L"b", false)->IsVisible(true));
}
