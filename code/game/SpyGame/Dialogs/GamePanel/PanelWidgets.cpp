/*
 * Gives the parts of the panel one null-tolerant way to reach widgets, the screen, the input
 * server and the running investigation. A null widget or an absent server ends in a no-op, false,
 * null or a fixed default, so callers can chain calls without testing each step. Nothing is
 * cached: the application and the investigation singleton are asked again at each call.
 */
#include "game/SpyGame/Dialogs/GamePanel/PanelWidgets.h"

#include "game/SpyGame/Dialogs/GamePanel/PanelInvestigation.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guibuttonbase.h"
#include "qorv/gui/a_guistatictext.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

#include <cwchar>

namespace GamePanel {

using Qorv::GUI::Widget;

Widget* Find(Widget* parent, const std::wstring& name, const wchar_t* function)
{
    // A null parent gives null, so look-ups can be nested. Without a function name a miss is
    // silent; with one it is logged, and a null parent appears as "(none)".
    Widget* widget = parent ? parent->FindChild(name, true) : nullptr;
    if (!widget && function)
        Qorv::Log::LogError(std::wstring(function) + L"(). Widget " + name + L" not found in " +
                            (parent ? parent->GetName() : std::wstring(L"(none)")) + L".");
    return widget;
}

void SetVisible(Widget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

void SetEnabled(Widget* widget, bool enabled)
{
    if (!widget)
        return;
    // The call goes through the ButtonBase type so that the button's own SetEnabled runs, which
    // also resets the pushed look.
    if (widget->IsA(L"ButtonBase"))
        static_cast<Qorv::GUI::ButtonBase*>(widget)->SetEnabled(enabled);
    else
        widget->SetEnabled(enabled);
}

bool IsVisibleSelf(const Widget* widget)
{
    return widget && widget->IsVisible(true);
}

bool InScreenRect(const Widget* widget, int x, int y)
{
    if (!widget)
        return false;
    const int left = widget->GetScreenX();
    const int top = widget->GetScreenY();
    // With left 100 and width 50, x from 100 to 149 passes and 150 does not, so two touching
    // widgets never both claim the shared edge.
    return x >= left && y >= top && x < left + widget->GetWidth() && y < top + widget->GetHeight();
}

bool WidgetTest(const Widget* widget, int x, int y)
{
    if (!InScreenRect(widget, x, y))
        return false;
    // The mask takes a point relative to the widget, the hit test the screen point unchanged: for
    // a widget at 200, 100 the point 230, 110 reaches the mask as 30, 10.
    if (widget->GetRegion())
        return widget->IsPointInside(x - widget->GetScreenX(), y - widget->GetScreenY());
    return widget->HitTest(x, y);
}

bool MaskTest(const Widget* widget, int x, int y)
{
    if (!InScreenRect(widget, x, y) || !widget->GetRegion())
        return false;
    return widget->IsPointInside(x - widget->GetScreenX(), y - widget->GetScreenY());
}

uint32_t TextColour(const Widget* widget)
{
    if (widget && widget->IsA(L"StaticText"))
        return static_cast<const Qorv::GUI::StaticText*>(widget)->GetTextColour();
    return 0xFFFFFFFFu;
}

float LineSpacing(const Widget* widget)
{
    if (!widget || !widget->HasProperty(L"LineSpacing"))
        return 0.0f;
    const std::wstring value = widget->Get(L"LineSpacing", false);
    return Qorv::Text::ToFloat(value);
}

namespace {
const Qorv::aGraphServer* Graphics()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}
} // namespace

int ScreenWidth()
{
    const Qorv::aGraphServer* graphics = Graphics();
    return graphics ? graphics->GetScreenWidth() : 1024;
}

int ScreenHeight()
{
    const Qorv::aGraphServer* graphics = Graphics();
    return graphics ? graphics->GetScreenHeight() : 768;
}

const Qorv::aInputServer* Input()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

PanelInvestigation* Investigation()
{
    return PanelInvestigation::GetSingletonPtr();
}

CRoomBase* CurrentRoom()
{
    PanelInvestigation* investigation = Investigation();
    return investigation ? investigation->GetCurrentRoom() : nullptr;
}

} // namespace GamePanel
