#pragma once
// Keyboard helpers shared by the input routing and the text widgets: the modifier bits of this frame
// and the character of a key on the United States layout. Main thread only.
#include <cstdint>

namespace Qorv {
class aInputServer;
}

namespace Qorv::GUI {

// Shift 1, Ctrl 2, Alt 4 from the input server's key states (either side), Caps Lock 8, Scroll Lock 16,
// Num Lock 32 from the platform's toggle states. Without an input server only the toggles.
uint32_t KeyModifierFlags(const aInputServer* input);
// The application's input server.
uint32_t KeyModifierFlags();

// The printable character (32 to 126) of a key with Shift (bit 1) as given, letters swapped by Caps
// Lock (bit 8); keypad digits count as the digit row whatever Num Lock says. 0 for other keys.
uint16_t ScanCodeToChar(uint32_t scanCode, uint32_t modifiers);

} // namespace Qorv::GUI
