#pragma once
// The random player of the play driver's "randomplay" command: seeded choices among what a player can
// press now (play_screen.h): a random point of the room, an item of the room, a button of the game panel or
// of a dialog, a point of a screen that shows no button; and the presses that lead back to a room taking input (the button that ends or closes the
// screen on top, the main menu's "Play"). The same seed on the same game gives the same presses. Main
// thread, between two frames of a play run.
#include <cstdint>
#include <optional>
#include <string>

namespace QorvTest {

struct PlayView;

struct RandomPress {
    int x = 0;
    int y = 0;
    std::string what; // "room 312 540", "item DOOR", "button InGameMenu/resume"
};

class RandomPlayer {
public:
    explicit RandomPlayer(uint32_t seed);

    // A press of something a player can press now, or none when nothing can be pressed.
    std::optional<RandomPress> Pick(const PlayView& view);
    // The press that ends or closes the screen on top (its skip, continue, OK, next, close, no, cancel,
    // resume), or the main menu's "Play"; with `anywhere`, when there is none, a point of the screen that
    // no button takes (a page a click closes). None when there is nothing of the kind.
    std::optional<RandomPress> Recover(const PlayView& view, bool anywhere);
    // Frames to let pass after a press, as a player looks before the next.
    int Pause();
    // A point of the screen where a click reaches no button nor the room, or none after a few tries.
    std::optional<RandomPress> ScreenPoint(const PlayView& view);

private:
    // A number below the bound (at least 1).
    uint32_t Below(uint32_t bound);

    uint64_t mState;
};

// What the game does between the random player's presses: nothing that keeps the player waiting; a load
// (a case, a room or its resources; the frames the loading threads take are not counted); or a room's
// script running with nothing over the room, or waiting there for a sound's end (which the sound device
// sets as it plays, whatever the frames: those frames are not counted either).
enum class GameBusy { No, Loading, Script, Sound };
GameBusy Busy(const PlayView& view);

// Whether the press may still go where it was aimed two frames ago: the button is still pressable, or the
// room still takes a click there.
bool StillPressable(const PlayView& view, const RandomPress& press);

} // namespace QorvTest
