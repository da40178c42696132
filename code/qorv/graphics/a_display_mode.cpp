/*
 * Works out which full-screen modes suit a requested screen size, where a window of that size
 * goes, and how window pixels translate to screen coordinates. SelectDisplayModes logs the
 * detected modes, sorts them, settles the width and shape, and then looks for one record per
 * colour depth. The scale and offsets from ComputeLetterbox are what MapClientToScreen reverses
 * when its mapping carries them. Nothing is kept between calls.
 */
#include "qorv/graphics/a_display_mode.h"

#include "qorv/log/a_log.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Qorv {

std::wstring ModeLine(const std::wstring& label, const aDisplayMode& mode)
{
    wchar_t buffer[256];
    std::swprintf(buffer, 256, L"aGraphServer. %ls %4ux%4u %3uHz %d", label.c_str(), mode.width,
                  mode.height, mode.refresh, static_cast<int>(mode.format));
    return buffer;
}

void SortDisplayModes(std::vector<aDisplayMode>& modes)
{
    // Equal records keep their enumeration order. SelectDisplayModes relies on the falling order
    // of size and refresh rate.
    std::stable_sort(modes.begin(), modes.end(), [](const aDisplayMode& a, const aDisplayMode& b) {
        if (a.width != b.width) return a.width > b.width;
        if (a.height != b.height) return a.height > b.height;
        if (a.refresh != b.refresh) return a.refresh > b.refresh;
        return a.format == kFormatX8R8G8B8 && b.format == kFormatR5G6B5;
    });
}

namespace {

float Shape(uint32_t width, uint32_t height)
{
    return height == 0 ? 0.0f : static_cast<float>(width) / static_cast<float>(height);
}

} // namespace

aModeSelection SelectDisplayModes(std::vector<aDisplayMode> modes, uint16_t screenWidth,
                                  uint16_t screenHeight, const aDisplayMode* desktop)
{
    aModeSelection result;
    // An all-zero record is left out of the log but stays in the list, where sorting puts it
    // behind the real sizes.
    for (const auto& mode : modes)
        if (mode.width != 0) Log::LogMessage(ModeLine(L"Detected fullscreen mode:", mode));

    SortDisplayModes(modes);
    result.modes = std::move(modes);
    result.screenWidth = screenWidth;
    result.screenHeight = screenHeight;
    if (result.modes.empty()) {
        // Nothing to take the desktop shape from: an automatic width falls back to the standard one.
        if (result.screenWidth == 0) result.screenWidth = 1024;
        return result;
    }

    // After sorting, the front record is the largest mode, and its shape stands for the desktop's.
    const float desktopShape = Shape(result.modes.front().width, result.modes.front().height);
    const bool automatic = screenWidth == 0;
    float shape = 0.0f;
    if (automatic) {
        result.screenWidth = 1024;
        // 1920x1080 (1.78) gives 1366, 1680x1050 (1.6) gives 1280, and 1280x1024 (1.25) stays at
        // 1024.
        if (desktopShape > 1.5f) result.screenWidth = desktopShape > 1.7f ? 1366 : 1280;
        shape = desktopShape;
    } else {
        shape = Shape(screenWidth, screenHeight);
    }

    bool exact = true;
    // 4:3 is 1.33 and counts as normal; 5:4 is 1.25 and falls into the wide branch.
    if (shape > 1.3f && shape < 1.5f) {
        result.wide = false;
    } else {
        result.wide = true;
        // An automatic size need not exist as a mode, so a larger mode of nearly the same shape
        // will do. A width given by the caller must match exactly.
        exact = !automatic;
    }

    const uint32_t w = result.screenWidth;
    const uint32_t h = result.screenHeight;
    auto matches = [&](const aDisplayMode& mode) {
        if (exact) return mode.width == w && mode.height == h;
        return mode.width >= w && mode.height >= h &&
               std::fabs(Shape(mode.width, mode.height) - shape) <= 0.07f;
    };

    // Refresh rate goes before closeness in size: 1920x1080 at 144 Hz stays chosen over a later
    // 1366x768 at 60 Hz, but at equal rates the smaller one replaces it.
    for (size_t i = 0; i < result.modes.size(); ++i) {
        const aDisplayMode& mode = result.modes[i];
        if (!matches(mode)) continue;
        int* slot = mode.format == kFormatX8R8G8B8 ? &result.index32
                    : mode.format == kFormatR5G6B5 ? &result.index16
                                                   : nullptr;
        if (!slot) continue;
        // Later (smaller) records win on equal refresh rates.
        if (*slot < 0 || mode.refresh >= result.modes[static_cast<size_t>(*slot)].refresh)
            *slot = static_cast<int>(i);
    }

    // Fills just the slots still at -1, so a matching mode is not displaced by the desktop's.
    if (desktop) {
        // The list is sorted: the first record of the desktop's size has its highest refresh rate.
        auto desktopRecord = [&](uint32_t format) {
            for (size_t i = 0; i < result.modes.size(); ++i) {
                const aDisplayMode& mode = result.modes[i];
                if (mode.width == desktop->width && mode.height == desktop->height && mode.format == format)
                    return static_cast<int>(i);
            }
            return -1;
        };
        if (result.index16 < 0) result.index16 = desktopRecord(kFormatR5G6B5);
        if (result.index32 < 0) result.index32 = desktopRecord(kFormatX8R8G8B8);
    }

    if (result.index16 >= 0)
        Log::LogMessage(ModeLine(L"Selected fullscreen 16 bit mode:",
                                 result.modes[static_cast<size_t>(result.index16)]));
    else
        Log::LogError(L"aGraphServer. 16 bit fullscreen mode not found");
    if (result.index32 >= 0)
        Log::LogMessage(ModeLine(L"Selected fullscreen 32 bit mode:",
                                 result.modes[static_cast<size_t>(result.index32)]));
    else
        Log::LogError(L"aGraphServer. 32 bit fullscreen mode not found");
    return result;
}

aWindowPlacement ComputeWindowRect(uint16_t width, uint16_t height, const aIntRect& workArea,
                                   int frameWidth, int frameHeight)
{
    aWindowPlacement placement;
    const int workWidth = workArea.Width();
    const int workHeight = workArea.Height();
    // The tighter direction sets the factor. For 1024x768 with a 16x39 frame on a 1280x720 area,
    // 1264/1024 = 1.23 and 681/768 = 0.887, so the window becomes 908x681. The max with 1 prevents
    // division by zero.
    const float factor =
        std::min(static_cast<float>(workWidth - frameWidth) / static_cast<float>(std::max<int>(width, 1)),
                 static_cast<float>(workHeight - frameHeight) / static_cast<float>(std::max<int>(height, 1)));
    if (factor >= 1.0f) {
        placement.windowWidth = width;
        placement.windowHeight = height;
    } else {
        // A frame larger than the work area makes the factor negative, which must not reach the
        // unsigned conversion.
        const float f = std::max(factor, 0.0f);
        placement.windowWidth = static_cast<uint16_t>(static_cast<float>(width) * f);
        placement.windowHeight = static_cast<uint16_t>(static_cast<float>(height) * f);
    }
    aIntRect& r = placement.rect;
    // Centres frame and window together; in the example above, left is (1280 - 16 - 908) / 2 =
    // 178.
    r.left = workArea.left + (workWidth - frameWidth - placement.windowWidth) / 2;
    r.top = workArea.top + (workHeight - frameHeight - placement.windowHeight) / 2;
    r.right = r.left + frameWidth + placement.windowWidth;
    r.bottom = r.top + frameHeight + placement.windowHeight;
    return placement;
}

aLetterbox ComputeLetterbox(uint32_t backWidth, uint32_t backHeight, uint32_t screenWidth,
                            uint32_t screenHeight)
{
    aLetterbox box;
    // An empty screen keeps the default box: scale 1, no offset.
    if (screenWidth == 0 || screenHeight == 0) return box;
    // The smaller ratio makes the whole screen fit. 1024x768 on 1920x1080 gives 1.40625, a picture
    // 1440 wide and offsetX 240.
    const float scale = std::min(static_cast<float>(backWidth) / static_cast<float>(screenWidth),
                                 static_cast<float>(backHeight) / static_cast<float>(screenHeight));
    box.scaleX = box.scaleY = scale;
    box.offsetX = std::trunc((static_cast<float>(backWidth) - static_cast<float>(screenWidth) * scale) * 0.5f + 0.5f);
    box.offsetY = std::trunc((static_cast<float>(backHeight) - static_cast<float>(screenHeight) * scale) * 0.5f + 0.5f);
    return box;
}

aScreenPoint MapClientToScreen(int32_t clientX, int32_t clientY, const aPointerMapping& m)
{
    aScreenPoint p;
    if (m.fullscreenWide) {
        // A zero scale counts as 1 to avoid dividing by it.
        const float sx = m.letterboxScaleX != 0.0f ? m.letterboxScaleX : 1.0f;
        const float sy = m.letterboxScaleY != 0.0f ? m.letterboxScaleY : 1.0f;
        // With offset 240 and scale 1.40625, client 960 gives 512. Points on the bars are not
        // clamped: client 0 gives -170.
        p.x = static_cast<int32_t>((static_cast<float>(clientX) - m.letterboxOffsetX) / sx + 0.5f);
        p.y = static_cast<int32_t>((static_cast<float>(clientY) - m.letterboxOffsetY) / sy + 0.5f);
        return p;
    }
    // Multiplying first keeps the integer precision: 1024 * 454 / 908 is 512, while 454 / 908
    // alone would be 0. Without a window size the client value passes through.
    p.x = m.windowWidth > 0 ? m.screenWidth * clientX / m.windowWidth : clientX;
    p.y = m.windowHeight > 0 ? m.screenHeight * clientY / m.windowHeight : clientY;
    return p;
}

} // namespace Qorv
