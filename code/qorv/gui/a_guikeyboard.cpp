/*
 * Collects the modifier keys into bit flags and turns a scan code plus such flags into a
 * character. The flags combine the input server's key states with the platform's toggle states;
 * the character comes from searching a constant table for the key and Shift pair. Nothing is
 * stored between calls, so a caller passes the flags from the first step into the second.
 */
#include "qorv/gui/a_guikeyboard.h"

#include "platform/display/input.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"

#include <array>

namespace Qorv::GUI {

namespace {

// Scan code of the key of each character 32 to 126 on the United States layout, and whether Shift is
// held for it.
struct KeyOfChar {
    uint8_t code;
    bool shift;
};
// The position is the character minus 32, so entries cannot be moved or dropped: 'A' is 65 and
// sits at index 33. No pair of code and Shift occurs twice, which makes the reverse search
// unambiguous.
constexpr std::array<KeyOfChar, 95> kUsLayout = {{
    {57, false}, {2, true},   {40, true},   {4, true},   {5, true},   {6, true},   {8, true},   {40, false}, // ' '..'\''
    {10, true},  {11, true},  {9, true},    {13, true},  {51, false}, {12, false}, {52, false}, {53, false}, // '('..'/'
    {11, false}, {2, false},  {3, false},   {4, false},  {5, false},  {6, false},  {7, false},  {8, false},  // '0'..'7'
    {9, false},  {10, false}, {39, true},   {39, false}, {51, true},  {13, false}, {52, true},  {53, true},  // '8'..'?'
    {3, true},                                                                                              // '@'
    {30, true},  {48, true},  {46, true},   {32, true},  {18, true},  {33, true},  {34, true},  {35, true},  // 'A'..'H'
    {23, true},  {36, true},  {37, true},   {38, true},  {50, true},  {49, true},  {24, true},  {25, true},  // 'I'..'P'
    {16, true},  {19, true},  {31, true},   {20, true},  {22, true},  {47, true},  {17, true},  {45, true},  // 'Q'..'X'
    {21, true},  {44, true},                                                                                // 'Y', 'Z'
    {26, false}, {43, false}, {27, false},  {7, true},   {12, true},  {41, false},                           // '['..'`'
    {30, false}, {48, false}, {46, false},  {32, false}, {18, false}, {33, false}, {34, false}, {35, false}, // 'a'..'h'
    {23, false}, {36, false}, {37, false},  {38, false}, {50, false}, {49, false}, {24, false}, {25, false}, // 'i'..'p'
    {16, false}, {19, false}, {31, false},  {20, false}, {22, false}, {47, false}, {17, false}, {45, false}, // 'q'..'x'
    {21, false}, {44, false},                                                                               // 'y', 'z'
    {26, true},  {43, true},  {27, true},   {41, true},                                                      // '{'..'~'
}};

// Keypad 7 8 9 4 5 6 1 2 3 0 read as the digit-row keys.
uint32_t KeypadAsDigitRow(uint32_t scanCode)
{
    // Keypad 7 has code 71 and becomes 8, the code under which the table holds '7'. Other codes
    // pass through unchanged.
    switch (scanCode) {
    case 71: return 8;
    case 72: return 9;
    case 73: return 10;
    case 75: return 5;
    case 76: return 6;
    case 77: return 7;
    case 79: return 2;
    case 80: return 3;
    case 81: return 4;
    case 82: return 11;
    default: return scanCode;
    }
}

// True on the frame of the press and while the key stays held. The code indexes the key states
// unchecked, so it has to be a valid one.
bool IsDown(const aInputServer& input, int code)
{
    const int32_t state = input.mKeyStates[code];
    return state == aInputServer::STATE_PRESSED || state == aInputServer::STATE_HELD;
}

} // namespace

uint32_t KeyModifierFlags(const aInputServer* input)
{
    uint32_t flags = 0;
    if (input) {
        // The two codes in each test are the left and right key of one modifier.
        if (IsDown(*input, 42) || IsDown(*input, 54)) flags |= ModShift;
        if (IsDown(*input, 29) || IsDown(*input, 157)) flags |= ModCtrl;
        if (IsDown(*input, 56) || IsDown(*input, 184)) flags |= ModAlt;
    }
    // Toggles are asked of the platform and so count even when there is no input server. Shift
    // held with Caps Lock on gives 1 + 8 = 9.
    if (Platform::ToggleState(Platform::Key::Capital)) flags |= ModCapsLock;
    if (Platform::ToggleState(Platform::Key::Scroll)) flags |= ModScrollLock;
    if (Platform::ToggleState(Platform::Key::NumLock)) flags |= ModNumLock;
    return flags;
}

uint32_t KeyModifierFlags()
{
    const aApplication* app = aApplication::GetApplication();
    return KeyModifierFlags(app ? app->GetInputServer() : nullptr);
}

uint16_t ScanCodeToChar(uint32_t scanCode, uint32_t modifiers)
{
    // Mapped before the search, because the table knows digits only by their digit-row codes.
    const uint32_t code = KeypadAsDigitRow(scanCode);
    const bool shift = (modifiers & ModShift) != 0;
    for (std::size_t i = 0; i < kUsLayout.size(); ++i) {
        if (kUsLayout[i].code != code || kUsLayout[i].shift != shift) continue;
        auto character = static_cast<uint16_t>(32 + i);
        // Applied after Shift, so the two cancel out on letters: code 30 with flags 9 finds 'A'
        // and returns 'a'. Digits and signs ignore Caps Lock, and Ctrl and Alt play no part.
        if (modifiers & ModCapsLock) {
            if (character >= 'a' && character <= 'z')
                character = static_cast<uint16_t>(character - 'a' + 'A');
            else if (character >= 'A' && character <= 'Z')
                character = static_cast<uint16_t>(character - 'A' + 'a');
        }
        return character;
    }
    return 0;
}

} // namespace Qorv::GUI
