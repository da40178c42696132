#pragma once
// A file-system core over a temporary folder, with "gamedata" assigned to its "GameData" folder, and
// ".pak" files made with the system zip tool or Python's zipfile.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>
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
        Run(folder, {"zip", "-q", "-r", "-X", level, (mTemp.Path() / pak).string(), "."});
    }

    // Writes a ".pak" below the temporary folder with Python's zipfile: each entry is a name (UTF-8)
    // and its text, stored or deflated.
    void PythonZip(const std::string& pak, const std::vector<std::pair<std::string, std::string>>& entries,
                   bool stored) const
    {
        std::vector<std::string> command = {
            "python3", "-c",
            "import sys, zipfile\n"
            "method = zipfile.ZIP_STORED if sys.argv[2] == 'stored' else zipfile.ZIP_DEFLATED\n"
            "with zipfile.ZipFile(sys.argv[1], 'w', method) as z:\n"
            "    for i in range(3, len(sys.argv), 2):\n"
            "        z.writestr(sys.argv[i], sys.argv[i + 1])\n",
            (mTemp.Path() / pak).string(), stored ? "stored" : "deflated"};
        for (const auto& [name, text] : entries) {
            command.push_back(name);
            command.push_back(text);
        }
        Run(".", command);
    }

    // Runs a program found on the PATH, in a folder below the temporary folder, without a shell.
    void Run(const std::string& folder, const std::vector<std::string>& command) const
    {
        const std::string where = (mTemp.Path() / folder).string();
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(where.c_str()) == 0)
                execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command[0] << " in " << where;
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
