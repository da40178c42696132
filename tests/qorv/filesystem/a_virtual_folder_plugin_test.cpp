/*
 * Checks folders laid over an assigned base folder: reads prefer the added folder and fall back to
 * the base, writes and deletes go to the added folder, and searches merge names. SetUp fills both
 * trees, makes the assign and then adds the language folder, and the tests start from that state.
 * Calls through aFileSys see the combined result, while Plugin() asks the virtual-folder plugin
 * alone, to tell its answers from those of the base folder.
 */
#include "qorv/filesystem/a_virtual_folder_plugin.h"

#include "fs_test_home.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_mem_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace Qorv::aFileSystem;
using QorvTest::CaptureLog;

namespace {

// "home:GameData" as "gamedata:" with the language folder "home:GameData_ru" added over it.
class VirtualFolders : public QorvTest::FsTestHome {
protected:
    // a.png is in both trees, b.png and c.jpg only in the base, and d.jpg only in the language
    // folder, so the text read shows which tree served it. The assign comes before AddContainer
    // because the mount is kept under the real folder that "gamedata:" stands for.
    void SetUp() override
    {
        FsTestHome::SetUp();
        Put("home/GameData/images/a.png", "base a");
        Put("home/GameData/images/b.png", "base b");
        Put("home/GameData/images/c.jpg", "base c");
        Put("home/GameData_ru/images/a.png", "ru a");
        Put("home/GameData_ru/images/d.jpg", "ru d");
        mCore->SetAssign(L"gamedata", aPath(L"home:GameData"));
        ASSERT_TRUE(aFileSys::AddContainer(L"gamedata:", aPath(L"home:GameData_ru")));
    }

    // The cast is unchecked and relies on the core keeping the virtual-folder plugin at index 0.
    aFileSysVFldPlugin& Plugin() { return static_cast<aFileSysVFldPlugin&>(*mCore->GetPlugins().at(0)); }

    static std::vector<std::wstring> Texts(const PathList& list)
    {
        std::vector<std::wstring> out;
        for (const aPath& p : list)
            out.push_back(p.GetText());
        return out;
    }
};

} // namespace

TEST_F(VirtualFolders, LanguageFolderWinsAndTheBaseFolderStillServes)
{
    EXPECT_EQ(ReadAll(aPath(L"gamedata:images/a.png")), "ru a");
    EXPECT_EQ(ReadAll(aPath(L"gamedata:images\\b.png")), "base b");
    // Neither letter case nor slash direction has to match the disk: D.JPG finds d.jpg.
    EXPECT_EQ(ReadAll(aPath(L"gamedata:Images\\D.JPG")), "ru d");
    EXPECT_TRUE(aFileSys::IsFileExist(aPath(L"gamedata:images\\b.png")));
    EXPECT_TRUE(aFileSys::IsDirExist(aPath(L"gamedata:images")));

    // The virtual-folder plugin alone does not know the base folder's own files.
    FileHandlePtr handle;
    EXPECT_FALSE(Plugin().OpenRead(aPath(L"gamedata:images\\b.png"), handle, kOpenExisting, kAccessRead));
    EXPECT_TRUE(Plugin().OpenRead(aPath(L"gamedata:images\\a.png"), handle, kOpenExisting, kAccessRead));
    EXPECT_TRUE(aFileSys::Close(handle));
}

TEST_F(VirtualFolders, MaskSearchListsEachNameOnce)
{
    PathList found;
    EXPECT_TRUE(aFileSys::FindFiles(aPath(L"gamedata:images"), found, L"*.png|*.jpg", false));
    std::vector<std::wstring> names = Texts(found);
    // Sorted because only the set of names is fixed here. Three base files and two language files
    // give four names, as a.png is in both.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a.png", L"b.png", L"c.jpg", L"d.jpg"}));

    PathList none;
    EXPECT_FALSE(aFileSys::FindFiles(aPath(L"gamedata:nowhere"), none, L"*", false));
    EXPECT_TRUE(none.empty());
}

TEST_F(VirtualFolders, WritesGoToTheFirstAddedFolder)
{
    ASSERT_TRUE(aFileSys::WriteWholeFile(aPath(L"gamedata:images\\new.txt"), "n", 1));
    EXPECT_TRUE(Exists("home/GameData_ru/images/new.txt"));
    EXPECT_FALSE(Exists("home/GameData/images/new.txt"));
    // Both levels are made in one call, since neither "made" nor "here" exists before.
    EXPECT_TRUE(aFileSys::CreateDir(aPath(L"gamedata:made\\here")));
    EXPECT_TRUE(Exists("home/GameData_ru/made/here"));
    // Only the language copy is deleted, so the base copy shows through again: after a successful
    // delete the name can still exist, with other content.
    EXPECT_TRUE(aFileSys::DeleteFile(aPath(L"gamedata:images\\a.png")));
    EXPECT_EQ(ReadAll(aPath(L"gamedata:images\\a.png")), "base a");
}

TEST_F(VirtualFolders, AddingTwiceOrAMissingFolderIsRefused)
{
    EXPECT_FALSE(aFileSys::AddContainer(L"gamedata:", aPath(L"home:GameData_ru")));
    // The check for a folder already added ignores case in the prefix and in the path.
    EXPECT_FALSE(aFileSys::AddContainer(L"GAMEDATA:", aPath(L"HOME:gamedata_RU")));
    EXPECT_FALSE(aFileSys::AddContainer(L"gamedata:", aPath(L"home:NoSuchFolder")));
    EXPECT_FALSE(aFileSys::AddContainer(L"", aPath(L"home:GameData_ru")));
    // Asserted before element 0 is used below. The one folder left is that of SetUp, so the
    // refused calls added nothing.
    ASSERT_EQ(Plugin().GetVirtualFolders().size(), 1u);
    EXPECT_EQ(Plugin().GetVirtualFolders()[0].folders.size(), 1u);
    // The prefix is stored as the real path with a closing separator, not as the text "gamedata:".
    EXPECT_EQ(Plugin().GetVirtualFolders()[0].prefix, Engine("home/GameData") + L"\\");
}

TEST_F(VirtualFolders, LaterAddedFoldersComeAfterEarlierOnes)
{
    Put("home/Patch/images/a.png", "patch a");
    Put("home/Patch/images/e.png", "patch e");
    // The folder from SetUp was added earlier and keeps winning for a.png; e.png is only in Patch,
    // so reads do go on to the second folder.
    ASSERT_TRUE(aFileSys::AddContainer(L"gamedata:", aPath(L"home:Patch")));
    EXPECT_EQ(ReadAll(aPath(L"gamedata:images\\a.png")), "ru a");
    EXPECT_EQ(ReadAll(aPath(L"gamedata:images\\e.png")), "patch e");
    // Searches see only the first added folder, then the base folder.
    PathList found;
    // Only the list is checked, not the result. e.png opens by name above and is still absent
    // here, so a listing does not show every file that can be read.
    aFileSys::FindFiles(aPath(L"gamedata:images"), found, L"e.png", false);
    EXPECT_TRUE(found.empty());
}

TEST_F(VirtualFolders, FullPathSearchesGiveRealPathsOfTheAddedFolder)
{
    PathList folders;
    // With full paths the same folder turns up in two forms, the real path in the language folder
    // and the "gamedata:" form, and they are not merged into one.
    EXPECT_TRUE(aFileSys::FindFolders(aPath(L"gamedata:"), folders, L"*", true));
    const std::vector<std::wstring> texts = Texts(folders);
    EXPECT_NE(std::find(texts.begin(), texts.end(), Engine("home/GameData_ru/images")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"gamedata:images"), texts.end());
}

// The prefix ends in a separator: the mount folder named without its last one is a plain real folder.
TEST_F(VirtualFolders, MountFolderWithoutItsLastSeparatorIsNotMapped)
{
    const auto names = [&](const wchar_t* folder) {
        PathList found;
        Plugin().FindFolders(aPath(folder), found, L"*", false);
        std::vector<std::wstring> texts = Texts(found);
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // This folder is in the language tree alone, so its name in the listing proves that the added
    // folder was searched.
    Put("home/GameData_ru/only_ru/x.txt", "x");
    EXPECT_EQ(names(L"gamedata:"), (std::vector<std::wstring>{L"images", L"only_ru"}));
    EXPECT_TRUE(names(L"home:GameData").empty());
}

// The start-up path of the program: system assigns, gamedata with a language folder, a temporary copy
// for a platform call, and shut-down.
TEST_F(VirtualFolders, GameDataWithALanguageFolderEndToEnd)
{
    // Captures from the start because the whole error list is compared below; an error from the
    // loads, the search or the copy would break that comparison.
    CaptureLog log;
    aMemFile file;
    ASSERT_TRUE(file.Load(aPath(L"gamedata:images/a.png")));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize()), "ru a");
    // Loaded into the same object, so the new content has to replace the old and not follow it.
    ASSERT_TRUE(file.Load(aPath(L"gamedata:images/b.png")));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize()), "base b");

    PathList found;
    EXPECT_TRUE(aFileSys::FindFiles(aPath(L"gamedata:images"), found, L"*.png|*.jpg", false));
    EXPECT_EQ(found.size(), 4u);

    aPath copy;
    ASSERT_TRUE(aFileSys::GetTempFileCopy(aPath(L"gamedata:images\\a.png"), copy, false));
    // The callee picks the name of the copy, so it is taken from the returned path. Narrowing it
    // character by character works for ASCII names only.
    const std::wstring name = copy.GetFileName();
    const std::string copied = "sys/temp/" + std::string(name.begin(), name.end());
    EXPECT_EQ(mTemp.Read(copied), "ru a");

    // Both calls are meant to be refused with one line each: "g" is too short, and "Home" is an
    // existing assign in another case. The expected text joins the name "g" straight to
    // "SetAssign".
    mCore->SetAssign(L"g", aPath(L"home:"));
    mCore->SetAssign(L"Home", aPath(L"gamedata:"));
    EXPECT_EQ(log.errors, (std::vector<std::wstring>{
                              L"Qorv::aFileSystem::aFSCore::SetAssigng less than 2 chars, ignored.",
                              L"Qorv::aFileSystem::aFSCore::SetAssign<home> override failed !"}));

    // The copy lives until shutdown, which deletes it, so its path is of no use afterwards.
    mCore->Shutdown();
    EXPECT_FALSE(Exists(copied));
}
