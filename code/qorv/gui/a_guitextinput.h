#pragma once
// Text-input services of the edit box and the memo: their keys, the system clipboard's text and the
// character a Latin key gives on the Russian keyboard layout. Main thread only.
#include <cstdint>
#include <string>

namespace Qorv::GUI {

// DirectInput scan codes of the keys the edit box and the memo handle.
enum EditKey : uint32_t {
    KeyBackspace = 14,
    KeyY = 21,
    KeyEnter = 28,
    KeyA = 30,
    KeyZ = 44,
    KeyX = 45,
    KeyC = 46,
    KeyV = 47,
    KeyHome = 199,
    KeyUp = 200,
    KeyPageUp = 201,
    KeyLeft = 203,
    KeyRight = 205,
    KeyEnd = 207,
    KeyDown = 208,
    KeyPageDown = 209,
    KeyDelete = 211,
};

// Stores the text on the clipboard; nothing happens when the clipboard cannot be written.
void SetClipboardText(const std::wstring& text);
// The clipboard's text; empty when there is none or it cannot be read.
std::wstring GetClipboardText();
// Under any layout but the United States one (layout name 00000409, read as the number 409), the
// character on the same key of the Russian layout (q -> й, Q -> Й, ~ -> Ё, # -> №, ...); the character
// itself under the United States layout or when the key has no entry.
wchar_t MapKeyboardLayoutChar(wchar_t character);

} // namespace Qorv::GUI
