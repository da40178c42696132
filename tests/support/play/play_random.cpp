// The random player (see play_random.h).
#include "support/play/play_random.h"

#include "support/play/play_driver.h"
#include "support/play/play_screen.h"

#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/kernel/a_application.h"
#include "platform/system/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace QorvTest {
namespace {

// The main menu and its own dialogs are not the cases' play: of them only "Play" is pressed (it brings the
// case back). The display's switches change the window, not the game.
bool Offered(const std::string& name)
{
    // Tested before the loop, since the "MainMenu/" prefix there would reject this name as well.
    if (name == "MainMenu/Play") return true;
    // rfind with position 0 can match only at the start of the name, so this is a prefix test:
    // "MainMenu/Options" is refused, a button of another window is not.
    for (const char* window : {"MainMenu/", "FadeProfileList/", "create_new_profile/", "confirm_profile_delete/"})
        if (name.rfind(window, 0) == 0) return false;
    return name != "OptionsMenu/fullscreen" && name != "OptionsMenu/VSync";
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A button that ends or closes the screen it is on.
bool Ends(const std::string& name)
{
    // The names are compared after Lower(), so an entry with a capital letter would never match.
    static const std::array<const char*, 16> kEnding = {"skip",  "cmxskip", "cmxcontinue", "continue", "btn_ok", "ok",
                                                         "btnclose", "close", "btnnext",     "next",     "resume", "no",
                                                         "btn_no",   "cancel", "btn_cancel", "btnskip"};
    // Panel and main menu buttons are ruled out by window before their own names are looked at, so
    // one called "next" there does not count as ending a screen.
    if (name.rfind("SpyGameInterface/", 0) == 0 || name.rfind("MainMenu/", 0) == 0) return false;
    // Keeps what follows the first slash: "InGameMenu/Resume" becomes "resume". Without a slash,
    // find gives npos, and npos + 1 wraps to 0, so the whole name is compared.
    const std::string own = Lower(name.substr(name.find('/') + 1));
    return std::find(kEnding.begin(), kEnding.end(), own) != kEnding.end();
}

// Whether a click at the point goes to a GUI button.
bool OnAButton(int x, int y)
{
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    Qorv::GUI::Widget* root = server ? server->GetRoot() : nullptr;
    // FindWidgetAt is given the point relative to the root, hence the subtraction of the root's
    // screen position.
    const Qorv::GUI::Widget* hit = root ? root->FindWidgetAt(x - root->GetScreenX(), y - root->GetScreenY(), true, true) : nullptr;
    // The hit may be a widget inside a button, so its ancestors are searched too; a null hit falls
    // straight through to false.
    for (; hit; hit = hit->GetParent())
        if (hit->IsA(L"ButtonBase")) return true;
    return false;
}

bool IsShown(const wchar_t* window)
{
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    const Qorv::GUI::Widget* widget = server ? server->GetRoot()->FindChild(window, false) : nullptr;
    return widget && widget->IsVisible(false);
}

int ScreenWidth()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    // Zero when there is no application or graph server. Below(0) then yields 0, so the callers
    // still get a number to test.
    return graphics ? graphics->GetScreenWidth() : 0;
}

int ScreenHeight()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aGraphServer* graphics = app ? app->GetGraphServer() : nullptr;
    return graphics ? graphics->GetScreenHeight() : 0;
}

// The shown items of the current room whose centre takes a click.
std::vector<RandomPress> RoomItems(const PlayView& view)
{
    std::vector<RandomPress> items;
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    if (!room) return items;
    for (const CSpyItem* item : room->GetItems().GetItems()) {
        if (!item->IsVisible()) continue;
        const Qorv::aVector2 centre = item->GetCenter();
        // lround has no defined result for NaN or infinity, so such a centre is dropped before
        // rounding.
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) continue;
        const int x = int(std::lround(centre.x));
        const int y = int(std::lround(centre.y));
        // Only the centre is tried: an item whose centre is covered is left out even if its edge
        // shows. The "item " prefix sends the press to the room test in StillPressable.
        if (RoomTakesClickAt(view, x, y)) items.push_back({x, y, "item " + Qorv::Platform::ToUtf8(item->GetName())});
    }
    return items;
}

} // namespace

// The 32-bit seed changes only the low half of the constant, so two different seeds always start
// from different states.
RandomPlayer::RandomPlayer(uint32_t seed) : mState(0x9E3779B97F4A7C15ull ^ seed) {}

uint32_t RandomPlayer::Below(uint32_t bound)
{
    // splitmix64: the same numbers with every compiler and library.
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The max keeps a bound of 0 from dividing by zero; it acts as 1 and gives 0. A bound of 10
    // gives 0 to 9.
    return uint32_t(z % std::max<uint32_t>(bound, 1));
}

int RandomPlayer::Pause()
{
    // Gives 3 to 32 frames. It draws from the same state as the presses, so an added or dropped
    // call shifts every later choice.
    return 3 + int(Below(30));
}

std::optional<RandomPress> RandomPlayer::Pick(const PlayView& view)
{
    const PressableScreen screen = WhatCanBePressed(view);
    std::vector<RandomPress> buttons;
    for (const PressableButton& button : screen.buttons)
        if (Offered(button.name)) buttons.push_back({button.x, button.y, "button " + button.name});
    // Left empty when the room takes no input, which makes the item branches below fall through to
    // the buttons.
    const std::vector<RandomPress> items = screen.room ? RoomItems(view) : std::vector<RandomPress>{};
    const auto roomPoint = [&]() -> std::optional<RandomPress> {
        // With the room closed the loop ends before drawing any number. Otherwise it uses two
        // numbers a try, at most sixteen, so the count drawn depends on what is on the screen.
        for (int tries = 0; screen.room && tries < 8; ++tries) {
            // x and y are drawn in separate statements to fix their order; as arguments of one
            // call the order would be up to the compiler, and the same seed could give other
            // points.
            const int x = int(Below(uint32_t(ScreenWidth())));
            const int y = int(Below(uint32_t(ScreenHeight())));
            if (RoomTakesClickAt(view, x, y)) return RandomPress{x, y, "room " + std::to_string(x) + " " + std::to_string(y)};
        }
        return std::nullopt;
    };
    // 0 to 2 tries a room point, 3 to 6 an item, 7 to 9 a button. A kind that finds nothing passes
    // on: 2 without a room point takes an item, since 2 < 7, and 5 without items takes a button.
    const uint32_t kind = Below(10);
    if (kind < 3)
        if (std::optional<RandomPress> point = roomPoint()) return point;
    if (kind < 7 && !items.empty()) return items[Below(uint32_t(items.size()))];
    if (!buttons.empty()) return buttons[Below(uint32_t(buttons.size()))];
    // Reached with items only for kinds 7 to 9 when no button is offered; lower kinds have already
    // returned one.
    if (!items.empty()) return items[Below(uint32_t(items.size()))];
    // With neither buttons nor items, kinds 3 to 9 get their first try at a room point here and
    // kinds 0 to 2 a second set of eight.
    if (std::optional<RandomPress> point = roomPoint()) return point;
    return ScreenPoint(view); // a screen without buttons: a page or a picture a click may close
}

std::optional<RandomPress> RandomPlayer::Recover(const PlayView& view, bool anywhere)
{
    const PressableScreen screen = WhatCanBePressed(view);
    // Over the main menu after the game's end, "Play" asks whether to play again: yes brings a case back.
    const bool menu = std::any_of(screen.buttons.begin(), screen.buttons.end(),
                                  [](const PressableButton& b) { return b.name.rfind("MainMenu/", 0) == 0; }) ||
                      IsShown(L"MainMenu");
    // Must run before the loop below: there a "No" button counts as ending a screen, so the
    // question would be refused. Away from the menu "DialogYesNo/Yes" is not chosen here.
    for (const PressableButton& button : screen.buttons)
        if (menu && button.name == "DialogYesNo/Yes") return RandomPress{button.x, button.y, "button " + button.name};
    // The buttons are listed top first, so the first match belongs to the uppermost screen that
    // has one. No random number is used up to this point.
    for (const PressableButton& button : screen.buttons)
        if (Ends(button.name) || button.name == "MainMenu/Play" || button.name == "DialogChangeMode/Yes")
            return RandomPress{button.x, button.y, "button " + button.name};
    return anywhere ? ScreenPoint(view) : std::nullopt;
}

std::optional<RandomPress> RandomPlayer::ScreenPoint(const PlayView& view)
{
    // Eight tries bound the search, since buttons and the room may together take the whole screen.
    for (int tries = 0; tries < 8; ++tries) {
        const int x = int(Below(uint32_t(ScreenWidth())));
        const int y = int(Below(uint32_t(ScreenHeight())));
        if (!OnAButton(x, y) && !RoomTakesClickAt(view, x, y))
            return RandomPress{x, y, "screen " + std::to_string(x) + " " + std::to_string(y)};
    }
    return std::nullopt;
}

GameBusy Busy(const PlayView& view)
{
    // Without a game object there is nothing to ask yet, so it counts as a load.
    if (!view.game) return GameBusy::Loading;
    CSpyMain* controller = view.game->GetSpyMain();
    if (!controller) return GameBusy::No;
    const int state = controller->GetState();
    // A range test, so it depends on the order of the enum: a state inserted between the two ends
    // would count as loading unless excluded like STATE_MENU_IDLE.
    if (state >= CSpyMain::STATE_INVESTIGATION_LOADING && state <= CSpyMain::STATE_WAITING_FOR_ROOM &&
        state != CSpyMain::STATE_MENU_IDLE)
        return GameBusy::Loading;
    const CInvestigation* investigation = controller->GetInvestigation();
    // No investigation is treated as being in a room; current is then null below, script is false
    // and the answer is No.
    const int room = investigation ? investigation->GetState() : CInvestigation::STATE_IN_ROOM;
    if (room == CInvestigation::STATE_LOADING_ROOMS || room == CInvestigation::STATE_PREPARING ||
        room == CInvestigation::STATE_ENTERING_ROOM)
        return GameBusy::Loading;
    // A room's script running with nothing over the room may wait for a sound, whose end the sound device
    // sets as it plays.
    CRoomBase* current = investigation ? investigation->GetCurrentRoom() : nullptr;
    GameDialogSet* dialogs = controller->GetGameDialogSet();
    const bool conversation = dialogs && dialogs->GetConversation().IsOpen();
    // An open conversation waits for the player's press, so it is not counted as a running script.
    const bool script = (room == CInvestigation::STATE_IN_ROOM || room == CInvestigation::STATE_ROOM_EVENTS) &&
                        current && !current->GetEvents().IsIdle() && !conversation;
    if (!script) return GameBusy::No;
    // The cast gives null when there is no current operation or it is of another type; that case
    // is reported as Script.
    const auto* op = dynamic_cast<const cEventsData::cBaseOp*>(current->GetEvents().GetCurrentOperation());
    return op && op->GetName() == L"WaitSoundEnd" ? GameBusy::Sound : GameBusy::Script;
}

bool StillPressable(const PlayView& view, const RandomPress& press)
{
    // The prefix of the text decides the test, so it must match what Pick, Recover and ScreenPoint
    // write.
    if (press.what.rfind("button ", 0) == 0) {
        // Name and centre must both be unchanged. A button that is still sliding, say from x 300
        // to 310, no longer matches, and the centre tells apart buttons that share a name.
        for (const PressableButton& button : WhatCanBePressed(view).buttons)
            if ("button " + button.name == press.what && button.x == press.x && button.y == press.y) return true;
        return false;
    }
    // The same two conditions under which ScreenPoint chose the point; if a button or the room has
    // since come under it, the press is dropped.
    if (press.what.rfind("screen ", 0) == 0) return !OnAButton(press.x, press.y) && !RoomTakesClickAt(view, press.x, press.y);
    // Room and item presses both end here and are judged by their point alone.
    return RoomTakesClickAt(view, press.x, press.y);
}

} // namespace QorvTest
