/*
 * Turns a command line into an array of word pointers and looks them up by index. Splitting writes
 * zeros into the object's own copy of the text, so that copy must stay unchanged while the words
 * are in use. JoinArguments works the other way, building one text with the quoting that Split
 * recognises.
 */
#include "qorv/util/a_cmd_line.h"

#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

namespace Qorv {

namespace {
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}
bool EndsWord(wchar_t c)
{
    return c == L' ' || c == L'\r' || c == L'\n' || c == L'\t';
}
} // namespace

aCmdLine::aCmdLine(const wchar_t* commandLine)
{
    // Set before the null check, so word 0 exists even when there is no text.
    mWords[0] = L"invalid";
    if (!commandLine) {
        Log::LogError(L"aCmdLine. Error, aApplication object not created!");
        return;
    }
    mText = commandLine;
    Split();
}

std::wstring aCmdLine::JoinArguments(int count, const char* const* arguments)
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        const std::wstring word = StringToWString(arguments[i], 65001);
        if (!text.empty()) text += L' ';
        // For example, the arguments -a and b c become -a "b c".
        if (word.empty() || word.find_first_of(L" \t") != std::wstring::npos)
            text += L'"' + word + L'"';
        else
            text += word;
    }
    return text;
}

const wchar_t* aCmdLine::GetWord(int index) const
{
    return index >= 0 && index < mWordCount ? mWords[static_cast<std::size_t>(index)] : nullptr;
}

void aCmdLine::Split()
{
    // Words are cut in place: the character that ends a word becomes a zero.
    wchar_t* text = mText.data();
    const std::size_t length = mText.size();
    std::size_t i = 0;
    // Word 0 takes a slot, so at most 63 words come from the text; the rest are dropped.
    while (mWordCount < kMaxWords && i < length) {
        while (i < length && IsBlank(text[i]))
            ++i;
        // A quote counts only where a word starts. Here i may equal length, which reads the
        // string's terminating zero.
        if (text[i] == L'"') {
            std::size_t close = i + 1;
            while (close < length && text[close] != L'"')
                ++close;
            if (close < length) {
                mWords[static_cast<std::size_t>(mWordCount++)] = text + i + 1;
                text[close] = L'\0';
                i = close + 1;
                continue;
            }
            ++i; // an opening quote without a closing one is skipped
        }
        const std::size_t start = i;
        while (i < length && !EndsWord(text[i]))
            ++i;
        mWords[static_cast<std::size_t>(mWordCount++)] = text + start;
        if (i < length) {
            text[i] = L'\0';
            ++i;
        }
    }
}

} // namespace Qorv
