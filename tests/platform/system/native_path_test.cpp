#include "platform/system/native_path.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Qorv::Platform;

TEST(NativePath, AbsolutePathsTravelAsDriveZAndBack)
{
    struct Case {
        std::string native;
        std::wstring engine;
    };
    const Case cases[] = {
        {"/", L"Z:\\"},
        {"/a/b", L"Z:\\a\\b"},
        {"/home/me/Game Data/file.txt", L"Z:\\home\\me\\Game Data\\file.txt"},
        {"relative/x", L"relative\\x"},
        {"/t\xc3\xa9st/\xd0\x96", L"Z:\\t\u00e9st\\\u0416"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromNativePath(c.native), c.engine);
        EXPECT_EQ(ToNativePath(c.engine, false), c.native);
    }
    EXPECT_EQ(ToNativePath(L"Z:", false), "/");
    EXPECT_EQ(ToNativePath(L"z:/a", false), "/a");
    EXPECT_EQ(ToNativePath(L"\\\\?\\Z:\\long\\path", false), "/long/path");
    // Unresolved assigns and foreign drives never reach the system.
    EXPECT_EQ(ToNativePath(L"nosuch:x\\y"), "");
    EXPECT_EQ(ToNativePath(L"C:\\x"), "");
    EXPECT_EQ(ToNativePath(L"dir\\a:b", false), "dir/a:b");
}

TEST(NativePath, EveryComponentResolvesWithoutRegardToCase)
{
    QorvTest::TempDir dir;
    dir.Write("GameData/text/main.strings", "x");
    dir.Write("GameData/\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0/a.png", "y"); // "Карта"
    const std::string root = dir.Path().string();
    const std::wstring engineRoot = FromNativePath(root);

    EXPECT_EQ(ToNativePath(engineRoot + L"\\gamedata\\Text\\Main.STRINGS"), root + "/GameData/text/main.strings");
    EXPECT_EQ(ToNativePath(engineRoot + L"\\GAMEDATA\\\u041a\u0410\u0420\u0422\u0410\\A.PNG"),
              root + "/GameData/\xd0\x9a\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0/a.png");
    // Missing components are kept as written, below the part that exists.
    EXPECT_EQ(ToNativePath(engineRoot + L"\\GAMEDATA\\New\\File.txt"), root + "/GameData/New/File.txt");
    // An exact name is never replaced, even when another name differs only in case.
    dir.Write("GameData/TEXT/other.txt", "z");
    EXPECT_EQ(ToNativePath(engineRoot + L"\\GameData\\TEXT\\other.txt"), root + "/GameData/TEXT/other.txt");
}

TEST(NativePath, ListingsFollowChangesToTheFolder)
{
    QorvTest::TempDir dir;
    dir.Write("Folder/first.txt", "1");
    const std::wstring root = FromNativePath(dir.Path().string());
    EXPECT_EQ(ToNativePath(root + L"\\folder\\FIRST.TXT"), dir.Path().string() + "/Folder/first.txt");
    // A name added after the folder was listed is found too.
    std::filesystem::remove(dir.Path() / "Folder/first.txt");
    dir.Write("Folder/Second.txt", "2");
    EXPECT_EQ(ToNativePath(root + L"\\folder\\second.TXT"), dir.Path().string() + "/Folder/Second.txt");
}
