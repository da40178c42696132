// Feeds arbitrary bytes as a ".pak" mounted through the file system, as the game mounts its data: a
// fresh core for each input, the container added under "gamedata:", its folders searched down to a
// bounded depth and every file found read whole and by a second open.
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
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
        std::uint32_t size = 0;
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
    Qorv::aFileSystem::aFSCore core;
    core.Init();
    const aPath pak(L"temp:qorv-pak-fuzz-" + std::to_wstring(getpid()) + L".pak");
    if (aFileSys::WriteWholeFile(pak, data, static_cast<std::uint32_t>(size))) {
        core.SetAssign(L"gamedata", aPath(L"temp:qorv-pak-fuzz-none"));
        if (aFileSys::AddContainer(L"gamedata:", pak)) Walk(aPath(L"gamedata:"), 8);
        aFileSys::DeleteFile(pak);
    }
    core.Shutdown();
    return 0;
}
