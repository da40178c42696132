#pragma once
// Text, number and vector helpers used throughout the engine: conversions between wide text, narrow
// text and numbers, printf-style formatting, joining and splitting, the case-insensitive ordering of
// name-keyed maps, readers of fixed numeric formats and the delimiter-based text splitter.
//
// Wide strings hold Unicode code points. Narrow text is in a code page (0 = the ANSI code page).
// Every helper is reachable both as Qorv::X and as Qorv::Text::X.
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Qorv {

// ---- Conversions ----------------------------------------------------------------------------------

// Narrow text in a code page -> wide, read up to the first zero byte. The flags are accepted for the
// callers' sake and ignored.
std::wstring StringToWString(const std::string& text, unsigned codePage = 0, unsigned flags = 0);
// Wide -> narrow text in a code page, up to the first zero character; characters the code page cannot
// hold become '?'.
std::string WStringToString(const std::wstring& text, unsigned codePage = 0, unsigned flags = 0);

// Decimal and hexadecimal text -> unsigned 32-bit, read like wcstoul with a 32-bit unsigned long:
// leading blanks and a sign allowed ("-1" gives 0xFFFFFFFF), out of range gives 0xFFFFFFFF, no digits
// give 0. The hexadecimal reader accepts a "0x" prefix.
uint32_t StringToULong(const std::wstring& text);
uint32_t HexStringToULong(const std::wstring& text);

std::wstring IntToWString(int value);
std::wstring UIntToWString(unsigned value);
std::wstring FloatToWString(float value);                  // "%g"
std::wstring UIntToHexWString(unsigned value, bool prefix); // lower case, "0x" with the prefix flag

std::wstring ToUpper(const std::wstring& text);
std::wstring ToLower(const std::wstring& text);
// The text without leading and trailing white space (blank, tab, line feed, vertical tab, form feed,
// carriage return).
std::wstring TrimWhiteSpace(const std::wstring& text);

inline float MinFloat(float a, float b) { return a < b ? a : b; }
inline float MaxFloat(float a, float b) { return a > b ? a : b; }
// The value kept within [min, max].
inline float ClampFloat(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }

// ---- Formatting -----------------------------------------------------------------------------------

// printf-style formatting with the Windows meaning of the conversions: in a wide format %s and %c
// take wide texts (const wchar_t*), %S and %C narrow ones; in a narrow format the other way round.
// FormatWStringV/FormatStringV: false, with the string emptied, when formatting fails or writes
// nothing.
bool FormatWStringV(std::wstring& out, const wchar_t* format, va_list args);
bool FormatStringV(std::string& out, const char* format, va_list args);

namespace Detail {
std::wstring FormatWStringImpl(const wchar_t* format, ...);
std::string FormatStringImpl(const char* format, ...);

template <class T>
constexpr bool kFormatArgument = std::is_arithmetic_v<std::decay_t<T>> || std::is_enum_v<std::decay_t<T>> ||
                                 std::is_pointer_v<std::decay_t<T>> || std::is_null_pointer_v<std::decay_t<T>>;
} // namespace Detail

// Only numbers and pointers can be formatted: pass text as .c_str().
template <class... Args>
std::wstring FormatWString(const wchar_t* format, Args... args)
{
    static_assert((Detail::kFormatArgument<Args> && ...), "FormatWString takes numbers and pointers (use .c_str())");
    return Detail::FormatWStringImpl(format, args...);
}

template <class... Args>
std::string FormatString(const char* format, Args... args)
{
    static_assert((Detail::kFormatArgument<Args> && ...), "FormatString takes numbers and pointers (use .c_str())");
    return Detail::FormatStringImpl(format, args...);
}

// The elements with the separator between them.
std::wstring JoinStrings(const std::vector<std::wstring>& strings, const std::wstring& separator);

// ---- Splitting ------------------------------------------------------------------------------------
// Every character of the delimiter string is a delimiter; runs of delimiters count as one and empty
// pieces are never produced; with no delimiters the whole text is one piece. The pieces are appended.
// Each returns -1, the position after the last piece.

int SplitToList(const std::wstring& text, std::list<std::wstring>& out, const std::wstring& delimiters);
int SplitToList(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters);
int SplitStringToTokens(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters);
int SplitStringToTokens(const std::wstring& text, std::list<std::wstring>& out, const std::wstring& delimiters);
int SplitString(const std::wstring& text, std::list<std::wstring>& out, const std::wstring& delimiters);
int SplitString(const std::wstring& text, std::vector<std::wstring>& out, const std::wstring& delimiters);
// Each piece read as a signed decimal (ToInt) or a float (ToFloat); a piece that is not a number gives 0.
int SplitToInts(const std::wstring& text, std::vector<int>& out, const std::wstring& delimiters);
int SplitToInts(const std::wstring& text, std::list<int>& out, const std::wstring& delimiters);
int SplitToFloats(const std::wstring& text, std::vector<float>& out, const std::wstring& delimiters);
int SplitToFloats(const std::wstring& text, std::list<float>& out, const std::wstring& delimiters);

// ---- Fixed numeric formats ------------------------------------------------------------------------
// As swscanf; a field that does not match, or a float not finite, ends it: it and later ones keep their value.

void ParseVec2(const std::wstring& text, aVector2& out);            // "%f %f"
void ReadPoint(const std::wstring& text, int32_t& x, int32_t& y);  // "%li %li"
void ReadRect(const std::wstring& text, aShortRect& out);          // "%hi %hi %hu %hu"
void ReadFloat4(const std::wstring& text, float (&out)[4]);        // "%f %f %f %f"
void ReadFloat4(const std::wstring& text, float& a, float& b, float& c, float& d);
// The same, from zero.
aVector2 ParseVec2(const std::wstring& text);
aShortRect ReadRect(const std::wstring& text);
std::array<float, 4> ReadFloat4(const std::wstring& text);

namespace Text {

// StringToWString with code page 0 and flags 0.
std::wstring StringToWide(const std::string& text);
std::wstring CharToWide(const char* text); // null gives ""
inline std::wstring ToWide(const std::string& text) { return StringToWide(text); }

// wcstol / wcstod with base 10; a 32-bit result clamped like a 32-bit long; a float not finite gives 0.
int ToInt(const std::wstring& text);
float ToFloat(const std::wstring& text);

// The ordering of every map keyed by names without regard to case. Transparent: a map finds a name
// given as a view or a literal without building a string.
struct map_nocase_compare {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const;
};

// Splits at the first ':' into (text after the colon, text before it); without a colon the whole text
// comes first and the second is empty.
std::pair<std::wstring, std::wstring> SplitAtColon(const std::wstring& text);

// Cuts a text into segments outside and inside a pair of delimiters, as in "a(b=c)d".
class aTextSplitter {
public:
    struct Segment {
        bool outside = true; // true: text outside the delimiters
        std::wstring text;
    };
    using Segments = std::list<Segment>;

    aTextSplitter(std::wstring openDelimiter, std::wstring closeDelimiter, std::wstring separator);

    // Empties the segment list and cuts the text; the cursor is then on the first segment. Empty parts
    // are dropped, consecutive outside parts merge, and an open delimiter that is never closed drops
    // the rest of the text.
    void Split(const std::wstring& text);
    // An empty text adds nothing; outside text after an outside segment is appended to it.
    void AddSegment(const std::wstring& text, bool outside);
    // Exactly one segment, and it lies outside the delimiters.
    bool IsPlainText() const;

    // The text up to / after the first separator. Without a separator: the whole text / "".
    std::wstring GetTextBeforeSeparator(const std::wstring& segmentText) const;
    std::wstring GetTextAfterSeparator(const std::wstring& segmentText) const;

    // From the position, looks for the delimiter. Not found: position = text length, false. On a
    // partial match: false, position on the first differing character. Found (or the text ended
    // during the comparison): true, position behind the delimiter.
    static bool FindDelimiter(std::size_t& position, const std::wstring& text, const std::wstring& delimiter);

    const Segments& GetSegments() const { return mSegments; }

    // Cursor over the segments.
    void First() { mCursor = mSegments.begin(); }
    void Next()
    {
        if (mCursor != mSegments.end()) ++mCursor;
    }
    bool IsEnd() const { return mCursor == mSegments.end(); }
    const Segment& Current() const { return *mCursor; }

private:
    std::wstring mSeparator;
    std::wstring mOpen;
    std::wstring mClose;
    Segments mSegments;
    Segments::const_iterator mCursor = mSegments.end();
};

using Qorv::FloatToWString;
using Qorv::FormatString;
using Qorv::FormatStringV;
using Qorv::FormatWString;
using Qorv::FormatWStringV;
using Qorv::HexStringToULong;
using Qorv::IntToWString;
using Qorv::JoinStrings;
using Qorv::ParseVec2;
using Qorv::ReadFloat4;
using Qorv::ReadPoint;
using Qorv::ReadRect;
using Qorv::SplitString;
using Qorv::SplitStringToTokens;
using Qorv::SplitToFloats;
using Qorv::SplitToInts;
using Qorv::SplitToList;
using Qorv::StringToULong;
using Qorv::StringToWString;
using Qorv::ToLower;
using Qorv::ToUpper;
using Qorv::TrimWhiteSpace;
using Qorv::UIntToHexWString;
using Qorv::UIntToWString;
using Qorv::WStringToString;

} // namespace Text

using Text::aTextSplitter;
using Text::CharToWide;
using Text::map_nocase_compare;
using Text::SplitAtColon;
using Text::StringToWide;
using Text::ToFloat;
using Text::ToInt;

} // namespace Qorv
