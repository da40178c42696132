// Feeds arbitrary bytes as a ".pak" mounted through the file system, as the game mounts its data: a
// fresh core for each input, the container added under "gamedata:", its folders searched down to a
// bounded depth and every file found read whole and by a second open.
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using Qorv::aFileSystem::aFileSys;
using Qorv::aFileSystem::aPath;
using Qorv::aFileSystem::PathList;

namespace {

void Walk(const aPath& folder, int depth)
{
    PathList files;
    aFileSys::FindFiles(folder, files, L"*.*", true);
    for (const aPath& file : files) {
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t count = 0;
        aFileSys::ReadWholeFile(file, bytes, count);
        std::uint64_t size = 0;
        aFileSys::GetFileSize(file, size);
    }
    if (depth == 0) return;
    PathList folders;
    aFileSys::FindFolders(folder, folders, L"*.*", true);
    for (const aPath& child : folders)
        Walk(child, depth - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Written plainly (the file system's own writes wait for the disk), once a run.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qorv-pak-fuzz-" + std::to_string(getpid()) + ".pak");
    static const int removal = std::atexit([] { std::filesystem::remove(file); });
    (void)removal;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return 0;
    }
    std::wstring enginePath = L"Z:";
    for (char c : file.string()) enginePath += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    core.SetAssign(L"gamedata", aPath(L"temp:qorv-pak-fuzz-none"));
    if (aFileSys::AddContainer(L"gamedata:", aPath(enginePath))) Walk(aPath(L"gamedata:"), 8);
    core.Shutdown();
    return 0;
}
