/*
 * Checks files held whole in memory, and the temporary copies made for users that need a real file
 * on disk. aMemFile fills its buffer from Load or Allocate and writes it with Save;
 * GetTempFileCopy puts the bytes of any readable path under temp: and returns that path. Failures
 * show in the return value, in the state left behind and in the exact list of logged errors. A
 * CaptureLog therefore has to exist before the call it watches, and after any call whose errors
 * should not count.
 */
#include "qorv/filesystem/a_mem_file.h"

#include "fs_test_home.h"
#include "platform/system/file.h"
#include "qorv/filesystem/a_file_sys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

using namespace Qorv::aFileSystem;
using QorvTest::CaptureLog;

namespace {
class MemFile : public QorvTest::FsTestHome {};

// The length comes from GetSize and not from a closing zero, so any bytes can be compared.
std::string Bytes(const aMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}
} // namespace

TEST_F(MemFile, LoadReadsTheWholeFile)
{
    Put("home/a.txt", "abc");
    aMemFile file;
    ASSERT_TRUE(file.Load(aPath(L"home:a.txt")));
    EXPECT_EQ(Bytes(file), "abc");
    EXPECT_EQ(file.GetPath(), aPath(L"home:a.txt"));
    EXPECT_FALSE(file.IsEmpty());
}

TEST_F(MemFile, MissingFileLogsAndLeavesNoTraceOfThePreviousOne)
{
    Put("home/a.txt", "abc");
    CaptureLog log;
    aMemFile file;
    // The successful load gives the failing one something to clear: its bytes and its path must
    // both be gone afterwards.
    ASSERT_TRUE(file.Load(aPath(L"home:a.txt")));
    EXPECT_FALSE(file.Load(aPath(L"home:missing.txt")));
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"fileopen error.\"home:missing.txt\""});
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_TRUE(file.GetPath().IsEmpty());
    EXPECT_EQ(file.GetData(), nullptr);
}

// A file of 4 GiB and more (sparse here) has its whole size, and a memory file refuses it before
// reading anything, instead of reading the size's low 32 bits.
TEST_F(MemFile, FileOf4GiBOrMoreIsRefusedUnread)
{
    const std::filesystem::path file = mTemp.Write("home/big.bin", "head");
    // The low 32 bits of this size are 1024, so a size cut to 32 bits would look like a small file
    // that loads without complaint.
    const std::uint64_t size = (std::uint64_t{4} << 30) + 1024;
    // Growing the file this way only changes its size, so the test does not write 4 GiB.
    std::filesystem::resize_file(file, size);
    std::uint64_t seen = 0;
    EXPECT_TRUE(aFileSys::GetFileSize(aPath(L"home:big.bin"), seen));
    EXPECT_EQ(seen, size);
    CaptureLog log;
    aMemFile memFile;
    EXPECT_FALSE(memFile.Load(aPath(L"home:big.bin")));
    EXPECT_TRUE(memFile.IsEmpty());
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"fileread error. \"home:big.bin\" is 4 GiB or larger."});
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t count = 0;
    // The facade returns its count in 32 bits as well, and refuses the file for the same reason.
    EXPECT_FALSE(aFileSys::ReadWholeFile(aPath(L"home:big.bin"), bytes, count));
}

TEST_F(MemFile, EmptyFileLoadsEmpty)
{
    Put("home/empty.txt", "");
    aMemFile file;
    EXPECT_TRUE(file.Load(aPath(L"home:empty.txt")));
    EXPECT_TRUE(file.IsEmpty());
    // The path tells an empty file that was loaded from an object that holds nothing; IsEmpty is
    // true for both.
    EXPECT_FALSE(file.GetPath().IsEmpty());
}

TEST_F(MemFile, AllocateThenSaveWritesTheBuffer)
{
    aMemFile file;
    std::uint8_t* data = file.Allocate(16);
    ASSERT_NE(data, nullptr);
    // Fills the buffer with the letters a to p, the text expected on disk below.
    for (int i = 0; i < 16; ++i)
        data[i] = static_cast<std::uint8_t>('a' + i);
    EXPECT_EQ(file.GetSize(), 16u);
    // Allocated bytes come from no file, so there is no path until one is loaded.
    EXPECT_TRUE(file.GetPath().IsEmpty());
    ASSERT_TRUE(file.Save(aPath(L"home:out.bin")));
    EXPECT_EQ(mTemp.Read("home/out.bin"), "abcdefghijklmnop");

    CaptureLog log;
    // Save does not create missing folders; it fails when opening the file.
    EXPECT_FALSE(file.Save(aPath(L"home:no\\such\\folder\\out.bin")));
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"fileopen error.\"home:no\\such\\folder\\out.bin\""});
}

// A sysfs file says 4096 bytes but holds a few: the read comes up short and must fail.
TEST_F(MemFile, FileShorterThanItsSizeFailsTheRead)
{
    const char* const shortFile = "/sys/devices/system/cpu/online";
    // The case exists only while the file claims 4096 bytes. Without such a file the test is
    // skipped, as nothing would come up short.
    if (!std::filesystem::exists(shortFile) || std::filesystem::file_size(shortFile) != 4096)
        GTEST_SKIP() << "no sysfs";
    CaptureLog log;
    aMemFile file;
    // Drive Z: leads to the root of the host's file system, here to /sys.
    EXPECT_FALSE(file.Load(aPath(L"Z:\\sys\\devices\\system\\cpu\\online")));
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"fileread error. \"Z:\\sys\\devices\\system\\cpu\\online\""});
    EXPECT_TRUE(file.IsEmpty());
    // The file opened, so its path stays although its bytes are gone.
    EXPECT_EQ(file.GetPath(), aPath(L"Z:\\sys\\devices\\system\\cpu\\online"));
}

TEST_F(MemFile, FailedWriteIsLoggedAndReported)
{
    // /dev/full can be opened for writing but fails each write as if the disk were full, so the
    // error comes from the write and not from the opening.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CaptureLog log;
    aMemFile file;
    file.Allocate(8);
    std::memset(file.GetData(), 0, 8);
    EXPECT_FALSE(file.Save(aPath(L"Z:\\dev\\full")));
    EXPECT_EQ(log.errors, std::vector<std::wstring>{L"filewrite error.\"Z:\\dev\\full\""});
}

TEST_F(MemFile, CopiesShareTheBytesAfterTheOriginalCloses)
{
    Put("home/a.txt", "shared");
    aMemFile file;
    ASSERT_TRUE(file.Load(aPath(L"home:a.txt")));
    const aMemFile copy = file;
    // Close gives up only this object's hold on the bytes; the copy keeps them alive.
    file.Close();
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_TRUE(file.GetPath().IsEmpty());
    EXPECT_EQ(Bytes(copy), "shared");
}

TEST_F(MemFile, WithoutACoreLoadSaysSo)
{
    Put("home/a.txt", "abc");
    // The file is put on disk first, so the missing core is the one reason for the failure. Load
    // then logs two errors: the cause, and the opening that failed.
    mCore.reset();
    CaptureLog log;
    aMemFile file;
    EXPECT_FALSE(file.Load(aPath(L"home:a.txt")));
    EXPECT_EQ(log.errors, (std::vector<std::wstring>{L"file system not created.", L"fileopen error.\"home:a.txt\""}));
}

namespace {
class TempCopies : public QorvTest::FsTestHome {};
} // namespace

TEST_F(TempCopies, CopyLandsInTheTemporaryFolderUnderAssignForm)
{
    Put("home/cursors/arrow.ani", "cursor bytes");
    aPath copy;
    ASSERT_TRUE(aFileSys::GetTempFileCopy(aPath(L"home:cursors\\arrow.ani"), copy, false));
    // Only the file name is kept, without the cursors folder, so equal names from different
    // folders meet in the temporary folder.
    EXPECT_EQ(copy.GetText(), L"temp:arrow.ani");
    EXPECT_EQ(copy.GetLastIndex(), 0);
    EXPECT_EQ(mTemp.Read("sys/temp/arrow.ani"), "cursor bytes");
    EXPECT_EQ(mCore->ResolveAssigns(copy, true), Engine("sys/temp") + L"\\arrow.ani");

    EXPECT_FALSE(aFileSys::GetTempFileCopy(aPath(L"home:missing.ani"), copy, false));
    // copy still held the path of the successful call, so this shows that a failure clears it.
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_FALSE(aFileSys::GetTempFileCopy(aPath(), copy, false));
}

TEST_F(TempCopies, SameNamedCopyReplacesTheFirstAndAReaderOfTheFirstKeepsItsBytes)
{
    Put("home/one/arrow.ani", "first");
    Put("home/two/arrow.ani", "second!");
    aPath first, second, third;
    ASSERT_TRUE(aFileSys::GetTempFileCopy(aPath(L"home:one\\arrow.ani"), first, false));
    // The platform calls below take resolved paths and not assigns. The text is also kept for the
    // check after Shutdown.
    const std::wstring firstReal = mCore->ResolveAssigns(first, true);
    Qorv::Platform::File reader;
    ASSERT_TRUE(reader.Open(firstReal, true, false, Qorv::Platform::File::Disposition::OpenExisting));

    // The first copy is still open in reader while the second one takes over its name.
    ASSERT_TRUE(aFileSys::GetTempFileCopy(aPath(L"home:two\\arrow.ani"), second, false));
    EXPECT_EQ(first, second);
    EXPECT_EQ(ReadAll(second), "second!");
    char held[8] = {};
    std::uint32_t moved = 0;
    EXPECT_TRUE(reader.ReadAt(held, sizeof held, 0, moved));
    // The second text is longer and would fit the 8 bytes too, so the 5 old bytes show that the
    // name was given to a new file and the old one was not overwritten in place.
    EXPECT_EQ(std::string(held, moved), "first");
    reader.Close();

    // With fail-if-exists the name is refused while a copy holds it.
    EXPECT_FALSE(aFileSys::GetTempFileCopy(aPath(L"home:one\\arrow.ani"), third, true));
    EXPECT_TRUE(third.IsEmpty());
    EXPECT_EQ(ReadAll(second), "second!");

    mCore->Shutdown();
    Qorv::Platform::FileStat stat;
    // Shutdown removes the temporary copies, hence the look at the disk without the core.
    EXPECT_FALSE(Qorv::Platform::Stat(firstReal, stat));
}

TEST_F(TempCopies, ConcurrentCopiesOfOneNameLeaveOneWholeFile)
{
    constexpr int kThreads = 8;
    // Each source is filled with its own letter, so a mix of two sources would show in the bytes.
    for (int i = 0; i < kThreads; ++i)
        Put("home/src" + std::to_string(i) + "/same.bin", std::string(4096, static_cast<char>('a' + i)));
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed.
    std::vector<aPath> copies(kThreads);
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while the threads run.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            aFileSys::GetTempFileCopy(aPath(L"home:src" + std::to_wstring(i) + L"\\same.bin"), copies[i], false);
        });
    for (auto& t : threads)
        t.join();
    for (const aPath& copy : copies)
        EXPECT_EQ(copy, aPath(L"temp:same.bin"));
    const std::string bytes = ReadAll(copies[0]);
    ASSERT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(bytes, std::string(4096, bytes[0])); // one source whole, never a mix
}

TEST_F(TempCopies, CopyOfAContainerEntryIsARealFile)
{
    Put("pak/cursors/arrow.ani", "packed cursor");
    const std::string zip = "cd '" + (mTemp.Path() / "pak").string() + "' && zip -q -r -X -9 '" +
                            (mTemp.Path() / "home/GameData.pak").string() + "' cursors";
    ASSERT_EQ(std::system(zip.c_str()), 0);
    // The folder on disk has no cursors in it, so the bytes can only come from the container.
    std::filesystem::create_directories(mTemp.Path() / "home/GameData");
    mCore->SetAssign(L"gamedata", aPath(L"home:GameData"));
    ASSERT_TRUE(aFileSys::AddContainer(L"gamedata:", aPath(L"home:GameData.pak")));

    aPath copy;
    ASSERT_TRUE(aFileSys::GetTempFileCopy(aPath(L"gamedata:cursors\\arrow.ani"), copy, false));
    EXPECT_EQ(copy.GetText(), L"temp:arrow.ani");
    EXPECT_EQ(mTemp.Read("sys/temp/arrow.ani"), "packed cursor");
    mCore->Shutdown();
    EXPECT_FALSE(Exists("sys/temp/arrow.ani"));
}
