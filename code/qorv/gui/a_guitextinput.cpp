#include "qorv/gui/a_guitextinput.h"

#include "platform/display/input.h"

#include <cwchar>
#include <utility>

namespace Qorv::GUI {

namespace {

// The character each key gives on the United States layout and on the Russian (JCUKEN) layout.
constexpr std::pair<wchar_t, wchar_t> kRussianKeys[] = {
    {L'Q', 0x0419}, {L'W', 0x0426}, {L'E', 0x0423}, {L'R', 0x041A}, {L'T', 0x0415}, {L'Y', 0x041D},
    {L'U', 0x0413}, {L'I', 0x0428}, {L'O', 0x0429}, {L'P', 0x0417}, {L'A', 0x0424}, {L'S', 0x042B},
    {L'D', 0x0412}, {L'F', 0x0410}, {L'G', 0x041F}, {L'H', 0x0420}, {L'J', 0x041E}, {L'K', 0x041B},
    {L'L', 0x0414}, {L'Z', 0x042F}, {L'X', 0x0427}, {L'C', 0x0421}, {L'V', 0x041C}, {L'B', 0x0418},
    {L'N', 0x0422}, {L'M', 0x042C}, {L'q', 0x0439}, {L'w', 0x0446}, {L'e', 0x0443}, {L'r', 0x043A},
    {L't', 0x0435}, {L'y', 0x043D}, {L'u', 0x0433}, {L'i', 0x0448}, {L'o', 0x0449}, {L'p', 0x0437},
    {L'a', 0x0444}, {L's', 0x044B}, {L'd', 0x0432}, {L'f', 0x0430}, {L'g', 0x043F}, {L'h', 0x0440},
    {L'j', 0x043E}, {L'k', 0x043B}, {L'l', 0x0434}, {L'z', 0x044F}, {L'x', 0x0447}, {L'c', 0x0441},
    {L'v', 0x043C}, {L'b', 0x0438}, {L'n', 0x0442}, {L'm', 0x044C}, {L'~', 0x0401}, {L'`', 0x0451},
    {L'{', 0x0425}, {L'[', 0x0445}, {L'}', 0x042A}, {L']', 0x044A}, {L':', 0x0416}, {L';', 0x0436},
    {L'"', 0x042D}, {L'\'', 0x044D}, {L'<', 0x0411}, {L',', 0x0431}, {L'>', 0x042E}, {L'.', 0x044E},
    {L'@', L'"'}, {L'#', 0x2116}, {L'$', L';'}, {L'^', L':'}, {L'&', L'?'}, {L'*', L'*'},
    {L'|', L'/'}, {L'/', L'.'}, {L'?', L','},
};

constexpr long kUnitedStatesLayout = 409;

} // namespace

void SetClipboardText(const std::wstring& text)
{
    Platform::SetClipboardText(text);
}

std::wstring GetClipboardText()
{
    return Platform::ClipboardText();
}

// The layout name read as a decimal number: every layout but the United States one maps through the
// Russian table (a German or French layout as well).
wchar_t MapKeyboardLayoutChar(wchar_t character)
{
    const std::wstring name = Platform::KeyboardLayoutName();
    if (std::wcstol(name.c_str(), nullptr, 10) == kUnitedStatesLayout) return character;
    for (const auto& [typed, russian] : kRussianKeys)
        if (typed == character) return russian;
    return character;
}

} // namespace Qorv::GUI
