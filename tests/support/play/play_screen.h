#pragma once
// What a player can press on the running game's screen now: the GUI buttons that are visible, drawn (a
// picture or a caption, not faded out), inside the screen and on top at their centre (no window drawn
// later takes the click there, the film's player covers everything while it draws its video), listed top
// first; and whether the room under the GUI takes a click. The play driver's targets and the random-play
// test press only what this lists. Main thread, between two frames of a play run.
#include <string>
#include <vector>

namespace Qorv::GUI {
class Widget;
}

namespace QorvTest {

struct PlayView;

struct PressableButton {
    std::string name; // "<window>/<button>", the window being the button's top-level ancestor
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int x = 0; // the centre, where the driver clicks
    int y = 0;
};

struct PressableScreen {
    std::vector<PressableButton> buttons; // top first
    // The room (or the map) takes input: it is current and idle in state 7 or 17, no film draws over it
    // and no modal window is up.
    bool room = false;
};

PressableScreen WhatCanBePressed(const PlayView& view);

// Empty when a player can press the button now; otherwise why not, to follow "is": "covered by
// PickItems", "not drawn: faded out (alpha 0)", "under the modal DialogYesNo", "hidden", ...
std::string WhyNotPressable(const Qorv::GUI::Widget& button, const PlayView& view);

// Empty when a click at the screen point goes to a button a player can press or to no button at all (the
// room, a window's face); otherwise which button takes it and why a player cannot press it.
std::string WhyNotPressableAt(const PlayView& view, int x, int y);

// Whether a click at the screen point reaches the room: the room takes input, no GUI widget but the game
// panel's full-screen window is there and the point is not on the panel.
bool RoomTakesClickAt(const PlayView& view, int x, int y);

// What shows, for a failure: the investigation's state and room, the visible top-level windows (top first),
// the buttons that can be pressed and whether the room takes clicks.
std::string DescribeScreen(const PlayView& view);

// The widget's name with its top-level window's ("PickItems/Continue").
std::string WidgetName(const Qorv::GUI::Widget& widget);

} // namespace QorvTest
