/*
 * Checks how the core turns assign paths such as home:a.txt into engine paths, and how the
 * aFileSys facade reads, writes and searches through it. Each test starts from the fixture's core
 * and temporary folder, puts files on disk, defines the assigns it needs and compares either the
 * resolved text or the effect on disk. An assign has to be set before a path using it is resolved.
 * The static facade calls depend on the live core instance, so they fail once Shutdown has run.
 */
#include "qorv/filesystem/a_fs_core.h"

#include "fs_test_home.h"
#include "qorv/filesystem/a_file_sys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Qorv::aFileSystem;
using QorvTest::CaptureLog;

namespace {
class FSCore : public QorvTest::FsTestHome {};
} // namespace

TEST_F(FSCore, InitCreatesPluginsInNameOrderAndFillsSystemAssigns)
{
    // The plugins stand in ascending order of their names, the order GetPluginNames also gives, so
    // a new plugin whose name sorts between these would shift the positions.
    const auto& plugins = mCore->GetPlugins();
    ASSERT_EQ(plugins.size(), 3u);
    EXPECT_STREQ(plugins.at(0)->GetName(), L"filesys_vfld");
    EXPECT_EQ(plugins.at(0)->GetType(), kPluginTypeVirtualFolders);
    EXPECT_STREQ(plugins.at(1)->GetName(), L"filesys_win32");
    EXPECT_EQ(plugins.at(1)->GetType(), kPluginTypeFolders);
    EXPECT_STREQ(plugins.at(2)->GetName(), L"filesys_zip");
    EXPECT_EQ(plugins.at(2)->GetType(), kPluginTypeZip);

    EXPECT_EQ(mCore->GetSystemFolderName(0), L"home");
    EXPECT_EQ(mCore->GetSystemFolderName(10), L"userappdata");
    EXPECT_EQ(mCore->GetSystemFolderName(17), L"appexe");
    // Index 17 is the last with a name; 18 and -1 lie just outside the range and give an empty
    // text.
    EXPECT_EQ(mCore->GetSystemFolderName(18), L"");
    EXPECT_EQ(mCore->GetSystemFolderName(-1), L"");

    // The assign's folder and the rest are joined by one backslash, although the path has none
    // after its colon.
    EXPECT_EQ(mCore->ResolveAssigns(aPath(L"home:a.txt"), true), Engine("home") + L"\\a.txt");
    EXPECT_EQ(mCore->ResolveAssigns(aPath(L"userappdata:x"), true), Engine("sys/userappdata") + L"\\x");
    EXPECT_EQ(mCore->ResolveAssigns(aPath(L"temp:x"), true), Engine("sys/temp") + L"\\x");
    EXPECT_FALSE(mCore->ResolveAssigns(aPath(L"appexe:"), true).empty());
}

TEST_F(FSCore, ResolveAssignsReplacesOnlyAKnownLeadingAssign)
{
    mCore->SetAssign(L"gamedata", aPath(L"home:GameData"));
    mCore->SetAssign(L"d\u00E4ten", aPath(L"home:GameData")); // a name beyond ASCII, found in any case
    const std::wstring home = Engine("home");
    struct Case {
        std::wstring path;
        std::wstring resolved;
    };
    // The name before the colon is compared without regard to case, but accents count: DÄTEN finds
    // däten, daten does not. A single letter is left alone, as in a drive path, and so are unknown
    // names, an empty name and texts without a colon.
    const Case cases[] = {
        {L"gamedata:images\\a.png", home + L"\\GameData\\images\\a.png"},
        {L"GAMEDATA:images\\a.png", home + L"\\GameData\\images\\a.png"},
        {L"D\u00C4TEN:a.png", home + L"\\GameData\\a.png"},
        {L"daten:a.png", L"daten:a.png"},
        {L"C:\\x", L"C:\\x"},
        {L"a:b", L"a:b"},
        {L":b", L":b"},
        {L"nosuch:b", L"nosuch:b"},
        {L"plain\\b", L"plain\\b"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mCore->ResolveAssigns(aPath(c.path), true), c.resolved);
}

// An assign path whose text passes the long-path threshold: its text carries the long-path prefix,
// which must not hide the assign. It resolves, and a file there is written and read through the facade.
TEST_F(FSCore, LongAssignPathsResolveBeforeTheirPrefix)
{
    // Six names of 40 letters, each with its slash, make 246 characters; f.txt brings that to 251
    // and home: to 256, the length held against the threshold below.
    std::string folders;
    for (int i = 0; i < 6; ++i)
        folders += std::string(40, static_cast<char>('a' + i)) + "/";
    // Passing through aPath turns the slashes into the path's own separators, so rest can be
    // appended to the expected engine texts.
    const std::wstring rest = aPath(std::wstring(folders.begin(), folders.end()) + L"f.txt").GetText(false);
    const aPath path(L"home:" + rest);
    ASSERT_GT(path.GetText(false).size(), aPath::kLongPathThreshold);
    // False asks for the bare text. True adds the long-path prefix to a text of this length, in
    // front of the resolved folder and not in front of the assign.
    EXPECT_EQ(mCore->ResolveAssigns(path, false), Engine("home") + L"\\" + rest);
    EXPECT_EQ(mCore->ResolveAssigns(path, true), std::wstring(aPath::kLongPrefix) + Engine("home") + L"\\" + rest);

    std::filesystem::create_directories(mTemp.Path() / "home" / folders);
    ASSERT_TRUE(aFileSys::WriteWholeFile(path, "long", 4));
    EXPECT_TRUE(Exists("home/" + folders + "f.txt"));
    EXPECT_EQ(ReadAll(path), "long");
    EXPECT_TRUE(aFileSys::IsFileExist(path));
}

// Paths come from game data and scripts: one whose ".." climbs above its assign's folder reaches
// nothing outside it, and says so in the log; ".." that stays inside the assign is followed.
TEST_F(FSCore, PathsClimbingAboveTheirAssignAreRefused)
{
    mCore->SetAssign(L"gamedata", aPath(L"home:GameData"));
    mCore->SetAssign(L"user", aPath(L"home:user"));
    Put("home/outside.txt", "outside");
    Put("home/GameData/inside.txt", "inside");
    Put("home/GameData/images/a.png", "a");
    Put("home/user/keep.txt", "keep");
    struct Case {
        const wchar_t* path;
        const char* content; // what a read gives; null when refused
    };
    const Case cases[] = {
        {L"gamedata:..\\outside.txt", nullptr},
        {L"gamedata:images\\..\\..\\outside.txt", nullptr},
        {L"gamedata:.\\..\\outside.txt", nullptr},
        {L"GAMEDATA:images/../../outside.txt", nullptr},
        {L"user:..\\outside.txt", nullptr},
        {L"user:..\\user\\keep.txt", nullptr}, // back inside, but only by way of the parent
        {L"gamedata:images\\..\\inside.txt", "inside"},
        {L"gamedata:images\\.\\..\\images\\a.png", "a"},
        {L"user:.\\keep.txt", "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        // A fresh capture for each case keeps an earlier refusal from satisfying the log check of
        // a later one.
        CaptureLog log;
        const aPath path(c.path);
        EXPECT_EQ(ReadAll(path), c.content ? c.content : "<unreadable>");
        EXPECT_EQ(aFileSys::IsFileExist(path), c.content != nullptr);
        // A refused path resolves to an empty text, unlike an unknown assign, whose path comes
        // back unchanged.
        EXPECT_EQ(mCore->ResolveAssigns(path, true).empty(), c.content == nullptr);
        EXPECT_EQ(log.HasError(L"Qorv::aFileSystem::aFSCore. Path climbs above its assign, refused: \""),
                  c.content == nullptr);
    }

    // Nothing is written, created or removed outside.
    CaptureLog log;
    EXPECT_FALSE(aFileSys::WriteWholeFile(aPath(L"user:..\\written.txt"), "x", 1));
    EXPECT_FALSE(aFileSys::CreateDir(aPath(L"user:..\\made")));
    EXPECT_FALSE(aFileSys::DeleteFile(aPath(L"gamedata:..\\outside.txt")));
    PathList found;
    EXPECT_FALSE(aFileSys::FindFiles(aPath(L"gamedata:.."), found, L"*", false));
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(Exists("home/written.txt"));
    EXPECT_FALSE(Exists("home/made"));
    EXPECT_TRUE(Exists("home/outside.txt"));
    // The write, the folder creation, the deletion and the search each report their refusal
    // exactly once: 4 errors.
    EXPECT_EQ(log.errors.size(), 4u);
    // An assign cannot be defined above another one either.
    mCore->SetAssign(L"escape", aPath(L"user:..\\.."));
    // The refused definition left no assign called escape, so the path is returned as it was and
    // not as an empty text.
    EXPECT_EQ(mCore->ResolveAssigns(aPath(L"escape:x"), true), L"escape:x");
}

TEST_F(FSCore, SetAssignRefusesShortNamesAndHomeWithExactTexts)
{
    CaptureLog log;
    const std::wstring home = mCore->ResolveAssigns(aPath(L"home:"), true);
    mCore->SetAssign(L"x", aPath(L"C:\\y"));
    mCore->SetAssign(L"", aPath(L"C:\\y"));
    mCore->SetAssign(L"HOME", aPath(L"C:\\elsewhere"));
    ASSERT_EQ(log.errors.size(), 3u);
    // The errors are compared by position, in the order of the three SetAssign calls. The name
    // follows the method name directly, so the empty name leaves only the single space.
    EXPECT_EQ(log.errors[0], L"Qorv::aFileSystem::aFSCore::SetAssignx less than 2 chars, ignored.");
    EXPECT_EQ(log.errors[1], L"Qorv::aFileSystem::aFSCore::SetAssign less than 2 chars, ignored.");
    EXPECT_EQ(log.errors[2], L"Qorv::aFileSystem::aFSCore::SetAssign<home> override failed !");
    EXPECT_EQ(mCore->ResolveAssigns(aPath(L"home:"), true), home);
    EXPECT_EQ(mCore->ResolveAssigns(aPath(L"x:a"), true), L"x:a");

    // Of the assigns the core fills itself, home is fixed, but temp can be given another folder.
    mCore->SetAssign(L"temp", aPath(L"C:\\t"));
    EXPECT_EQ(mCore->ResolveAssigns(aPath(L"temp:f"), true), L"C:\\t\\f");
}

TEST_F(FSCore, ShutdownEndsEveryOperationAndRunsOnce)
{
    Put("home/a.txt");
    EXPECT_TRUE(aFileSys::IsFileExist(aPath(L"home:a.txt")));
    mCore->Shutdown();
    // The fixture still owns the core object after Shutdown, which only withdraws it as the
    // instance; that is why a second Shutdown can be called on it below.
    EXPECT_EQ(aFSCore::GetInstance(), nullptr);
    EXPECT_FALSE(aFileSys::IsFileExist(aPath(L"home:a.txt")));
    PathList found;
    EXPECT_FALSE(aFileSys::FindFiles(aPath(L"home:"), found, L"*", false));
    mCore->Shutdown();
    EXPECT_EQ(aFSCore::GetInstance(), nullptr);
}

TEST_F(FSCore, CreatorRegistryRefusesADuplicateName)
{
    EXPECT_FALSE(aFSCore::RegisterPluginCreator(L"filesys_win32", &CreateVFldPlugin));
    EXPECT_EQ(aFSCore::CreatePluginByName(L"no such plugin"), nullptr);
    // The refused registration offered a different creator under this name. Getting the
    // filesys_win32 plugin back shows that the first creator stayed.
    EXPECT_STREQ(aFSCore::CreatePluginByName(L"filesys_win32")->GetName(), L"filesys_win32");
    const auto names = aFSCore::GetPluginNames();
    EXPECT_EQ(names, (std::vector<std::wstring>{L"filesys_vfld", L"filesys_win32", L"filesys_zip"}));
}

TEST_F(FSCore, WholeFileHelpersRoundTrip)
{
    // The length is given because a plain literal would stop at the zero: 10 characters, the zero
    // and 11 more make 22.
    const std::string text("some bytes\0with a zero", 22);
    ASSERT_TRUE(aFileSys::WriteWholeFile(aPath(L"home:w.bin"), text.data(), static_cast<std::uint32_t>(text.size())));
    EXPECT_EQ(ReadAll(aPath(L"home:w.bin")), text);
    std::uint64_t size = 0;
    EXPECT_TRUE(aFileSys::GetFileSize(aPath(L"home:w.bin"), size));
    EXPECT_EQ(size, text.size());
    EXPECT_FALSE(aFileSys::GetFileSize(aPath(L"home:missing.bin"), size));

    // A null pointer is accepted when the count is 0, and still creates the file.
    ASSERT_TRUE(aFileSys::WriteWholeFile(aPath(L"home:empty.bin"), nullptr, 0));
    std::unique_ptr<std::uint8_t[]> bytes;
    // Starting from 99 shows that reading an empty file sets the count to 0 and does not merely
    // leave it alone.
    std::uint32_t count = 99;
    EXPECT_TRUE(aFileSys::ReadWholeFile(aPath(L"home:empty.bin"), bytes, count));
    EXPECT_EQ(count, 0u);
}

TEST_F(FSCore, SearchMergesDiskAndContainerWithoutDuplicates)
{
    Put("home/GameData/images/a.png", "disk");
    Put("pak/images/a.png", "packed");
    Put("pak/images/z.png", "packed");
    // Zipping from inside pak makes the entry names start at images/, so they line up with paths
    // below gamedata:.
    const std::string zip = "cd '" + (mTemp.Path() / "pak").string() + "' && zip -q -r -X '" +
                            (mTemp.Path() / "home/GameData.pak").string() + "' images";
    ASSERT_EQ(std::system(zip.c_str()), 0);
    mCore->SetAssign(L"gamedata", aPath(L"home:GameData"));
    ASSERT_TRUE(aFileSys::AddContainer(L"gamedata:", aPath(L"home:GameData.pak")));
    // Both places hold a.png, and the file on disk wins over the packed one; z.png exists only in
    // the container.
    EXPECT_EQ(ReadAll(aPath(L"gamedata:images\\a.png")), "disk");
    EXPECT_EQ(ReadAll(aPath(L"gamedata:images\\z.png")), "packed");

    PathList names;
    EXPECT_TRUE(aFileSys::FindFiles(aPath(L"gamedata:images"), names, L"*.png", false));
    // Disk and container offer three matches together, a.png twice and z.png once, which merge
    // into two names.
    EXPECT_EQ(names.size(), 2u);

    // Full paths are built through texts, where an assign joins its folder, so the disk's and the
    // container's results meet whether or not the folder has a separator after its assign.
    for (const wchar_t* folder : {L"gamedata:images", L"gamedata:\\images"}) {
        PathList full;
        EXPECT_TRUE(aFileSys::FindFiles(aPath(folder), full, L"*.png", true));
        EXPECT_EQ(full.size(), 2u);
        // The second folder is written with a backslash after the colon, yet its results carry the
        // same form without it.
        EXPECT_NE(std::find(full.begin(), full.end(), aPath(L"gamedata:images\\z.png")), full.end());
    }
}
