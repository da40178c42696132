#pragma once
// The process-wide log sink: one error entry and one message entry, silent until a sink is installed.
#include <cstddef>
#include <string>
#include <string_view>

namespace Qorv::Log {

class aLogInterface {
public:
    virtual ~aLogInterface() = default;
    virtual void Error(const std::wstring& text) = 0;
    virtual void Message(const std::wstring& text) = 0;
};

class aNullLog : public aLogInterface {
public:
    void Error(const std::wstring&) override {}
    void Message(const std::wstring&) override {}
};

// Makes the sink current; null makes the built-in null sink current. The caller keeps ownership.
void SetLogInterface(aLogInterface* sink);
aLogInterface* GetLogInterface();

// Forward to the current sink; never throw (an exception from the sink is swallowed).
void LogError(const std::wstring& text);
void LogMessage(const std::wstring& text);

// "Ns::Class::Function" out of the compiler's decorated function text (return type and parameters
// dropped), for the qualified names that assertion and log texts begin with.
std::string QualifiedFunctionName(std::string_view prettyFunction);

// "<function>: <expression> (<file>, line <n>)" — the text of a failed assertion; the file is the source
// file's name without its folders.
std::wstring AssertionText(std::string_view function, std::string_view expression, std::string_view file,
                           int line);

// Logs the assertion text as an error.
void SoftAssertFailed(std::string_view function, std::string_view expression, std::string_view file,
                      int line);
// Logs the assertion text as an error, then throws Qorv::aException.
[[noreturn]] void HardAssertFailed(std::string_view function, std::string_view expression,
                                   std::string_view file, int line);

} // namespace Qorv::Log

#define QORV_FUNCTION_NAME ::Qorv::Log::QualifiedFunctionName(__PRETTY_FUNCTION__)

// Soft assertion: logs and goes on. Evaluates to the condition's truth value.
#define QORV_ASSERT(expr)                                                                              \
    ((expr) ? true                                                                                     \
            : (::Qorv::Log::SoftAssertFailed(QORV_FUNCTION_NAME, #expr, __FILE__, __LINE__), false))

// Hard assertion: logs and throws Qorv::aException.
#define QORV_VERIFY(expr)                                                                              \
    do {                                                                                               \
        if (!(expr))                                                                                   \
            ::Qorv::Log::HardAssertFailed(QORV_FUNCTION_NAME, #expr, __FILE__, __LINE__);              \
    } while (false)
