#pragma once
// The input server: polls keyboard and mouse once a frame and turns the raw device states into
// per-frame key and button states with edges, and the cursor into a position in screen coordinates.
#include "qorv/graphics/a_display_mode.h"
#include "qorv/kernel/a_app_servers.h"

#include <cstdint>
#include <functional>

namespace Qorv {

class aInputServer : public aAppInput {
public:
    // States of a key or a button.
    enum : int32_t { STATE_UP = 0, STATE_RELEASED = 1, STATE_PRESSED = 2, STATE_HELD = 3 };

    static constexpr int kKeyCount = 256;
    // Further states after the keys; nothing fills them on this platform, so they stay up.
    static constexpr int kExtraStates = 36;
    static constexpr int kButtonCount = 3;

    // Relative movement since the last poll, wheel in units of 120 a notch, four button bytes (bit 7 down).
    struct MouseState {
        int32_t lX = 0;
        int32_t lY = 0;
        int32_t lZ = 0;
        uint8_t rgbButtons[4] = {0, 0, 0, 0};
    };

    // How client pixels of the window map to screen coordinates (filled from the graphics server).
    using MouseMapping = aPointerMapping;

    aInputServer();
    ~aInputServer() override;
    aInputServer(const aInputServer&) = delete;
    aInputServer& operator=(const aInputServer&) = delete;

    // Once a frame, from the frame loop.
    void Update() override;

    int32_t GetKeyState(int code) const override;
    int32_t GetButtonState(int index) const;
    int32_t GetMouseButtonState(int index) const { return GetButtonState(index); }
    // The key is down (state 2 or 3).
    bool IsKeyDown(int code) const;
    // Relative movement and wheel of the last poll.
    int32_t GetMouseMoveX() const { return mRawMouse.lX; }
    int32_t GetMouseMoveY() const { return mRawMouse.lY; }
    int32_t GetMouseWheel() const { return mRawMouse.lZ; }
    bool IsAnyKeyPressed() const;
    bool IsAnyMouseButtonPressed() const;
    // The button is down (state 2 or 3).
    bool IsMouseButtonPressed(int index) const;
    void GetMousePos(int32_t& x, int32_t& y) const;
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };
    Point GetMousePoint() const { return {mMouseX, mMouseY}; }
    const MouseState& GetRawMouseState() const { return mRawMouse; }

    // The pointer slow-down's seam: while a hook is installed, each pointer movement over the window is
    // handed to it as the client point the pointer moved to, and WarpPointer puts the pointer at a client
    // point. Both fail (false) where the system does not let a program move the pointer; movements then
    // stay unscaled. Main thread.
    using PointerMoveHook = std::function<void(int32_t clientX, int32_t clientY)>;
    static bool InstallPointerMoveHook(PointerMoveHook hook);
    static void RemovePointerMoveHook();
    static bool WarpPointer(int32_t clientX, int32_t clientY);
    // The pointer in client pixels of the window (also outside it); false without a window.
    static bool GetClientPointer(int32_t& x, int32_t& y);

    // The transition of one state from the raw "down" bit.
    static int32_t NextState(int32_t previous, bool down);
    // 0 <= x < width and 0 <= y < height, coordinates compared as signed 16-bit values.
    static bool IsInsideScreen(int32_t x, int32_t y, int width, int height);
    // Client pixels to screen coordinates.
    static Point MapClientToScreen(int32_t clientX, int32_t clientY, const MouseMapping& mapping);

    // Read directly by the GUI and the game: key states (256 codes, then the extra states), raw keys,
    // button states (0 left, 1 right, 2 middle), the raw mouse state and the mouse position.
    int32_t mKeyStates[kKeyCount + kExtraStates];
    uint8_t mRawKeys[kKeyCount];
    int32_t mButtonStates[kButtonCount];
    MouseState mRawMouse;
    int32_t mMouseX = 0;
    int32_t mMouseY = 0;

private:
    void UpdateKeyboard();
    void UpdateMouseButtons();
    void UpdateMousePosition();
    MouseMapping CurrentMapping() const;

    bool mHasKeyboard = false;
    bool mHasMouse = false;
};

} // namespace Qorv
