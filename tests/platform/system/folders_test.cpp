/*
 * Checks which engine path each folder index gives under different environment variables, and how
 * the working folder is read and changed. The variables are redirected through a guard object that
 * puts them back when the test ends, so one test's settings do not reach the next. Expected paths
 * are built as system paths and passed through FromNativePath, so both sides are compared in drive
 * Z form.
 */
#include "platform/system/folders.h"

#include "platform/system/native_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>
#include <string>

using namespace Qorv::Platform;

namespace {

// Sets environment variables for one test and restores them after.
class ScopedEnv {
public:
    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        // The old value is copied before the change, because setenv may invalidate the pointer
        // from getenv. An empty optional marks a variable that did not exist, as distinct from one
        // set to an empty string.
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value.c_str(), 1);
    }
    void Unset(const char* name)
    {
        const char* old = std::getenv(name);
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // Undone newest first, so a variable changed twice, like QORV_HOME below, ends with the
        // value it had before the first change.
        for (auto it = mSaved.rbegin(); it != mSaved.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

} // namespace

TEST(Folders, HomeIsTheExecutableFolderUnlessRedirected)
{
    ScopedEnv env;
    env.Unset("QORV_HOME");
    const std::wstring exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.substr(0, 3), L"Z:\\");
    EXPECT_EQ(SystemFolder(kFolderAppExe), exe);
    // Holds only while the test binary is named platform_system_tests.
    EXPECT_EQ(SystemFolder(kFolderHome) + L"\\platform_system_tests", exe);

    QorvTest::TempDir dir;
    // The trailing slash is deliberate: the folder must come back without it.
    env.Set("QORV_HOME", dir.Path().string() + "/");
    EXPECT_EQ(SystemFolder(kFolderHome), FromNativePath(dir.Path().string()));
    EXPECT_EQ(SystemFolder(-1), L"");
    EXPECT_EQ(SystemFolder(kSystemFolderCount), L"");
}

TEST(Folders, XdgLocationsAndTheTestRoot)
{
    QorvTest::TempDir dir;
    const std::string root = dir.Path().string();
    ScopedEnv env;
    // Must be absent here, since it overrides the locations below, as the end of this test shows.
    env.Unset("QORV_FOLDER_ROOT");
    env.Set("HOME", root + "/me");
    env.Set("XDG_DATA_HOME", root + "/data");
    env.Set("XDG_CONFIG_HOME", root + "/config");
    env.Set("TMPDIR", root + "/tmp");
    // Pictures and desktop are left out on purpose: they fall back to $HOME and $HOME/Desktop.
    dir.Write("config/user-dirs.dirs", "# comment\nXDG_MUSIC_DIR=\"$HOME/Tunes\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n");

    struct Case {
        int index;
        std::string native;
    };
    const Case cases[] = {
        {kFolderTemp, root + "/tmp"},
        {kFolderUserProf, root + "/data"},
        {kFolderUserAppData, root + "/data"},
        {kFolderUserMusic, root + "/me/Tunes"},
        {kFolderUserDocs, "/srv/docs"},
        {kFolderUserPictures, root + "/me"},
        {kFolderUserDesktop, root + "/me/Desktop"},
        {kFolderUserStart, root + "/data/applications"},
        {kFolderUserProgs, root + "/data/applications"},
        {kFolderAllDocs, root + "/data/all-users"},
        {kFolderAllAppData, root + "/data/all-users"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemFolder(c.index), FromNativePath(c.native)) << c.index;

    env.Set("QORV_FOLDER_ROOT", root + "/sys");
    EXPECT_EQ(SystemFolder(kFolderTemp), FromNativePath(root + "/sys/temp"));
    EXPECT_EQ(SystemFolder(kFolderAllAppData), FromNativePath(root + "/sys/allappdata"));
    EXPECT_EQ(SystemFolder(kFolderAppExe), ExecutablePath());
}

TEST(Folders, CurrentFolderCanBeChanged)
{
    QorvTest::TempDir dir;
    const std::wstring before = CurrentDir();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(SetCurrentDir(FromNativePath(dir.Path().string())));
    // The working folder is reported with symbolic links resolved, so the expected path is made
    // canonical too.
    EXPECT_EQ(CurrentDir(), FromNativePath(std::filesystem::canonical(dir.Path()).string()));
    EXPECT_FALSE(SetCurrentDir(L"Z:\\no\\such\\folder"));
    EXPECT_TRUE(SetCurrentDir(before));
}
