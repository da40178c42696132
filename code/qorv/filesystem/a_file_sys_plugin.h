#pragma once
// The plugin interface of the file system, its open-file handles and found-file records. The core
// (aFSCore) owns one plugin of each registered kind and asks them in id order; every operation of the
// base class refuses (returns false).
#include "qorv/filesystem/a_path.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Qorv::aFileSystem {

// Plugin types (GetType) and the owner types of their handles.
constexpr int kPluginTypeBase = 0;
constexpr int kPluginTypeFolders = 1;
constexpr int kPluginTypeZip = 2;
constexpr int kPluginTypeVirtualFolders = 3;

// File attribute bits (OpenWrite's attributes, FileInfo::attributes).
constexpr std::uint32_t kAttrArchive = 0x01;
constexpr std::uint32_t kAttrEncrypted = 0x02;
constexpr std::uint32_t kAttrHidden = 0x04;
constexpr std::uint32_t kAttrNormal = 0x08;
constexpr std::uint32_t kAttrReadOnly = 0x10;
constexpr std::uint32_t kAttrSystem = 0x20;
constexpr std::uint32_t kAttrTemporary = 0x40;

// OpenRead modes.
constexpr int kOpenAlways = 0;       // open, creating the file when missing
constexpr int kOpenExisting = 1;     // open an existing file
constexpr int kTruncateExisting = 2; // open an existing file and empty it
// OpenRead access bits.
constexpr std::uint32_t kAccessRead = 1;
constexpr std::uint32_t kAccessWrite = 2;
// OpenWrite dispositions.
constexpr int kCreateAlways = 0; // create, replacing an existing file
constexpr int kCreateNew = 1;    // create only when the file does not exist

// A UTC time as the file system stores it, without milliseconds.
struct FileTimeStamp {
    std::uint16_t year = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    bool operator==(const FileTimeStamp&) const = default;
};

// One found file.
struct FileInfo {
    aPath path;                   // name or full path, as the search was asked
    std::uint32_t attributes = 0; // kAttr* bits
    FileTimeStamp created;
    FileTimeStamp accessed;
    FileTimeStamp written;
    std::uint64_t size = 0;

    bool operator==(const FileInfo& other) const;
};

// What identifies a file of the disk whatever name reaches it (a link, another spelling).
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileId&) const = default;
};

// An open file. Each plugin derives its own handle; a plugin serves only the handles it owns.
class FileHandle {
public:
    explicit FileHandle(int ownerType) : mOwnerType(ownerType) {}
    virtual ~FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    virtual bool IsOwnedBy(int type) const { return type == mOwnerType; }
    int GetOwnerType() const { return mOwnerType; }
    // The whole file, already in memory and handed over without a copy (an inflated container entry);
    // null when the handle reads from elsewhere.
    virtual std::shared_ptr<std::uint8_t[]> GetWholeData() const { return nullptr; }
    // The identity of a file of the disk; false for one that has none (a container's entry).
    virtual bool GetFileId(FileId&) const { return false; }

protected:
    int mOwnerType;
};

using FileHandlePtr = std::shared_ptr<FileHandle>;
using PathList = std::list<aPath>;
using FileInfoList = std::list<FileInfo>;

// Assign names compared without regard to case.
struct AssignNameLess {
    using is_transparent = void; // assigns are looked up by a part of a path's text, without a copy
    bool operator()(std::wstring_view a, std::wstring_view b) const;
};
using AssignMap = std::map<std::wstring, aPath, AssignNameLess>;
using SystemFolderNames = std::map<int, std::wstring>;

class aFileSysPlugin {
public:
    explicit aFileSysPlugin(int type = kPluginTypeBase) : mType(type) {}
    virtual ~aFileSysPlugin() = default;
    aFileSysPlugin(const aFileSysPlugin&) = delete;
    aFileSysPlugin& operator=(const aFileSysPlugin&) = delete;

    virtual const wchar_t* GetName() const { return L"filesys_plugin"; }

    // Files. Positions are 32-bit byte counts, sizes 64-bit; Read and Write transfer at the position
    // given and advance it by the bytes moved; a short transfer (the end of the file) is not a failure,
    // the caller checks the position. A transfer never moves the position past 0xFFFFFFFF: one that
    // would is cut there, as at the end of the file.
    virtual bool OpenWrite(const aPath& path, FileHandlePtr& handle, int disposition, std::uint32_t attributes);
    virtual bool OpenRead(const aPath& path, FileHandlePtr& handle, int mode, std::uint32_t access);
    virtual bool Close(FileHandlePtr& handle); // resets the handle on success
    virtual bool GetSize(const FileHandlePtr& handle, std::uint64_t& size);
    virtual bool Read(const FileHandlePtr& handle, void* buffer, std::uint32_t count, std::uint32_t& position);
    virtual bool Write(const FileHandlePtr& handle, const void* buffer, std::uint32_t count,
                       std::uint32_t& position);
    virtual bool IsFileExist(const aPath& path);
    virtual bool DeleteFile(const aPath& path);

    // Searches append only entries that are not in the list yet; masks are separated by '|'.
    virtual bool FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths);
    virtual bool FindFilesInfo(const aPath& folder, FileInfoList& files, const std::wstring& masks,
                               bool fullPaths);
    virtual bool CopyFile(const aPath& source, const aPath& destination, bool failIfExists);
    // Renames a file or folder; false when the destination exists.
    virtual bool MoveAside(const aPath& source, const aPath& destination);
    virtual bool CheckFileExist(const aPath& path);
    virtual bool CreateDir(const aPath& path);
    virtual bool RemoveDir(const aPath& path);
    virtual bool FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks, bool fullPaths);
    virtual bool IsDirExist(const aPath& path);
    // Either list may be null.
    virtual bool FindFilesRecursive(const aPath& folder, const std::wstring& masks, PathList* files,
                                    PathList* folders);
    virtual bool SetCurrentDir(const aPath& path);
    virtual bool GetCurrentDir(aPath& path);
    virtual bool GetAppPath(aPath& path, bool withFileName);
    virtual bool SetSystemAssigns(AssignMap& assigns, const SystemFolderNames& names);
    // Mounts a folder or a container under a prefix such as "gamedata:".
    virtual bool AddContainer(const std::wstring& prefix, const aPath& source);

    virtual int GetType() const { return mType; }

protected:
    int mType;
};

using PluginCreator = std::shared_ptr<aFileSysPlugin> (*)();

// The creators the core registers, each defined beside its plugin.
std::shared_ptr<aFileSysPlugin> CreateVFldPlugin();  // "filesys_vfld"
std::shared_ptr<aFileSysPlugin> CreateWin32Plugin(); // "filesys_win32"
std::shared_ptr<aFileSysPlugin> CreateZipPlugin();   // "filesys_zip", in a_zip_plugin.cpp

} // namespace Qorv::aFileSystem
