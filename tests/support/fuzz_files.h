#pragma once
// The files of a fuzz input, written and removed under a path of the file-system core without waiting
// for the disk (the file system's own writes wait for it, to keep saves whole). Main thread.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_path.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

namespace QorvTest {

// A file-system core made once when the process has none of its own (a libFuzzer run).
inline void EnsureFileCore()
{
    static std::unique_ptr<Qorv::aFileSystem::aFSCore> ownCore;
    if (!Qorv::aFileSystem::aFSCore::GetInstance()) {
        ownCore = std::make_unique<Qorv::aFileSystem::aFSCore>();
        ownCore->Init();
    }
}

// The native name of a path of the file-system core, empty when it names no folder of the disk.
inline std::string NativeInputPath(const Qorv::aFileSystem::aPath& path)
{
    const Qorv::aFileSystem::aFSCore* core = Qorv::aFileSystem::aFSCore::GetInstance();
    const std::wstring resolved = core ? core->ResolveAssigns(path, false) : std::wstring();
    return resolved.empty() ? std::string() : Qorv::Platform::ToNativePath(resolved);
}

// Writes an input's file plainly: the file system's own writes wait for the disk to keep saves whole,
// which would cost a fuzz run most of its time. A file that cannot be written (its folder missing, as
// "temp:" under redirected user folders) ends the process: a target that read nothing would pass.
inline bool WriteInputFile(const Qorv::aFileSystem::aPath& path, const void* bytes, std::size_t size)
{
    const std::string native = NativeInputPath(path);
    std::ofstream out;
    if (!native.empty()) {
        out.open(native, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        out.close();
    }
    if (native.empty() || !out) {
        std::fprintf(stderr, "fuzz set-up: the input file \"%s\" (%ls) cannot be written\n", native.c_str(),
                     path.GetText(true).c_str());
        std::abort();
    }
    return true;
}

inline void RemoveInputFile(const Qorv::aFileSystem::aPath& path)
{
    const std::string native = NativeInputPath(path);
    std::error_code error;
    if (!native.empty()) std::filesystem::remove(native, error);
}

// The input cut at its first two zero bytes into three files of the given names in `folder` (each file
// the whole input when it has no zero byte).
inline bool WriteInputAtZeros(const std::wstring& folder, const std::uint8_t* data, std::size_t size,
                              const std::array<const wchar_t*, 3>& names)
{
    const std::uint8_t* end = data + size;
    const std::uint8_t* first = std::find(data, end, std::uint8_t{0});
    const std::uint8_t* second = first == end ? end : std::find(first + 1, end, std::uint8_t{0});
    using Parts = std::array<std::pair<const std::uint8_t*, const std::uint8_t*>, 3>;
    const std::uint8_t* third = second == end ? end : second + 1;
    const Parts parts = first == end ? Parts{{{data, end}, {data, end}, {data, end}}}
                                     : Parts{{{data, first}, {first + 1, second}, {third, end}}};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!WriteInputFile(Qorv::aFileSystem::aPath(folder + names[i]), parts[i].first,
                            static_cast<std::size_t>(parts[i].second - parts[i].first)))
            return false;
    return true;
}

// A piece of the input as the file's bytes; no file where the input has no such piece.
inline void PutInputFile(const Qorv::aFileSystem::aPath& path, const std::string* bytes)
{
    if (bytes)
        WriteInputFile(path, bytes->data(), bytes->size());
    else
        RemoveInputFile(path);
}

} // namespace QorvTest
