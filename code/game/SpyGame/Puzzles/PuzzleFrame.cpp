/*
 * Gives puzzle rooms their common per-frame helpers: looped sounds that outlast short pauses, a
 * mouse snapshot in game pixels, swing limits that widen, skip button handling, error logging and
 * small pieces of saved state. Most helpers look up the application, dialogs or inventory anew at
 * each call and do nothing or return an empty result when one is absent. State between frames
 * lives only in the caller's CHoldSound and WiggleLimits objects.
 */
#include "game/SpyGame/Puzzles/PuzzleFrame.h"

#include "game/SpyGame/Dialogs/DialogInGameMenu.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_text_utils.h"

#include <cmath>
#include <limits>

// Can be called every frame while the action lasts, since a sound that is already playing is not
// started again.
void PlaySoundLooped(Qorv::aSound* sound)
{
    if (sound && !sound->IsPlaying()) sound->Play(true, false);
}

void StopSoundIfPlaying(Qorv::aSound* sound)
{
    if (sound && sound->IsPlaying()) sound->Stop();
}

void CHoldSound::Stop()
{
    holdTime = 0.0f;
    StopSoundIfPlaying(sound);
}

// Each busy frame refills the hold time and idle frames use it up, so the sound stops only after
// idle frames adding up to kHoldTime. Starting the sound is left to the caller. Further idle
// frames reach Stop again, which then merely sets the time back to zero.
void CHoldSound::Update(float dt, bool idle)
{
    if (!idle) {
        holdTime = kHoldTime;
        return;
    }
    holdTime -= dt;
    if (holdTime > 0.0f) return;
    Stop();
}

// Button states are passed on as plain numbers, so a renumbered enum has to stop the build here
// instead of silently changing what those numbers mean.
static_assert(Qorv::aInputServer::STATE_RELEASED == 1 && Qorv::aInputServer::STATE_PRESSED == 2 &&
              Qorv::aInputServer::STATE_HELD == 3);

namespace {

// The window's pointer motion (client pixels) as screen pixels of the game.
Qorv::aVector2 MotionOnScreen(const Qorv::aInputServer& input, const Qorv::aApplication& app)
{
    Qorv::aVector2 motion(static_cast<float>(input.GetMouseMoveX()), static_cast<float>(input.GetMouseMoveY()));
    const Qorv::aGraphServer* graphics = app.GetGraphServer();
    if (!graphics) return motion;
    const Qorv::aPointerMapping mapping = graphics->GetPointerMapping();
    // Motion is a difference between two points, so only the scale matters and no letterbox offset
    // is taken off. A scale or window size of zero leaves the motion unscaled rather than dividing
    // by it.
    if (mapping.fullscreenWide) {
        if (mapping.letterboxScaleX > 0.0f) motion.x /= mapping.letterboxScaleX;
        if (mapping.letterboxScaleY > 0.0f) motion.y /= mapping.letterboxScaleY;
    } else if (mapping.windowWidth > 0 && mapping.windowHeight > 0) {
        // A 1024 wide screen shown in a 2048 wide window turns a motion of 10 into 5.
        motion.x *= static_cast<float>(mapping.screenWidth) / static_cast<float>(mapping.windowWidth);
        motion.y *= static_cast<float>(mapping.screenHeight) / static_cast<float>(mapping.windowHeight);
    }
    return motion;
}

// The limit moved by `widen`; one beyond the float (a huge widening, again and again) stays at its edge.
float Widened(float limit, float widen)
{
    const float moved = limit + widen;
    return std::isfinite(moved) ? moved : std::copysign(std::numeric_limits<float>::max(), moved);
}

} // namespace

PuzzleMouse ReadPuzzleMouse()
{
    PuzzleMouse mouse;
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
    // Without input the caller gets the snapshot with its default values.
    if (!input) return mouse;
    input->GetMousePos(mouse.x, mouse.y);
    const Qorv::aVector2 motion = MotionOnScreen(*input, *app);
    mouse.moveX = motion.x;
    mouse.moveY = motion.y;
    mouse.leftState = input->GetMouseButtonState(0);
    mouse.leftPressed = mouse.leftState == Qorv::aInputServer::STATE_PRESSED;
    // The frame of the press counts as down too, so a drag can begin in the same frame.
    mouse.leftDown = mouse.leftPressed || mouse.leftState == Qorv::aInputServer::STATE_HELD;
    return mouse;
}

// Clearing both marks lets the first hit on either side widen the opposite limit again.
void WiggleLimits::Set(float lowerLimit, float upperLimit)
{
    lower = lowerLimit;
    upper = upperLimit;
    lowerReached = false;
    upperReached = false;
}

// Hitting one limit moves the opposite one outwards, once per swing. With limits -10 and 10 and
// widen 5, angle -12 becomes -10 and the upper limit 15; a following -11 is clamped but widens
// nothing. Then 16 becomes 15 and the lower limit -15. The result tells whether the angle was
// clamped.
bool WiggleLimits::Clamp(float& angle, float widen)
{
    if (angle < lower) {
        angle = lower;
        // Forgetting the other side's hit is what allows the next swing there to widen this limit
        // in turn.
        upperReached = false;
        if (!lowerReached) {
            lowerReached = true;
            upper = Widened(upper, widen);
        }
        return true;
    }
    if (angle > upper) {
        angle = upper;
        lowerReached = false;
        if (!upperReached) {
            upperReached = true;
            lower = Widened(lower, -widen);
        }
        return true;
    }
    // Within the limits the marks stay, so going back to the same side without touching the other
    // widens nothing.
    return false;
}

void PivotOnCentre(CSpyItem* item)
{
    if (item) item->SetPivot({item->GetWidth() * 0.5f, item->GetHeight() * 0.5f}, false);
}

Qorv::aImage* ItemStateImage(const CSpyItem* item, std::int32_t state)
{
    // A missing item, a state without an object and an object that is no picture all end as null.
    const auto* image = item ? dynamic_cast<const CSpyObjImage*>(item->GetStateObject(state)) : nullptr;
    return image ? image->GetImage() : nullptr;
}

Qorv::aGraphServer* PuzzleGraphics()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

bool CarriesItem(const CRoomBase& room, const std::wstring& itemName)
{
    const CInvestigation* investigation = room.GetInvestigation();
    const CInventory* inventory = investigation ? investigation->GetCurrentInventory() : nullptr;
    return inventory && !itemName.empty() && inventory->IsInInventory(itemName);
}

void ShowRoomButtons(CRoomBase& room, bool show, float elapsed)
{
    if (GameDialogSet* dialogs = room.GetDialogSet()) dialogs->GetGamePanel().GetRoomButtons().Show(show, elapsed);
}

void OfferSkip(CRoomBase& room, float elapsed)
{
    ShowRoomButtons(room, true, elapsed);
    // Set even when there is no dialog set to show the buttons in.
    room.GetFlags().solveButton = true;
}

void SkipWithBase(CRoomBase& room)
{
    // The qualified name bypasses the virtual call, so a room's own SkipPuzzle can call this
    // helper without ending up in itself again. The flag is cleared afterwards, whatever the base
    // did with it.
    room.CRoomBase::SkipPuzzle();
    room.GetFlags().solveButton = false;
}

bool IsInGameMenuShown(const CRoomBase& room)
{
    GameDialogSet* dialogs = room.GetDialogSet();
    return dialogs && dialogs->GetInGameMenu().IsVisible();
}

void LogPuzzleError(const CRoomBase& room, const wchar_t* operation, const std::wstring& text)
{
    LogPuzzleError(room.GetRoomName(), operation, text);
}

void LogPuzzleError(const std::wstring& roomName, const wchar_t* operation, const std::wstring& text)
{
    Qorv::Log::LogError(std::wstring(operation) + L"(). Room \"" + roomName + L"\", " + text);
}

void LogRoomDataLimit(const std::wstring& roomName, const wchar_t* operation, const RoomDataKey& key,
                      const std::wstring& value, const std::wstring& outcome)
{
    LogPuzzleError(roomName, operation,
                   std::wstring(key.file) + L" [" + key.section + L"] " + key.key + L" = " + value + L": " + outcome);
}

// Only the upper end is checked: with most 8, a value of 12 is logged and becomes 8, while 8 and
// negative values pass unchanged and unlogged.
std::int32_t CapRoomDataCount(const std::wstring& roomName, const wchar_t* operation, const RoomDataKey& key,
                              std::int32_t value, std::int32_t most)
{
    if (value <= most) return value;
    const std::wstring cap = std::to_wstring(most);
    LogRoomDataLimit(roomName, operation, key, std::to_wstring(value), L"above " + cap + L"; " + cap + L" is taken");
    return most;
}

void SerializePuzzleFlag(Qorv::aSerialize::aSerializeUnit& unit, bool& flag)
{
    Qorv::aSerialize::SerializeFlag(unit, flag);
}

void DropOldSetUpByte(Qorv::aSerialize::aSerializeUnit& unit)
{
    // Call this after all other fields are read, because a single remaining byte is the only sign
    // of the old layout. Any other remainder is left unread, and writing adds nothing.
    if (!unit.IsReading() || unit.GetRemainingBytes() != 1) return;
    std::uint8_t dropped = 0;
    unit.SerializeBytes(&dropped, 1);
}

void SerializeFourBytes(Qorv::aSerialize::aSerializeUnit& unit, std::int32_t& value)
{
    // The bytes pass as they lie in memory, with no byte order conversion here.
    unit.SerializeBytes(&value, 4);
}

void SerializeFourBytes(Qorv::aSerialize::aSerializeUnit& unit, float& value)
{
    Qorv::aSerialize::SerializeFloat(unit, value);
}
