// What a player can press now (see play_screen.h).
#include "support/play/play_screen.h"

#include "support/play/play_driver.h"

#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiimagebutton.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/kernel/a_application.h"
#include "platform/system/text.h"

#include <functional>
#include <string>
#include <vector>

namespace QorvTest {
namespace {

using Qorv::GUI::Widget;

// The game panel's window covers the screen; the room asks the panel which of its points are its own.
constexpr const wchar_t* kPanelWindow = L"SpyGameInterface";

// Fetched anew on each call and null while there is no GUI server, so callers check it first.
Widget* Root()
{
    Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    return server ? server->GetRoot() : nullptr;
}

// A widget counts as within itself, and a null widget is within nothing; WhyNotPressable relies on
// both when it passes its hit.
bool IsWithin(const Widget* widget, const Widget* ancestor)
{
    for (; widget; widget = widget->GetParent())
        if (widget == ancestor) return true;
    return false;
}

// The top-level window of the widget (the root's child it hangs under).
const Widget* TopLevel(const Widget& widget)
{
    // Climbs until the parent is the root, the one widget without a parent. From a button in a
    // frame in PickItems it stops at PickItems; given the root itself, it returns the root.
    const Widget* top = &widget;
    while (top->GetParent() && top->GetParent()->GetParent()) top = top->GetParent();
    return top;
}

// The film's player while it draws its video over the whole screen, else null.
const Widget* FilmOnScreen()
{
    const CScenePlayer* film = CScenePlayer::GetSingletonPtr();
    // All three are needed: a player that is hidden or has no content covers nothing, and buttons
    // under it stay pressable.
    if (!film || !film->IsVisible() || !film->GetContent()) return nullptr;
    const Widget* root = Root();
    return root ? root->FindChild(L"ScenePlayer", false) : nullptr;
}

// The topmost visible modal widget in the tree, or null.
const Widget* TopModal(const Widget& widget)
{
    const std::vector<Widget*>& order = widget.GetZOrder();
    // The last entry is the topmost, so the walk runs backwards. The test compares i before
    // lowering it, so size 3 gives 2, 1, 0 and an empty list never enters with a wrapped index.
    for (std::size_t i = order.size(); i-- > 0;) {
        const Widget* child = order[i];
        // A hidden widget is skipped with all its children, so a modal inside a hidden window does
        // not count.
        if (!child->IsVisible(true)) continue;
        // Checked before going deeper, so of two nested modals the outer one is returned.
        if (child->IsModal()) return child;
        if (const Widget* inner = TopModal(*child)) return inner;
    }
    return nullptr;
}

bool InsideTheScreen(int x, int y)
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    if (!graphics) return false;
    // The right and bottom edges are outside: at width 800 the last valid x is 799.
    return x >= 0 && y >= 0 && x < graphics->GetScreenWidth() && y < graphics->GetScreenHeight();
}

// Why the button shows nothing a player sees: faded out, or neither a picture nor a caption.
std::string NotDrawn(const Widget& button)
{
    if (Qorv::GUI::AlphaByte(button.GetAlpha(false)) == 0) return "not drawn: faded out (alpha 0)";
    // A caption shows only with a font to draw it, so text alone is not enough and the pictures
    // are checked next.
    if (!button.GetText().empty() && button.GetFont(false)) return "";
    if (const auto* image = dynamic_cast<const Qorv::GUI::ImageButton*>(&button)) {
        // One picture in any of the three states is enough; a button may have only its hover
        // picture and still pass.
        for (const Qorv::GUI::ImageButton::State state : {Qorv::GUI::ImageButton::Normal, Qorv::GUI::ImageButton::Hover, Qorv::GUI::ImageButton::Pushed})
            if (image->GetImage(state)) return "";
        return "not drawn: no picture or caption";
    }
    // Other kinds of button pass without a picture check. An empty result means drawn, as in the
    // WhyNotPressable functions.
    return button.IsA(L"ButtonBase") ? "" : "not a button";
}

void CollectButtons(Widget& widget, std::vector<Widget*>& buttons)
{
    const std::vector<Widget*>& order = widget.GetZOrder();
    for (std::size_t i = order.size(); i-- > 0;) {
        Widget* child = order[i];
        if (!child->IsVisible(true)) continue;
        // Children are collected before their parent because they lie over it; together with the
        // backward walk this keeps the list top first.
        CollectButtons(*child, buttons);
        if (child->IsA(L"ButtonBase")) buttons.push_back(child);
    }
}

} // namespace

std::string WidgetName(const Widget& widget)
{
    const Widget* top = TopLevel(widget);
    const std::string name = Qorv::Platform::ToUtf8(widget.GetName());
    // Levels between the window and the widget are dropped, so two buttons in different frames of
    // one window can have the same name. A top-level window gets its name alone.
    return top == &widget ? name : Qorv::Platform::ToUtf8(top->GetName()) + "/" + name;
}

std::string WhyNotPressable(const Widget& button, const PlayView& view)
{
    Widget* root = Root();
    // Comes first so that the later steps deal only with widgets in the current tree. The first
    // reason found is the one returned, so the order of the checks decides the message.
    if (!view.main || !root || !IsWithin(&button, root)) return "not on the screen";
    if (!button.IsVisible(false)) return "hidden";
    if (!button.IsEnabled(false)) return "disabled";
    if (button.IsStatic()) return "static (takes no clicks)";
    if (std::string why = NotDrawn(button); !why.empty()) return why;
    const Qorv::aShortRect rect = button.GetScreenRect();
    // Integer halves: left 10 and width 25 give x 22. WhatCanBePressed repeats this sum, and the
    // two must agree so that the point clicked is the point tested.
    const int x = rect.x + rect.width / 2;
    const int y = rect.y + rect.height / 2;
    if (!InsideTheScreen(x, y)) return "off the screen (its centre)";
    // Asked before the hit test, which looks at widgets and would not by itself account for the
    // film's picture. Buttons inside the player's own window go on to the hit test.
    if (const Widget* film = FilmOnScreen(); film && !IsWithin(&button, film))
        return "covered by ScenePlayer (the film's player draws its video over everything)";
    const Widget* hit = root->FindWidgetAt(x - root->GetScreenX(), y - root->GetScreenY(), true, true);
    // The hit may be a child of the button, which still counts as the button.
    if (IsWithin(hit, &button)) return "";
    if (hit) return "covered by " + WidgetName(*hit);
    // Nothing was hit at the centre; a visible modal is named as the cause if there is one.
    const Widget* modal = TopModal(*root);
    return modal ? "under the modal " + WidgetName(*modal) : "unreachable at its centre";
}

std::string WhyNotPressableAt(const PlayView& view, int x, int y)
{
    Widget* root = Root();
    if (!root) return "";
    // The hit may lie inside a button, so the nearest ButtonBase above it is the one reported on.
    const Widget* button = root->FindWidgetAt(x - root->GetScreenX(), y - root->GetScreenY(), true, true);
    while (button && !button->IsA(L"ButtonBase")) button = button->GetParent();
    if (!button) return "";
    const std::string why = WhyNotPressable(*button, view);
    // Reads as one sentence, such as "PickItems/Continue at the pointer is disabled".
    return why.empty() ? "" : WidgetName(*button) + " at the pointer is " + why;
}

PressableScreen WhatCanBePressed(const PlayView& view)
{
    PressableScreen screen;
    Widget* root = Root();
    if (!view.main || !root) return screen;
    std::vector<Widget*> buttons;
    CollectButtons(*root, buttons);
    for (const Widget* button : buttons) {
        // A non-empty string is a reason against the button, so only those with an empty one are
        // listed.
        if (!WhyNotPressable(*button, view).empty()) continue;
        const Qorv::aShortRect rect = button->GetScreenRect();
        screen.buttons.push_back({WidgetName(*button), rect.x, rect.y, rect.width, rect.height,
                                  rect.x + rect.width / 2, rect.y + rect.height / 2});
    }
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    // The 0 is only a filler: the room test below checks the investigation before it uses the
    // state.
    const int state = investigation ? investigation->GetState() : 0;
    // A modal blocks the room wherever it lies, while ordinary windows do not; RoomTakesClickAt
    // tests those point by point.
    screen.room = investigation && investigation->GetCurrentRoom() &&
                  (state == CInvestigation::STATE_IN_ROOM || state == CInvestigation::STATE_GLOBAL_MAP) &&
                  !FilmOnScreen() && !TopModal(*root);
    return screen;
}

std::string DescribeScreen(const PlayView& view)
{
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    // -1 stands for no controller.
    std::string text = "controller state " + std::to_string(controller ? controller->GetState() : -1);
    if (investigation) {
        text += ", investigation state " + std::to_string(investigation->GetState());
        if (const CRoomBase* room = investigation->GetCurrentRoom()) text += ", room " + Qorv::Platform::ToUtf8(room->GetRoomName());
    }
    text += "; windows shown (top first):";
    if (const Widget* root = Root())
        for (std::size_t i = root->GetZOrder().size(); i-- > 0;)
            if (root->GetZOrder()[i]->IsVisible(true)) text += " " + Qorv::Platform::ToUtf8(root->GetZOrder()[i]->GetName());
    if (const Widget* film = FilmOnScreen()) text += "; " + WidgetName(*film) + " draws its video over everything";
    // Taken from the same function the presses use, so the text agrees with what the player could
    // have pressed.
    const PressableScreen screen = WhatCanBePressed(view);
    text += "; pressable:";
    for (const PressableButton& button : screen.buttons) text += " " + button.name;
    return text + (screen.room ? "; the room takes clicks" : "; the room takes no click");
}

bool RoomTakesClickAt(const PlayView& view, int x, int y)
{
    Widget* root = Root();
    // The cheap checks come first, as WhatCanBePressed walks the whole widget tree on each call.
    // Its room flag is set only with a game present, so view.game is not null below.
    if (!root || !InsideTheScreen(x, y) || !WhatCanBePressed(view).room) return false;
    const Widget* hit = root->FindWidgetAt(x - root->GetScreenX(), y - root->GetScreenY(), true, true);
    // No hit, or a hit anywhere in the panel's window, goes on; any other top-level window keeps
    // the click from the room.
    if (hit && TopLevel(*hit)->GetName() != kPanelWindow) return false;
    CSpyMain* controller = view.game->GetSpyMain();
    const auto* dialogs = controller ? controller->GetGameDialogSet() : nullptr;
    // The panel's window spans the screen, so a hit on it does not tell its face from the open
    // room; IsOverPanel decides. Without a dialog set there is no panel to ask and the room takes
    // the click.
    return !dialogs || !dialogs->IsOverPanel(x, y);
}

} // namespace QorvTest
