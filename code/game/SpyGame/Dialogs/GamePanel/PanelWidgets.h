#pragma once
// Small widget helpers shared by the parts of the game panel: null-tolerant look-ups, visibility and
// enabling (a button's enable also resets its pushed look), screen-rectangle and region-mask tests, and
// the running investigation. Main thread only.
#include <cstdint>
#include <string>

namespace Qorv::GUI {
class Widget;
}

namespace Qorv {
class aInputServer;
}

class PanelInvestigation;
class CRoomBase;

namespace GamePanel {

// The widget of that name below parent (recursively), or null; a missing widget is logged as
// "<function>(). Widget <name> not found in <parent>." when required.
Qorv::GUI::Widget* Find(Qorv::GUI::Widget* parent, const std::wstring& name, const wchar_t* function = nullptr);
void SetVisible(Qorv::GUI::Widget* widget, bool visible);
// A button's enable resets its pushed look; any other widget only changes the flag.
void SetEnabled(Qorv::GUI::Widget* widget, bool enabled);
bool IsVisibleSelf(const Qorv::GUI::Widget* widget);
// The point lies in the widget's screen rectangle, right and bottom edges excluded.
bool InScreenRect(const Qorv::GUI::Widget* widget, int x, int y);
// In the screen rectangle, and then the widget's region mask (relative point) decides; without a mask
// the widget's own hit test does.
bool WidgetTest(const Qorv::GUI::Widget* widget, int x, int y);
// In the screen rectangle and the region mask is set there; false without a mask.
bool MaskTest(const Qorv::GUI::Widget* widget, int x, int y);
// The text look of a widget: a static text's colour (else opaque white) and its "LineSpacing" (else 0).
uint32_t TextColour(const Qorv::GUI::Widget* widget);
float LineSpacing(const Qorv::GUI::Widget* widget);
// The screen size of the graphics server (1024 x 768 without one).
int ScreenWidth();
int ScreenHeight();
// The application's input server, or null.
const Qorv::aInputServer* Input();
// The running investigation and its current room, or null.
PanelInvestigation* Investigation();
CRoomBase* CurrentRoom();

} // namespace GamePanel
