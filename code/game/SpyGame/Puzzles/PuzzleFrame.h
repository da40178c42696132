#pragma once
// What every puzzle room shares on top of CRoomBase: the held looped sound (CHoldSound), the looped play,
// the mouse as the puzzles read it, offering and taking the skip, and asking the current character's
// inventory for a tool. Puzzle rooms derive from CRoomBase directly and
// register with SPY_REGISTER_ROOM_CLASS. Main thread only.
#include <cstdint>
#include <string>

namespace Qorv {
class aSound;
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CRoomBase;
class CSpyItem;

namespace Qorv {
class aGraphServer;
class aImage;
} // namespace Qorv

// Starts the sound looped when it exists and is not playing; a playing sound is left alone.
void PlaySoundLooped(Qorv::aSound* sound);
// Stops the sound when it exists and plays.
void StopSoundIfPlaying(Qorv::aSound* sound);

// Keeps a looped drag or turn sound playing while the movement goes on; it stops 0.05 s after the
// movement pauses. The sound is not owned.
struct CHoldSound {
    static constexpr float kHoldTime = 0.05f;

    float holdTime = 0.0f;
    Qorv::aSound* sound = nullptr;

    // Hold time 0; stops the sound when it exists and plays.
    void Stop();
    // Once a frame; idle is true in frames in which the movement did not go on.
    void Update(float dt, bool idle);
};

// The play of a stuck part wiggled loose: an angle held between two limits. A strike on one limit, the
// first or the first since the other limit was struck, widens the range on the far side.
struct WiggleLimits {
    float lower = 0.0f;
    bool lowerReached = false;
    float upper = 0.0f;
    bool upperReached = false;

    // Both limits at those angles, neither struck.
    void Set(float lowerLimit, float upperLimit);
    // Clamps the angle into the range, widening it by `widen` radians as above; true when a limit was met.
    bool Clamp(float& angle, float widen);
    float Range() const { return upper - lower; }
};

// Puzzles that set up in InitAfterResources once wrote one more byte after their own data (whether the
// set-up had run). Call after the room's last field: reading, a single byte left in the unit is that byte
// and is dropped; more is left to the unit's own check.
void DropOldSetUpByte(Qorv::aSerialize::aSerializeUnit& unit);

// The mouse of this frame: the client position, the pointer's motion of the frame in screen pixels
// (counts of the mouse as the drag puzzles read them: one a pixel), whether the left button went down
// this frame, whether it is down (pressed this frame or held), and its input state (0 up, 1 released,
// 2 pressed, 3 held).
struct PuzzleMouse {
    std::int32_t x = 0;
    std::int32_t y = 0;
    float moveX = 0.0f;
    float moveY = 0.0f;
    bool leftPressed = false;
    bool leftDown = false;
    std::int32_t leftState = 0;
    bool LeftReleased() const { return leftState == 1; }
};
PuzzleMouse ReadPuzzleMouse();

// Turns the item about its own middle: the pivot at half its size, as it stands once its pictures are
// ready (nothing for null).
void PivotOnCentre(CSpyItem* item);

// The current character's inventory holds an item of that name (false without one).
bool CarriesItem(const CRoomBase& room, const std::wstring& itemName);

// Offers the skip: shows the skip panel with that elapsed time (the room's skip timer, GetSkipTimer, unless
// the puzzle says otherwise) and sets the solve-button flag.
void OfferSkip(CRoomBase& room, float elapsed);
// Shows or hides the skip panel (the room buttons of the game panel) with the given elapsed time.
void ShowRoomButtons(CRoomBase& room, bool show, float elapsed);
// The shared skip: the room base's skip, then the solve-button flag is cleared.
void SkipWithBase(CRoomBase& room);

// The in-game menu of the room's dialog set is shown.
bool IsInGameMenuShown(const CRoomBase& room);

// Logs "<operation>(). Room \"<room>\", <text>" for a fault in a puzzle's data; the operation names the
// class ("CAlpha::Reset").
void LogPuzzleError(const CRoomBase& room, const wchar_t* operation, const std::wstring& text);
void LogPuzzleError(const std::wstring& roomName, const wchar_t* operation, const std::wstring& text);

// A key of a room's data file, named in the log lines of the limits below.
struct RoomDataKey {
    const wchar_t* file;  // "room.ini", "room_ext.ini"
    std::wstring section; // without brackets
    const wchar_t* key;
};
// Logs a value of the key that the room does not take as it stands:
// "<operation>(). Room \"<room>\", <file> [<section>] <key> = <value>: <outcome>".
void LogRoomDataLimit(const std::wstring& roomName, const wchar_t* operation, const RoomDataKey& key,
                      const std::wstring& value, const std::wstring& outcome);
// A count of the key cut to `most`: a larger one is logged ("above <most>; <most> is taken") and cut.
std::int32_t CapRoomDataCount(const std::wstring& roomName, const wchar_t* operation, const RoomDataKey& key,
                              std::int32_t value, std::int32_t most);

// The picture of the item's state object (0: its main image) when that object is an image, else null.
Qorv::aImage* ItemStateImage(const CSpyItem* item, std::int32_t state = 0);
// The application's graphics server, or null without one.
Qorv::aGraphServer* PuzzleGraphics();

// A flag as one byte, 0 or 1 (any other byte refuses the save).
void SerializePuzzleFlag(Qorv::aSerialize::aSerializeUnit& unit, bool& flag);
// A 32-bit integer or float as a 4-byte block; a float is written as the nearest finite value and one read
// back that is not finite refuses the save.
void SerializeFourBytes(Qorv::aSerialize::aSerializeUnit& unit, std::int32_t& value);
void SerializeFourBytes(Qorv::aSerialize::aSerializeUnit& unit, float& value);
