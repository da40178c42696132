#pragma once
// The virtual-folder plugin ("filesys_vfld", type 3): further real folders mounted over a prefix
// ("gamedata:"), asked in the order they were added, before the prefix's own folder.
#include "qorv/filesystem/a_folder_plugin.h"

#include <string>
#include <vector>

namespace Qorv::aFileSystem {

class aFileSysVFldPlugin : public aFileSysWin32Plugin {
public:
    struct VirtualFolder {
        std::wstring prefix;               // the resolved mount prefix, ending in a backslash
        std::vector<std::wstring> folders; // resolved added folders, each ending in a backslash
    };

    aFileSysVFldPlugin() { mType = kPluginTypeVirtualFolders; }

    const wchar_t* GetName() const override { return L"filesys_vfld"; }
    bool OpenWrite(const aPath& path, FileHandlePtr& handle, int disposition, std::uint32_t attributes) override;
    bool OpenRead(const aPath& path, FileHandlePtr& handle, int mode, std::uint32_t access) override;
    bool IsFileExist(const aPath& path) override;
    bool DeleteFile(const aPath& path) override;
    bool FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths) override;
    bool FindFilesInfo(const aPath& folder, FileInfoList& files, const std::wstring& masks, bool fullPaths) override;
    bool CopyFile(const aPath& source, const aPath& destination, bool failIfExists) override;
    bool CheckFileExist(const aPath& path) override;
    bool CreateDir(const aPath& path) override;
    bool RemoveDir(const aPath& path) override;
    bool FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks, bool fullPaths) override;
    bool IsDirExist(const aPath& path) override;
    bool FindFilesRecursive(const aPath& folder, const std::wstring& masks, PathList* files,
                            PathList* folders) override;
    // Adds an existing real folder under the prefix; false when it is already there.
    bool AddContainer(const std::wstring& prefix, const aPath& folder) override;

    const std::vector<VirtualFolder>& GetVirtualFolders() const { return mFolders; }

private:
    // The real paths the path stands for, one per added folder of the first matching prefix.
    std::vector<aPath> Map(const aPath& path) const;
    template <class Operation>
    bool FirstMapped(const aPath& path, Operation operation) const;

    std::vector<VirtualFolder> mFolders;
};

} // namespace Qorv::aFileSystem
