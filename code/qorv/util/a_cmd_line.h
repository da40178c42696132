#pragma once
// Splits the program's command line into words. Word 0 is always "invalid"; the command line's words
// follow. At most 64 words are kept; the words point into the object's own copy of the text.
#include <array>
#include <string>

namespace Qorv {

class aCmdLine {
public:
    static constexpr int kMaxWords = 64;

    // The command line the application object was given; null means there is no application object,
    // which is logged, and only word 0 is kept.
    explicit aCmdLine(const wchar_t* commandLine);
    aCmdLine(const aCmdLine&) = delete;
    aCmdLine& operator=(const aCmdLine&) = delete;

    // The command-line text of a program's arguments (UTF-8, without the program's own name): the words
    // joined with blanks, a word holding a blank or a tab (or an empty one) enclosed in double quotes.
    static std::wstring JoinArguments(int count, const char* const* arguments);

    int GetWordCount() const { return mWordCount; }
    // The word, or null outside 0..count-1.
    const wchar_t* GetWord(int index) const;

private:
    void Split();

    std::wstring mText;
    std::array<const wchar_t*, kMaxWords> mWords{};
    int mWordCount = 1;
};

} // namespace Qorv
