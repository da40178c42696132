#pragma once
// The stateless facade of the file system. Every operation takes the core's instance (false without
// one) and runs the plugins in id order: virtual folders, real folders, containers.
#include "qorv/filesystem/a_file_sys_plugin.h"
#include "qorv/filesystem/a_path.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv::aFileSystem {

class aFileSys {
public:
    // First plugin that succeeds.
    static bool OpenWrite(const aPath& path, FileHandlePtr& handle, int disposition, std::uint32_t attributes);
    static bool OpenRead(const aPath& path, FileHandlePtr& handle, int mode, std::uint32_t access);
    static bool Close(FileHandlePtr& handle);
    static bool GetSize(const FileHandlePtr& handle, std::uint64_t& size);
    static bool Read(const FileHandlePtr& handle, void* buffer, std::uint32_t count, std::uint32_t& position);
    static bool Write(const FileHandlePtr& handle, const void* buffer, std::uint32_t count,
                      std::uint32_t& position);
    static bool IsFileExist(const aPath& path);
    static bool DeleteFile(const aPath& path);
    static bool CreateDir(const aPath& path);
    static bool IsDirExist(const aPath& path);
    static bool SetSystemAssigns(AssignMap& assigns, const SystemFolderNames& names);
    // Mounts a real folder (virtual-folder plugin) or a ".pak" container (zip plugin) under a prefix.
    static bool AddContainer(const std::wstring& prefix, const aPath& source);

    // Every plugin adds what it finds (no duplicates); the result is IsDirExist of the folder.
    static bool FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths);
    static bool FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks, bool fullPaths);

    // Whole files.
    static bool WriteWholeFile(const aPath& path, const void* bytes, std::uint32_t count);
    // On success the caller owns the buffer (null for an empty file); a file of 4 GiB or more is not read.
    static bool ReadWholeFile(const aPath& path, std::unique_ptr<std::uint8_t[]>& bytes, std::uint32_t& count);
    static bool GetFileSize(const aPath& path, std::uint64_t& size);
    // Renames a file or folder of a real folder to a new name; false when that name is taken.
    static bool MoveAside(const aPath& source, const aPath& destination);
    // A real-file copy in the temporary folder; out is in assign form ("temp:name").
    static bool GetTempFileCopy(const aPath& path, aPath& out, bool failIfExists);
    // The path as this system's user writes it ("/home/u/x.save"), for boxes and the log: its assigns
    // resolved; a path that resolves to no folder of the system keeps its own text.
    static std::wstring ShownPath(const aPath& path);
};

} // namespace Qorv::aFileSystem
