#pragma once
// A whole file in a shared byte buffer with its path. Copies share the buffer.
#include "qorv/filesystem/a_file_sys_plugin.h"
#include "qorv/filesystem/a_path.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Qorv::aFileSystem {

class aMemFile {
public:
    aMemFile() = default;
    aMemFile(const aMemFile&) = default;
    aMemFile& operator=(const aMemFile&) = default;
    virtual ~aMemFile() = default;

    // What is known of an open file before its bytes are read.
    struct OpenFacts {
        std::uint64_t size = 0;
        bool hasId = false; // a file of the disk
        FileId id;
    };
    // Says whether the file is read; it logs its own reason for a refusal.
    using ReadCheck = std::function<bool(const OpenFacts&)>;

    // Reads the whole file through the file system; logs and returns false on failure, also for a file of
    // 4 GiB or more, which is refused before anything is read.
    virtual bool Load(const aPath& path);
    // Load, with the check asked after the open and before the read; false when it refuses.
    bool LoadChecked(const aPath& path, const ReadCheck& check);
    // Writes the buffer to the file (created or replaced).
    virtual bool Save(const aPath& path);
    virtual const aPath& GetPath() const { return mPath; }
    // A new uninitialised buffer of that size; the path is kept.
    virtual std::uint8_t* Allocate(std::uint32_t size);
    virtual std::uint32_t GetSize() const { return mSize; }
    virtual bool IsEmpty() const { return !mData && mSize == 0; }
    virtual std::uint8_t* GetData() const { return mData.get(); }
    virtual void Close();

    // The buffer itself, for holders that outlive this object.
    const std::shared_ptr<std::uint8_t[]>& GetSharedData() const { return mData; }

private:
    aPath mPath;
    std::shared_ptr<std::uint8_t[]> mData;
    std::uint32_t mSize = 0;
    FileHandlePtr mHandle;
};

} // namespace Qorv::aFileSystem
