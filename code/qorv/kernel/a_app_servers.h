#pragma once
// What the application's frame loop and window procedure ask of the graphics and the input server.
// The servers live in libraries above the application's: each implements its side and registers itself
// with the current application when it is built (aGraphServer, aInputServer). Main thread only.
#include <cstdint>
#include <string>

namespace Qorv {

namespace aFileSystem {
class aPath;
}

class aAppGraphics {
public:
    virtual bool IsFullscreen() const = 0;
    virtual bool IsVSync() const = 0;
    virtual uint16_t GetRefreshRate() const = 0;
    // The logical screen: the part of the client area where the game's cursor is shown.
    virtual uint16_t GetScreenWidth() const = 0;
    virtual uint16_t GetScreenHeight() const = 0;
    // The screen point under a client point of the window (a scaled, letterboxed screen undone).
    virtual void ClientToScreen(int32_t& x, int32_t& y) const = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual void SaveScreenshot(const aFileSystem::aPath& folder, const std::wstring& prefix) = 0;
    // Shows the current cursor over the window, or hides the pointer.
    virtual void ApplyCursor() = 0;

protected:
    ~aAppGraphics() = default;
};

class aAppInput {
public:
    // The application deletes its input server through this side (DeleteInputServer).
    virtual ~aAppInput() = default;
    // Polls the devices; once a frame.
    virtual void Update() = 0;
    // 0 up, 1 released this frame, 2 pressed this frame, 3 held.
    virtual int32_t GetKeyState(int code) const = 0;
};

} // namespace Qorv
