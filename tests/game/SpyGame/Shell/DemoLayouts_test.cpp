// The demo's own layouts, loaded as the game loads them from the demo data of this build (the loading
// screen's, then "gui:index.agui" with the layouts it includes, over the pictures they show): every
// window's controls take the pointer at their middle, and a click there toggles each check box both ways.
#include "platform/system/text.h"
#include "platform/testing/display_hooks.h"
#include "qorv/gui/a_guicheckbox.h"
#include "qorv/gui/a_guiscrollbar.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guislider.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/layout_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Qorv::aFileSystem::aPath;
using Qorv::GUI::Widget;

// A widget that only shows something: a picture, a text, an animation, a plain area or a window holding
// others. A slider's or scroll bar's thumb is a picture too, but the control's handle.
bool IsDecoration(const Widget& widget)
{
    static const std::vector<std::wstring> kShowingTypes = {L"Widget", L"StaticImage", L"StaticText",
                                                            L"StaticAnim", L"Shape", L"Window"};
    if (std::find(kShowingTypes.begin(), kShowingTypes.end(), widget.GetTypeName()) == kShowingTypes.end())
        return false;
    for (const Widget* up = widget.GetParent(); up; up = up->GetParent()) {
        if (const auto* slider = dynamic_cast<const Qorv::GUI::Slider*>(up); slider && slider->GetThumb() == &widget)
            return false;
        if (const auto* bar = dynamic_cast<const Qorv::GUI::Scrollbar*>(up); bar && bar->GetThumb() == &widget)
            return false;
    }
    return true;
}

bool HoldsAControl(const Widget& widget)
{
    return std::any_of(widget.GetChildren().begin(), widget.GetChildren().end(),
                       [](const Widget* child) { return !IsDecoration(*child) || HoldsAControl(*child); });
}

// A decoration with no control of its own: nothing is lost when the pointer goes through it.
bool IsOverlay(const Widget& widget)
{
    return IsDecoration(widget) && !HoldsAControl(widget);
}

void ForEachDescendant(Widget& widget, const std::function<void(Widget&)>& visit)
{
    for (Widget* child : widget.GetChildren()) {
        visit(*child);
        ForEachDescendant(*child, visit);
    }
}

bool IsAncestor(const Widget& ancestor, const Widget& widget)
{
    for (const Widget* up = widget.GetParent(); up; up = up->GetParent())
        if (up == &ancestor) return true;
    return false;
}

// Whether `upper` is drawn over `lower`: a descendant of it, or higher in the z-order where their branches
// part.
bool DrawnOver(const Widget& upper, const Widget& lower)
{
    if (IsAncestor(lower, upper)) return true;
    if (IsAncestor(upper, lower)) return false;
    for (const Widget* branch = &upper; branch->GetParent(); branch = branch->GetParent()) {
        const Widget* parent = branch->GetParent();
        if (!IsAncestor(*parent, lower)) continue;
        const Widget* other = &lower;
        while (other->GetParent() != parent) other = other->GetParent();
        const std::vector<Widget*>& order = parent->GetZOrder();
        return std::find(order.begin(), order.end(), branch) > std::find(order.begin(), order.end(), other);
    }
    return false;
}

struct Middle {
    int x, y;
};

Middle MiddleOf(const Widget& widget)
{
    const auto rect = widget.GetScreenRect();
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

std::string Lines(const std::vector<std::wstring>& lines)
{
    std::string text;
    for (const std::wstring& line : lines) text += Qorv::Platform::ToUtf8(line) + "\n";
    return text;
}

class DemoLayouts : public QorvTest::LayoutEngine {
protected:
    void SetUp() override
    {
        LayoutEngine::SetUp();
        MountDemo(QORV_DEMO_HOME, {{L"images", L"gamedata:Images"}, {L"fonts", L"gamedata:Fonts"}});
        resources->AddDirToTask(aPath(L"fonts:"), Qorv::ResKind::Font, L"");
        for (const wchar_t* group : {L"Menu", L"GamePanel", L"Comics", L"LoadingScreen"})
            resources->AddDirToTask(aPath(L"images:" + std::wstring(group) + L"/"), Qorv::ResKind::Image, group);
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        LoadLayouts({L"gui:LoadingScreen.agui", L"gui:index.agui"});
    }

    std::vector<Widget*> Windows() const { return gui->GetRoot()->GetChildren(); }
    // Shows the window alone on the screen, with the visibility its layout gives everything in it.
    void ShowAlone(Widget& window)
    {
        for (Widget* other : Windows()) other->SetVisible(other == &window);
    }
    // The window's visible controls of one kind (every control when `kind` is empty).
    static std::vector<Widget*> Controls(Widget& window, const wchar_t* kind)
    {
        std::vector<Widget*> found;
        ForEachDescendant(window, [&](Widget& widget) {
            if (!IsDecoration(widget) && widget.IsVisible(false) && (!*kind || widget.IsA(kind)))
                found.push_back(&widget);
        });
        return found;
    }
    static std::wstring PathOf(const Widget& window, const Widget& widget)
    {
        return window.GetName() + L"/" + widget.GetName();
    }

    void Frame()
    {
        input->Update();
        gui->Update(0.02f);
    }
    // The pointer rests over the point for a frame, presses the left button there and releases it.
    void ClickAt(Middle point)
    {
        Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{point.x, point.y});
        Frame();
        Qorv::Platform::Test::InjectButton(0, true);
        Frame();
        Qorv::Platform::Test::InjectButton(0, false);
        Frame();
    }

    QorvTest::CaptureLog log;
};

// In every window, with every check box ticked so that its mark shows: each layer drawn over a control's
// middle that the pointer's search stops at is set aside in turn (another control there is the game's
// own arrangement, as buttons that share a place, and a panel holds controls of its own); an overlay among
// them takes the click from the control.
TEST_F(DemoLayouts, NoDecorationOverAControlTakesThePointerAtItsMiddle)
{
    std::vector<std::wstring> covered;
    std::size_t controls = 0;
    for (Widget* window : Windows()) {
        ShowAlone(*window);
        for (Widget* box : Controls(*window, L"Checkbox")) static_cast<Qorv::GUI::Checkbox*>(box)->SetChecked(true);
        for (Widget* control : Controls(*window, L"")) {
            ++controls;
            const Middle middle = MiddleOf(*control);
            std::vector<Widget*> setAside;
            for (;;) {
                Widget* found = window->FindWidgetAt(middle.x - window->GetScreenX(), middle.y - window->GetScreenY(),
                                                     true, true);
                if (!found || found == control || !DrawnOver(*found, *control)) break;
                if (IsOverlay(*found)) covered.push_back(PathOf(*window, *control) + L" under " + found->GetName());
                found->SetVisible(false);
                setAside.push_back(found);
            }
            for (Widget* widget : setAside) widget->SetVisible(true);
        }
    }
    EXPECT_GT(controls, 0u);
    EXPECT_TRUE(covered.empty()) << Lines(covered);
}

// Each check box of every window, alone on the screen and unticked: a click on its middle ticks it (its
// mark shows) and the next click there, now on the mark, unticks it.
TEST_F(DemoLayouts, AClickOnTheMiddleOfEveryCheckBoxTogglesIt)
{
    std::vector<std::wstring> failed;
    std::size_t boxes = 0;
    for (Widget* window : Windows()) {
        ShowAlone(*window);
        for (Widget* widget : Controls(*window, L"Checkbox")) {
            ++boxes;
            auto& box = static_cast<Qorv::GUI::Checkbox&>(*widget);
            box.SetChecked(false);
            for (const bool ticked : {true, false}) {
                ClickAt(MiddleOf(box));
                if (box.IsChecked() != ticked)
                    failed.push_back(PathOf(*window, box) + (ticked ? L" stays unticked" : L" stays ticked"));
            }
        }
    }
    EXPECT_GT(boxes, 0u);
    EXPECT_TRUE(failed.empty()) << Lines(failed);
}

} // namespace
