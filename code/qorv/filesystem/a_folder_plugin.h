#pragma once
// The real-folder plugin ("filesys_win32", type 1): every operation runs on the system's files after
// the path's assign is resolved.
#include "qorv/filesystem/a_file_sys_plugin.h"

#include "platform/system/file.h"

#include <string>
#include <vector>

namespace Qorv::aFileSystem {

class aFileSysWin32Plugin : public aFileSysPlugin {
public:
    // An open system file. Also served by the virtual-folder plugin, which opens through this one.
    class Win32Handle : public FileHandle {
    public:
        explicit Win32Handle(int ownerType) : FileHandle(ownerType) {}
        bool IsOwnedBy(int type) const override
        {
            return type == mOwnerType || type == kPluginTypeVirtualFolders;
        }
        bool GetFileId(FileId& id) const override { return file.Identity(id.device, id.inode); }
        Platform::File file;
    };

    aFileSysWin32Plugin() : aFileSysPlugin(kPluginTypeFolders) {}

    const wchar_t* GetName() const override { return L"filesys_win32"; }
    bool OpenWrite(const aPath& path, FileHandlePtr& handle, int disposition, std::uint32_t attributes) override;
    bool OpenRead(const aPath& path, FileHandlePtr& handle, int mode, std::uint32_t access) override;
    bool Close(FileHandlePtr& handle) override;
    bool GetSize(const FileHandlePtr& handle, std::uint64_t& size) override;
    // Transfer up to count bytes and grow the position by the bytes actually moved. A read that meets
    // the end of the file is still true (the caller checks the position); false only when the system
    // refuses a transfer.
    bool Read(const FileHandlePtr& handle, void* buffer, std::uint32_t count, std::uint32_t& position) override;
    bool Write(const FileHandlePtr& handle, const void* buffer, std::uint32_t count,
               std::uint32_t& position) override;
    bool IsFileExist(const aPath& path) override;
    bool DeleteFile(const aPath& path) override;
    bool FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths) override;
    bool FindFilesInfo(const aPath& folder, FileInfoList& files, const std::wstring& masks, bool fullPaths) override;
    bool CopyFile(const aPath& source, const aPath& destination, bool failIfExists) override;
    bool MoveAside(const aPath& source, const aPath& destination) override;
    bool CheckFileExist(const aPath& path) override;
    bool CreateDir(const aPath& path) override;
    bool RemoveDir(const aPath& path) override;
    bool FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks, bool fullPaths) override;
    bool IsDirExist(const aPath& path) override;
    bool FindFilesRecursive(const aPath& folder, const std::wstring& masks, PathList* files,
                            PathList* folders) override;
    bool SetCurrentDir(const aPath& path) override;
    bool GetCurrentDir(aPath& path) override;
    bool GetAppPath(aPath& path, bool withFileName) override;
    bool SetSystemAssigns(AssignMap& assigns, const SystemFolderNames& names) override;

protected:
    enum class FindMode { Files, Folders };
    // The search behind every listing operation; either list may be null.
    bool FindEntries(const aPath& folder, const std::wstring& masks, FindMode mode, PathList* paths,
                     FileInfoList* infos, bool fullPaths);
    // The path's text with its assign resolved, as the system sees it.
    static std::wstring SystemPath(const aPath& path);
    // The handle when this plugin serves it and it holds an open file, else null.
    Win32Handle* Served(const FileHandlePtr& handle) const;
};

} // namespace Qorv::aFileSystem
