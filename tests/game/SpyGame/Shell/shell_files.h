#pragma once
// A file-system core over a temporary home (QORV_HOME) with "gamedata:" on its "GameData" folder and a
// capturing log: the set-up of the shell's file-reading tests.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace QorvTest {

class ShellFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(mTemp.Path() / "home" / "GameData");
        std::filesystem::create_directories(mTemp.Path() / "folders");
        ::setenv("QORV_HOME", (mTemp.Path() / "home").c_str(), 1);
        ::setenv("QORV_FOLDER_ROOT", (mTemp.Path() / "folders").c_str(), 1);
        mCore = std::make_unique<Qorv::aFileSystem::aFSCore>();
        mCore->Init();
        mCore->SetAssign(L"gamedata", Qorv::aFileSystem::aPath(L"home:GameData"));
    }
    void TearDown() override
    {
        mCore->Shutdown();
        mCore.reset();
        ::unsetenv("QORV_HOME");
        ::unsetenv("QORV_FOLDER_ROOT");
        Qorv::Platform::ClearPathCaseCache();
    }

    // Writes a file below the home folder ("GameData/quest_engine.ini").
    void PutHome(const std::string& relative, const std::string& text) const { mTemp.Write("home/" + relative, text); }

    CaptureLog mLog;
    TempDir mTemp;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> mCore;
};

} // namespace QorvTest
