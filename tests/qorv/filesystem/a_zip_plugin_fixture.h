#pragma once
// A file-system core over a temporary folder, with "gamedata" assigned to its "GameData" folder, and
// ".pak" files made with the system zip tool.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace QorvTest {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mCore.reset();
        mCore = std::make_unique<Qorv::aFileSystem::aFSCore>();
        mCore->Init();
        std::filesystem::create_directories(mTemp.Path() / "GameData");
        mCore->SetAssign(L"gamedata", Qorv::aFileSystem::aPath(EnginePath("GameData")));
    }
    void TearDown() override
    {
        mCore->Shutdown();
        Qorv::Platform::ClearPathCaseCache();
    }

    // The engine's form ("Z:\tmp\...") of a path below the temporary folder.
    std::wstring EnginePath(const std::string& relative) const
    {
        return Qorv::Platform::FromNativePath((mTemp.Path() / relative).string());
    }

    // Zips the content of a folder below the temporary folder into a ".pak" there, with a zip level
    // option such as "-0" or "-9". The tool runs without a shell, in the folder.
    void Zip(const std::string& folder, const std::string& pak, const std::string& level) const
    {
        const std::string from = (mTemp.Path() / folder).string();
        const std::string to = (mTemp.Path() / pak).string();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(from.c_str()) == 0)
                execlp("zip", "zip", "-q", "-r", "-X", level.c_str(), to.c_str(), ".", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "zip " << level << " " << to;
    }

    std::string ReadWhole(const std::wstring& path) const
    {
        Qorv::aFileSystem::aMemFile file;
        if (!file.Load(Qorv::aFileSystem::aPath(path)) || file.GetSize() == 0)
            return {};
        return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    }

    TempDir mTemp;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> mCore;
};

} // namespace QorvTest
