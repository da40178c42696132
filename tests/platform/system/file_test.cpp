/*
 * Runs the file layer against a real temporary folder: opening, reading and writing at offsets,
 * mapping, status, searching, folders, copying and replacing. Engine turns a name below that
 * folder into the path form the layer takes, while dir and the POSIX calls set up and check the
 * same files by their native names. A short read is a success with a smaller count. The later
 * tests deal with writes that put a finished file in place by a rename: links, leftovers, failures
 * and folder syncs.
 */
#include "platform/system/file.h"

#include "platform/system/native_path.h"
#include "platform/testing/system_hooks.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

using namespace Qorv::Platform;

namespace {

class PlatformFile : public ::testing::Test {
protected:
    std::wstring Engine(const std::string& relative) const
    {
        return FromNativePath((dir.Path() / relative).string());
    }
    QorvTest::TempDir dir;
};

} // namespace

TEST_F(PlatformFile, DispositionsCreateOpenAndTruncate)
{
    File file;
    // Neither of these two makes a missing file; the name is still free for CreateNew.
    EXPECT_FALSE(file.Open(Engine("a.bin"), true, false, File::Disposition::OpenExisting));
    EXPECT_FALSE(file.Open(Engine("a.bin"), false, true, File::Disposition::TruncateExisting));
    ASSERT_TRUE(file.Open(Engine("a.bin"), true, true, File::Disposition::CreateNew));
    std::uint32_t moved = 0;
    EXPECT_TRUE(file.WriteAt("hello", 5, 0, moved));
    EXPECT_EQ(moved, 5u);
    EXPECT_TRUE(file.Close());
    // CreateNew refuses a name that exists, and the size of 5 seen through OpenAlways shows the
    // refusal cut nothing.
    EXPECT_FALSE(file.Open(Engine("a.bin"), true, true, File::Disposition::CreateNew));
    ASSERT_TRUE(file.Open(Engine("a.bin"), true, false, File::Disposition::OpenAlways));
    std::uint64_t size = 0;
    EXPECT_TRUE(file.Size(size));
    EXPECT_EQ(size, 5u);
    // The object still holds the file from the open before; opening again is allowed without a
    // Close, and CreateAlways cuts the 5 bytes to 0.
    ASSERT_TRUE(file.Open(Engine("a.bin"), true, true, File::Disposition::CreateAlways));
    EXPECT_TRUE(file.Size(size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(file.Open(FromNativePath(dir.Path().string()), true, false, File::Disposition::OpenExisting));

    // A named pipe is refused at once instead of waiting for the other end.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(file.Open(Engine("pipe"), true, false, File::Disposition::OpenExisting));
    EXPECT_FALSE(file.Open(Engine("pipe"), false, true, File::Disposition::OpenExisting));
    EXPECT_FALSE(CopyFile(Engine("pipe"), Engine("copy"), false));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "copy"));
}

TEST_F(PlatformFile, TransfersAtOffsetsStopAtTheEndOfTheFile)
{
    dir.Write("d.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(Engine("d.bin"), true, true, File::Disposition::OpenExisting));
    char buffer[8] = {};
    std::uint32_t moved = 0;
    // Offsets 7, 8 and 10 of 10 bytes: 3 bytes fit, then 2 of the 4 asked, then none at the very
    // end. Stopping short is still a success, so callers must look at moved.
    EXPECT_TRUE(file.ReadAt(buffer, 3, 7, moved));
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_TRUE(file.ReadAt(buffer, 4, 8, moved));
    EXPECT_EQ(moved, 2u);
    EXPECT_TRUE(file.ReadAt(buffer, 1, 10, moved));
    EXPECT_EQ(moved, 0u);
    // Nothing asked for succeeds even far past the end.
    EXPECT_TRUE(file.ReadAt(buffer, 0, 100, moved));
    // A write past the end extends the file.
    EXPECT_TRUE(file.WriteAt("AB", 2, 12, moved));
    std::uint64_t size = 0;
    EXPECT_TRUE(file.Size(size));
    // 12 + 2 = 14; bytes 10 and 11 were never written and are a gap.
    EXPECT_EQ(size, 14u);
    File closed;
    EXPECT_FALSE(closed.ReadAt(buffer, 1, 0, moved));
}

TEST_F(PlatformFile, NameInAnotherCaseOpensTheFileAndACreatingOpenMakesNoTwin)
{
    dir.Write("Data.bin", "abc");
    File file;
    char buffer[4] = {};
    std::uint32_t moved = 0;
    for (auto disposition : {File::Disposition::OpenExisting, File::Disposition::OpenAlways}) {
        ASSERT_TRUE(file.Open(Engine("DATA.BIN"), true, false, disposition));
        EXPECT_TRUE(file.ReadAt(buffer, 3, 0, moved));
        EXPECT_EQ(std::string(buffer, 3), "abc");
    }
    // OpenAlways may create, so it has to look for Data.bin under any case first; a plain create
    // would leave a second file beside it.
    ASSERT_TRUE(file.Open(Engine("data.BIN"), false, true, File::Disposition::OpenAlways));
    EXPECT_TRUE(file.WriteAt("X", 1, 0, moved));
    file.Close();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(file.Open(Engine("Missing/DATA.BIN"), true, false, File::Disposition::OpenExisting));
}

TEST_F(PlatformFile, SizeAfterOpenAndLaterSeeTheFileAsItIsThen)
{
    dir.Write("grow.bin", "12345");
    File file;
    ASSERT_TRUE(file.Open(Engine("grow.bin"), true, false, File::Disposition::OpenExisting));
    std::uint64_t size = 0;
    EXPECT_TRUE(file.Size(size));
    EXPECT_EQ(size, 5u);
    dir.Write("grow.bin", "1234567"); // another writer, same file
    // The size is asked of the file each time, not kept from the open.
    EXPECT_TRUE(file.Size(size));
    EXPECT_EQ(size, 7u);
}

TEST_F(PlatformFile, MappedFileShowsTheWholeFileAndOutlivesItsFile)
{
    dir.Write("m.bin", "0123456789");
    dir.Write("empty.bin", "");
    MappedFile map;
    File file;
    EXPECT_FALSE(map.Map(file)); // closed
    ASSERT_TRUE(file.Open(Engine("m.bin"), true, false, File::Disposition::OpenExisting));
    ASSERT_TRUE(map.Map(file));
    // The view doesn't need the open file, so it is read only after the close.
    EXPECT_TRUE(file.Close());
    ASSERT_TRUE(map.IsMapped());
    ASSERT_EQ(map.GetSize(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()), 10), "0123456789");

    // A move hands the view over; a failed map leaves nothing mapped.
    MappedFile moved(std::move(map));
    EXPECT_FALSE(map.IsMapped());
    EXPECT_EQ(moved.GetData()[9], '9');
    ASSERT_TRUE(file.Open(Engine("empty.bin"), true, false, File::Disposition::OpenExisting));
    // An empty file can't be mapped, and the view held until now is given up all the same.
    EXPECT_FALSE(moved.Map(file));
    EXPECT_FALSE(moved.IsMapped());
    EXPECT_EQ(moved.GetSize(), 0u);
    // Only a file opened for reading can be mapped.
    ASSERT_TRUE(file.Open(Engine("m.bin"), false, true, File::Disposition::OpenExisting));
    EXPECT_FALSE(moved.Map(file));
}

TEST_F(PlatformFile, AWriteThatCannotCompleteFails)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    File full;
    // /dev/full opens like a file but fails each write for lack of space. The Z: drive stands for
    // the root folder here. Unlike the pipe, this device is let through.
    ASSERT_TRUE(full.Open(L"Z:\\dev\\full", false, true, File::Disposition::OpenExisting));
    std::uint32_t moved = 0;
    EXPECT_FALSE(full.WriteAt("abc", 3, 0, moved));
    EXPECT_EQ(moved, 0u);
}

TEST_F(PlatformFile, StatReportsKindSizeAttributesAndUtcTimes)
{
    dir.Write("s.txt", "abc");
    dir.Write(".hidden", "");
    const std::filesystem::path file = dir.Path() / "s.txt";
    // The access time comes first, then the write time: 3661 s is 1 h 1 min 1 s, 7322 s twice
    // that. Differing hours show that the two aren't swapped.
    struct timespec times[2] = {{946684800 + 3661, 0}, {946684800 + 7322, 0}}; // 2000-01-01 01:01:01, 02:02:02
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ::chmod(file.c_str(), 0444);

    FileStat stat;
    ASSERT_TRUE(Stat(Engine("S.TXT"), stat));
    EXPECT_FALSE(stat.isDir);
    EXPECT_TRUE(stat.readOnly);
    EXPECT_FALSE(stat.hidden);
    EXPECT_EQ(stat.size, 3u);
    EXPECT_EQ(stat.written.year, 2000);
    EXPECT_EQ(stat.written.month, 1);
    EXPECT_EQ(stat.written.day, 1);
    EXPECT_EQ(stat.written.hour, 2);
    EXPECT_EQ(stat.written.minute, 2);
    EXPECT_EQ(stat.written.second, 2);
    EXPECT_EQ(stat.accessed.hour, 1);

    ASSERT_TRUE(Stat(Engine(".hidden"), stat));
    // Hidden comes from the dot that starts the name.
    EXPECT_TRUE(stat.hidden);
    ASSERT_TRUE(Stat(FromNativePath(dir.Path().string()), stat));
    EXPECT_TRUE(stat.isDir);
    EXPECT_FALSE(Stat(Engine("none"), stat));

    EXPECT_TRUE(SetReadOnly(Engine("s.txt"), false));
    ASSERT_TRUE(Stat(Engine("s.txt"), stat));
    EXPECT_FALSE(stat.readOnly);
}

TEST_F(PlatformFile, FindMatchesWindowsWildcardsWithoutRegardToCase)
{
    for (const char* name : {"a.png", "B.PNG", "c.png.bak", "noext", "ab", "abc"})
        dir.Write(std::string("f/") + name, "");
    std::filesystem::create_directories(dir.Path() / "f/sub");
    struct Case {
        std::wstring mask;
        std::vector<std::wstring> names;
    };
    // A mask must fit the whole name, so *.png leaves out c.png.bak. *.* takes names without a dot
    // as well, a? needs exactly one more character, and folders are listed like files. Names are
    // expected sorted without regard to case: a.png, ab, abc, B.PNG.
    const Case cases[] = {
        {L"*.png", {L"a.png", L"B.PNG"}},
        {L"*.*", {L"a.png", L"ab", L"abc", L"B.PNG", L"c.png.bak", L"noext", L"sub"}},
        {L"*", {L"a.png", L"ab", L"abc", L"B.PNG", L"c.png.bak", L"noext", L"sub"}},
        {L"a?", {L"ab"}},
        {L"A*C", {L"abc"}},
        {L"NOEXT", {L"noext"}},
        {L"*.jpg", {}},
    };
    for (const Case& c : cases) {
        std::vector<FindEntry> entries;
        // No match is still true, with an empty list; a folder that isn't there gives false.
        EXPECT_TRUE(Find(Engine("F"), c.mask, entries));
        std::vector<std::wstring> names;
        for (const FindEntry& e : entries)
            names.push_back(e.name);
        EXPECT_EQ(names, c.names) << std::string(c.mask.begin(), c.mask.end());
    }
    std::vector<FindEntry> entries;
    EXPECT_FALSE(Find(Engine("missing"), L"*", entries));
}

TEST_F(PlatformFile, FoldersAreCreatedAndRemoved)
{
    EXPECT_EQ(CreateDir(Engine("x")), CreateDirResult::Created);
    EXPECT_EQ(CreateDir(Engine("X")), CreateDirResult::AlreadyExists);
    // CreateDir makes just the last part, so the missing parents make it fail.
    EXPECT_EQ(CreateDir(Engine("no/such/x")), CreateDirResult::Failed);
    EXPECT_EQ(CreateDirWithParents(Engine("no/such/x")), CreateDirResult::Created);
    EXPECT_EQ(CreateDirWithParents(Engine("No/Such/X")), CreateDirResult::AlreadyExists);
    dir.Write("file", "");
    EXPECT_EQ(CreateDirWithParents(Engine("file/x")), CreateDirResult::Failed);
    dir.Write("x/f", "");
    // A folder with a file in it stays, and DeleteFile doesn't take folders; once x/f is gone the
    // folder can go.
    EXPECT_FALSE(RemoveDir(Engine("x")));
    EXPECT_FALSE(DeleteFile(Engine("x")));
    EXPECT_TRUE(DeleteFile(Engine("x/F")));
    EXPECT_TRUE(RemoveDir(Engine("x")));
    EXPECT_FALSE(dir.Exists("x"));
}

TEST_F(PlatformFile, CopyReplacesOnlyWhenAllowedAndLeavesNoPartialFile)
{
    dir.Write("src", "new bytes");
    dir.Write("dst", "old");
    ::chmod((dir.Path() / "src").c_str(), 0640);
    // With true as third argument an existing target is left as it is.
    EXPECT_FALSE(CopyFile(Engine("src"), Engine("dst"), true));
    EXPECT_EQ(dir.Read("dst"), "old");
    EXPECT_TRUE(CopyFile(Engine("SRC"), Engine("dst"), false));
    EXPECT_EQ(dir.Read("dst"), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat((dir.Path() / "dst").c_str(), &st), 0);
    // The copy takes the mode of the source, not that of the file it replaces.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(CopyFile(Engine("missing"), Engine("other"), false));
    EXPECT_FALSE(CopyFile(Engine("src"), Engine("no/folder/dst"), false));
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        ++count;
    EXPECT_EQ(count, 2u); // src and dst, no leftovers
}

// A link planted at a file's name never redirects a write out of its folder; reads still follow links.
TEST_F(PlatformFile, WritesNeverFollowALinkAtTheName)
{
    dir.Write("outside/secret", "secret");
    std::filesystem::create_directories(dir.Path() / "user");
    std::filesystem::create_symlink(dir.Path() / "outside/secret", dir.Path() / "user/link");
    std::filesystem::create_symlink(dir.Path() / "outside/new", dir.Path() / "user/dangling");
    using D = File::Disposition;
    struct Case {
        bool read;
        D disposition;
    };
    // Every case opens with write access, which is what makes a link at the name a refusal; the
    // dangling one must not create its target either.
    const Case cases[] = {
        {false, D::CreateAlways}, {true, D::CreateAlways}, {true, D::OpenExisting},
        {false, D::OpenAlways},   {true, D::TruncateExisting}, {true, D::CreateNew},
    };
    for (const char* name : {"user/link", "user/dangling"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " disposition " + std::to_string(int(c.disposition)));
            File file;
            EXPECT_FALSE(file.Open(Engine(name), c.read, true, c.disposition));
        }
    EXPECT_EQ(dir.Read("outside/secret"), "secret");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "outside/new"));
    EXPECT_TRUE(IsSymbolicLink(Engine("user/dangling")));
    EXPECT_FALSE(IsSymbolicLink(Engine("outside/secret")));

    File reader;
    EXPECT_TRUE(reader.Open(Engine("user/link"), true, false, D::OpenExisting));
    // Replacing the file puts a file of its own in place of the link, the user's alone whatever the
    // mode of the file the link named.
    ::chmod((dir.Path() / "outside/secret").c_str(), 0644);
    for (const char* name : {"user/link", "user/dangling"}) {
        // The link itself is replaced, so the file it named stays untouched; 0600 rather than 0644
        // shows the mode wasn't taken through the link.
        EXPECT_TRUE(ReplaceFile(Engine(name), "mine", 4));
        EXPECT_FALSE(IsSymbolicLink(Engine(name)));
        EXPECT_EQ(dir.Read(name), "mine");
        struct stat st {};
        ASSERT_EQ(::stat((dir.Path() / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
    EXPECT_EQ(dir.Read("outside/secret"), "secret");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "outside/new"));
}

// The temporary files of replacements killed before their rename are removed the next time the folder
// is written; only names of that form, not links, and none a running writer still holds.
TEST_F(PlatformFile, ReplaceRemovesTemporariesOfKilledWritersOnly)
{
    dir.Write("outside/secret", "secret");
    dir.Write("user/save.dat", "old");
    ::chmod((dir.Path() / "user/save.dat").c_str(), 0640);
    struct Case {
        const char* name;
        bool removed;
    };
    // A temporary name is the file's name, .qorv-tmp- and six letters or digits. Ab12C has five,
    // Ab_2Cd holds an underscore and .bak follows the six, so these stay. Writing save.dat also
    // clears the leftover of options.ini, since the whole folder is swept, but not the folders
    // below it.
    const Case cases[] = {
        {"user/save.dat.qorv-tmp-Ab12Cd", true},
        {"user/options.ini.qorv-tmp-ZZ9zz0", true},
        {"user/save.dat.qorv-tmp-Held00", false}, // a writer that still runs holds it
        {"user/save.dat.tmp", false},
        {"user/save.dat.qorv-tmp-Ab12C", false},
        {"user/save.dat.qorv-tmp-Ab12Cd.bak", false},
        {"user/save.dat.qorv-tmp-Ab_2Cd", false},
        {"user/sub/save.dat.qorv-tmp-Ab12Cd", false}, // another folder
    };
    for (const Case& c : cases)
        dir.Write(c.name, "partial");
    // The names of this link and the folder after it fit the form, so it is their kind alone that
    // saves them.
    std::filesystem::create_symlink(dir.Path() / "outside/secret", dir.Path() / "user/save.dat.qorv-tmp-L1nk00");
    std::filesystem::create_directories(dir.Path() / "user/save.dat.qorv-tmp-D1r000");
    const int held = ::open((dir.Path() / "user/save.dat.qorv-tmp-Held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A running writer is known by its lock on the file. flock belongs to the open file, so it
    // holds off the sweep even from within the same process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(ReplaceFile(Engine("user/save.dat"), "new", 3));
    EXPECT_EQ(dir.Read("user/save.dat"), "new");
    struct stat st {};
    ASSERT_EQ(::stat((dir.Path() / "user/save.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // the replaced file's permissions stay
    for (const Case& c : cases)
        EXPECT_EQ(dir.Exists(c.name), !c.removed) << c.name;
    EXPECT_TRUE(IsSymbolicLink(Engine("user/save.dat.qorv-tmp-L1nk00")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "user/save.dat.qorv-tmp-D1r000"));
    EXPECT_EQ(dir.Read("outside/secret"), "secret");

    // Once its writer is gone, the held one goes too.
    ::close(held);
    // Closing the descriptor released the lock, so the sweep now takes the file as abandoned.
    RemoveStaleTemporaryFiles(Engine("user"));
    EXPECT_FALSE(dir.Exists("user/save.dat.qorv-tmp-Held00"));
}

TEST_F(PlatformFile, AFailedReplaceKeepsTheOldFileAndLeavesNothing)
{
    dir.Write("user/save.dat", "old");
    const std::string big(4096, 'n');
    {
        // Of the 4096 bytes only 1024 fit, so the write can't be completed. The limit ends with
        // the block, or the later replace would fail as well.
        QorvTest::FileSizeLimit limit(1024);
        EXPECT_FALSE(ReplaceFile(Engine("user/save.dat"), big.data(), big.size()));
    }
    EXPECT_FALSE(ReplaceFile(Engine("user/no/folder/save.dat"), "x", 1));
    // A size without data is refused, and the old file stays.
    EXPECT_FALSE(ReplaceFile(Engine("user/save.dat"), nullptr, 1));
    EXPECT_EQ(dir.Read("user/save.dat"), "old");
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path() / "user"))
        ++count;
    // The old file alone: the temporary of the broken write was removed.
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(ReplaceFile(Engine("user/save.dat"), big.data(), big.size()));
    EXPECT_EQ(dir.Read("user/save.dat"), big);
}

// A replacement and a copy sync their folder once the rename is done, so the new name lasts a power cut;
// a write that failed syncs nothing, and a folder that cannot be synced fails no write.
TEST_F(PlatformFile, ReplacingWritesSyncTheirFolderAfterTheRename)
{
    dir.Write("user/save.dat", "old");
    namespace T = Qorv::Platform::Test;
    // The counter runs on for the whole process, so only differences are compared.
    std::uint64_t before = T::FolderSyncCount();
    ASSERT_TRUE(ReplaceFile(Engine("user/save.dat"), "new", 3));
    EXPECT_EQ(T::FolderSyncCount(), before + 1);
    ASSERT_TRUE(CopyFile(Engine("user/save.dat"), Engine("user/copy.dat"), false));
    EXPECT_EQ(T::FolderSyncCount(), before + 2);
    EXPECT_FALSE(ReplaceFile(Engine("user/no/folder/save.dat"), "x", 1));
    EXPECT_FALSE(CopyFile(Engine("user/save.dat"), Engine("user/copy.dat"), true));
    // Both failures came before a rename, so nothing was synced.
    EXPECT_EQ(T::FolderSyncCount(), before + 2);

    // From here folder syncs fail; the tries are still counted, which gives + 2 again, and both
    // writes report success with the new data in place.
    T::SetFolderSyncFails(true);
    before = T::FolderSyncCount();
    EXPECT_TRUE(ReplaceFile(Engine("user/save.dat"), "newer", 5));
    EXPECT_TRUE(CopyFile(Engine("user/save.dat"), Engine("user/copy.dat"), false));
    T::SetFolderSyncFails(false);
    EXPECT_EQ(T::FolderSyncCount(), before + 2);
    EXPECT_EQ(dir.Read("user/save.dat"), "newer");
    EXPECT_EQ(dir.Read("user/copy.dat"), "newer");
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path() / "user"))
        ++count;
    EXPECT_EQ(count, 2u); // no temporary file is left
}
