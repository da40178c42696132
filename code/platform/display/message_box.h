#pragma once
// Modal message boxes. Headless (QORV_HEADLESS=1 in the environment, or SetHeadless) a box is not
// shown but recorded (RecordedBoxes), so tests and CI never block.
#include <string>
#include <vector>

namespace Qorv::Platform {

class Window;

enum class BoxIcon { Error, Warning, Information };

// Shows the box over the window (or free when null) and returns when it is closed.
void ShowMessageBox(Window* parent, const std::wstring& text, const std::wstring& caption, BoxIcon icon);

// True when boxes are recorded instead of shown.
bool IsHeadless();
// Overrides the environment (tests).
void SetHeadless(bool headless);

struct RecordedBox {
    std::wstring text;
    std::wstring caption;
    BoxIcon icon = BoxIcon::Error;
};

// Boxes recorded while headless, oldest first.
std::vector<RecordedBox> RecordedBoxes();
void ClearRecordedBoxes();

} // namespace Qorv::Platform
