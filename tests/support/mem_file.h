#pragma once
// A memory file holding the given bytes, for the loaders that read from a file. No bytes leave the
// file without data.
#include "qorv/filesystem/a_mem_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace QorvTest {

// A memory file that names a file, as the resource manager passes one to a reader (a picture's bytes
// make a texture only when its file has a path).
class NamedMemFile : public Qorv::aFileSystem::aMemFile {
public:
    NamedMemFile(const wchar_t* name, const void* data, std::size_t size) : mName(name)
    {
        if (size) std::memcpy(Allocate(static_cast<std::uint32_t>(size)), data, size);
    }
    const Qorv::aFileSystem::aPath& GetPath() const override { return mName; }

private:
    Qorv::aFileSystem::aPath mName;
};

inline Qorv::aFileSystem::aMemFile MemFileOf(const void* data, std::size_t size)
{
    Qorv::aFileSystem::aMemFile file;
    if (size) std::memcpy(file.Allocate(static_cast<std::uint32_t>(size)), data, size);
    return file;
}

inline Qorv::aFileSystem::aMemFile MemFileOf(const std::string& bytes)
{
    return MemFileOf(bytes.data(), bytes.size());
}

inline Qorv::aFileSystem::aMemFile MemFileOf(const std::vector<std::uint8_t>& bytes)
{
    return MemFileOf(bytes.data(), bytes.size());
}

} // namespace QorvTest
