#pragma once
// Read-only zip ".pak" containers mounted under a prefix such as "gamedata:". Each container's
// directory is read once into a case-insensitive tree; a deflated entry is inflated whole when it is
// opened, a stored one is read in place from the container on each read. A container in a system
// folder is also mapped into memory, so entries are copied and inflated straight from its bytes; any
// other container, or one the system will not map, is read through the file system. Every size and
// offset the container gives is checked against the container's own bytes, and CRC-32s are verified.
#include "qorv/filesystem/a_file_sys_plugin.h"
#include "qorv/filesystem/a_path.h"

#include "platform/system/file.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Qorv::aFileSystem {

class TZipFile {
public:
    struct NameLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };

    struct TZipContentData;
    using TDirMap = std::map<std::wstring, TZipContentData, NameLess>;

    struct TZipContentData {
        std::uint32_t compressedSize = 0;
        std::uint32_t uncompressedSize = 0;
        std::uint32_t localHeaderOffset = 0;
        std::uint32_t crc = 0;
        bool isFolder = false; // uncompressed size 0 (a folder record, an empty file), or a folder no record names
        std::shared_ptr<TDirMap> children; // null until an entry is placed inside
    };

    // Reads count bytes at an offset of the container; false when they are not all there.
    using Reader = std::function<bool(std::uint32_t offset, void* buffer, std::uint32_t count)>;

    // The limits of a directory tree: deeper names and trees with more nodes are refused.
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxNodes = 1u << 20;

    // Reads the container's directory through the file system. False, and the container is not
    // usable, when the file is missing or is not a sound container; nothing is logged then.
    bool Open(const aPath& container, const std::wstring& mountPrefix);
    // Reads a directory from a container of the given size; on failure the reason is in problem. Every
    // record with a usable name is placed, wherever its header and data lie (a read finds out); a name
    // that could reach outside the container is passed over, logged only when the directory is accepted.
    bool ReadDirectory(std::uint32_t containerSize, const Reader& read, std::wstring& problem);

    // Tests the resolved text of a path against the resolved prefix; relative gets the rest.
    bool Match(const std::wstring& resolvedText, aPath& relative) const;
    const TZipContentData* Lookup(const aPath& relative) const;

    struct EntryData {
        std::uint32_t size = 0;
        std::uint32_t dataOffset = 0;       // stored entries: where the bytes start in the container
        std::shared_ptr<std::uint8_t[]> data; // deflated entries: the inflated bytes
        bool failed = false;                // found but unreadable (logged): it does not open
    };
    // Opens and reads an entry through the file system. False when the path names no entry.
    bool OpenEntry(const aPath& relative, EntryData& out) const;
    // Checks an entry's local header and data and inflates it; false with the reason in problem.
    // containerBytes, when the whole container is in memory, is inflated from in place.
    static bool ReadEntry(const TZipContentData& entry, std::uint32_t containerSize, const Reader& read,
                          EntryData& out, std::wstring& problem, const std::uint8_t* containerBytes = nullptr);

    // The non-folder (files) or folder entries of the relative folder whose names match the masks.
    void Search(const aPath& relativeFolder, const std::wstring& masks, bool folders, bool fullPaths,
                PathList* paths, FileInfoList* infos) const;

    std::uint32_t GetEntryCount() const { return mEntryCount; }
    const aPath& GetContainerPath() const { return mContainerPath; }
    const std::wstring& GetMountPrefix() const { return mMountPrefix; }
    std::uint32_t GetContainerSize() const { return mContainerSize; }
    // Reads bytes of the container at an offset, from its mapping or through the file system; crc, when
    // given, gets the CRC-32 of the bytes read.
    bool ReadAt(std::uint32_t offset, void* buffer, std::uint32_t count, std::uint32_t* crc = nullptr) const;
    // The container's bytes while it is mapped and still whole on disk, else null.
    const std::uint8_t* GetMappedBytes() const;
    const std::shared_ptr<TDirMap>& GetRoot() const { return mRoot; }

private:
    // False when the tree would grow past kMaxNodes.
    bool Place(const aPath& name, const TZipContentData& data, bool isFolder, std::size_t& nodes);
    void MapContainer();

    std::shared_ptr<TDirMap> mRoot;
    std::wstring mMountPrefix;
    std::wstring mResolvedPrefix;
    std::uint32_t mEntryCount = 0;
    std::uint32_t mContainerSize = 0;
    aPath mContainerPath;
    // The container stays open while it is mounted: every read is positional, so loading threads share
    // the handle without a lock, and no read pays for opening the file again.
    FileHandlePtr mHandle;
    // The container's system file inside mHandle, when it has one, and its mapping.
    const Platform::File* mFile = nullptr;
    Platform::MappedFile mMap;
};

class aFileSysZipPlugin : public aFileSysPlugin {
public:
    // An open entry. A found entry that cannot be read does not open.
    class MemUnZip : public FileHandle {
    public:
        MemUnZip(int ownerType, std::shared_ptr<const TZipFile> container, const TZipFile::TZipContentData& entry,
                 TZipFile::EntryData data);
        bool IsOwnedBy(int type) const override { return type == mOwnerType; }
        std::shared_ptr<std::uint8_t[]> GetWholeData() const override { return mData; }

        std::uint32_t GetSize() const { return mSize; }
        // Reads from the position on. The read that takes a stored entry's last byte fails (logged) when
        // the entry's CRC-32 does not match. One thread at a time per handle.
        bool Read(void* buffer, std::uint32_t count, std::uint32_t& position) const;

    private:
        bool EntryCrcMatches() const;

        std::uint32_t mSize;
        std::shared_ptr<const TZipFile> mContainer; // reads a stored entry in place
        std::uint32_t mDataOffset;
        std::shared_ptr<std::uint8_t[]> mData;    // inflated bytes; null for a stored entry
        std::uint32_t mCrc;
        // The CRC-32 of a stored entry's bytes 0 to mChecked, taken as they are read.
        mutable std::uint32_t mChecked = 0;
        mutable std::uint32_t mRunningCrc = 0;
    };

    aFileSysZipPlugin() : aFileSysPlugin(kPluginTypeZip) {}

    const wchar_t* GetName() const override { return L"filesys_zip"; }
    bool OpenRead(const aPath& path, FileHandlePtr& handle, int mode, std::uint32_t access) override;
    bool Close(FileHandlePtr& handle) override;
    bool GetSize(const FileHandlePtr& handle, std::uint64_t& size) override;
    bool Read(const FileHandlePtr& handle, void* buffer, std::uint32_t count, std::uint32_t& position) override;
    bool IsFileExist(const aPath& path) override;
    bool FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths) override;
    bool FindFilesInfo(const aPath& folder, FileInfoList& files, const std::wstring& masks,
                       bool fullPaths) override;
    bool CopyFile(const aPath& source, const aPath& destination, bool failIfExists) override;
    bool FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks, bool fullPaths) override;
    bool IsDirExist(const aPath& path) override;
    bool AddContainer(const std::wstring& prefix, const aPath& source) override;
    int GetType() const override { return kPluginTypeZip; }

    const std::list<std::shared_ptr<TZipFile>>& GetContainers() const { return mContainers; }

private:
    // Calls visit(container, relative path) for each container the path matches, in mount order,
    // until it returns true.
    bool ForEachMatch(const aPath& path,
                      const std::function<bool(const std::shared_ptr<TZipFile>&, const aPath&)>& visit) const;
    bool Search(const aPath& folder, const std::wstring& masks, bool folders, bool fullPaths, PathList* paths,
                FileInfoList* infos) const;

    std::list<std::shared_ptr<TZipFile>> mContainers;
};

} // namespace Qorv::aFileSystem
