// Feeds arbitrary bytes to the zip container reader as a whole ".pak": the directory is read, the tree
// searched and walked, and every entry opened, all against the container's own bytes.
#include "qorv/filesystem/a_zip_plugin.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using Qorv::aFileSystem::PathList;
using Qorv::aFileSystem::TZipFile;

namespace {

void Walk(const TZipFile::TDirMap& map, std::uint32_t size, const TZipFile::Reader& read, int depth)
{
    for (const auto& [name, entry] : map) {
        if (!entry.isFolder) {
            TZipFile::EntryData data;
            std::wstring problem;
            if (TZipFile::ReadEntry(entry, size, read, data, problem) && data.data && data.size > 0) {
                volatile std::uint8_t sink = data.data[data.size - 1];
                (void)sink;
            }
        }
        if (entry.children && depth < TZipFile::kMaxDepth + 1)
            Walk(*entry.children, size, read, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    const auto containerSize = static_cast<std::uint32_t>(size);
    const TZipFile::Reader read = [&](std::uint32_t offset, void* buffer, std::uint32_t count) {
        if (static_cast<std::uint64_t>(offset) + count > containerSize)
            return false;
        std::memcpy(buffer, bytes + offset, count);
        return true;
    };

    TZipFile zip;
    std::wstring problem;
    if (!zip.ReadDirectory(containerSize, read, problem))
        return 0;
    Walk(*zip.GetRoot(), containerSize, read, 0);

    PathList found;
    zip.Search(Qorv::aFileSystem::aPath(), L"*", false, false, &found, nullptr);
    zip.Search(Qorv::aFileSystem::aPath(), L"*.{png|txt}", true, false, &found, nullptr);
    for (const auto& path : found)
        zip.Lookup(path);
    return 0;
}
