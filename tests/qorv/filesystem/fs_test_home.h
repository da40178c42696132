#pragma once
// A file-system core over a temporary "home" (QORV_HOME) whose system folders lie below it
// (QORV_FOLDER_ROOT), with helpers to write real files and to name them in the engine's path form.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace QorvTest {

class FsTestHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(mTemp.Path() / "home");
        std::filesystem::create_directories(mTemp.Path() / "sys");
        ::setenv("QORV_HOME", (mTemp.Path() / "home").c_str(), 1);
        ::setenv("QORV_FOLDER_ROOT", (mTemp.Path() / "sys").c_str(), 1);
        mCore = std::make_unique<Qorv::aFileSystem::aFSCore>();
        mCore->Init();
    }
    void TearDown() override
    {
        mCore.reset();
        ::unsetenv("QORV_HOME");
        ::unsetenv("QORV_FOLDER_ROOT");
        Qorv::Platform::ClearPathCaseCache();
    }

    // Writes a real file below the temporary folder.
    void Put(const std::string& relative, std::string_view bytes = "x") const { mTemp.Write(relative, bytes); }
    bool Exists(const std::string& relative) const { return mTemp.Exists(relative); }
    // The engine's form ("Z:\tmp\...") of a path below the temporary folder.
    std::wstring Engine(const std::string& relative) const
    {
        return Qorv::Platform::FromNativePath((mTemp.Path() / relative).string());
    }
    std::string ReadAll(const Qorv::aFileSystem::aPath& path) const
    {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t size = 0;
        if (!Qorv::aFileSystem::aFileSys::ReadWholeFile(path, bytes, size)) return "<unreadable>";
        return std::string(reinterpret_cast<const char*>(bytes.get()), size);
    }

    TempDir mTemp;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> mCore;
};

} // namespace QorvTest
