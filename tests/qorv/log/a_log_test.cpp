/*
 * Drives the log functions, the two assertion macros and the exception text with a capturing or
 * throwing sink installed, and compares what comes out. The installed sink is global state, so a
 * test that sets one lets a scoped capture object end or puts null back before it returns. The
 * assertion tests go through a small class in a named namespace, since the expected lines carry
 * the fully qualified method name.
 */
#include "qorv/log/a_log.h"
#include "qorv/log/a_exception.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Qorv::Sample {
struct aThing {
    // The macro has a value, so a caller can test and assert in one step: 1 gives true, 0 gives
    // false plus one logged error.
    bool Check(int v) { return QORV_ASSERT(v > 0); }
    void Require(int v) { QORV_VERIFY(v > 0); }
};
} // namespace Qorv::Sample

TEST(LogSink, NullSinkSwallowsLinesBeforeAndAfterInstall)
{
    Qorv::Log::SetLogInterface(nullptr);
    Qorv::Log::LogError(L"nobody hears this");
    {
        QorvTest::CaptureLog log;
        Qorv::Log::LogError(L"error line");
        Qorv::Log::LogMessage(L"message line");
        EXPECT_EQ(log.errors, std::vector<std::wstring>{L"error line"});
        EXPECT_EQ(log.messages, std::vector<std::wstring>{L"message line"});
    }
    Qorv::Log::LogMessage(L"after removal");
    // Installing null does not make the getter return null, so code that fetches the interface
    // always has an object to call.
    EXPECT_NE(Qorv::Log::GetLogInterface(), nullptr);
}

TEST(LogSink, ThrowingSinkNeverReachesTheCaller)
{
    struct aThrowingLog : Qorv::Log::aLogInterface {
        void Error(const std::wstring&) override { throw std::runtime_error("disk full"); }
        void Message(const std::wstring&) override { throw std::runtime_error("disk full"); }
    } sink;
    Qorv::Log::SetLogInterface(&sink);
    EXPECT_NO_THROW(Qorv::Log::LogError(L"x"));
    EXPECT_NO_THROW(Qorv::Log::LogMessage(L"y"));
    // The sink is a local object, so it must be taken out before it goes out of scope; otherwise
    // later log calls would use a dangling pointer.
    Qorv::Log::SetLogInterface(nullptr);
}

TEST(LogSink, SoftAssertionLogsQualifiedNameExpressionAndLocationThenGoesOn)
{
    QorvTest::CaptureLog log;
    Qorv::Sample::aThing thing;
    EXPECT_TRUE(thing.Check(1));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(thing.Check(0));
    ASSERT_EQ(log.errors.size(), 1u);
    // A reverse search limited to position 0 can match only at the start, which makes this a
    // prefix test. The line number after the prefix is left open, so moving the code does not
    // break it.
    EXPECT_EQ(log.errors[0].rfind(L"Qorv::Sample::aThing::Check: v > 0 (a_log_test.cpp, line ", 0), 0u)
        << std::string(log.errors[0].begin(), log.errors[0].end());
}

TEST(LogSink, HardAssertionLogsAndThrowsWithFormattedText)
{
    QorvTest::CaptureLog log;
    Qorv::Sample::aThing thing;
    try {
        thing.Require(0);
        FAIL() << "no exception";
    } catch (const Qorv::aException& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Application generated exception!\nv > 0\n\nCatch stack:\nQorv::Sample::aThing::Require "
                             "(a_log_test.cpp, line ", 0),
                  0u)
            << text;
    }
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(LogSink, QualifiedFunctionNameStripsReturnTypeAndParameters)
{
    // The result drops the return type, the final parameter list, a trailing const and a "[with
    // ...]" clause. Operators are the awkward inputs: the first parentheses of operator() and the
    // space in "operator bool" belong to the name. In the lambda and anonymous class cases the
    // enclosing function keeps its own parentheses.
    struct Case { const char* pretty; const char* expected; };
    const Case cases[] = {
        {"bool Qorv::aFileSys::Exists(const Qorv::aFileSystem::aPath&) const", "Qorv::aFileSys::Exists"},
        {"Qorv::aApplication::aApplication()", "Qorv::aApplication::aApplication"},
        {"static std::shared_ptr<Qorv::aResource> Qorv::aResManager::Get(int)", "Qorv::aResManager::Get"},
        {"void Qorv::Utils::aEventSender<T>::Send(int) [with T = Qorv::aResManager; F = void (*)(int)]",
         "Qorv::Utils::aEventSender<T>::Send"},
        {"bool Qorv::aFileSystem::aPath::operator<(const Qorv::aFileSystem::aPath&) const",
         "Qorv::aFileSystem::aPath::operator<"},
        {"void Qorv::X::operator()(int)", "Qorv::X::operator()"},
        {"Qorv::X::operator bool() const", "Qorv::X::operator bool"},
        {"Qorv::X::operator const wchar_t*() const", "Qorv::X::operator const wchar_t*"},
        {"static void* Qorv::X::operator new(std::size_t)", "Qorv::X::operator new"},
        {"Qorv::X::Update(float)::<lambda(int, float)>", "Qorv::X::Update(float)::<lambda(int, float)>"},
        {"auto Qorv::X::F()::(anonymous class)::operator()(int) const", "Qorv::X::F()::(anonymous class)::operator()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Qorv::Log::QualifiedFunctionName(c.pretty), c.expected) << c.pretty;
}

TEST(ExceptionText, HeadersLeftOutWhenMessageStartsWithApp)
{
    // "AppX" gets just the location line under it, while "boom" is wrapped in both headers.
    EXPECT_EQ(Qorv::FormatExceptionText("AppX", "F", "(f.cpp, line 1)"), "AppX\nF (f.cpp, line 1)");
    EXPECT_EQ(Qorv::FormatExceptionText("boom", "F", "(f.cpp, line 1)"),
              "Application generated exception!\nboom\n\nCatch stack:\nF (f.cpp, line 1)");
}
