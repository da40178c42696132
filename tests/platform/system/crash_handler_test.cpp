#include "platform/system/crash_handler.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using Qorv::Platform::CrashHandler;
using Qorv::Platform::CrashInfo;

namespace {

std::string gMarker;

// Runs in the crashed child: leaves the report name in a marker file.
void NoteCrash(const CrashInfo& info)
{
    const int fd = open(gMarker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const std::string text = std::string(info.reportWritten ? "written " : "missing ") + info.reportName;
    if (write(fd, text.data(), text.size()) < 0) {
    }
    close(fd);
}

std::string TodayName(unsigned counter = 1)
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return CrashHandler::ReportName(static_cast<unsigned>(local.tm_year + 1900), static_cast<unsigned>(local.tm_mon + 1),
                                    static_cast<unsigned>(local.tm_mday), counter);
}

// Forks a child that installs the handler and dies by the action; returns its wait status.
template <class Action>
int CrashChild(const std::string& folder, Action action)
{
    const pid_t child = fork();
    if (child == 0) {
        CrashHandler::Install(folder, NoteCrash);
        action();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(CrashHandler, ReportNamesFollowTheDatePattern)
{
    EXPECT_EQ(CrashHandler::ReportName(2012, 3, 3), "crash_2012.03.03.dmp");
    EXPECT_EQ(CrashHandler::ReportName(2026, 12, 31, 2), "crash_2026.12.31_2.dmp");
}

TEST(CrashHandler, FatalSignalWritesTheReportCallsBackAndEndsWithTheSignal)
{
    QorvTest::TempDir dir;
    gMarker = (dir.Path() / "marker").string();
    const int status = CrashChild(dir.Path().string(), [] { raise(SIGSEGV); });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string name = TodayName();
    ASSERT_TRUE(dir.Exists(name)) << name;
    const std::string report = dir.Read(name);
    EXPECT_NE(report.find("Cause: SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("Backtrace:"), std::string::npos);
    EXPECT_EQ(dir.Read("marker"), "written " + name);
}

TEST(CrashHandler, SecondCrashOnTheSameDayKeepsTheFirstReport)
{
    QorvTest::TempDir dir;
    gMarker = (dir.Path() / "marker").string();
    CrashChild(dir.Path().string(), [] { raise(SIGFPE); });
    CrashChild(dir.Path().string(), [] { raise(SIGBUS); });
    const std::string first = dir.Read(TodayName());
    const std::string second = dir.Read(TodayName(2));
    EXPECT_NE(first.find("SIGFPE"), std::string::npos);
    EXPECT_NE(second.find("SIGBUS"), std::string::npos);
    EXPECT_EQ(dir.Read("marker"), "written " + TodayName(2));
}

TEST(CrashHandler, UncaughtResultCodeEndsInTheReport)
{
    QorvTest::TempDir dir;
    gMarker = (dir.Path() / "marker").string();
    const int status = CrashChild(dir.Path().string(), [] {
        try {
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

TEST(CrashHandler, MissingFolderStillCallsBackWithoutAReport)
{
    QorvTest::TempDir dir;
    gMarker = (dir.Path() / "marker").string();
    CrashChild((dir.Path() / "absent").string(), [] { raise(SIGILL); });
    EXPECT_EQ(dir.Read("marker"), "missing ");
}

TEST(CrashHandler, UninstallRestoresThePreviousHandlers)
{
    QorvTest::TempDir dir;
    const std::terminate_handler before = std::get_terminate();
    struct sigaction previous {};
    sigaction(SIGSEGV, nullptr, &previous);
    ASSERT_TRUE(CrashHandler::Install(dir.Path().string(), nullptr));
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
