#include "platform/system/native_path.h"

#include "support/temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace Qorv::Platform;

namespace {

// Sets a folder's change time, as a change within the same tick of the clock would leave it.
void SetChangeTime(const std::filesystem::path& folder, const timespec& time)
{
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

timespec SecondsFromNow(long seconds, long nanoseconds)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return {now.tv_sec + seconds, nanoseconds};
}

} // namespace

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
    // The form that writes into a string reused from open to open leaves nothing of a longer earlier path.
    std::string reused = "/an/earlier/and/much/longer/path/than/any/of/these";
    for (const Case& c : cases) {
        EXPECT_EQ(FromNativePath(c.native), c.engine);
        EXPECT_EQ(ToNativePath(c.engine, false), c.native);
        EXPECT_TRUE(ToNativePathAsWritten(c.engine, reused));
        EXPECT_EQ(reused, c.native);
    }
    EXPECT_EQ(ToNativePath(L"Z:", false), "/");
    EXPECT_EQ(ToNativePath(L"z:/a", false), "/a");
    EXPECT_EQ(ToNativePath(L"\\\\?\\Z:\\long\\path", false), "/long/path");
    EXPECT_EQ(ToNativePath(L"\\\\?\\UNC\\server\\share", false), "//server/share");
    // Unresolved assigns and foreign drives never reach the system.
    EXPECT_EQ(ToNativePath(L"nosuch:x\\y"), "");
    EXPECT_EQ(ToNativePath(L"C:\\x"), "");
    EXPECT_FALSE(ToNativePathAsWritten(L"nosuch:x\\y", reused));
    EXPECT_EQ(reused, "");
    EXPECT_EQ(ToNativePath(L"dir\\a:b", false), "dir/a:b");
}

// What a box or the log shows: the system's own form of a path, written as it is (no case resolved), its
// closing separator kept; a text that names no path of the system stays as it is.
TEST(NativePath, ShownPathsAreTheSystemsOwnForm)
{
    const struct {
        std::wstring engine;
        std::wstring shown;
    } cases[] = {
        {L"Z:\\home\\u\\.local\\share\\Quillfen Games\\SPY2\\", L"/home/u/.local/share/Quillfen Games/SPY2/"},
        {L"Z:\\NoSuchFolder\\Player.save", L"/NoSuchFolder/Player.save"},
        {L"z:/a", L"/a"},
        {L"Z:\\", L"/"},
        {L"\\\\?\\Z:\\long\\path", L"/long/path"},
        {L"Z:\\t\u00e9st\\\u0416", L"/t\u00e9st/\u0416"},
        {L"userappdata:Quillfen Games\\SPY2\\", L"userappdata:Quillfen Games\\SPY2\\"},
        {L"C:\\x", L"C:\\x"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownPath(c.engine), c.shown);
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
    EXPECT_EQ(ToNativePath(engineRoot + L"\\gamedata\\text\\main.strings"), root + "/GameData/text/main.strings");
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

TEST(NativePath, NamesAddedAfterAMissAreFound)
{
    // Folders changed long ago, so their listings are trusted until they change again.
    QorvTest::TempDir dir;
    dir.Write("GameData/keep.txt", "k");
    dir.Write("GameData/KEEP.txt", "K");
    const std::string root = dir.Path().string();
    const std::wstring engineRoot = FromNativePath(root);
    SetChangeTime(dir.Path() / "GameData", SecondsFromNow(-60, 123));
    SetChangeTime(dir.Path(), SecondsFromNow(-60, 456));

    for (int pass = 0; pass < 2; ++pass) { // the second pass answers from what the first one kept
        EXPECT_EQ(ToNativePath(engineRoot + L"\\gamedata\\Images\\Pic.png"), root + "/GameData/Images/Pic.png");
        EXPECT_EQ(ToNativePath(engineRoot + L"\\gamedata\\NEW.txt"), root + "/GameData/NEW.txt");
        EXPECT_EQ(ToNativePath(engineRoot + L"\\gamedata\\keep.txt"), root + "/GameData/keep.txt");
    }
    dir.Write("GameData/images/pic.PNG", "p");
    dir.Write("GameData/New.TXT", "n");
    EXPECT_EQ(ToNativePath(engineRoot + L"\\gamedata\\Images\\Pic.png"), root + "/GameData/images/pic.PNG");
    EXPECT_EQ(ToNativePath(engineRoot + L"\\gamedata\\NEW.txt"), root + "/GameData/New.TXT");
    // A name added to a folder that was itself found without regard to case.
    dir.Write("GameData/images/Second.png", "s");
    EXPECT_EQ(ToNativePath(engineRoot + L"\\GAMEDATA\\IMAGES\\second.PNG"), root + "/GameData/images/Second.png");
}

TEST(NativePath, NamesAddedWithinTheFolderChangeTimeAreFound)
{
    // A change in the same tick as the listing leaves the change time as it was: until the time has
    // settled, a miss looks again. Times ahead of the clock never settle; whole seconds settle late.
    struct Case {
        const char* name;
        timespec changed;
    };
    const Case cases[] = {
        {"ahead of the clock", SecondsFromNow(3600, 987654321)},
        {"whole second just gone", SecondsFromNow(-1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QorvTest::TempDir dir;
        dir.Write("Data/keep.txt", "k");
        const std::string root = dir.Path().string();
        const std::wstring data = FromNativePath(root) + L"\\data";
        SetChangeTime(dir.Path() / "Data", c.changed);

        EXPECT_EQ(ToNativePath(data + L"\\LATE.TXT"), root + "/Data/LATE.TXT");
        EXPECT_EQ(ToNativePath(data + L"\\Sub\\X.TXT"), root + "/Data/Sub/X.TXT");
        dir.Write("Data/late.txt", "l");
        dir.Write("Data/sub/x.txt", "x");
        SetChangeTime(dir.Path() / "Data", c.changed);
        EXPECT_EQ(ToNativePath(data + L"\\LATE.TXT"), root + "/Data/late.txt");
        EXPECT_EQ(ToNativePath(data + L"\\Sub\\X.TXT"), root + "/Data/sub/x.txt");
    }
}

TEST(NativePath, RemovedAndRenamedNamesResolveAgain)
{
    QorvTest::TempDir dir;
    dir.Write("A/b/File.txt", "1");
    const std::filesystem::path& root = dir.Path();
    const std::wstring engineRoot = FromNativePath(root.string());
    SetChangeTime(root / "A/b", SecondsFromNow(-60, 1));
    SetChangeTime(root / "A", SecondsFromNow(-60, 2));
    SetChangeTime(root, SecondsFromNow(-60, 3));
    const std::wstring wanted = engineRoot + L"\\a\\B\\FILE.TXT";
    EXPECT_EQ(ToNativePath(wanted), root.string() + "/A/b/File.txt");

    // The file goes: kept as written; it comes back in another case: found again.
    std::filesystem::remove(root / "A/b/File.txt");
    EXPECT_EQ(ToNativePath(wanted), root.string() + "/A/b/FILE.TXT");
    dir.Write("A/b/file.Txt", "2");
    EXPECT_EQ(ToNativePath(wanted), root.string() + "/A/b/file.Txt");

    // The folder on the way is renamed and another takes its name in another case.
    std::filesystem::rename(root / "A/b", root / "A/old");
    EXPECT_EQ(ToNativePath(wanted), root.string() + "/A/B/FILE.TXT");
    dir.Write("A/B/File.TXT", "3");
    EXPECT_EQ(ToNativePath(wanted), root.string() + "/A/B/File.TXT");

    // The top folder is replaced by one of another case.
    std::filesystem::rename(root / "A", root / "gone");
    dir.Write("a/bB/file.txt", "4");
    EXPECT_EQ(ToNativePath(wanted), root.string() + "/a/B/FILE.TXT");
    std::filesystem::rename(root / "a/bB", root / "a/b");
    EXPECT_EQ(ToNativePath(wanted), root.string() + "/a/b/file.txt");
}

TEST(NativePath, ThreadsResolveWhileTheFolderChanges)
{
    QorvTest::TempDir dir;
    constexpr int kFiles = 20;
    for (int i = 0; i < kFiles; ++i)
        dir.Write("Data/Sub/File" + std::to_string(i) + ".txt", "x");
    const std::string root = dir.Path().string();
    const std::wstring engineRoot = FromNativePath(root);

    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const int i = (round + t) % kFiles;
                const std::wstring number = std::to_wstring(i);
                if (ToNativePath(engineRoot + L"\\DATA\\sub\\file" + number + L".TXT") !=
                        root + "/Data/Sub/File" + std::to_string(i) + ".txt" ||
                    ToNativePath(engineRoot + L"\\data\\Missing" + number + L"\\x") !=
                        root + "/Data/Missing" + std::to_string(i) + "/x")
                    ++wrong[t];
            }
        });
    }
    for (int i = 0; i < 50; ++i) { // new names keep changing both folders while the threads look
        dir.Write("Data/new" + std::to_string(i) + ".txt", "n");
        dir.Write("Data/Sub/new" + std::to_string(i) + ".txt", "n");
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
