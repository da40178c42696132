#pragma once
// Mouse cursors: the system shapes by their IDC numbers and cursors made from pictures (the frames of a
// .cur or .ani file, decoded elsewhere). A cursor is applied on the main thread; its system cursor is
// made at first use; an animated cursor steps its frames in the message pump.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Qorv::Platform {

constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZE = 32640;
constexpr int IDC_ICON = 32641;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;

struct CursorFrame {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb; // top row first
};

// A cursor picture: frames, hotspot, and for animations the display time of each step (in 1/60 s)
// and the frame shown at each step (empty: frames in order).
struct CursorImage {
    std::vector<CursorFrame> frames;
    int32_t hotX = 0;
    int32_t hotY = 0;
    std::vector<uint32_t> rates;
    std::vector<uint32_t> sequence;
};

class Cursor;
const Cursor* SystemCursor(int idc);
void ApplyCursor(const Cursor* cursor);
void StepCursorAnimation();

class Cursor {
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // From a picture (any thread). Null when it has no usable frame.
    static std::shared_ptr<Cursor> FromImage(CursorImage image);

    bool IsSystem() const { return mSystemId != 0; }
    int SystemId() const { return mSystemId; }
    const CursorImage& Image() const { return mImage; }
    bool IsAnimated() const { return mImage.frames.size() > 1; }

    struct Impl;

private:
    Cursor() = default;
    friend const Cursor* SystemCursor(int idc);
    friend void ApplyCursor(const Cursor* cursor);
    friend void StepCursorAnimation();
    int mSystemId = 0;
    CursorImage mImage;
    Impl* mImpl = nullptr;
};

// The system cursor of an IDC number (HELP, ICON and UPARROW give the arrow, APPSTARTING the
// wait-arrow); null for an unknown number. Lives for the whole process.
const Cursor* SystemCursor(int idc);

// Main thread: shows the cursor over the window, or hides the pointer for null. A cursor destroyed
// while applied falls back to the arrow.
void ApplyCursor(const Cursor* cursor);
// The cursor applied last and whether the pointer is shown.
const Cursor* AppliedCursor();
bool IsCursorShown();

// Frame of an animated cursor shown the milliseconds after it was applied (the steps repeat).
size_t CursorFrameAt(const CursorImage& image, uint32_t elapsedMs);

// Main thread, called by the message pump: steps an animated cursor to the frame of the time.
void StepCursorAnimation();

} // namespace Qorv::Platform
