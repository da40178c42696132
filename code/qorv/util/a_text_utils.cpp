/*
 * Converts between wide text, narrow text and numbers, and formats, joins, splits and scans text.
 * Code pages, letter case and printf-style formatting are left to Platform, and finite float
 * reading to a_text_numbers. The functions that split at delimiter characters all run through
 * SplitInto and differ only in the container and in the conversion applied to each piece.
 * aTextSplitter is the one type here with state: Split rebuilds its segment list through
 * AddSegment and then sets the cursor, so it has to run before the segments are walked.
 */
#include "qorv/util/a_text_utils.h"

#include "qorv/util/a_text_numbers.h"

#include "platform/system/text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace Qorv {

namespace {

// Reads like wcstoul with a 32-bit unsigned long.
uint32_t ParseULong32(const std::wstring& text, int base)
{
    const wchar_t* p = text.c_str();
    while (std::iswspace(static_cast<wint_t>(*p)))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = *p == L'-';
        ++p;
    }
    // wcstoull would skip blanks and take a sign again here; after the sign only digits may follow.
    if (*p == L'+' || *p == L'-' || std::iswspace(static_cast<wint_t>(*p))) return 0;
    // wcstoull sets errno only on an error, so an ERANGE left by an earlier call would look like
    // an overflow here.
    errno = 0;
    wchar_t* end = nullptr;
    const unsigned long long value = std::wcstoull(p, &end, base);
    if (end == p) return 0;
    // ERANGE covers values beyond 64 bits, the comparison those between 32 and 64 bits, such as
    // "4294967296". The sign plays no part: a negative number of that size gives 0xFFFFFFFF too.
    if (errno == ERANGE || value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    const auto v32 = static_cast<uint32_t>(value);
    // Negation wraps modulo 2^32, as wcstoul does: "-2" gives 0xFFFFFFFE.
    return negative ? static_cast<uint32_t>(0u - v32) : v32;
}

// Appends convert(piece) for each piece and leaves what out already holds. "a,,b" with "," takes
// "a" from 0 to 1, skips both commas to 3 and takes "b" to the end. Delimiters at the end make
// start npos, which ends the loop without an empty piece.
template <class Container, class Convert>
int SplitInto(const std::wstring& text, Container& out, const std::wstring& delimiters, Convert convert)
{
    if (delimiters.empty()) {
        if (!text.empty()) out.push_back(convert(text));
        return -1;
    }
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != std::wstring::npos) {
        const std::size_t end = text.find_first_of(delimiters, start);
        out.push_back(convert(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start)));
        if (end == std::wstring::npos) break;
        start = text.find_first_not_of(delimiters, end);
    }
    return -1;
}

// The conversion for splits that keep their pieces as text.
std::wstring Same(std::wstring piece)
{
    return piece;
}

} // namespace

// ---- Conversions ----------------------------------------------------------------------------------

std::wstring StringToWString(const std::string& text, unsigned codePage, unsigned /*flags*/)
{
    const std::string_view bytes(text.c_str()); // up to the first zero byte
    return Platform::ToWide(bytes, static_cast<int>(codePage));
}

std::string WStringToString(const std::wstring& text, unsigned codePage, unsigned /*flags*/)
{
    const std::wstring_view chars(text.c_str());
    return Platform::FromWide(chars, static_cast<int>(codePage));
}

uint32_t StringToULong(const std::wstring& text)
{
    return ParseULong32(text, 10);
}

uint32_t HexStringToULong(const std::wstring& text)
{
    return ParseULong32(text, 16);
}

std::wstring IntToWString(int value)
{
    return std::to_wstring(value);
}

std::wstring UIntToWString(unsigned value)
{
    return std::to_wstring(value);
}

// "%g" keeps six significant digits, so 0.1234567 becomes "0.123457" and reading the text back
// need not give the same float.
std::wstring FloatToWString(float value)
{
    return Platform::FormatW(L"%g", static_cast<double>(value));
}

std::wstring UIntToHexWString(unsigned value, bool prefix)
{
    return Platform::FormatW(prefix ? L"0x%x" : L"%x", value);
}

std::wstring ToUpper(const std::wstring& text)
{
    std::wstring out(text);
    for (auto& c : out)
        c = Platform::ToUpperChar(c);
    return out;
}

std::wstring ToLower(const std::wstring& text)
{
    std::wstring out(text);
    for (auto& c : out)
        c = Platform::ToLowerChar(c);
    return out;
}

// Only the six characters listed are trimmed; other Unicode blanks stay. For "  ab " first is 2
// and last is 3, so two characters are kept.
std::wstring TrimWhiteSpace(const std::wstring& text)
{
    constexpr const wchar_t* kWhiteSpace = L" \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::wstring::npos) return std::wstring();
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

// ---- Formatting -----------------------------------------------------------------------------------

bool FormatWStringV(std::wstring& out, const wchar_t* format, va_list args)
{
    // An empty result counts as a failure, so "%s" with an empty text returns false as well. The
    // arguments are used up by the call: a caller that needs them again must va_copy them first.
    if (!Platform::FormatWV(out, format, args) || out.empty()) {
        out.clear();
        return false;
    }
    return true;
}

bool FormatStringV(std::string& out, const char* format, va_list args)
{
    if (!Platform::FormatAV(out, format, args) || out.empty()) {
        out.clear();
        return false;
    }
    return true;
}

namespace Detail {

std::wstring FormatWStringImpl(const wchar_t* format, ...)
{
    std::wstring out;
    va_list args;
    va_start(args, format);
    // The result can be ignored because a failure leaves out empty, which is what the caller then
    // gets.
    FormatWStringV(out, format, args);
    va_end(args);
    return out;
}

std::string FormatStringImpl(const char* format, ...)
{
    std::string out;
    va_list args;
    va_start(args, format);
    FormatStringV(out, format, args);
    va_end(args);
    return out;
}

} // namespace Detail

// Empty elements keep their separators: "a", "" and "b" joined with "," give "a,,b", which the
// split functions cut into two pieces, not three.
std::wstring JoinStrings(const std::vector<std::wstring>& strings, const std::wstring& separator)
{
    std::wstring out;
    for (std::size_t i = 0; i < strings.size(); ++i) {
        if (i) out += separator;
        out += strings[i];
    }
    return out;
}

// ---- Splitting ------------------------------------------------------------------------------------

int SplitToList(const std::wstring& text, std::list<std::wstring>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Same);
}
int SplitToList(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Same);
}
int SplitStringToTokens(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Same);
}
int SplitStringToTokens(const std::wstring& text, std::list<std::wstring>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Same);
}
int SplitString(const std::wstring& text, std::list<std::wstring>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Same);
}
int SplitString(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Same);
}
// A piece that is no number still takes its place as 0, while an empty piece takes none: "1,x,3"
// gives 1, 0, 3 but "1,,3" gives 1, 3.
int SplitToInts(const std::wstring& text, std::vector<int>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Text::ToInt);
}
int SplitToInts(const std::wstring& text, std::list<int>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Text::ToInt);
}
int SplitToFloats(const std::wstring& text, std::vector<float>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Text::ToFloat);
}
int SplitToFloats(const std::wstring& text, std::list<float>& out, const std::wstring& delimiters)
{
    return SplitInto(text, out, delimiters, Text::ToFloat);
}

// ---- Fixed numeric formats ------------------------------------------------------------------------

void ParseVec2(const std::wstring& text, aVector2& out)
{
    // For "1.5 nan" x becomes 1.5 and y keeps its value; the field count is not passed on.
    Text::ScanFinite(text.c_str(), L"%f %f", &out.x, &out.y);
}

void ReadPoint(const std::wstring& text, int32_t& x, int32_t& y)
{
    // %li writes a long, which may be wider than int32_t, so the scan goes through locals. They
    // start from x and y so that a field not read keeps its value. %li also takes the base from
    // the prefix: "0x10" is 16 and "010" is 8.
    long a = x, b = y;
    std::swscanf(text.c_str(), L"%li %li", &a, &b);
    x = static_cast<int32_t>(a);
    y = static_cast<int32_t>(b);
}

void ReadRect(const std::wstring& text, aShortRect& out)
{
    std::swscanf(text.c_str(), L"%hi %hi %hu %hu", &out.x, &out.y, &out.width, &out.height);
}

void ReadFloat4(const std::wstring& text, float (&out)[4])
{
    Text::ScanFinite(text.c_str(), L"%f %f %f %f", &out[0], &out[1], &out[2], &out[3]);
}

void ReadFloat4(const std::wstring& text, float& a, float& b, float& c, float& d)
{
    Text::ScanFinite(text.c_str(), L"%f %f %f %f", &a, &b, &c, &d);
}

aVector2 ParseVec2(const std::wstring& text)
{
    aVector2 v;
    ParseVec2(text, v);
    return v;
}

aShortRect ReadRect(const std::wstring& text)
{
    aShortRect r;
    ReadRect(text, r);
    return r;
}

std::array<float, 4> ReadFloat4(const std::wstring& text)
{
    // Zeroed first because the scan leaves unread fields alone: "1 2" gives 1, 2, 0, 0.
    float values[4] = {0, 0, 0, 0};
    ReadFloat4(text, values);
    return {values[0], values[1], values[2], values[3]};
}

namespace Text {

std::wstring StringToWide(const std::string& text)
{
    return StringToWString(text, 0, 0);
}

std::wstring CharToWide(const char* text)
{
    return text ? Platform::ToWide(text, Platform::kCodePageAnsi) : std::wstring();
}

int ToInt(const std::wstring& text)
{
    // Read in 64 bits and then clamped, so "3000000000" gives 2147483647; text beyond 64 bits
    // comes back as the 64-bit limit and is clamped as well. No digits give 0.
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float ToFloat(const std::wstring& text)
{
    // ReadFiniteNumber leaves its target unchanged on failure, so this 0 is the result for text
    // that is no number.
    float value = 0.0f;
    ReadFiniteNumber(text.c_str(), value);
    return value;
}

// Names that differ only in case are less in neither direction, so a map treats them as one key.
bool map_nocase_compare::operator()(std::wstring_view a, std::wstring_view b) const
{
    return Platform::CompareNoCase(a, b) < 0;
}

// The part after the colon comes first in the pair: "a:b:c" gives "b:c" and "a".
std::pair<std::wstring, std::wstring> SplitAtColon(const std::wstring& text)
{
    const std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos) return {text, std::wstring()};
    return {text.substr(colon + 1), text.substr(0, colon)};
}

// ---- aTextSplitter --------------------------------------------------------------------------------

aTextSplitter::aTextSplitter(std::wstring openDelimiter, std::wstring closeDelimiter, std::wstring separator)
    : mSeparator(std::move(separator)), mOpen(std::move(openDelimiter)), mClose(std::move(closeDelimiter))
{
}

// Only the first character is searched for; the rest must follow it directly. With "[[" in "a[b"
// the search hits 1, compares 'b' at 2 and returns false with the position at 2, from where
// FindFrom goes on. An empty delimiter is never found.
bool aTextSplitter::FindDelimiter(std::size_t& position, const std::wstring& text, const std::wstring& delimiter)
{
    const std::size_t first = delimiter.empty() ? std::wstring::npos : text.find(delimiter[0], position);
    if (first == std::wstring::npos) {
        position = text.size();
        return false;
    }
    position = first + 1;
    for (std::size_t k = 1; k < delimiter.size(); ++k, ++position) {
        if (position >= text.size()) return true;
        if (text[position] != delimiter[k]) return false;
    }
    return true;
}

namespace {
// Searches from the position until the delimiter is found or the text is used up; the position ends
// behind the delimiter.
bool FindFrom(std::size_t& position, const std::wstring& text, const std::wstring& delimiter)
{
    // Ends because each failed call moves the position forward by at least one or sets it to the
    // text length.
    while (position < text.size()) {
        if (aTextSplitter::FindDelimiter(position, text, delimiter)) return true;
    }
    return false;
}
} // namespace

// For "a(b=c)d" the open search ends at 2, giving "a" outside; the close search ends at 6, giving
// "b=c" inside; the next round starts at 6, finds no open delimiter and adds "d" outside.
void aTextSplitter::Split(const std::wstring& text)
{
    mSegments.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t position = start;
        if (!FindFrom(position, text, mOpen)) {
            if (start < text.size()) AddSegment(text.substr(start), true);
            break;
        }
        const std::size_t openEnd = position;
        // The position lies behind the delimiter, so its length is taken off again; the lower
        // bound keeps the substr length from wrapping below zero.
        const std::size_t openStart = std::max(start, openEnd >= mOpen.size() ? openEnd - mOpen.size() : 0);
        AddSegment(text.substr(start, openStart - start), true);
        if (!FindFrom(position, text, mClose)) break; // never closed: the rest is dropped
        const std::size_t closeStart =
            std::max(openEnd, position >= mClose.size() ? position - mClose.size() : 0);
        AddSegment(text.substr(openEnd, closeStart - openEnd), false);
        start = position;
    }
    // Clearing the list invalidated the old cursor, so it must be set anew on every path out of
    // the loop.
    First();
}

void aTextSplitter::AddSegment(const std::wstring& text, bool outside)
{
    if (text.empty()) return;
    // Outside parts meet when the inside between them was empty: "a()b" becomes the single segment
    // "ab" and counts as plain text. Inside parts are not merged, so "(a)(b)" gives two segments.
    if (outside && !mSegments.empty() && mSegments.back().outside) {
        mSegments.back().text += text;
        return;
    }
    mSegments.push_back({outside, text});
}

bool aTextSplitter::IsPlainText() const
{
    // False for an empty text too, since it leaves no segment.
    return mSegments.size() == 1 && mSegments.front().outside;
}

std::wstring aTextSplitter::GetTextBeforeSeparator(const std::wstring& segmentText) const
{
    // An empty separator counts as absent, since find would match it at 0 and cut the whole text
    // away.
    const std::size_t at = mSeparator.empty() ? std::wstring::npos : segmentText.find(mSeparator);
    return at == std::wstring::npos ? segmentText : segmentText.substr(0, at);
}

std::wstring aTextSplitter::GetTextAfterSeparator(const std::wstring& segmentText) const
{
    std::size_t position = 0;
    if (!FindFrom(position, segmentText, mSeparator)) return {};
    // A separator at the very end leaves nothing after it: "b=" gives "", the same as a text
    // without one.
    return position >= segmentText.size() ? std::wstring() : segmentText.substr(position);
}

} // namespace Text

} // namespace Qorv
