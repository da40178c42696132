#pragma once
// A named GUI mouse cursor from a "cursor" block of a layout: its hotspot, and whether it is the
// active one. Activating it makes the window show the current cursor resource's own image, leaving it
// the system analog. The frame properties (NumFrames, FrameSize, FPS, Image, ImageRect) are read and
// kept for layouts that set them; nothing draws a GUI cursor of its own. Main thread only.
#include "qorv/gui/a_guipropertyset.h"

#include <cstdint>

namespace Qorv::GUI {

class MouseCursor : public PropertySet {
public:
    MouseCursor();
    ~MouseCursor() override;

    void EndFillProperties() override;
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    int32_t GetHotSpotX() const { return mHotSpotX; }
    int32_t GetHotSpotY() const { return mHotSpotY; }

private:
    bool mActive = false;
    int32_t mHotSpotX = 0;
    int32_t mHotSpotY = 0;

    struct Properties {
        PropertyRecord NumFrames, FrameSize, FPS, Image, ImageRect, HotSpot;
    } mProps;
};

} // namespace Qorv::GUI
