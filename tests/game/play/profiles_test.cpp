// The players' profiles as the program keeps them across runs on one account.
#include "support/play/play_driver.h"

#include "qorv/serialize/a_serialize_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder of "profiles.dat" below the driver's user folders; empty when there is none.
fs::path UserDataFolder(const QorvTest::PlayDriver& driver)
{
    for (const auto& entry : fs::recursive_directory_iterator(driver.Folder()))
        if (entry.path().filename() == "profiles.dat") return entry.path().parent_path();
    return {};
}

std::string ProfileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(PlayProfiles, FirstRunCreatesAPlayerASecondComesAndGoesWithoutTouchingTheFirstsSaves)
{
    QorvTest::PlayDriver driver;
    QorvTest::PlayResult result = driver.Run(QorvTest::PlayScript::FromFile("profiles_first_run.play"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    const fs::path folder = UserDataFolder(driver);
    ASSERT_FALSE(folder.empty());

    // Ann's saved games; the second player's name would share "Ann_auto.save" under a lossy encoding.
    Put(folder / "Ann.save", "main");
    Put(folder / "Ann_auto.save", "auto");
    result = driver.Run(QorvTest::PlayScript::FromFile("profiles_second_player.play"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(ProfileBytes(folder / "Ann_auto.save"), "auto");
}

TEST(PlayProfiles, ADamagedFileIsKeptAsideAndNeverWrittenOver)
{
    QorvTest::PlayDriver driver;
    QorvTest::PlayResult result = driver.Run(QorvTest::PlayScript::FromFile("profiles_first_run.play"));
    ASSERT_TRUE(result.failures.empty()) << result.Report();
    const fs::path folder = UserDataFolder(driver);
    ASSERT_FALSE(folder.empty());

    std::string damaged = ProfileBytes(folder / "profiles.dat");
    damaged[damaged.size() / 2] ^= 0x5A; // the check sum no longer matches
    Put(folder / "profiles.dat", damaged);
    result = driver.Run(QorvTest::PlayScript::FromFile("profiles_damaged.play"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(ProfileBytes(folder / "profiles.damaged.dat"), damaged);

    // Damaged again: the first copy stays as it was, the second gets a name of its own.
    Put(folder / "profiles.dat", "not an archive");
    result = driver.Run(QorvTest::PlayScript::FromFile("profiles_damaged.play"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(ProfileBytes(folder / "profiles.damaged.dat"), damaged);
    EXPECT_EQ(ProfileBytes(folder / "profiles.damaged2.dat"), "not an archive");
    // The log names the copy as the system writes its path.
    EXPECT_NE(result.log.find("The damaged profiles file was kept as \"" + (folder / "profiles.damaged2.dat").string() +
                              "\"."),
              std::string::npos)
        << result.log;

    // Larger than any profiles file could be: not read, set aside whole, the player told.
    const std::uintmax_t oversized = Qorv::aSerialize::aSerializeArchive::kMaxFileSize + 1u;
    Put(folder / "profiles.dat", "");
    fs::resize_file(folder / "profiles.dat", oversized); // sparse: no disk space taken
    result = driver.Run(QorvTest::PlayScript::FromFile("profiles_damaged.play"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_NE(result.log.find("The file \"" + (folder / "profiles.dat").string() +
                              "\" is larger than 67108864 bytes; it is not read."),
              std::string::npos)
        << result.log;
    EXPECT_EQ(fs::file_size(folder / "profiles.damaged3.dat"), oversized);
    EXPECT_LT(fs::file_size(folder / "profiles.dat"), 4096u);
}

} // namespace
