/*
 * Converts between wide text and UTF-8, UTF-16 and single-byte code pages, folds case without the
 * C locale, and formats printf-style text. Wide text holds one code point per wchar_t, so a
 * surrogate pair exists only in UTF-16 bytes. Code page calls first turn the ANSI placeholder into
 * a real page, taken from the stored setting or else from the user's locale. The formatter relies
 * on those conversions whenever an argument's width differs from the output's, so SetAnsiCodePage
 * also affects formatted text. Case mapping and comparison share the sorted run tables and ignore
 * the code page.
 */
#include "platform/system/text.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Qorv::Platform {

namespace {

// Takes the place of whatever the UTF-8 and UTF-16 converters cannot represent, so converting
// damaged input and back does not restore its bytes. FromWide writes '?' instead for the
// single-byte pages.
constexpr wchar_t kReplacement = 0xFFFD;

// Code pages: code points of the bytes 0x80..0xFF.
const char16_t kCp1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
const char16_t kCp1251[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// The index is the byte minus 0x80. A byte without a character of its own keeps its value, as 0x81
// gives 0x0081, so FromWide can find it again and the byte survives a round trip.
const char16_t kCp1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Simple case mapping of the Basic Multilingual Plane as runs: every stride-th character from first to
// last maps to itself plus delta.
struct CaseRun {
    char16_t first;
    char16_t last;
    // A stride of 2 serves blocks where upper and lower case alternate: only every second
    // character is mapped and those between are left alone. It is used as a divisor, so it must
    // not be 0.
    uint8_t stride;
    // Shifts such as 42319 and -42319 occur, which do not fit in 16 bits.
    int32_t delta;
};
// MapCase searches by halving, so the runs must stay sorted by first and must not overlap. A
// character outside the runs maps to itself, as 0x00DF does, because a mapping here is one
// character to one character. Several characters may share a target: 0x01C5 - 1 and 0x01C6 - 2
// both give 0x01C4.
const CaseRun kUpperRuns[] = {
    {0x0061, 0x007A, 1, -32},
    {0x00B5, 0x00B5, 1, 743},
    {0x00E0, 0x00F6, 1, -32},
    {0x00F8, 0x00FE, 1, -32},
    {0x00FF, 0x00FF, 1, 121},
    {0x0101, 0x012F, 2, -1},
    {0x0131, 0x0131, 1, -232},
    {0x0133, 0x0137, 2, -1},
    {0x013A, 0x0148, 2, -1},
    {0x014B, 0x0177, 2, -1},
    {0x017A, 0x017E, 2, -1},
    {0x017F, 0x017F, 1, -300},
    {0x0180, 0x0180, 1, 195},
    {0x0183, 0x0185, 2, -1},
    {0x0188, 0x0188, 1, -1},
    {0x018C, 0x018C, 1, -1},
    {0x0192, 0x0192, 1, -1},
    {0x0195, 0x0195, 1, 97},
    {0x0199, 0x0199, 1, -1},
    {0x019A, 0x019A, 1, 163},
    {0x019E, 0x019E, 1, 130},
    {0x01A1, 0x01A5, 2, -1},
    {0x01A8, 0x01A8, 1, -1},
    {0x01AD, 0x01AD, 1, -1},
    {0x01B0, 0x01B0, 1, -1},
    {0x01B4, 0x01B6, 2, -1},
    {0x01B9, 0x01B9, 1, -1},
    {0x01BD, 0x01BD, 1, -1},
    {0x01BF, 0x01BF, 1, 56},
    {0x01C5, 0x01C5, 1, -1},
    {0x01C6, 0x01C6, 1, -2},
    {0x01C8, 0x01C8, 1, -1},
    {0x01C9, 0x01C9, 1, -2},
    {0x01CB, 0x01CB, 1, -1},
    {0x01CC, 0x01CC, 1, -2},
    {0x01CE, 0x01DC, 2, -1},
    {0x01DD, 0x01DD, 1, -79},
    {0x01DF, 0x01EF, 2, -1},
    {0x01F2, 0x01F2, 1, -1},
    {0x01F3, 0x01F3, 1, -2},
    {0x01F5, 0x01F5, 1, -1},
    {0x01F9, 0x021F, 2, -1},
    {0x0223, 0x0233, 2, -1},
    {0x023C, 0x023C, 1, -1},
    {0x023F, 0x0240, 1, 10815},
    {0x0242, 0x0242, 1, -1},
    {0x0247, 0x024F, 2, -1},
    {0x0250, 0x0250, 1, 10783},
    {0x0251, 0x0251, 1, 10780},
    {0x0252, 0x0252, 1, 10782},
    {0x0253, 0x0253, 1, -210},
    {0x0254, 0x0254, 1, -206},
    {0x0256, 0x0257, 1, -205},
    {0x0259, 0x0259, 1, -202},
    {0x025B, 0x025B, 1, -203},
    {0x025C, 0x025C, 1, 42319},
    {0x0260, 0x0260, 1, -205},
    {0x0261, 0x0261, 1, 42315},
    {0x0263, 0x0263, 1, -207},
    {0x0265, 0x0265, 1, 42280},
    {0x0266, 0x0266, 1, 42308},
    {0x0268, 0x0268, 1, -209},
    {0x0269, 0x0269, 1, -211},
    {0x026A, 0x026A, 1, 42308},
    {0x026B, 0x026B, 1, 10743},
    {0x026C, 0x026C, 1, 42305},
    {0x026F, 0x026F, 1, -211},
    {0x0271, 0x0271, 1, 10749},
    {0x0272, 0x0272, 1, -213},
    {0x0275, 0x0275, 1, -214},
    {0x027D, 0x027D, 1, 10727},
    {0x0280, 0x0280, 1, -218},
    {0x0282, 0x0282, 1, 42307},
    {0x0283, 0x0283, 1, -218},
    {0x0287, 0x0287, 1, 42282},
    {0x0288, 0x0288, 1, -218},
    {0x0289, 0x0289, 1, -69},
    {0x028A, 0x028B, 1, -217},
    {0x028C, 0x028C, 1, -71},
    {0x0292, 0x0292, 1, -219},
    {0x029D, 0x029D, 1, 42261},
    {0x029E, 0x029E, 1, 42258},
    {0x0345, 0x0345, 1, 84},
    {0x0371, 0x0373, 2, -1},
    {0x0377, 0x0377, 1, -1},
    {0x037B, 0x037D, 1, 130},
    {0x03AC, 0x03AC, 1, -38},
    {0x03AD, 0x03AF, 1, -37},
    {0x03B1, 0x03C1, 1, -32},
    {0x03C2, 0x03C2, 1, -31},
    {0x03C3, 0x03CB, 1, -32},
    {0x03CC, 0x03CC, 1, -64},
    {0x03CD, 0x03CE, 1, -63},
    {0x03D0, 0x03D0, 1, -62},
    {0x03D1, 0x03D1, 1, -57},
    {0x03D5, 0x03D5, 1, -47},
    {0x03D6, 0x03D6, 1, -54},
    {0x03D7, 0x03D7, 1, -8},
    {0x03D9, 0x03EF, 2, -1},
    {0x03F0, 0x03F0, 1, -86},
    {0x03F1, 0x03F1, 1, -80},
    {0x03F2, 0x03F2, 1, 7},
    {0x03F3, 0x03F3, 1, -116},
    {0x03F5, 0x03F5, 1, -96},
    {0x03F8, 0x03F8, 1, -1},
    {0x03FB, 0x03FB, 1, -1},
    {0x0430, 0x044F, 1, -32},
    {0x0450, 0x045F, 1, -80},
    {0x0461, 0x0481, 2, -1},
    {0x048B, 0x04BF, 2, -1},
    {0x04C2, 0x04CE, 2, -1},
    {0x04CF, 0x04CF, 1, -15},
    {0x04D1, 0x052F, 2, -1},
    {0x0561, 0x0586, 1, -48},
    {0x10D0, 0x10FA, 1, 3008},
    {0x10FD, 0x10FF, 1, 3008},
    {0x13F8, 0x13FD, 1, -8},
    {0x1C80, 0x1C80, 1, -6254},
    {0x1C81, 0x1C81, 1, -6253},
    {0x1C82, 0x1C82, 1, -6244},
    {0x1C83, 0x1C84, 1, -6242},
    {0x1C85, 0x1C85, 1, -6243},
    {0x1C86, 0x1C86, 1, -6236},
    {0x1C87, 0x1C87, 1, -6181},
    {0x1C88, 0x1C88, 1, 35266},
    {0x1D79, 0x1D79, 1, 35332},
    {0x1D7D, 0x1D7D, 1, 3814},
    {0x1D8E, 0x1D8E, 1, 35384},
    {0x1E01, 0x1E95, 2, -1},
    {0x1E9B, 0x1E9B, 1, -59},
    {0x1EA1, 0x1EFF, 2, -1},
    {0x1F00, 0x1F07, 1, 8},
    {0x1F10, 0x1F15, 1, 8},
    {0x1F20, 0x1F27, 1, 8},
    {0x1F30, 0x1F37, 1, 8},
    {0x1F40, 0x1F45, 1, 8},
    {0x1F51, 0x1F57, 2, 8},
    {0x1F60, 0x1F67, 1, 8},
    {0x1F70, 0x1F71, 1, 74},
    {0x1F72, 0x1F75, 1, 86},
    {0x1F76, 0x1F77, 1, 100},
    {0x1F78, 0x1F79, 1, 128},
    {0x1F7A, 0x1F7B, 1, 112},
    {0x1F7C, 0x1F7D, 1, 126},
    {0x1F80, 0x1F87, 1, 8},
    {0x1F90, 0x1F97, 1, 8},
    {0x1FA0, 0x1FA7, 1, 8},
    {0x1FB0, 0x1FB1, 1, 8},
    {0x1FB3, 0x1FB3, 1, 9},
    {0x1FBE, 0x1FBE, 1, -7205},
    {0x1FC3, 0x1FC3, 1, 9},
    {0x1FD0, 0x1FD1, 1, 8},
    {0x1FE0, 0x1FE1, 1, 8},
    {0x1FE5, 0x1FE5, 1, 7},
    {0x1FF3, 0x1FF3, 1, 9},
    {0x214E, 0x214E, 1, -28},
    {0x2170, 0x217F, 1, -16},
    {0x2184, 0x2184, 1, -1},
    {0x24D0, 0x24E9, 1, -26},
    {0x2C30, 0x2C5F, 1, -48},
    {0x2C61, 0x2C61, 1, -1},
    {0x2C65, 0x2C65, 1, -10795},
    {0x2C66, 0x2C66, 1, -10792},
    {0x2C68, 0x2C6C, 2, -1},
    {0x2C73, 0x2C73, 1, -1},
    {0x2C76, 0x2C76, 1, -1},
    {0x2C81, 0x2CE3, 2, -1},
    {0x2CEC, 0x2CEE, 2, -1},
    {0x2CF3, 0x2CF3, 1, -1},
    {0x2D00, 0x2D25, 1, -7264},
    {0x2D27, 0x2D27, 1, -7264},
    {0x2D2D, 0x2D2D, 1, -7264},
    {0xA641, 0xA66D, 2, -1},
    {0xA681, 0xA69B, 2, -1},
    {0xA723, 0xA72F, 2, -1},
    {0xA733, 0xA76F, 2, -1},
    {0xA77A, 0xA77C, 2, -1},
    {0xA77F, 0xA787, 2, -1},
    {0xA78C, 0xA78C, 1, -1},
    {0xA791, 0xA793, 2, -1},
    {0xA794, 0xA794, 1, 48},
    {0xA797, 0xA7A9, 2, -1},
    {0xA7B5, 0xA7C3, 2, -1},
    {0xA7C8, 0xA7CA, 2, -1},
    {0xA7D1, 0xA7D1, 1, -1},
    {0xA7D7, 0xA7D9, 2, -1},
    {0xA7F6, 0xA7F6, 1, -1},
    {0xAB53, 0xAB53, 1, -928},
    {0xAB70, 0xABBF, 1, -38864},
    {0xFF41, 0xFF5A, 1, -32},
};
// Sorted like kUpperRuns, but not its inverse. 0x0130 - 199 gives 0x69, the letter i, while
// kUpperRuns leaves 0x0130 alone; lowering and raising a character may therefore end at another
// one.
const CaseRun kLowerRuns[] = {
    {0x0041, 0x005A, 1, 32},
    {0x00C0, 0x00D6, 1, 32},
    {0x00D8, 0x00DE, 1, 32},
    {0x0100, 0x012E, 2, 1},
    {0x0130, 0x0130, 1, -199},
    {0x0132, 0x0136, 2, 1},
    {0x0139, 0x0147, 2, 1},
    {0x014A, 0x0176, 2, 1},
    {0x0178, 0x0178, 1, -121},
    {0x0179, 0x017D, 2, 1},
    {0x0181, 0x0181, 1, 210},
    {0x0182, 0x0184, 2, 1},
    {0x0186, 0x0186, 1, 206},
    {0x0187, 0x0187, 1, 1},
    {0x0189, 0x018A, 1, 205},
    {0x018B, 0x018B, 1, 1},
    {0x018E, 0x018E, 1, 79},
    {0x018F, 0x018F, 1, 202},
    {0x0190, 0x0190, 1, 203},
    {0x0191, 0x0191, 1, 1},
    {0x0193, 0x0193, 1, 205},
    {0x0194, 0x0194, 1, 207},
    {0x0196, 0x0196, 1, 211},
    {0x0197, 0x0197, 1, 209},
    {0x0198, 0x0198, 1, 1},
    {0x019C, 0x019C, 1, 211},
    {0x019D, 0x019D, 1, 213},
    {0x019F, 0x019F, 1, 214},
    {0x01A0, 0x01A4, 2, 1},
    {0x01A6, 0x01A6, 1, 218},
    {0x01A7, 0x01A7, 1, 1},
    {0x01A9, 0x01A9, 1, 218},
    {0x01AC, 0x01AC, 1, 1},
    {0x01AE, 0x01AE, 1, 218},
    {0x01AF, 0x01AF, 1, 1},
    {0x01B1, 0x01B2, 1, 217},
    {0x01B3, 0x01B5, 2, 1},
    {0x01B7, 0x01B7, 1, 219},
    {0x01B8, 0x01B8, 1, 1},
    {0x01BC, 0x01BC, 1, 1},
    {0x01C4, 0x01C4, 1, 2},
    {0x01C5, 0x01C5, 1, 1},
    {0x01C7, 0x01C7, 1, 2},
    {0x01C8, 0x01C8, 1, 1},
    {0x01CA, 0x01CA, 1, 2},
    {0x01CB, 0x01DB, 2, 1},
    {0x01DE, 0x01EE, 2, 1},
    {0x01F1, 0x01F1, 1, 2},
    {0x01F2, 0x01F4, 2, 1},
    {0x01F6, 0x01F6, 1, -97},
    {0x01F7, 0x01F7, 1, -56},
    {0x01F8, 0x021E, 2, 1},
    {0x0220, 0x0220, 1, -130},
    {0x0222, 0x0232, 2, 1},
    {0x023A, 0x023A, 1, 10795},
    {0x023B, 0x023B, 1, 1},
    {0x023D, 0x023D, 1, -163},
    {0x023E, 0x023E, 1, 10792},
    {0x0241, 0x0241, 1, 1},
    {0x0243, 0x0243, 1, -195},
    {0x0244, 0x0244, 1, 69},
    {0x0245, 0x0245, 1, 71},
    {0x0246, 0x024E, 2, 1},
    {0x0370, 0x0372, 2, 1},
    {0x0376, 0x0376, 1, 1},
    {0x037F, 0x037F, 1, 116},
    {0x0386, 0x0386, 1, 38},
    {0x0388, 0x038A, 1, 37},
    {0x038C, 0x038C, 1, 64},
    {0x038E, 0x038F, 1, 63},
    {0x0391, 0x03A1, 1, 32},
    {0x03A3, 0x03AB, 1, 32},
    {0x03CF, 0x03CF, 1, 8},
    {0x03D8, 0x03EE, 2, 1},
    {0x03F4, 0x03F4, 1, -60},
    {0x03F7, 0x03F7, 1, 1},
    {0x03F9, 0x03F9, 1, -7},
    {0x03FA, 0x03FA, 1, 1},
    {0x03FD, 0x03FF, 1, -130},
    {0x0400, 0x040F, 1, 80},
    {0x0410, 0x042F, 1, 32},
    {0x0460, 0x0480, 2, 1},
    {0x048A, 0x04BE, 2, 1},
    {0x04C0, 0x04C0, 1, 15},
    {0x04C1, 0x04CD, 2, 1},
    {0x04D0, 0x052E, 2, 1},
    {0x0531, 0x0556, 1, 48},
    {0x10A0, 0x10C5, 1, 7264},
    {0x10C7, 0x10C7, 1, 7264},
    {0x10CD, 0x10CD, 1, 7264},
    {0x13A0, 0x13EF, 1, 38864},
    {0x13F0, 0x13F5, 1, 8},
    {0x1C90, 0x1CBA, 1, -3008},
    {0x1CBD, 0x1CBF, 1, -3008},
    {0x1E00, 0x1E94, 2, 1},
    {0x1E9E, 0x1E9E, 1, -7615},
    {0x1EA0, 0x1EFE, 2, 1},
    {0x1F08, 0x1F0F, 1, -8},
    {0x1F18, 0x1F1D, 1, -8},
    {0x1F28, 0x1F2F, 1, -8},
    {0x1F38, 0x1F3F, 1, -8},
    {0x1F48, 0x1F4D, 1, -8},
    {0x1F59, 0x1F5F, 2, -8},
    {0x1F68, 0x1F6F, 1, -8},
    {0x1F88, 0x1F8F, 1, -8},
    {0x1F98, 0x1F9F, 1, -8},
    {0x1FA8, 0x1FAF, 1, -8},
    {0x1FB8, 0x1FB9, 1, -8},
    {0x1FBA, 0x1FBB, 1, -74},
    {0x1FBC, 0x1FBC, 1, -9},
    {0x1FC8, 0x1FCB, 1, -86},
    {0x1FCC, 0x1FCC, 1, -9},
    {0x1FD8, 0x1FD9, 1, -8},
    {0x1FDA, 0x1FDB, 1, -100},
    {0x1FE8, 0x1FE9, 1, -8},
    {0x1FEA, 0x1FEB, 1, -112},
    {0x1FEC, 0x1FEC, 1, -7},
    {0x1FF8, 0x1FF9, 1, -128},
    {0x1FFA, 0x1FFB, 1, -126},
    {0x1FFC, 0x1FFC, 1, -9},
    {0x2126, 0x2126, 1, -7517},
    {0x212A, 0x212A, 1, -8383},
    {0x212B, 0x212B, 1, -8262},
    {0x2132, 0x2132, 1, 28},
    {0x2160, 0x216F, 1, 16},
    {0x2183, 0x2183, 1, 1},
    {0x24B6, 0x24CF, 1, 26},
    {0x2C00, 0x2C2F, 1, 48},
    {0x2C60, 0x2C60, 1, 1},
    {0x2C62, 0x2C62, 1, -10743},
    {0x2C63, 0x2C63, 1, -3814},
    {0x2C64, 0x2C64, 1, -10727},
    {0x2C67, 0x2C6B, 2, 1},
    {0x2C6D, 0x2C6D, 1, -10780},
    {0x2C6E, 0x2C6E, 1, -10749},
    {0x2C6F, 0x2C6F, 1, -10783},
    {0x2C70, 0x2C70, 1, -10782},
    {0x2C72, 0x2C72, 1, 1},
    {0x2C75, 0x2C75, 1, 1},
    {0x2C7E, 0x2C7F, 1, -10815},
    {0x2C80, 0x2CE2, 2, 1},
    {0x2CEB, 0x2CED, 2, 1},
    {0x2CF2, 0x2CF2, 1, 1},
    {0xA640, 0xA66C, 2, 1},
    {0xA680, 0xA69A, 2, 1},
    {0xA722, 0xA72E, 2, 1},
    {0xA732, 0xA76E, 2, 1},
    {0xA779, 0xA77B, 2, 1},
    {0xA77D, 0xA77D, 1, -35332},
    {0xA77E, 0xA786, 2, 1},
    {0xA78B, 0xA78B, 1, 1},
    {0xA78D, 0xA78D, 1, -42280},
    {0xA790, 0xA792, 2, 1},
    {0xA796, 0xA7A8, 2, 1},
    {0xA7AA, 0xA7AA, 1, -42308},
    {0xA7AB, 0xA7AB, 1, -42319},
    {0xA7AC, 0xA7AC, 1, -42315},
    {0xA7AD, 0xA7AD, 1, -42305},
    {0xA7AE, 0xA7AE, 1, -42308},
    {0xA7B0, 0xA7B0, 1, -42258},
    {0xA7B1, 0xA7B1, 1, -42282},
    {0xA7B2, 0xA7B2, 1, -42261},
    {0xA7B3, 0xA7B3, 1, 928},
    {0xA7B4, 0xA7C2, 2, 1},
    {0xA7C4, 0xA7C4, 1, -48},
    {0xA7C5, 0xA7C5, 1, -42307},
    {0xA7C6, 0xA7C6, 1, -35384},
    {0xA7C7, 0xA7C9, 2, 1},
    {0xA7D0, 0xA7D0, 1, 1},
    {0xA7D6, 0xA7D8, 2, 1},
    {0xA7F5, 0xA7F5, 1, 1},
    {0xFF21, 0xFF3A, 1, 32},
};

std::atomic<int> gAnsiCodePage{0}; // 0: not set, the locale decides

int LocaleAnsiCodePage()
{
    // Worked out at the first call and then kept, so a later change of the locale variables has no
    // effect.
    static const int fromLocale = AnsiCodePageForLocale(UserLocaleName());
    return fromLocale;
}

int CurrentAnsiCodePage()
{
    // Loaded once, so the value tested is the value returned even if another thread sets the page
    // in between.
    const int set = gAnsiCodePage.load();
    return set != 0 ? set : LocaleAnsiCodePage();
}

const char16_t* SingleByteTable(int codePage)
{
    switch (codePage) {
    case 1250: return kCp1250;
    case 1251: return kCp1251;
    case 1252: return kCp1252;
    default: return nullptr;
    }
}

int Resolve(int codePage)
{
    // Callers do this before they look for a table, since SingleByteTable knows only real page
    // numbers.
    return codePage == kCodePageAnsi ? CurrentAnsiCodePage() : codePage;
}

template <std::size_t N>
wchar_t MapCase(const CaseRun (&runs)[N], wchar_t c)
{
    // wchar_t is signed on common Linux targets, so negative values are possible. The runs cover
    // 16 bits, and characters above that are returned unchanged.
    if (c < 0 || c > 0xFFFF) return c;
    // upper_bound finds the first run that starts behind c, so the run before it is the only one
    // that can hold c. At the very beginning there is none.
    const auto it = std::upper_bound(std::begin(runs), std::end(runs), static_cast<char32_t>(c),
                                     [](char32_t v, const CaseRun& r) { return v < r.first; });
    if (it == std::begin(runs)) return c;
    const CaseRun& run = *(it - 1);
    // In the run 0x0101 to 0x012F with stride 2 and delta -1, 0x0103 lies 2 from the start and
    // becomes 0x0102. 0x0102 lies 1 from the start, is no member, and stays as it is.
    if (static_cast<char32_t>(c) > run.last || (c - run.first) % run.stride != 0) return c;
    return static_cast<wchar_t>(c + run.delta);
}

bool IsValidScalar(uint32_t c)
{
    // The range 0xD800 to 0xDFFF is reserved for UTF-16 surrogates and is not a character by
    // itself. A negative wchar_t arrives here as a huge unsigned number and fails the first test.
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void AppendUtf8(std::string& out, uint32_t c)
{
    // Replaced before the length is chosen, so the branches below never see a surrogate or a value
    // over 0x10FFFF; the replacement itself takes three bytes.
    if (!IsValidScalar(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // The lead byte carries the top bits and each following byte six more: 0x20AC gives 0xE2,
        // 0x82, 0xAC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Takes one unit, so a character above 0xFFFF needs two calls, high surrogate first in either byte
// order.
void AppendUtf16Unit(std::string& out, uint16_t unit, bool bigEndian)
{
    const char hi = static_cast<char>(unit >> 8);
    const char lo = static_cast<char>(unit & 0xFF);
    if (bigEndian) {
        out.push_back(hi);
        out.push_back(lo);
    } else {
        out.push_back(lo);
        out.push_back(hi);
    }
}

} // namespace

// ---- UTF-8 ----------------------------------------------------------------------------------------

std::string ToUtf8(std::wstring_view text)
{
    // The leading ASCII run (most paths and keys are nothing else) is copied straight.
    std::string out(text.size(), '\0');
    std::size_t i = 0;
    // The cast to unsigned makes negative characters large, so they end the run instead of passing
    // as ASCII.
    for (; i < text.size() && static_cast<uint32_t>(text[i]) < 0x80; ++i)
        out[i] = static_cast<char>(text[i]);
    if (i == text.size()) return out;
    // Drops the unused zero characters, so that the appending below continues right behind the
    // ASCII run.
    out.resize(i);
    for (; i < text.size(); ++i)
        AppendUtf8(out, static_cast<uint32_t>(text[i]));
    return out;
}

// Decodes strictly: a malformed or cut-off sequence becomes one replacement character, and
// decoding resumes at the first byte that did not fit. In 0xE2 0x82 0x41 the first two bytes give
// the replacement and 0x41 is still read as the letter A.
std::wstring FromUtf8(std::string_view bytes)
{
    std::wstring out;
    // A sequence of one to four bytes yields one character, so the byte count is always enough.
    out.reserve(bytes.size());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            out.push_back(static_cast<wchar_t>(b0));
            ++i;
            continue;
        }
        int length = 0;
        uint32_t c = 0;
        // Only the second byte ever has a narrower range, chosen by the lead byte. After 0xE0 and
        // 0xF0 the raised minimum rejects values that a shorter sequence could hold. After 0xED
        // the lowered maximum keeps out surrogates, and after 0xF4 it keeps out values above
        // 0x10FFFF.
        unsigned char lo = 0x80, hi = 0xBF; // valid range of the second byte
        if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; c = b0 & 0x1F; }
        else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3; c = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4; c = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        }
        // Reached for a continuation byte without a lead, and for 0xC0, 0xC1 and 0xF5 upwards,
        // which cannot start a valid sequence. One byte is skipped.
        if (length == 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= n) { complete = false; break; }
            const auto b = static_cast<unsigned char>(bytes[j]);
            const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
            if (b < min || b > max) { complete = false; break; }
            // Each byte adds six bits. For 0xE2 0x82 0xAC, c goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (b & 0x3F);
        }
        out.push_back(complete ? static_cast<wchar_t>(c) : kReplacement);
        // j stands on the offending byte or behind the sequence. It is at least i + 1, so the loop
        // always advances.
        i = j;
    }
    return out;
}

// ---- UTF-16 ---------------------------------------------------------------------------------------

std::wstring FromUtf16(std::string_view bytes, bool bigEndian)
{
    std::wstring out;
    // The division drops an odd last byte.
    const std::size_t units = bytes.size() / 2;
    out.reserve(units);
    auto unitAt = [&](std::size_t k) -> uint32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * k]);
        const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    for (std::size_t k = 0; k < units; ++k) {
        const uint32_t u = unitAt(k);
        // A high surrogate needs a low one right behind it. If the next unit is something else,
        // only the high one is replaced and the next unit is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const uint32_t v = unitAt(k + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)));
                ++k;
                continue;
            }
        }
        out.push_back(u >= 0xD800 && u <= 0xDFFF ? kReplacement : static_cast<wchar_t>(u));
    }
    return out;
}

std::string ToUtf16(std::wstring_view text, bool bigEndian)
{
    std::string out;
    // Enough when no character exceeds 0xFFFF; larger ones take four bytes and may make the string
    // grow.
    out.reserve(text.size() * 2);
    for (wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        if (!IsValidScalar(c)) c = kReplacement;
        if (c >= 0x10000) {
            // With the offset removed 20 bits remain, ten for each surrogate: 0x1F600 becomes
            // 0xF600 and is split into 0xD83D and 0xDE00.
            c -= 0x10000;
            AppendUtf16Unit(out, static_cast<uint16_t>(0xD800 + (c >> 10)), bigEndian);
            AppendUtf16Unit(out, static_cast<uint16_t>(0xDC00 + (c & 0x3FF)), bigEndian);
        } else {
            AppendUtf16Unit(out, static_cast<uint16_t>(c), bigEndian);
        }
    }
    return out;
}

// ---- Code pages -----------------------------------------------------------------------------------

void SetAnsiCodePage(int codePage)
{
    // The placeholder is refused because it stands for this very setting, yet IsCodePageSupported
    // would accept it whenever the current page is supported. An unsupported page is ignored
    // without notice and the old setting stays.
    if (codePage != kCodePageAnsi && IsCodePageSupported(codePage))
        gAnsiCodePage.store(codePage);
}

int AnsiCodePage()
{
    return CurrentAnsiCodePage();
}

int AnsiCodePageForLocale(std::string_view localeName)
{
    // "language[_territory][.codeset][@modifier]"
    const std::size_t languageEnd = localeName.find_first_of("_.@");
    // Without a separator languageEnd is npos and the whole name is the language. The territory
    // and the codeset play no part: "ru_RU.UTF-8" is reduced to "ru" and gives 1251.
    std::string language(localeName.substr(0, languageEnd));
    for (char& c : language) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = localeName.find('@');
    // Only the language was lowered, so the modifier must match in exact case.
    const std::string_view modifier = at == std::string_view::npos ? std::string_view() : localeName.substr(at + 1);

    static const char* const kCyrillic[] = {"ru", "uk", "be", "bg", "mk", "kk", "ky", "tt", "ba", "mn", "tg",
                                            "sah", "cv", "os", "ce"};
    static const char* const kCentralEuropean[] = {"pl", "cs", "sk", "hu", "sl", "hr", "ro", "sq", "bs", "hsb",
                                                   "dsb", "tk"};
    auto isOneOf = [&](const auto& list) {
        return std::find(std::begin(list), std::end(list), language) != std::end(list);
    };
    // Languages written in two scripts are decided by the modifier, before the lists:
    // "sr_RS@latin" gives 1250 and plain "sr_RS" gives 1251.
    if (language == "sr") return modifier == "latin" ? 1250 : 1251; // glibc's sr_RS is written in Cyrillic
    if ((language == "uz" || language == "az") && modifier == "cyrillic") return 1251;
    if (isOneOf(kCyrillic)) return 1251;
    if (isOneOf(kCentralEuropean)) return 1250;
    // The fallback for languages in neither list, which includes the "C" that UserLocaleName gives
    // when no variable is set.
    return 1252;
}

std::string UserLocaleName()
{
    // The order is the one in which the C library lets these variables override each other for
    // character handling. An empty variable counts as unset, so the search goes on.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "C";
}

bool IsCodePageSupported(int codePage)
{
    codePage = Resolve(codePage);
    return codePage == kCodePageUtf8 || SingleByteTable(codePage) != nullptr;
}

std::wstring ToWide(std::string_view bytes, int codePage)
{
    codePage = Resolve(codePage);
    if (codePage == kCodePageUtf8) return FromUtf8(bytes);
    const char16_t* table = SingleByteTable(codePage);
    // An unsupported page gives an empty text, which looks the same as empty input; ask
    // IsCodePageSupported first where the difference matters.
    if (!table) return {};
    std::wstring out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Single-byte pages give one character per byte. In page 1252 the byte 0x80 reads entry 0
        // and becomes 0x20AC.
        out.push_back(b < 0x80 ? static_cast<wchar_t>(b) : static_cast<wchar_t>(table[b - 0x80]));
    }
    return out;
}

// Reverses ToWide by searching the page's table for the character. The position found plus 0x80 is
// the byte, and a character the page lacks becomes '?', so the result may lose information.
std::string FromWide(std::wstring_view text, int codePage)
{
    codePage = Resolve(codePage);
    if (codePage == kCodePageUtf8) return ToUtf8(text);
    const char16_t* table = SingleByteTable(codePage);
    if (!table) return {};
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c >= 0 && c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        // The range is tested before the cast, which would cut 0x120AC down to 0x20AC and find a
        // false match.
        const auto* hit = c > 0 && c <= 0xFFFF ? std::find(table, table + 128, static_cast<char16_t>(c)) : table + 128;
        out.push_back(hit != table + 128 ? static_cast<char>(0x80 + (hit - table)) : '?');
    }
    return out;
}

// ---- Case -----------------------------------------------------------------------------------------

wchar_t ToUpperChar(wchar_t c)
{
    // Negative values also take this branch and come back unchanged, because they lie outside both
    // letter ranges.
    if (c < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
    return MapCase(kUpperRuns, c);
}

wchar_t ToLowerChar(wchar_t c)
{
    if (c < 0x80) return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c;
    return MapCase(kLowerRuns, c);
}

namespace {

// ToUpperChar with the ASCII range folded in place; the table search is left for the rest.
inline wchar_t UpperForCompare(wchar_t c)
{
    if (c < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
    return MapCase(kUpperRuns, c);
}

} // namespace

// Orders by upper-case code point, with a shorter text before a longer one that starts with it. As
// letters are raised, '_' (0x5F) sorts behind 'a' (raised to 0x41), unlike in a plain comparison.
// A character beyond ASCII can equal an ASCII letter: 0x017F is raised to 'S'.
int CompareNoCase(std::wstring_view a, std::wstring_view b)
{
    const wchar_t* const x = a.data();
    const wchar_t* const y = b.data();
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Identical characters need no folding, which spares the table search for equal stretches.
        if (x[i] == y[i]) continue;
        const wchar_t ux = UpperForCompare(x[i]);
        const wchar_t uy = UpperForCompare(y[i]);
        if (ux != uy) return ux < uy ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    // Folding never changes the number of characters, so texts of different length cannot be equal
    // and are settled without reading them.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// ---- Formatting -----------------------------------------------------------------------------------

namespace {

// The size named in a conversion. It decides which type is read from the argument list, so a wrong
// one would misread that argument and could misplace those behind it.
enum class Length { None, hh, h, l, ll, L, j, z, t, w };

template <class CharT>
bool IsOneOf(CharT c, const char* set)
{
    // The comparison is made in the format's own character type. 0x012D is thus not mistaken for
    // '-', and a character that matched can later be narrowed to char without loss.
    for (; *set; ++set)
        if (c == static_cast<CharT>(static_cast<unsigned char>(*set))) return true;
    return false;
}

// Walks a format once, copying plain characters and handing each '%' to Conversion. Numbers are
// printed by snprintf from a rebuilt narrow conversion; texts are converted and padded here,
// because their meaning differs from that of the C library. One class serves both output widths.
template <class CharT>
class Formatter {
public:
    // Also decides what a plain %s means: a text of the output's own width, while %S means the
    // other width.
    static constexpr bool kWideOut = std::is_same_v<CharT, wchar_t>;
    using String = std::basic_string<CharT>;

    // The string is kept by reference and appended to, so it must outlive the formatter, and
    // earlier content is not cleared here.
    explicit Formatter(String& out) : mOut(out) {}

    // The argument list goes by pointer: a va_list passed by value and read in the callee is left
    // indeterminate in the caller on some ABIs.
    void Run(const CharT* f, va_list* ap)
    {
        while (*f) {
            if (*f != '%') {
                mOut.push_back(*f++);
                continue;
            }
            // Conversion returns a position behind what it consumed, or the terminator when the
            // format breaks off, so the loop ends either way.
            f = Conversion(f, ap);
        }
    }

private:
    String& mOut;

    void AppendAscii(const std::string& s)
    {
        for (unsigned char c : s)
            mOut.push_back(static_cast<CharT>(c));
    }

    void AppendLiteral(const CharT* from, const CharT* to) { mOut.append(from, to); }

    // Pads an already converted text to the field width.
    void AppendPadded(const String& text, int width, bool left)
    {
        // A negative width means none was given. Both it and a width the text already fills give
        // no padding; the text is never shortened here.
        const std::size_t pad =
            width > 0 && static_cast<std::size_t>(width) > text.size() ? width - text.size() : 0;
        if (!left) mOut.append(pad, static_cast<CharT>(' '));
        mOut += text;
        if (left) mOut.append(pad, static_cast<CharT>(' '));
    }

    static String FromWideText(std::wstring_view text)
    {
        // The branch is chosen at compile time, because only one of the two return types fits
        // String. Text of the output's own width is passed through without a conversion.
        if constexpr (kWideOut) return String(text);
        else return FromWide(text, kCodePageAnsi);
    }
    static String FromNarrowText(std::string_view text)
    {
        if constexpr (kWideOut) return ToWide(text, kCodePageAnsi);
        else return String(text);
    }

    // Rebuilds a conversion for snprintf, with -1 for a width or precision that is absent. Flags
    // "0", width 8, no precision, length "ll" and 'X' give "%08llX".
    static std::string Spec(const std::string& flags, int width, int precision, const char* length, char conv)
    {
        std::string conversion = "%" + flags;
        if (width >= 0) conversion += std::to_string(width);
        if (precision >= 0) conversion += "." + std::to_string(precision);
        conversion += length;
        conversion += conv;
        return conversion;
    }

    // T must be the type that the conversion names, as nothing checks it here: long long or its
    // unsigned form for "ll", long double for "L", double for none.
    template <class T>
    static std::string CFormat(const std::string& conversion, T value)
    {
        // The first call only measures. A length of 0 is a valid result, such as the value 0
        // printed with precision 0, and like an error it gives an empty text.
        const int n = std::snprintf(nullptr, 0, conversion.c_str(), value);
        if (n <= 0) return {};
        // snprintf also writes a terminator, so there is room for one more character, which the
        // resize below takes off again.
        std::string s(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(s.data(), s.size(), conversion.c_str(), value);
        s.resize(static_cast<std::size_t>(n));
        return s;
    }

    static int ReadNumber(const CharT*& f)
    {
        long long v = 0;
        while (*f >= '0' && *f <= '9') {
            // Clamped to 16777216 at each digit, so a long row of digits cannot overflow and is
            // still consumed to its end.
            v = std::min<long long>(v * 10 + (*f - '0'), 1 << 24);
            ++f;
        }
        return static_cast<int>(v);
    }

    static Length ReadLength(const CharT*& f)
    {
        switch (*f) {
        case 'h':
            if (*++f == 'h') { ++f; return Length::hh; }
            return Length::h;
        case 'l':
            if (*++f == 'l') { ++f; return Length::ll; }
            return Length::l;
        case 'L': ++f; return Length::L;
        case 'q': ++f; return Length::ll;
        case 'j': ++f; return Length::j;
        case 'z': ++f; return Length::z;
        case 't': ++f; return Length::t;
        case 'w': ++f; return Length::w;
        case 'I':
            // The && stops at the first mismatch, so f[2] is not read when f[1] is already the
            // terminator.
            if (f[1] == '6' && f[2] == '4') { f += 3; return Length::ll; }
            if (f[1] == '3' && f[2] == '2') { f += 3; return Length::None; }
            ++f;
            return Length::z;
        default: return Length::None;
        }
    }

    static long long SignedArg(Length len, va_list* ap)
    {
        switch (len) {
        // Types smaller than int are passed as int in a variable argument list, so they are read
        // as int and then cut: 300 under %hhd becomes 44.
        case Length::hh: return static_cast<signed char>(va_arg(*ap, int));
        case Length::h: return static_cast<short>(va_arg(*ap, int));
        // long has 64 bits on 64-bit Linux but 32 on Windows, so a %ld argument must really be a
        // long here.
        case Length::l: return va_arg(*ap, long);
        case Length::ll: return va_arg(*ap, long long);
        case Length::j: return static_cast<long long>(va_arg(*ap, intmax_t));
        case Length::z:
        case Length::t: return static_cast<long long>(va_arg(*ap, ptrdiff_t));
        default: return va_arg(*ap, int);
        }
    }

    static unsigned long long UnsignedArg(Length len, va_list* ap)
    {
        switch (len) {
        // Read as a full unsigned and cut afterwards, so -1 passed for %hx prints as ffff rather
        // than ffffffff.
        case Length::hh: return static_cast<unsigned char>(va_arg(*ap, unsigned));
        case Length::h: return static_cast<unsigned short>(va_arg(*ap, unsigned));
        case Length::l: return va_arg(*ap, unsigned long);
        case Length::ll: return va_arg(*ap, unsigned long long);
        case Length::j: return static_cast<unsigned long long>(va_arg(*ap, uintmax_t));
        case Length::z:
        case Length::t: return va_arg(*ap, size_t);
        default: return va_arg(*ap, unsigned);
        }
    }

    // One conversion starting at '%'; returns the position behind it.
    const CharT* Conversion(const CharT* start, va_list* ap)
    {
        const CharT* f = start + 1;
        // Only an immediate "%%" ends here; one with flags or a width between the signs, such as
        // "%5%", reaches the case below and prints a bare percent sign.
        if (*f == '%') {
            mOut.push_back(static_cast<CharT>('%'));
            return f + 1;
        }
        std::string flags;
        // The zero is a flag, so in "%05d" it is taken here and ReadNumber later sees just the 5.
        while (*f && IsOneOf(*f, "-+ #0"))
            flags.push_back(static_cast<char>(*f++));
        bool left = flags.find('-') != std::string::npos;
        int width = -1;
        if (*f == '*') {
            // Width, precision and value are taken from the list in this order, the order in which
            // the caller passes them.
            width = va_arg(*ap, int);
            if (width < 0) {
                left = true;
                flags.push_back('-');
                // A negative width from the list means left-aligned. The smallest int has no
                // positive counterpart, so it becomes 0 instead of overflowing.
                width = width == std::numeric_limits<int>::min() ? 0 : -width;
            }
            ++f;
        } else if (*f >= '0' && *f <= '9') {
            width = ReadNumber(f);
        }
        int precision = -1;
        if (*f == '.') {
            ++f;
            if (*f == '*') {
                precision = va_arg(*ap, int);
                // A negative precision from the list counts as none given. A dot without digits,
                // by contrast, goes through ReadNumber and means 0.
                if (precision < 0) precision = -1;
                ++f;
            } else {
                precision = ReadNumber(f);
            }
        }
        const Length len = ReadLength(f);
        const CharT conv = *f;
        // The format ended inside a conversion: the unfinished part is printed as written. f stays
        // on the terminator, since stepping over it would let Run read beyond the format.
        if (conv == 0) {
            AppendLiteral(start, f);
            return f;
        }
        ++f;
        switch (conv) {
        case 'd':
        case 'i':
            // The argument was already widened to long long, so "ll" is right for each original
            // size, and the prefix in the format no longer matters.
            AppendAscii(CFormat(Spec(flags, width, precision, "ll", 'd'), SignedArg(len, ap)));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            AppendAscii(CFormat(Spec(flags, width, precision, "ll", static_cast<char>(conv)),
                                UnsignedArg(len, ap)));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // A float argument arrives as double, so L is the only prefix that changes the type to
            // be read.
            if (len == Length::L)
                AppendAscii(CFormat(Spec(flags, width, precision, "L", static_cast<char>(conv)),
                                    va_arg(*ap, long double)));
            else
                AppendAscii(CFormat(Spec(flags, width, precision, "", static_cast<char>(conv)),
                                    va_arg(*ap, double)));
            break;
        case 'p': {
            const auto value = reinterpret_cast<uintptr_t>(va_arg(*ap, void*));
            // Two digits per byte, filled with zeros and in upper case, without "0x": with 8-byte
            // pointers 0x1234 prints as 0000000000001234. The field width is applied separately,
            // with blanks.
            const int digits = static_cast<int>(sizeof(void*) * 2);
            AppendPadded(FromNarrowText(CFormat(Spec("0", digits, -1, "ll", 'X'),
                                                static_cast<unsigned long long>(value))),
                         width, left);
            break;
        }
        case '%':
            mOut.push_back(static_cast<CharT>('%'));
            break;
        // The argument is still taken from the list, so the conversions behind it get their own.
        case 'n':
            (void)va_arg(*ap, void*); // never written: a format must not store through its arguments
            break;
        case 'c':
        case 'C':
        case 's':
        case 'S': {
            // True when the argument is wide. In wide output %s and %c take wide arguments and %S
            // and %C narrow ones; in narrow output it is the reverse. The prefixes below override
            // this: h means narrow, l and w mean wide, in either output.
            bool wideArg = (conv == 'c' || conv == 's') == kWideOut;
            if (len == Length::h) wideArg = false;
            if (len == Length::l || len == Length::w) wideArg = true;
            String text;
            if (conv == 'c' || conv == 'C') {
                if (wideArg) {
                    const auto c = static_cast<wchar_t>(va_arg(*ap, wint_t));
                    // The view has a length of 1, so a zero character is also written instead of
                    // ending the text.
                    text = FromWideText(std::wstring_view(&c, 1));
                } else {
                    const char c = static_cast<char>(va_arg(*ap, int));
                    text = FromNarrowText(std::string_view(&c, 1));
                }
            } else if (wideArg) {
                const wchar_t* s = va_arg(*ap, const wchar_t*);
                if (!s) s = L"(null)";
                const std::size_t n = precision >= 0 ? wcsnlen(s, static_cast<std::size_t>(precision))
                                                     : std::wcslen(s);
                text = FromWideText(std::wstring_view(s, n));
            } else {
                const char* s = va_arg(*ap, const char*);
                if (!s) s = "(null)";
                const std::size_t n = precision >= 0 ? strnlen(s, static_cast<std::size_t>(precision))
                                                     : std::strlen(s);
                text = FromNarrowText(std::string_view(s, n));
            }
            // Conversion can lengthen a text, as one wide character takes up to four bytes in
            // UTF-8, so the limit is applied again to the output. %c ignores the precision.
            if (precision >= 0 && (conv == 's' || conv == 'S') &&
                text.size() > static_cast<std::size_t>(precision))
                text.resize(static_cast<std::size_t>(precision));
            AppendPadded(text, width, left);
            break;
        }
        // No value is read from the list, because its type is unknown; the next conversion
        // receives the argument that stood here.
        default:
            AppendLiteral(start, f); // unknown conversion: kept as written
            break;
        }
        return f;
    }
};

template <class CharT>
bool FormatImpl(std::basic_string<CharT>& out, const CharT* format, va_list args)
{
    // The output is emptied before the format is read, so neither the format nor a text argument
    // may point into it. With a null format it stays empty and the result is false.
    out.clear();
    if (!format) return false;
    va_list copy;
    // A va_list parameter may really be a pointer, as on x86-64, and its address would then have
    // the wrong type for Run. The copy is a true va_list, and it leaves the caller's list unread.
    va_copy(copy, args);
    Formatter<CharT>(out).Run(format, &copy);
    va_end(copy);
    return true;
}

} // namespace

bool FormatWV(std::wstring& out, const wchar_t* format, va_list args)
{
    return FormatImpl(out, format, args);
}

bool FormatAV(std::string& out, const char* format, va_list args)
{
    return FormatImpl(out, format, args);
}

std::wstring FormatW(const wchar_t* format, ...)
{
    std::wstring out;
    va_list args;
    va_start(args, format);
    // The result is not needed: a null format leaves out empty, and that empty text is returned.
    FormatWV(out, format, args);
    va_end(args);
    return out;
}

std::string FormatA(const char* format, ...)
{
    std::string out;
    va_list args;
    va_start(args, format);
    FormatAV(out, format, args);
    va_end(args);
    return out;
}

} // namespace Qorv::Platform
