#pragma once
// Display-mode records and the pure computations of the graphics server: full-screen mode selection,
// the window rectangle for a screen size and the letterbox of the wide-screen target.
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv {

// Formats of display modes: 32-bit X8R8G8B8 and its 16-bit R5G6B5 twin.
constexpr uint32_t kFormatX8R8G8B8 = 22;
constexpr uint32_t kFormatR5G6B5 = 23;

struct aDisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refresh = 0;
    uint32_t format = 0;
    uint32_t index = 0; // position in the adapter's enumeration

    bool operator==(const aDisplayMode&) const = default;
};

// Result of the mode selection. Indexes point into the sorted list; -1 = none.
struct aModeSelection {
    std::vector<aDisplayMode> modes; // sorted
    int index16 = -1;
    int index32 = -1;
    bool wide = false;
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;

    bool Found() const { return index16 >= 0 || index32 >= 0; }
    // The mode index for the colour depth.
    int IndexFor(bool colour32) const { return colour32 ? index32 : index16; }
};

// "aGraphServer. %s %4ux%4u %3uHz %d"
std::wstring ModeLine(const std::wstring& label, const aDisplayMode& mode);

// Larger width, larger height, higher refresh, X8R8G8B8 before R5G6B5.
void SortDisplayModes(std::vector<aDisplayMode>& modes);

// Sorts the enumerated modes, settles an automatic screen width (0) and the wide flag, and picks the
// 16-bit and 32-bit full-screen modes, writing the log lines of the selection. The enumerated records
// keep their index; a record that could not be read stays all zero. Full screen shows the screen
// scaled on the desktop, so with a desktop given, a colour depth that no mode matches takes the
// desktop's own record of that depth (the one with the desktop's size and the highest refresh rate).
aModeSelection SelectDisplayModes(std::vector<aDisplayMode> modes, uint16_t screenWidth,
                                  uint16_t screenHeight, const aDisplayMode* desktop = nullptr);

struct aIntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const aIntRect&) const = default;
};

// Window rectangle for a screen size on a work area. frameWidth/frameHeight are the sizes of the
// window frame (fw, fh of the rectangle (0, 0, -1, -1) adjusted for the window style). The window
// size becomes width x height, or, when the work area is too small, the size scaled down by one
// factor in both directions. The window is made (right - left + 1) x (bottom - top + 1).
struct aWindowPlacement {
    aIntRect rect;
    uint16_t windowWidth = 0;
    uint16_t windowHeight = 0;
};
aWindowPlacement ComputeWindowRect(uint16_t width, uint16_t height, const aIntRect& workArea,
                                   int frameWidth, int frameHeight);

// How the wide-screen target of the screen size is drawn on a back buffer: one scale for both axes,
// centred, offsets rounded to whole pixels.
struct aLetterbox {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};
aLetterbox ComputeLetterbox(uint32_t backWidth, uint32_t backHeight, uint32_t screenWidth,
                            uint32_t screenHeight);

// How a client pixel of the window maps to screen coordinates: through the letterbox in full screen
// when the screen is drawn scaled onto the back buffer, else by the ratio of screen to window size.
struct aPointerMapping {
    bool fullscreenWide = false; // full screen with the screen drawn through the letterbox
    float letterboxScaleX = 1.0f;
    float letterboxScaleY = 1.0f;
    float letterboxOffsetX = 0.0f;
    float letterboxOffsetY = 0.0f;
    int screenWidth = 0;
    int screenHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
};
struct aScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
};
// Letterbox: (client - offset) / scale + 0.5, truncated toward zero; else screen * client / window.
aScreenPoint MapClientToScreen(int32_t clientX, int32_t clientY, const aPointerMapping& mapping);

} // namespace Qorv
