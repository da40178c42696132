#pragma once
// A file-system core over a temporary folder, with "gamedata" assigned to its "GameData" folder, and
// ".pak" files made with the system zip tool.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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
    // option such as "-0" or "-9".
    void Zip(const std::string& folder, const std::string& pak, const std::string& level) const
    {
        const std::string command = "cd '" + (mTemp.Path() / folder).string() + "' && zip -q -r -X " + level +
                                    " '" + (mTemp.Path() / pak).string() + "' .";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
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
