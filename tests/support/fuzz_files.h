#pragma once
// The files of a fuzz input, written and removed under a path of the file-system core without waiting
// for the disk (the file system's own writes wait for it, to keep saves whole). Main thread.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_path.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace QorvTest {

// The native name of a path of the file-system core, empty when it names no folder of the disk.
inline std::string NativeInputPath(const Qorv::aFileSystem::aPath& path)
{
    const Qorv::aFileSystem::aFSCore* core = Qorv::aFileSystem::aFSCore::GetInstance();
    const std::wstring resolved = core ? core->ResolveAssigns(path, false) : std::wstring();
    return resolved.empty() ? std::string() : Qorv::Platform::ToNativePath(resolved);
}

// Writes an input's file plainly: the file system's own writes wait for the disk to keep saves whole,
// which would cost a fuzz run most of its time. False when it could not be written.
inline bool WriteInputFile(const Qorv::aFileSystem::aPath& path, const void* bytes, std::size_t size)
{
    const std::string native = NativeInputPath(path);
    if (native.empty()) return false;
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    out.close();
    return static_cast<bool>(out);
}

inline void RemoveInputFile(const Qorv::aFileSystem::aPath& path)
{
    const std::string native = NativeInputPath(path);
    std::error_code error;
    if (!native.empty()) std::filesystem::remove(native, error);
}

} // namespace QorvTest
