#pragma once
// Text-input services of the edit box and the memo: the system clipboard's text and the character a
// Latin key gives on the Russian keyboard layout. Main thread only.
#include <string>

namespace Qorv::GUI {

// Stores the text on the clipboard; nothing happens when the clipboard cannot be written.
void SetClipboardText(const std::wstring& text);
// The clipboard's text; empty when there is none or it cannot be read.
std::wstring GetClipboardText();
// With the Russian layout active (layout name 00000419), the Cyrillic character on the key that gives
// the character on the United States layout (q -> й, Q -> Й, ~ -> Ё, # -> №, ...); the character itself
// under any other layout or when the key has no entry.
wchar_t MapKeyboardLayoutChar(wchar_t character);

} // namespace Qorv::GUI
