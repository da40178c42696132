/*
 * Checks the machine, disk, address and priority calls against the running Linux host, so it
 * mostly asserts bounds and relations instead of fixed values.
 */
#include "platform/system/system_info.h"

#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace Qorv::Platform;

TEST(PlatformSystemInfo, ReportFactsAreFilled)
{
    EXPECT_GE(ProcessorCount(), 1u);
    const MemoryInfo memory = MemoryStatus();
    EXPECT_GT(memory.totalPhys, 0u);
    EXPECT_LE(memory.availPhys, memory.totalPhys);
    EXPECT_LE(memory.memoryLoad, 100u);
    EXPECT_GE(memory.totalPageFile, memory.totalPhys);
    EXPECT_GT(memory.availVirtual, 0u);

    const std::wstring os = OsText();
    // Searching backwards from position 0 can only match there, so this is a prefix test; text
    // without the prefix gives npos, not 0.
    EXPECT_EQ(os.rfind(L"Linux ", 0), 0u);
    EXPECT_FALSE(ComputerName().empty());
}

TEST(PlatformSystemInfo, DiskStatusOfAnExistingAndAMissingFolder)
{
    const DiskInfo root = DiskStatus(L"/");
    EXPECT_TRUE(root.ok);
    EXPECT_GT(root.totalBytes, 0u);
    EXPECT_LE(root.freeBytes, root.totalFreeBytes);
    EXPECT_FALSE(root.fileSystem.empty());
    EXPECT_FALSE(DiskStatus(L"/no/such/folder/anywhere").ok);
}

TEST(PlatformSystemInfo, OpenUrlAcceptsOnlyWebAddressesAndRecordsWhenHeadless)
{
    // Set before the first OpenUrl so that accepted addresses land in the list read below. The
    // list is cleared at both ends because it outlives the test.
    setenv("QORV_HEADLESS", "1", 1);
    Qorv::Platform::Test::ClearOpenedUrls();
    EXPECT_TRUE(OpenUrl(L"https://example.com/survey?a=1&b=$(x)"));
    EXPECT_TRUE(OpenUrl(L"HTTP://example.com"));
    EXPECT_FALSE(OpenUrl(L"file:///etc/passwd"));
    EXPECT_FALSE(OpenUrl(L"--help"));
    EXPECT_FALSE(OpenUrl(L"http://a\nb"));
    const auto urls = Qorv::Platform::Test::OpenedUrls();
    // The three refused addresses leave no entry. A wrong size ends the test here, before urls[0]
    // is read.
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0], L"https://example.com/survey?a=1&b=$(x)");
    Qorv::Platform::Test::ClearOpenedUrls();
}

TEST(PlatformSystemInfo, LoweringPriorityIsAllowedUnknownValuesRefused)
{
    EXPECT_FALSE(SetProcessPriority(0x1234));
    EXPECT_FALSE(SetThreadPriority(7));
    // Lowering needs no privilege; done on a thread of its own so the test process keeps its priority.
    bool ok = false;
    // The join comes before ok is read, so the thread's write is finished and visible.
    std::thread([&] { ok = SetThreadPriority(kThreadPriorityLowest); }).join();
    EXPECT_TRUE(ok);
}
