#pragma once
// Text-input services of the edit box and the memo: the system clipboard's text and the character a
// Latin key gives on the Russian keyboard layout. Main thread only.
#include <string>

namespace Qorv::GUI {

// Stores the text on the clipboard; nothing happens when the clipboard cannot be written.
void SetClipboardText(const std::wstring& text);
// The clipboard's text; empty when there is none or it cannot be read.
std::wstring GetClipboardText();
// Under any layout but the United States one (layout name 00000409, read as the number 409), the
// character on the same key of the Russian layout (q -> й, Q -> Й, ~ -> Ё, # -> №, ...); the character
// itself under the United States layout or when the key has no entry.
wchar_t MapKeyboardLayoutChar(wchar_t character);

} // namespace Qorv::GUI
