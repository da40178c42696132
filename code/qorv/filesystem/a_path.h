#pragma once
// A path as an ordered list of components: an optional assign ("home:"), drive ("C:", "Z:") or UNC
// server first, then folders and the file name. No normalisation: "." and ".." stay components and
// the case of every character is kept. Comparison ignores case.
#include <boost/regex_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Qorv::aFileSystem {

class aPathBase {
public:
    // flags
    static constexpr std::uint32_t kHasParentRef = 1; // some component is exactly ".."
    static constexpr std::uint32_t kUnc = 2;          // given with a leading double backslash
    static constexpr std::uint32_t kAssignParentRef = 4; // the first component is an assign's "name:.."

    aPathBase() = default;
    aPathBase(const aPathBase&) = default;
    aPathBase& operator=(const aPathBase&) = default;
    virtual ~aPathBase() = default;

    virtual void Clear();
    virtual std::wstring GetTextRange(int first, int last, bool prefixed) const = 0;
    virtual std::wstring GetText(bool prefixed) const = 0;
    virtual std::wstring GetFolderText(bool prefixed) const = 0;
    virtual std::uint32_t GetFlags() const { return mFlags; }
    virtual bool SetText(const std::wstring& text);

protected:
    std::vector<std::wstring> mComponents; // never holds an empty string
    std::uint32_t mFlags = 0;
};

class aPath : public aPathBase {
public:
    static constexpr wchar_t kSeparator = L'\\';
    static constexpr const wchar_t* kSeparators = L"\\/";
    static constexpr const wchar_t* kUncPrefix = L"\\\\";
    static constexpr const wchar_t* kLongPrefix = L"\\\\?\\";
    static constexpr const wchar_t* kLongUncPrefix = L"\\\\?\\UNC\\";
    static constexpr const wchar_t* kParent = L"..";
    // A built text longer than this gets the long-path prefix.
    static constexpr std::size_t kLongPathThreshold = 252;

    aPath() = default;
    aPath(const aPath&) = default;
    aPath(const std::wstring& text);  // NOLINT: implicit on purpose, paths are written as texts
    aPath(const wchar_t* text);       // NOLINT
    ~aPath() override = default;

    // Queries. The texts are built from the prefixed text.
    bool IsEmpty() const { return mComponents.empty(); }
    int GetLastIndex() const { return static_cast<int>(mComponents.size()) - 1; }
    std::wstring GetComponent(int index) const;
    std::wstring GetExtension() const;  // after the last '.'
    std::wstring GetFileName() const;   // after the last ':' or backslash
    std::wstring GetDirectory() const;  // up to and including the last ':' or backslash
    std::wstring GetFileTitle() const;  // file name without its extension
    // The full text, one separator, then the name (the text of Combine).
    std::wstring GetChildText(const std::wstring& name) const { return Combine(name); }

    std::wstring GetTextRange(int first, int last, bool prefixed) const override;
    std::wstring GetText(bool prefixed = true) const override;
    // GetText with capacity for `room` more characters, so a caller that puts a folder in front of it
    // moves the text into no new buffer.
    std::wstring GetTextWithRoom(bool prefixed, std::size_t room) const;
    std::wstring GetFolderText(bool prefixed = true) const override;
    bool SetText(const std::wstring& text) override;

    virtual aPath& operator=(const wchar_t* text);
    virtual aPath& operator=(const std::wstring& text);
    virtual aPath& operator=(const aPath& other);

    // The prefixed text of this path, a separator and the argument. The path is not changed.
    virtual std::wstring Combine(const wchar_t* text) const;
    virtual std::wstring Combine(const std::wstring& text) const;
    virtual aPath Combine(const aPath& other) const;

    // Becomes the combination (an invalid result empties the path).
    virtual void Append(const wchar_t* text);
    virtual void Append(const std::wstring& text);
    virtual void Append(const aPath& other);

    // Prefixed texts compared without regard to case.
    virtual bool operator<(const aPath& other) const;
    // Same component count and each pair equal without regard to case; flags are not compared.
    virtual bool operator==(const aPath& other) const;
    virtual bool operator!=(const aPath& other) const;

private:
    bool PParse(std::wstring_view text);
    std::wstring PTextRange(int first, int last, bool prefixed, std::size_t room) const;
};

// A case-insensitive Perl regular expression for a '|'-separated list of file masks ("*.png|*.jpg",
// braces grouping alternatives inside one mask, as in "*.{png|jpg}"), for a whole-name match.
boost::wregex MaskToRegex(const std::wstring& masks);

} // namespace Qorv::aFileSystem
