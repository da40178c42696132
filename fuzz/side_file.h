// For fuzz targets whose reader takes a path or a named memory file: a file-system core made once, the
// input written to a file of the given name in "temp:" for each run, or held in a memory file of that name. One thread.
#pragma once
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "support/fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace QorvFuzz {

// The input as a memory file of the given name, as the resource manager passes one to a reader.
class NamedMemFile : public Qorv::aFileSystem::aMemFile {
public:
    NamedMemFile(const wchar_t* name, const std::uint8_t* data, std::size_t size) : mName(name)
    {
        if (size) std::memcpy(Allocate(static_cast<std::uint32_t>(size)), data, size);
    }
    const Qorv::aFileSystem::aPath& GetPath() const override { return mName; }

private:
    Qorv::aFileSystem::aPath mName;
};

// The path of the written file, or an empty path when it could not be written.
inline Qorv::aFileSystem::aPath WriteSideFile(const wchar_t* name, const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    if (!Qorv::aFileSystem::aFSCore::GetInstance()) {
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
    }
    const Qorv::aFileSystem::aPath path(std::wstring(L"temp:") + name);
    if (!QorvTest::WriteInputFile(path, data, size))
        return {};
    return path;
}

} // namespace QorvFuzz
