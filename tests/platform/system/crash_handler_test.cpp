/*
 * Crashes forked children on purpose and checks what the handler leaves behind: a dated report in
 * the folder, lines added to a log, and the signal the child ended with. A crash test makes a
 * temporary folder, points gLog at a log in it, runs CrashChild with the deadly action, then reads
 * the files from the parent. The last test installs and removes the handler in the test process
 * itself, to see the former handlers come back.
 */
#include "platform/system/crash_handler.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <cctype>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using Qorv::Platform::CrashHandler;
using Qorv::Platform::CrashNotice;

namespace {

// The crash's lines go to this log, after what it already holds.
CrashNotice LogNotice(const std::filesystem::path& log)
{
    CrashNotice notice;
    notice.logPath = log.string();
    // The separator makes a line of its own before and after the message; reportBefore, the
    // report's name and reportAfter join the message only when a report was written.
    notice.separator = "== !!! ==";
    notice.message = "Critical error!";
    notice.reportBefore = " File \"";
    notice.reportAfter = "\" has been saved.";
    return notice;
}

// Must be set before CrashChild, whose child takes its copy at the fork.
std::filesystem::path gLog;

// The texts of log lines ("HH:MM:SS.mmm", a tab, the text, CR LF); a line of another form gives "?".
std::vector<std::string> LogTexts(const std::string& log)
{
    std::vector<std::string> texts;
    for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = log.find("\r\n", at);
        const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? log.size() : end + 2;
        // The stamp has 12 characters and the tab is the 13th; a last line without CR LF counts as
        // unstamped too.
        bool stamped = line.size() >= 13 && end != std::string::npos;
        for (std::size_t i = 0; stamped && i < 13; ++i)
            stamped = std::string("dd:dd:dd.ddd\t")[i] == 'd' ? std::isdigit(static_cast<unsigned char>(line[i])) != 0
                                                             : line[i] == "dd:dd:dd.ddd\t"[i];
        texts.push_back(stamped ? line.substr(13) : "?");
    }
    return texts;
}

std::string TodayName(unsigned counter = 1)
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 126 and 6 become 2026 and 7.
    return CrashHandler::ReportName(static_cast<unsigned>(local.tm_year + 1900), static_cast<unsigned>(local.tm_mon + 1),
                                    static_cast<unsigned>(local.tm_mday), counter);
}

// Forks a child that installs the handler and dies by the action; returns its wait status.
template <class Action>
int CrashChild(const std::string& folder, Action action)
{
    const pid_t child = fork();
    if (child == 0) {
        // Installed in the child only, so the test process keeps its own handlers.
        CrashHandler::Install(folder, LogNotice(gLog));
        action();
        // Reached only if the action didn't end the child; _exit keeps it from running the rest of
        // the tests.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(CrashHandler, ReportNamesFollowTheDatePattern)
{
    EXPECT_EQ(CrashHandler::ReportName(2012, 3, 3), "crash_2012.03.03.dmp");
    // A counter of 1, the default, adds nothing to the name; a 2 follows the date.
    EXPECT_EQ(CrashHandler::ReportName(2026, 12, 31, 2), "crash_2026.12.31_2.dmp");
}

// The lines carry the log's time stamp, a tab, the text and CR LF.
TEST(CrashHandler, FatalSignalWritesTheReportAndTheLogLinesAndEndsWithTheSignal)
{
    QorvTest::TempDir dir;
    gLog = dir.Write("log", "before\r\n");
    const int status = CrashChild(dir.Path().string(), [] { raise(SIGSEGV); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string name = TodayName();
    ASSERT_TRUE(dir.Exists(name)) << name;
    const std::string report = dir.Read(name);
    EXPECT_NE(report.find("Cause: SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace:"), std::string::npos);
    const std::string log = dir.Read("log");
    const std::vector<std::string> expected = {"== !!! ==", "Critical error! File \"" + name + "\" has been saved.",
                                               "== !!! =="};
    EXPECT_EQ(LogTexts(log.substr(std::string("before\r\n").size())), expected) << log;
    EXPECT_EQ(log.rfind("before\r\n", 0), 0u) << log;
}

TEST(CrashHandler, SecondCrashOnTheSameDayKeepsTheFirstReport)
{
    QorvTest::TempDir dir;
    gLog = dir.Path() / "log";
    CrashChild(dir.Path().string(), [] { raise(SIGFPE); });
    // The second child finds the day's name taken and writes under counter 2.
    CrashChild(dir.Path().string(), [] { raise(SIGBUS); });
    const std::string first = dir.Read(TodayName());
    const std::string second = dir.Read(TodayName(2));
    EXPECT_NE(first.find("SIGFPE"), std::string::npos);
    EXPECT_NE(second.find("SIGBUS"), std::string::npos);
}

TEST(CrashHandler, UncaughtResultCodeEndsInTheReport)
{
    QorvTest::TempDir dir;
    gLog = dir.Path() / "log";
    const int status = CrashChild(dir.Path().string(), [] {
        try {
            // The code doesn't fit a positive int, but its bits stay, and the report shows them in
            // hex again. terminate is called inside the catch, where the exception is still the
            // current one and its value can be looked up.
            throw static_cast<int>(0x88760827u);
        } catch (...) {
            std::terminate();
        }
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const std::string report = dir.Read(TodayName());
    EXPECT_NE(report.find("std::terminate"), std::string::npos) << report;
    EXPECT_NE(report.find("0x88760827"), std::string::npos) << report;
}

TEST(CrashHandler, MissingFolderStillWritesTheMessageWithoutAReport)
{
    QorvTest::TempDir dir;
    gLog = dir.Write("log", "");
    // No report can be made in an absent folder, so the message stands alone, without the words
    // around a file name.
    CrashChild((dir.Path() / "absent").string(), [] { raise(SIGILL); });
    const std::string log = dir.Read("log");
    EXPECT_NE(log.find("\tCritical error!\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("File"), std::string::npos) << log;
}

TEST(CrashHandler, UninstallRestoresThePreviousHandlers)
{
    QorvTest::TempDir dir;
    const std::terminate_handler before = std::get_terminate();
    struct sigaction previous {};
    sigaction(SIGSEGV, nullptr, &previous);
    ASSERT_TRUE(CrashHandler::Install(dir.Path().string()));
    EXPECT_TRUE(CrashHandler::IsInstalled());
    EXPECT_NE(std::get_terminate(), before);
    CrashHandler::Uninstall();
    EXPECT_FALSE(CrashHandler::IsInstalled());
    EXPECT_EQ(std::get_terminate(), before);
    struct sigaction now {};
    sigaction(SIGSEGV, nullptr, &now);
    EXPECT_EQ(now.sa_sigaction, previous.sa_sigaction);
}

} // namespace
