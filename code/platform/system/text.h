#pragma once
// Text services of the platform layer: UTF-8 and UTF-16 conversion, Windows-style code pages,
// locale-free case mapping and comparison, and printf-style formatting with the Windows meaning of
// %s/%c in wide formats. Wide strings hold Unicode code points (32-bit wchar_t).
#include <cstdarg>
#include <string>
#include <string_view>

namespace Qorv::Platform {

constexpr int kCodePageAnsi = 0;     // the process's ANSI code page (from the locale unless changed)
constexpr int kCodePageUtf8 = 65001;

// UTF-8 <-> code points. Malformed input becomes U+FFFD (one per maximal invalid subpart); code points
// that are surrogates or beyond U+10FFFF are written as U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

// UTF-16 bytes (little or big endian) <-> code points. Surrogate pairs are joined and split; a lone
// surrogate becomes U+FFFD; an odd trailing byte is ignored.
std::wstring FromUtf16(std::string_view bytes, bool bigEndian);
std::string ToUtf16(std::wstring_view text, bool bigEndian);

// The code page that code page 0 stands for. Supported: 1250, 1251, 1252, 65001. Until it is set, the
// user's locale decides it at first use, as Windows takes it from the system locale (see below).
void SetAnsiCodePage(int codePage);
int AnsiCodePage();
// The ANSI code page of a locale name ("ru_RU.UTF-8", "sr_RS@latin", "C"): 1251 for the languages
// written in Cyrillic, 1250 for those of Central Europe, 1252 for all others.
int AnsiCodePageForLocale(std::string_view localeName);
// The locale the environment gives text: LC_ALL, else LC_CTYPE, else LANG; "C" when none is set.
std::string UserLocaleName();
bool IsCodePageSupported(int codePage);

// Bytes in a code page <-> code points. An unsupported code page gives an empty result. Characters
// the code page cannot hold become '?'. Bytes a code page leaves undefined map to the C1 control of
// the same value (and back), so every byte sequence round-trips.
std::wstring ToWide(std::string_view bytes, int codePage);
std::string FromWide(std::wstring_view text, int codePage);

// Simple (one character) Unicode case mapping from built-in tables; independent of the C locale.
wchar_t ToUpperChar(wchar_t c);
wchar_t ToLowerChar(wchar_t c);

// Case-insensitive ordering of two texts (the role of lstrcmpiW): characters are compared after
// upper-case mapping, by code point. Negative, zero or positive.
int CompareNoCase(std::wstring_view a, std::wstring_view b);
// CompareNoCase(a, b) == 0; texts of different lengths are never equal, so those are not read.
bool EqualNoCase(std::wstring_view a, std::wstring_view b);

// printf-style formatting with Windows conventions. In a wide format %s and %c take wide arguments,
// %S and %C narrow ones (%hs/%hc narrow, %ls/%lc/%ws/%wc wide); in a narrow format it is the other way
// round. Narrow text crosses over through the ANSI code page. %I64 and %I32 are understood; %p prints
// the pointer's hexadecimal digits. %n is accepted but never written. An unknown conversion is copied
// as written. Returns false only for a null format.
bool FormatWV(std::wstring& out, const wchar_t* format, va_list args);
bool FormatAV(std::string& out, const char* format, va_list args);
std::wstring FormatW(const wchar_t* format, ...);
std::string FormatA(const char* format, ...);

} // namespace Qorv::Platform
