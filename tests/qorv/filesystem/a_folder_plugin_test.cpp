/*
 * Checks the plugin that carries out file operations on real folders for engine paths such as
 * home:dir\file.txt. The tests lay out files with Put or std::filesystem, call the plugin with
 * engine paths and then often look at the disk directly, so that its answers are not merely
 * compared with each other. An open call fills a shared handle, Read and Write move data at a
 * position the caller holds, and Close empties the handle. The current folder belongs to the whole
 * process, so the tests that change it also put it back.
 */
#include "qorv/filesystem/a_folder_plugin.h"

#include "fs_test_home.h"
#include "qorv/filesystem/a_file_sys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace Qorv::aFileSystem;

namespace {

// googletest builds a new fixture for each test, so each one starts with its own plugin object.
class FolderPlugin : public QorvTest::FsTestHome {
protected:
    aFileSysWin32Plugin plugin;
};

// A folder lists its entries in no fixed order, so the texts are sorted before they are compared.
// The order goes by character code, which puts capitals first: B.PNG comes before a.png.
// Duplicates are kept, so an entry found twice shows up.
std::vector<std::wstring> Texts(const PathList& list)
{
    std::vector<std::wstring> out;
    for (const aPath& p : list)
        out.push_back(p.GetText(true));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(FolderPlugin, OpenReadModes)
{
    FileHandlePtr handle;
    EXPECT_FALSE(plugin.OpenRead(aPath(L"home:missing.txt"), handle, kOpenExisting, kAccessRead));
    EXPECT_FALSE(handle);
    // Unlike the mode above, this one creates the missing file, even though the call is an open
    // for reading.
    EXPECT_TRUE(plugin.OpenRead(aPath(L"home:made.txt"), handle, kOpenAlways, kAccessRead | kAccessWrite));
    EXPECT_TRUE(plugin.Close(handle));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Exists("home/made.txt"));

    Put("home/full.txt", "content");
    // The open itself empties the file; nothing is written before it is closed again.
    EXPECT_TRUE(plugin.OpenRead(aPath(L"home:full.txt"), handle, kTruncateExisting, kAccessWrite));
    EXPECT_TRUE(plugin.Close(handle));
    EXPECT_EQ(mTemp.Read("home/full.txt"), "");

    // A folder is not a file.
    std::filesystem::create_directories(mTemp.Path() / "home/dir");
    EXPECT_FALSE(plugin.OpenRead(aPath(L"home:dir"), handle, kOpenExisting, kAccessRead));
}

TEST_F(FolderPlugin, OpenWriteCreatesOrRefusesAnExistingFile)
{
    Put("home/old.txt", "old content");
    FileHandlePtr handle;
    // An existing file is emptied first, otherwise the three new bytes would leave the rest of the
    // old content behind them.
    ASSERT_TRUE(plugin.OpenWrite(aPath(L"home:old.txt"), handle, kCreateAlways, kAttrNormal));
    std::uint32_t position = 0;
    EXPECT_TRUE(plugin.Write(handle, "new", 3, position));
    // The position goes in as the place to write and comes out moved by the number of bytes
    // written.
    EXPECT_EQ(position, 3u);
    EXPECT_TRUE(plugin.Close(handle));
    EXPECT_EQ(mTemp.Read("home/old.txt"), "new");

    // This mode refuses a name that exists and creates one that does not, as the next call shows.
    EXPECT_FALSE(plugin.OpenWrite(aPath(L"home:old.txt"), handle, kCreateNew, kAttrNormal));
    EXPECT_TRUE(plugin.OpenWrite(aPath(L"home:fresh.txt"), handle, kCreateNew, kAttrNormal));
    EXPECT_TRUE(plugin.Close(handle));
}

TEST_F(FolderPlugin, ReadsAtPositionsAndShortReadsSucceed)
{
    Put("home/data.bin", "0123456789");
    FileHandlePtr handle;
    ASSERT_TRUE(plugin.OpenRead(aPath(L"home:data.bin"), handle, kOpenExisting, kAccessRead));
    std::uint64_t size = 0;
    EXPECT_TRUE(plugin.GetSize(handle, size));
    EXPECT_EQ(size, 10u);

    char buffer[16] = {};
    // Reading 4 bytes from 3 returns the characters 3 to 6 and leaves the position at 7, where the
    // next read goes on.
    std::uint32_t position = 3;
    EXPECT_TRUE(plugin.Read(handle, buffer, 4, position));
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_EQ(position, 7u);

    // Asking for more than the file holds succeeds; the position counts what was actually moved.
    EXPECT_TRUE(plugin.Read(handle, buffer, 5, position));
    EXPECT_EQ(std::string(buffer, 3), "789");
    // Only 3 of the 5 bytes asked for were left after 7. The call still returns true, so a caller
    // has to compare positions to learn how much it got.
    EXPECT_EQ(position, 10u);
    // At or past the end nothing moves, and that is no failure.
    EXPECT_TRUE(plugin.Read(handle, buffer, 1, position));
    EXPECT_EQ(position, 10u);
    position = 50;
    EXPECT_TRUE(plugin.Read(handle, buffer, 1, position));
    EXPECT_EQ(position, 50u);
    EXPECT_TRUE(plugin.Close(handle));
}

// In a file past 4 GiB (sparse) a 32-bit position ends at 0xFFFFFFFF: reads and writes stop there, as
// at the end of a file, instead of wrapping back to its start.
TEST_F(FolderPlugin, TransfersStopAtTheLastThirtyTwoBitPosition)
{
    const std::filesystem::path file = mTemp.Write("home/big.bin", "head");
    // The file goes on for 4096 bytes past 4 GiB, so a transfer that stops at the last position
    // does so because of the position's range and not because the file ends.
    std::filesystem::resize_file(file, (std::uint64_t{4} << 30) + 4096);
    FileHandlePtr handle;
    ASSERT_TRUE(plugin.OpenRead(aPath(L"home:big.bin"), handle, kOpenExisting, kAccessRead | kAccessWrite));
    constexpr std::uint32_t kLast = 0xFFFFFFFFu;
    std::vector<char> buffer(4096, 'x');
    // This is 0xFFFFFFEF. Adding 20 would wrap to 3, so 16 bytes are moved and the last four are
    // dropped.
    std::uint32_t position = kLast - 16;
    EXPECT_TRUE(plugin.Write(handle, "0123456789abcdefghij", 20, position));
    EXPECT_EQ(position, kLast);
    position = kLast - 16;
    EXPECT_TRUE(plugin.Read(handle, buffer.data(), 4096, position));
    EXPECT_EQ(position, kLast);
    EXPECT_EQ(std::string(buffer.data(), 16), "0123456789abcdef");
    // At the last position nothing moves any more.
    EXPECT_TRUE(plugin.Read(handle, buffer.data(), 4096, position));
    // True is returned although the byte was not written. As with reads, the unchanged position is
    // the sign.
    EXPECT_TRUE(plugin.Write(handle, "z", 1, position));
    EXPECT_EQ(position, kLast);
    position = 0;
    EXPECT_TRUE(plugin.Read(handle, buffer.data(), 4, position));
    EXPECT_EQ(std::string(buffer.data(), 4), "head"); // the start was never written over
    EXPECT_TRUE(plugin.Close(handle));
}

TEST_F(FolderPlugin, HandlesOfOtherPluginsAreRefused)
{
    Put("home/a.txt");
    FileHandlePtr handle;
    ASSERT_TRUE(plugin.OpenRead(aPath(L"home:a.txt"), handle, kOpenExisting, kAccessRead));
    // The virtual-folder type is accepted on real-folder handles; a foreign kind is not.
    EXPECT_TRUE(handle->IsOwnedBy(kPluginTypeVirtualFolders));
    EXPECT_FALSE(handle->IsOwnedBy(kPluginTypeZip));
    // This handle has a plugin type but was not opened by anyone; the type alone must be enough to
    // refuse it.
    FileHandlePtr foreign = std::make_shared<FileHandle>(kPluginTypeZip);
    std::uint64_t size = 0;
    EXPECT_FALSE(plugin.GetSize(foreign, size));
    EXPECT_FALSE(plugin.Close(foreign));
    EXPECT_TRUE(plugin.Close(handle));
    EXPECT_FALSE(plugin.Close(handle)); // empty now
}

TEST_F(FolderPlugin, UndefinedAssignsNeverBecomeFiles)
{
    aPath before;
    ASSERT_TRUE(plugin.GetCurrentDir(before));
    // Linux allows a colon in a file name, so an unknown assign taken for a plain relative name
    // would create its file in the current folder. Making that the home folder lets the last check
    // find such a stray entry.
    ASSERT_TRUE(plugin.SetCurrentDir(aPath(L"home:")));
    FileHandlePtr handle;
    EXPECT_FALSE(plugin.OpenWrite(aPath(L"nosuch:file.txt"), handle, kCreateAlways, kAttrNormal));
    EXPECT_FALSE(plugin.CreateDir(aPath(L"nosuch:dir")));
    PathList found;
    // Searching an unknown place is not an error; it succeeds and finds nothing.
    EXPECT_TRUE(plugin.FindFiles(aPath(L"nosuch:"), found, L"*", false));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(plugin.SetCurrentDir(before));
    EXPECT_TRUE(std::filesystem::is_empty(mTemp.Path() / "home"));
}

TEST_F(FolderPlugin, ExistenceTellsFilesFromFolders)
{
    Put("home/dir/file.txt");
    EXPECT_TRUE(plugin.IsFileExist(aPath(L"home:dir\\file.txt")));
    EXPECT_FALSE(plugin.IsDirExist(aPath(L"home:dir\\file.txt")));
    EXPECT_TRUE(plugin.IsDirExist(aPath(L"home:dir")));
    EXPECT_FALSE(plugin.IsFileExist(aPath(L"home:dir")));
    // Letter case and slash direction both differ from the name used above, and the file is still
    // found.
    EXPECT_TRUE(plugin.CheckFileExist(aPath(L"home:DIR/FILE.TXT")));
    EXPECT_FALSE(plugin.IsFileExist(aPath(L"home:nothing")));
    EXPECT_FALSE(plugin.IsDirExist(aPath(L"home:nothing")));
}

TEST_F(FolderPlugin, NamesResolveWithoutRegardToCase)
{
    Put("home/GameData/text/main.strings", "hello");
    // The name of the assign, the folders and the file are all matched without regard to case,
    // while the disk below tells cases apart.
    mCore->SetAssign(L"gamedata", aPath(L"home:GameData"));
    EXPECT_TRUE(plugin.IsFileExist(aPath(L"gamedata:Text/Main.strings")));
    EXPECT_EQ(ReadAll(aPath(L"GAMEDATA:TEXT\\MAIN.STRINGS")), "hello");
    // A file created under a differently cased folder lands in the existing folder.
    ASSERT_TRUE(aFileSys::WriteWholeFile(aPath(L"gamedata:TEXT\\new.txt"), "n", 1));
    // Checked with the spelling on disk: a second folder named TEXT beside text would leave this
    // path missing.
    EXPECT_TRUE(Exists("home/GameData/text/new.txt"));
}

TEST_F(FolderPlugin, CreateDirMakesEveryLevel)
{
    const std::wstring deep = Engine("home") + L"\\a\\b\\c";
    EXPECT_TRUE(plugin.CreateDir(aPath(deep)));
    EXPECT_TRUE(Exists("home/a/b/c"));
    EXPECT_TRUE(plugin.CreateDir(aPath(deep))); // already there
    EXPECT_TRUE(plugin.CreateDir(aPath(L"home:x\\y")));
    EXPECT_TRUE(Exists("home/x/y"));
    Put("home/file");
    // A file stands where a parent folder is needed, so the call fails.
    EXPECT_FALSE(plugin.CreateDir(aPath(L"home:file\\sub")));
    // An assign whose folder and its parents are missing (a user folder on a fresh account).
    mCore->SetAssign(L"base", aPath(L"home:q\\r"));
    // The assign leads through another one: base is home:q\r, so s ends up in home/q/r/s, and q
    // and r are made on the way.
    EXPECT_TRUE(plugin.CreateDir(aPath(L"base:s")));
    EXPECT_TRUE(Exists("home/q/r/s"));
    // An assign whose folder and its parent are not there yet (a fresh account): both are made.
    std::filesystem::remove(mTemp.Path() / "sys");
    // std::filesystem::remove takes away a folder only if it is empty and throws otherwise, so
    // nothing can be left in sys at this point.
    EXPECT_TRUE(plugin.CreateDir(aPath(L"userappdata:Company\\Game")));
    EXPECT_TRUE(Exists("sys/userappdata/Company/Game"));
    EXPECT_FALSE(plugin.CreateDir(aPath(L"nosuch:dir"))); // an unknown assign still is not a folder
}

TEST_F(FolderPlugin, FindFilesMergesMasksAndSkipsFolders)
{
    Put("home/pics/a.png");
    Put("home/pics/B.PNG");
    Put("home/pics/c.jpg");
    Put("home/pics/d.gif");
    Put("home/pics/what?.png"); // legal on Linux, not in an engine path
    std::filesystem::create_directories(mTemp.Path() / "home/pics/folder.png");

    PathList found;
    // Masks are separated by bars. Both png files match the first and the third mask but are
    // listed once, and the empty masks at the end add nothing. The folder named like a picture is
    // left out, and so is the file whose name an engine path cannot hold.
    EXPECT_TRUE(plugin.FindFiles(aPath(L"home:pics"), found, L"*.png|*.jpg|*.PNG||", false));
    EXPECT_EQ(Texts(found), (std::vector<std::wstring>{L"B.PNG", L"a.png", L"c.jpg"}));

    PathList full;
    EXPECT_TRUE(plugin.FindFiles(aPath(L"home:pics"), full, L"a.*", true));
    // With the last argument set, results carry the folder as it was asked for, with its assign,
    // and not the place on disk.
    EXPECT_EQ(Texts(full), (std::vector<std::wstring>{L"home:pics\\a.png"}));

    PathList none;
    // A missing folder gives success and an empty list, so the return value does not tell whether
    // the folder exists.
    EXPECT_TRUE(plugin.FindFiles(aPath(L"home:nowhere"), none, L"*", false));
    EXPECT_TRUE(none.empty());
    // An empty mask matches nothing, unlike a star.
    EXPECT_TRUE(plugin.FindFiles(aPath(L"home:pics"), none, L"", false));
    EXPECT_TRUE(none.empty());
}

TEST_F(FolderPlugin, FindFilesInfoCarriesAttributesSizeAndUtcTimes)
{
    Put("home/info/plain.txt", "12345");
    Put("home/info/locked.txt", "1");
    Put("home/info/.hidden", "");
    ::chmod((mTemp.Path() / "home/info/locked.txt").c_str(), 0444);
    FileInfoList infos;
    EXPECT_TRUE(plugin.FindFilesInfo(aPath(L"home:info"), infos, L"*", false));
    // With exactly three entries and two of them named below, the last branch can only be the
    // hidden file.
    ASSERT_EQ(infos.size(), 3u);
    for (const FileInfo& info : infos) {
        const std::wstring name = info.path.GetText();
        if (name == L"plain.txt") {
            EXPECT_EQ(info.attributes, kAttrNormal);
            EXPECT_EQ(info.size, 5u);
            // Guards against a time that was left at zero; the exact moment is not checked.
            EXPECT_GE(info.written.year, 2020);
            EXPECT_GE(info.written.month, 1);
        } else if (name == L"locked.txt") {
            // The read-only mark comes from the missing write permission set above and stands
            // alone, without the normal one.
            EXPECT_EQ(info.attributes, kAttrReadOnly);
        } else {
            // A leading dot in the name is what marks a file as hidden here.
            EXPECT_EQ(info.attributes, kAttrHidden);
        }
    }
}

TEST_F(FolderPlugin, FindFoldersNeverListsDotEntries)
{
    std::filesystem::create_directories(mTemp.Path() / "home/tree/one");
    std::filesystem::create_directories(mTemp.Path() / "home/tree/Two");
    Put("home/tree/file.txt");
    PathList folders;
    EXPECT_TRUE(plugin.FindFolders(aPath(L"home:tree"), folders, L"*", false));
    EXPECT_EQ(Texts(folders), (std::vector<std::wstring>{L"Two", L"one"}));
    PathList full;
    // This mask also matches names without a dot, as Windows does; a literal reading would find
    // neither folder.
    EXPECT_TRUE(plugin.FindFolders(aPath(L"home:tree"), full, L"*.*", true));
    EXPECT_EQ(Texts(full), (std::vector<std::wstring>{L"home:tree\\Two", L"home:tree\\one"}));
}

TEST_F(FolderPlugin, FindFilesRecursiveWalksTheTreeBreadthFirst)
{
    Put("home/r/a.txt");
    Put("home/r/s/b.txt");
    Put("home/r/s/t/c.txt");
    Put("home/r/s/t/skip.bin");
    // The link inside s points back to r, so entering links without limit would go on through s
    // and loop again and again.
    std::filesystem::create_directory_symlink(mTemp.Path() / "home/r", mTemp.Path() / "home/r/s/loop");
    PathList files, folders;
    EXPECT_TRUE(plugin.FindFilesRecursive(aPath(L"home:r"), L"*.txt", &files, &folders));
    // A linked folder is searched but not entered further, so a link to a parent cannot loop.
    EXPECT_EQ(Texts(files), (std::vector<std::wstring>{L"home:r\\a.txt", L"home:r\\s\\b.txt",
                                                       L"home:r\\s\\loop\\a.txt", L"home:r\\s\\t\\c.txt"}));
    // The folders are compared unsorted, because their order is what is checked: the start folder
    // first, then its child, then that child's entries by name.
    std::vector<std::wstring> walked;
    for (const aPath& f : folders)
        walked.push_back(f.GetText());
    EXPECT_EQ(walked, (std::vector<std::wstring>{L"home:r", L"home:r\\s", L"home:r\\s\\loop", L"home:r\\s\\t"}));
}

TEST_F(FolderPlugin, DeleteFileRemovesReadOnlyFiles)
{
    Put("home/ro.txt");
    ::chmod((mTemp.Path() / "home/ro.txt").c_str(), 0444);
    EXPECT_TRUE(plugin.DeleteFile(aPath(L"home:ro.txt")));
    EXPECT_FALSE(Exists("home/ro.txt"));
    // The file is gone, so a second delete reports failure.
    EXPECT_FALSE(plugin.DeleteFile(aPath(L"home:ro.txt")));
}

TEST_F(FolderPlugin, RemoveDirRemovesTheWholeTreeButNotLinkTargets)
{
    Put("home/keep/kept.txt");
    Put("home/gone/a.txt");
    Put("home/gone/sub/b.txt");
    Put("home/gone/sub/deeper/c.txt");
    ::chmod((mTemp.Path() / "home/gone/sub/b.txt").c_str(), 0444);
    // The linked folder lies outside the tree. Entering the link instead of removing it would
    // delete kept.txt.
    std::filesystem::create_directory_symlink(mTemp.Path() / "home/keep", mTemp.Path() / "home/gone/link");
    // A link to a read-only file outside: the link goes, the target keeps its permissions.
    ::chmod((mTemp.Path() / "home/keep/kept.txt").c_str(), 0444);
    std::filesystem::create_symlink(mTemp.Path() / "home/keep/kept.txt", mTemp.Path() / "home/gone/sub/file-link");
    EXPECT_TRUE(plugin.RemoveDir(aPath(L"home:gone")));
    EXPECT_FALSE(Exists("home/gone"));
    EXPECT_TRUE(Exists("home/keep/kept.txt"));
    // stat and chmod both follow links. Had the removal changed permissions through the link to
    // the file, the target would no longer show 0444 here; the mask drops the bits for the file
    // type.
    struct stat kept {};
    ASSERT_EQ(::stat((mTemp.Path() / "home/keep/kept.txt").c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777, 0444u);
    EXPECT_FALSE(plugin.RemoveDir(aPath(L"home:gone")));
}

TEST_F(FolderPlugin, CopyFileHonoursFailIfExists)
{
    Put("home/src.txt", "source");
    Put("home/dst.txt", "old");
    // With the flag set, an existing target is refused and keeps its content; without it, the
    // target is replaced.
    EXPECT_FALSE(plugin.CopyFile(aPath(L"home:src.txt"), aPath(L"home:dst.txt"), true));
    EXPECT_EQ(mTemp.Read("home/dst.txt"), "old");
    EXPECT_TRUE(plugin.CopyFile(aPath(L"home:src.txt"), aPath(L"home:dst.txt"), false));
    EXPECT_EQ(mTemp.Read("home/dst.txt"), "source");
    EXPECT_TRUE(plugin.CopyFile(aPath(L"home:src.txt"), aPath(L"home:new.txt"), true));
    EXPECT_EQ(mTemp.Read("home/new.txt"), "source");
    EXPECT_FALSE(plugin.CopyFile(aPath(L"home:missing.txt"), aPath(L"home:x.txt"), false));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(Exists("home/x.txt"));
}

TEST_F(FolderPlugin, AppPathAndCurrentFolder)
{
    aPath exe, folder;
    ASSERT_TRUE(plugin.GetAppPath(exe, true));
    ASSERT_TRUE(plugin.GetAppPath(folder, false));
    // This is the name of the test program itself, so renaming that program breaks this check.
    EXPECT_EQ(exe.GetFileName(), L"filesystem_tests");
    // With false the call gives the folder alone; joined with the program's name it must yield the
    // full path again.
    EXPECT_EQ(aPath(folder.GetText()).Combine(L"filesystem_tests"), exe.GetText());

    aPath before;
    ASSERT_TRUE(plugin.GetCurrentDir(before));
    EXPECT_TRUE(plugin.SetCurrentDir(aPath(L"home:")));
    aPath now;
    EXPECT_TRUE(plugin.GetCurrentDir(now));
    // The current folder reads back as the real folder, with the assign it was set through already
    // resolved.
    EXPECT_EQ(now, aPath(Engine("home")));
    EXPECT_TRUE(plugin.SetCurrentDir(before));
}
