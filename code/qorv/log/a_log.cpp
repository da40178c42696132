#include "qorv/log/a_log.h"

#include "qorv/log/a_exception.h"

#include <atomic>
#include <cctype>
#include <cstdio>

namespace Qorv::Log {

namespace {
aNullLog gNullLog;
std::atomic<aLogInterface*> gCurrent{&gNullLog};

std::wstring Widen(std::string_view text)
{
    // Assertion texts are source text: ASCII in practice; bytes above 127 are kept as Latin-1.
    std::wstring out;
    out.reserve(text.size());
    for (unsigned char c : text)
        out.push_back(static_cast<wchar_t>(c));
    return out;
}

std::string LocationText(std::string_view file, int line)
{
    const auto slash = file.find_last_of("\\/");
    const std::string name(slash == std::string_view::npos ? file : file.substr(slash + 1));
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, "(%s, line %d)", name.c_str(), line);
    return buffer;
}
} // namespace

void SetLogInterface(aLogInterface* sink)
{
    gCurrent.store(sink ? sink : &gNullLog);
}

aLogInterface* GetLogInterface()
{
    return gCurrent.load();
}

// Logging never fails its caller: a sink that throws loses the line, nothing more.
void LogError(const std::wstring& text)
{
    try {
        gCurrent.load()->Error(text);
    } catch (...) {
    }
}

void LogMessage(const std::wstring& text)
{
    try {
        gCurrent.load()->Message(text);
    } catch (...) {
    }
}

std::string QualifiedFunctionName(std::string_view pretty)
{
    // Drop the template arguments GCC appends to members of templates: " [with T = ...]".
    if (!pretty.empty() && pretty.back() == ']') {
        int square = 0;
        for (std::size_t i = pretty.size(); i-- > 0;) {
            if (pretty[i] == ']') ++square;
            else if (pretty[i] == '[' && --square == 0) {
                pretty = pretty.substr(0, i);
                break;
            }
        }
        while (!pretty.empty() && pretty.back() == ' ')
            pretty.remove_suffix(1);
    }
    // Drop the parameter list: the group that the last ')' closes, when only qualifiers (" const",
    // " &&", ...) follow it. A lambda's own text ("F()::<lambda(int)>") ends in '>' and is kept whole.
    std::size_t end = pretty.size();
    const std::size_t close = pretty.rfind(')');
    if (close != std::string_view::npos &&
        pretty.substr(close + 1).find_first_not_of(" &abcdefghijklmnopqrstuvwxyz") == std::string_view::npos) {
        int depth = 0;
        for (std::size_t i = close + 1; i-- > 0;) {
            const char c = pretty[i];
            if (c == ')') ++depth;
            else if (c == '(' && --depth == 0) { end = i; break; }
        }
    }
    std::string_view head = pretty.substr(0, end);
    // An operator's own name may hold blanks and brackets ("operator bool", "operator new",
    // "operator<"): the return type is looked for only before the keyword.
    std::size_t limit = head.size();
    for (std::size_t at = head.rfind("operator"); at != std::string_view::npos;
         at = at ? head.rfind("operator", at - 1) : std::string_view::npos) {
        const bool wordStart = at == 0 || head[at - 1] == ':' || head[at - 1] == ' ';
        const char after = at + 8 < head.size() ? head[at + 8] : ' ';
        const bool wordEnd = !(std::isalnum(static_cast<unsigned char>(after)) || after == '_');
        if (wordStart && wordEnd) { limit = at; break; }
    }
    // Drop the return type: everything up to the last blank outside template brackets and parentheses.
    int angle = 0;
    int paren = 0;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < limit; ++i) {
        const char c = head[i];
        if (c == '<') ++angle;
        else if (c == '>') --angle;
        else if (c == '(') ++paren;
        else if (c == ')') --paren;
        else if (c == ' ' && angle == 0 && paren == 0) begin = i + 1;
    }
    std::string name(head.substr(begin));
    while (!name.empty() && (name.front() == '*' || name.front() == '&'))
        name.erase(0, 1);
    return name;
}

std::wstring AssertionText(std::string_view function, std::string_view expression, std::string_view file,
                           int line)
{
    std::string text(function);
    text += ": ";
    text += expression;
    text += ' ';
    text += LocationText(file, line);
    return Widen(text);
}

void SoftAssertFailed(std::string_view function, std::string_view expression, std::string_view file,
                      int line)
{
    LogError(AssertionText(function, expression, file, line));
}

void HardAssertFailed(std::string_view function, std::string_view expression, std::string_view file,
                      int line)
{
    LogError(AssertionText(function, expression, file, line));
    throw aException(FormatExceptionText(std::string(expression), std::string(function),
                                         LocationText(file, line)));
}

} // namespace Qorv::Log
