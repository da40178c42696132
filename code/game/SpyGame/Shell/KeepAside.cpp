#include "game/SpyGame/Shell/KeepAside.h"

#include "qorv/filesystem/a_file_sys.h"

namespace {

// How many names are tried before giving up.
constexpr int kAsideNames = 100;

} // namespace

std::wstring KeepAside(const std::wstring& path, const std::function<std::wstring(int)>& nameOf)
{
    using Qorv::aFileSystem::aFileSys;
    using Qorv::aFileSystem::aPath;
    for (int n = 1; n <= kAsideNames; ++n) {
        const std::wstring aside = nameOf(n);
        if (aFileSys::IsFileExist(aPath(aside)) || aFileSys::IsDirExist(aPath(aside))) continue;
        if (aFileSys::MoveAside(aPath(path), aPath(aside))) return aside;
        // Taken between the look and the move, or the folder cannot be written.
        if (!aFileSys::IsFileExist(aPath(aside)) && !aFileSys::IsDirExist(aPath(aside))) break;
    }
    return {};
}
