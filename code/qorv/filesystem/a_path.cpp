/*
 * Splits path text into components and puts it together again with one separator style and, where
 * wanted, a prefix. The parser is the one place that fills components from text and works out the
 * flags; joining and appending build a new text and parse it again, so both stay in agreement.
 * File name, folder and extension are cut from the rebuilt text, not stored. Turning file masks
 * into regular expressions stands apart from the path class.
 */
#include "qorv/filesystem/a_path.h"

#include "platform/system/text.h"
#include "qorv/log/a_log.h"

#include <boost/regex.hpp>

#include <array>
#include <string_view>

namespace Qorv::aFileSystem {

namespace {

// What a character is to the parser: part of a name, not allowed in a path, or a separator.
enum CharKind : unsigned char { kNameChar, kInvalidChar, kSeparatorChar };

// Zero means a name character, so the value-initialised table needs entries for the exceptions
// only. The star is not among the invalid characters, and the colon counts as part of a name, as
// in "data:".
constexpr std::array<unsigned char, 128> MakeCharKinds()
{
    std::array<unsigned char, 128> kinds{};
    for (int c = 1; c <= 31; ++c)
        kinds[static_cast<std::size_t>(c)] = kInvalidChar;
    for (char c : {'<', '>', '"', '|', '?'})
        kinds[static_cast<std::size_t>(c)] = kInvalidChar;
    kinds['\\'] = kSeparatorChar;
    kinds['/'] = kSeparatorChar;
    return kinds;
}

constexpr std::array<unsigned char, 128> kCharKinds = MakeCharKinds();

unsigned char KindOf(wchar_t c)
{
    // The unsigned cast keeps a negative wchar_t from becoming an index below the table. Codes of
    // 128 and above are name characters.
    const auto code = static_cast<std::uint32_t>(c);
    return code < kCharKinds.size() ? kCharKinds[code] : static_cast<unsigned char>(kNameChar);
}

bool IsParent(std::wstring_view piece)
{
    return piece.size() == 2 && piece[0] == L'.' && piece[1] == L'.';
}

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// Index of the last ':' or backslash, npos when there is none.
std::size_t LastNameBreak(const std::wstring& text)
{
    return text.find_last_of(L":\\");
}

} // namespace

void aPathBase::Clear()
{
    mComponents.clear();
    mFlags = 0;
}

bool aPathBase::SetText(const std::wstring&)
{
    return false;
}

// The parse result is dropped here, so text with a character that is not allowed gives a path
// without components.
aPath::aPath(const std::wstring& text)
{
    PParse(text);
}

aPath::aPath(const wchar_t* text)
{
    if (text) PParse(text);
}

std::wstring aPath::GetComponent(int index) const
{
    if (index < 0 || index > GetLastIndex()) return {};
    return mComponents[static_cast<std::size_t>(index)];
}

std::wstring aPath::GetExtension() const
{
    const std::wstring text = GetText(true);
    const std::size_t dot = text.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : text.substr(dot + 1);
}

std::wstring aPath::GetFileName() const
{
    const std::wstring text = GetText(true);
    const std::size_t at = LastNameBreak(text);
    return at == std::wstring::npos ? text : text.substr(at + 1);
}

// Keeps the colon or backslash at its end, so GetDirectory() + GetFileName() gives GetText(true)
// again.
std::wstring aPath::GetDirectory() const
{
    const std::wstring text = GetText(true);
    const std::size_t at = LastNameBreak(text);
    return at == std::wstring::npos ? std::wstring() : text.substr(0, at + 1);
}

// Cuts at the last dot of the file name: "a.tar.gz" gives "a.tar", and ".ini" gives empty text.
std::wstring aPath::GetFileTitle() const
{
    std::wstring name = GetFileName();
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    return name;
}

std::wstring aPath::GetTextRange(int first, int last, bool prefixed) const
{
    return PTextRange(first, last, prefixed, 1); // room for the separator GetFolderText adds
}

std::wstring aPath::GetTextWithRoom(bool prefixed, std::size_t room) const
{
    return PTextRange(0, GetLastIndex(), prefixed, room);
}

std::wstring aPath::PTextRange(int first, int last, bool prefixed, std::size_t room) const
{
    if (first > last || IsEmpty()) return {};
    // Callers keep the indices inside the path; clamp so a wrong index can never read outside it.
    if (first < 0) first = 0;
    if (last > GetLastIndex()) last = GetLastIndex();

    // Counts one separator for each component, which is one more than the text can need. For "a"
    // and "bc" that is 2 + 3 = 5 for the 4 characters of the joined text, plus the room asked for.
    std::size_t length = 0;
    for (int i = first; i <= last; ++i)
        length += mComponents[static_cast<std::size_t>(i)].size() + 1;
    std::wstring text;
    text.reserve(length + room);
    for (int i = first; i <= last; ++i) {
        const std::wstring& component = mComponents[static_cast<std::size_t>(i)];
        if (component.empty()) continue;
        text += component;
        // A name of two or more characters before a closing colon joins without a separator:
        // "data:" and "x.txt" give "data:x.txt". "C:" has just two characters and does get one.
        const bool isAssign = component.size() > 2 && component.back() == L':';
        if (i != last && !isAssign) text += kSeparator;
    }
    if (!prefixed) return text;
    // The threshold is compared with the joined text before a prefix is added, so the prefix
    // length does not count.
    if (mFlags & kUnc)
        return (text.size() > kLongPathThreshold ? kLongUncPrefix : kUncPrefix) + text;
    if (text.size() > kLongPathThreshold) return kLongPrefix + text;
    return text;
}

std::wstring aPath::GetText(bool prefixed) const
{
    return GetTextRange(0, GetLastIndex(), prefixed);
}

std::wstring aPath::GetFolderText(bool prefixed) const
{
    std::wstring text = GetText(prefixed);
    text += kSeparator;
    return text;
}

bool aPath::SetText(const std::wstring& text)
{
    return PParse(text);
}

// Clears the components before it reads, so the view must not point into this path's own strings.
// Empty text is valid and gives an empty path.
bool aPath::PParse(std::wstring_view rest)
{
    Clear();
    if (rest.empty()) return true;

    if (IsSeparator(rest[0])) { // only then can a prefix start
        // The first match wins, so a prefix that begins with another one has to be tested before
        // it. Prefixes are removed ahead of the character check, which would refuse a question
        // mark in them.
        const std::wstring_view longUnc(kLongUncPrefix), longPrefix(kLongPrefix), unc(kUncPrefix);
        if (rest.starts_with(longUnc)) {
            rest.remove_prefix(longUnc.size());
            mFlags |= kUnc;
        } else if (rest.starts_with(longPrefix)) {
            rest.remove_prefix(longPrefix.size());
        } else if (rest.starts_with(unc)) {
            rest.remove_prefix(unc.size());
            mFlags |= kUnc;
        }
    }

    // Separators plus one is an upper bound for the reserve: a/b//c counts 4 pieces and stores 3,
    // as empty ones are dropped. The whole text is checked before the first component is stored,
    // so refused text leaves none behind.
    std::size_t pieces = 1;
    for (wchar_t c : rest) {
        const unsigned char kind = KindOf(c);
        if (kind == kInvalidChar) return false;
        pieces += kind == kSeparatorChar ? 1 : 0;
    }
    mComponents.reserve(pieces);
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        if (end > start) {
            const std::wstring_view piece = rest.substr(start, end - start);
            if (IsParent(piece)) mFlags |= kHasParentRef;
            if (mComponents.empty()) {
                // In the first component a parent reference may follow the colon directly:
                // "data:.." has its colon at 4 and the rest is "..". The test above misses this,
                // since the piece as a whole is not "..".
                const std::size_t colon = piece.find(L':');
                if (colon != std::wstring_view::npos && IsParent(piece.substr(colon + 1))) mFlags |= kAssignParentRef;
            }
            mComponents.emplace_back(piece);
        }
        start = end + 1;
    }
    return true;
}

aPath& aPath::operator=(const wchar_t* text)
{
    SetText(text ? std::wstring(text) : std::wstring());
    return *this;
}

aPath& aPath::operator=(const std::wstring& text)
{
    SetText(text);
    return *this;
}

aPath& aPath::operator=(const aPath& other)
{
    if (this != &other) {
        mComponents = other.mComponents;
        mFlags = other.mFlags;
    }
    return *this;
}

std::wstring aPath::Combine(const wchar_t* text) const
{
    return Combine(text ? std::wstring(text) : std::wstring());
}

std::wstring aPath::Combine(const std::wstring& text) const
{
    return GetText(true) + kSeparator + text;
}

aPath aPath::Combine(const aPath& other) const
{
    return aPath(Combine(other.GetText(true)));
}

// The joined text is parsed from the start, so prefix and flags are worked out again. If the added
// text holds a character that is not allowed, the path ends up without components.
void aPath::Append(const wchar_t* text)
{
    SetText(Combine(text));
}

void aPath::Append(const std::wstring& text)
{
    SetText(Combine(text));
}

void aPath::Append(const aPath& other)
{
    SetText(Combine(other.GetText(true)));
}

// Ignores case, so "A\b" and "a\B" are the same key in an ordered container.
bool aPath::operator<(const aPath& other) const
{
    return Platform::CompareNoCase(GetText(true), other.GetText(true)) < 0;
}

// Works on components, so the separators of the source text do not matter: "a/b" and "a\b" are
// equal. The flags are not compared.
bool aPath::operator==(const aPath& other) const
{
    if (mComponents.size() != other.mComponents.size()) return false;
    for (std::size_t i = 0; i < mComponents.size(); ++i)
        if (Platform::CompareNoCase(mComponents[i], other.mComponents[i]) != 0) return false;
    return true;
}

bool aPath::operator!=(const aPath& other) const
{
    return !(*this == other);
}

// Each star or question mark outside braces becomes a capture group, and so does each pair of
// braces; inside braces wildcards add none, which keeps the group numbers predictable.
// "*.{tga|dds}" becomes "(.*)\.(tga|dds)", and "a.tga" then captures "a" and "tga". Characters
// without a case of their own, such as the bar and square brackets, keep their regex meaning.
boost::wregex MaskToRegex(const std::wstring& masks)
{
    std::wstring expression;
    bool inBraces = false;
    for (wchar_t c : masks) {
        switch (c) {
        case L'$': case L'(': case L')': case L'+': case L'.': case L'^':
            expression += L'\\';
            expression += c;
            break;
        case L'*': expression += inBraces ? L".*" : L"(.*)"; break;
        case L'?': expression += inBraces ? L"." : L"(.)"; break;
        case L'{': expression += L'('; inBraces = true; break;
        case L'}': expression += L')'; inBraces = false; break;
        default: expression += c; break;
        }
    }
    try {
        return boost::wregex(expression, boost::regex_constants::perl | boost::regex_constants::icase);
    } catch (const std::exception&) {
        // Unbalanced braces or brackets in data: match nothing rather than end the program.
        Log::LogError(L"Qorv::aFileSystem::MaskToRegex(). Bad mask \"" + masks + L"\", nothing matches.");
        // An empty negative lookahead fails at every position, so callers get a usable expression
        // that matches nothing.
        return boost::wregex(L"(?!)", boost::regex_constants::perl);
    }
}

} // namespace Qorv::aFileSystem
