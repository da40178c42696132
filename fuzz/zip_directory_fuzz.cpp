// Feeds arbitrary bytes to the zip container reader as a whole ".pak": the directory is read, the tree
// searched and walked, and every entry opened, all against the container's own bytes. Each entry is read
// twice, through the reader and inflated in place from the bytes, and both reads must agree.
#include "qorv/filesystem/a_zip_plugin.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string>

using Qorv::aFileSystem::PathList;
using Qorv::aFileSystem::TZipFile;

namespace {

void Check(bool same)
{
    if (!same)
        std::abort();
}

void Walk(const TZipFile::TDirMap& map, const std::uint8_t* bytes, std::uint32_t size, const TZipFile::Reader& read,
          int depth)
{
    for (const auto& [name, entry] : map) {
        if (!entry.isFolder) {
            TZipFile::EntryData streamed;
            TZipFile::EntryData inPlace;
            std::wstring streamedProblem;
            std::wstring inPlaceProblem;
            const bool streamedRead = TZipFile::ReadEntry(entry, size, read, streamed, streamedProblem);
            const bool inPlaceRead = TZipFile::ReadEntry(entry, size, read, inPlace, inPlaceProblem, bytes);
            Check(streamedRead == inPlaceRead && streamedProblem == inPlaceProblem);
            if (inPlaceRead) {
                Check(streamed.size == inPlace.size && streamed.dataOffset == inPlace.dataOffset &&
                      !streamed.data == !inPlace.data);
                // Deflated entries carry their own bytes; stored ones are read where they lie.
                const std::uint8_t* data = inPlace.data ? inPlace.data.get() : bytes + inPlace.dataOffset;
                if (inPlace.data)
                    Check(std::memcmp(streamed.data.get(), inPlace.data.get(), inPlace.size) == 0);
                if (inPlace.size > 0) {
                    volatile std::uint8_t sink = data[inPlace.size - 1];
                    (void)sink;
                }
            }
        }
        if (entry.children && depth < TZipFile::kMaxDepth + 1)
            Walk(*entry.children, bytes, size, read, depth + 1);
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
    Walk(*zip.GetRoot(), bytes, containerSize, read, 0);

    PathList found;
    zip.Search(Qorv::aFileSystem::aPath(), L"*", false, false, &found, nullptr);
    zip.Search(Qorv::aFileSystem::aPath(), L"*.{png|txt}", true, false, &found, nullptr);
    for (const auto& path : found)
        zip.Lookup(path);
    return 0;
}
