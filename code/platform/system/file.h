#pragma once
// Files and folders of the system. Every path is in the engine's form (see native_path.h) and is
// resolved without regard to case. Opening a file for writing never follows a symbolic link at its
// name. Any thread; one File object is used by one thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::Platform {

// A UTC calendar time, whole seconds.
struct FileTime {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
};

struct FileStat {
    bool isDir = false;
    bool readOnly = false; // no write permission
    bool hidden = false;   // the name begins with '.'
    bool isLink = false;   // a symbolic link (the other fields describe its target)
    std::uint64_t size = 0;
    FileTime created;      // birth time where the file system keeps it, else the last change
    FileTime accessed;
    FileTime written;
};

struct FindEntry {
    std::wstring name;
    FileStat stat;
};

// An open file. Transfers name their offset; there is no file pointer. Closed on destruction.
class File {
public:
    enum class Disposition {
        CreateAlways,     // create, replacing (emptying) an existing file
        CreateNew,        // create; fail when it exists
        OpenAlways,       // open, creating when missing
        OpenExisting,     // open; fail when missing
        TruncateExisting, // open and empty; fail when missing
    };

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    bool Open(const std::wstring& path, bool read, bool write, Disposition disposition);
    bool IsOpen() const { return mFd >= 0; }
    bool Close();

    // Move count bytes at the offset, retrying partial transfers; moved gets the bytes transferred
    // either way. A read stops early at the end of the file and is still true (moved tells how far it
    // got); false only when the system refuses a transfer.
    bool ReadAt(void* buffer, std::uint32_t count, std::uint64_t offset, std::uint32_t& moved);
    bool WriteAt(const void* buffer, std::uint32_t count, std::uint64_t offset, std::uint32_t& moved);
    bool Size(std::uint64_t& size) const;
    // The device and file number: equal for every name (link, other spelling) of one file.
    bool Identity(std::uint64_t& device, std::uint64_t& inode) const;

private:
    friend class MappedFile;
    int mFd = -1;
    mutable std::int64_t mOpenSize = -1; // size seen at open, until first asked or written; -1 none
};

// A read-only view of the whole of an open file, kept after the file is closed until Unmap or
// destruction. Nothing else may shrink the file while it is mapped: its vanished pages would fault.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    // Maps the file's current bytes; false, with nothing mapped, for a closed or empty file or when the
    // system refuses (the caller reads the file instead).
    bool Map(const File& file);
    void Unmap();
    bool IsMapped() const { return mData != nullptr; }
    const std::uint8_t* GetData() const { return mData; }
    std::uint64_t GetSize() const { return mSize; }

private:
    const std::uint8_t* mData = nullptr;
    std::uint64_t mSize = 0;
};

// False when nothing exists at the path.
bool Stat(const std::wstring& path, FileStat& stat);
// True when the name itself is a symbolic link, also one whose target is missing.
bool IsSymbolicLink(const std::wstring& path);
// The entries of a folder whose names match a Windows-style wildcard (* and ?, without regard to
// case; "*.*" matches every name). "." and ".." are never listed. False when the folder cannot be read.
bool Find(const std::wstring& folder, const std::wstring& mask, std::vector<FindEntry>& entries);

enum class CreateDirResult { Created, AlreadyExists, Failed };
CreateDirResult CreateDir(const std::wstring& path);
// Creates the folder and every missing folder above it (user-only access, as the user's base folders
// are made on a fresh account); the result is that of the last level.
CreateDirResult CreateDirWithParents(const std::wstring& path);
// Removes one empty folder.
bool RemoveDir(const std::wstring& path);
bool DeleteFile(const std::wstring& path);
// Renames a file or folder (a link as itself) to a name in the same file system; false, changing
// nothing, when something already exists at the destination.
bool MoveNoReplace(const std::wstring& source, const std::wstring& destination);
// Clears or sets the write permission.
bool SetReadOnly(const std::wstring& path, bool readOnly);
// Copies the bytes (and the permission bits) into a new file beside the destination, then renames it
// into place, so a failed copy never leaves a half-written destination.
bool CopyFile(const std::wstring& source, const std::wstring& destination, bool failIfExists);
// Replaces the file at the path with the bytes: they go into a temporary file of a unique name in the
// same folder (created exclusively, never through a link), reach the disk and are renamed over the path.
// A reader sees the old file or the new one whole, also while other threads or processes write it; a
// link at the path is replaced, not followed. False, with the old file untouched, when any step fails.
bool ReplaceFile(const std::wstring& path, const void* bytes, std::size_t count);
// Removes from the folder the temporary files that copies and replacements left when their process was
// killed; those of writes still running are kept. ReplaceFile and CopyFile do this for their folder.
void RemoveStaleTemporaryFiles(const std::wstring& folder);

} // namespace Qorv::Platform
