// For fuzz targets whose reader takes a path: a file-system core made once, and the input written to a
// file of the given name in "temp:" for each run. One thread.
#pragma once
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace QorvFuzz {

// The path of the written file, or an empty path when it could not be written.
inline Qorv::aFileSystem::aPath WriteSideFile(const wchar_t* name, const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    if (!Qorv::aFileSystem::aFSCore::GetInstance()) {
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
    }
    const Qorv::aFileSystem::aPath path(std::wstring(L"temp:") + name);
    if (!Qorv::aFileSystem::aFileSys::WriteWholeFile(path, data, static_cast<std::uint32_t>(size)))
        return {};
    return path;
}

} // namespace QorvFuzz
