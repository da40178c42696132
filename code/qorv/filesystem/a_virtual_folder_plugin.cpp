/*
 * Answers file operations on a mounted prefix by rewriting the path onto real folders and running
 * the inherited disk operation there. The operations go through FirstMapped, which takes the
 * candidates from Map in the order their folders were added and stops at the first one that
 * succeeds. AddContainer fills mFolders. Both it and Map compare text that went through
 * ResolvedText, so mount prefixes and requested paths have the same form.
 */
#include "qorv/filesystem/a_virtual_folder_plugin.h"

#include "platform/system/text.h"
#include "qorv/filesystem/a_fs_core.h"

#include <string_view>

namespace Qorv::aFileSystem {

namespace {

// Resolved text without the long-path prefix, so prefixes and paths compare whatever their length.
std::wstring ResolvedText(const aPath& path)
{
    const aFSCore* core = aFSCore::GetInstance();
    std::wstring text = core ? core->ResolveAssigns(path, true) : path.GetText(true);
    const std::wstring_view longPrefix(aPath::kLongPrefix);
    const std::wstring_view longUnc(aPath::kLongUncPrefix);
    // The long UNC prefix begins with the plain long-path prefix as well. Cutting off just that
    // shorter part would leave a broken network path, so such text is kept whole.
    if (text.starts_with(longPrefix) && !text.starts_with(longUnc)) text.erase(0, longPrefix.size());
    return text;
}

void EndWithSeparator(std::wstring& text)
{
    if (text.empty() || text.back() != aPath::kSeparator) text += aPath::kSeparator;
}

bool HeadEquals(const std::wstring& text, const std::wstring& head)
{
    return text.size() >= head.size() &&
           Platform::CompareNoCase(std::wstring_view(text).substr(0, head.size()), head) == 0;
}

} // namespace

std::shared_ptr<aFileSysPlugin> CreateVFldPlugin()
{
    return std::make_shared<aFileSysVFldPlugin>();
}

std::vector<aPath> aFileSysVFldPlugin::Map(const aPath& path) const
{
    std::vector<aPath> mapped;
    if (mFolders.empty() || path.IsEmpty()) return mapped;
    std::wstring text = ResolvedText(path);
    for (const VirtualFolder& folder : mFolders) {
        // The prefix ends in a separator: the mount folder written without it ("home:GameData") is not
        // mapped.
        if (!HeadEquals(text, folder.prefix)) continue;
        const std::wstring rest = text.substr(folder.prefix.size());
        for (const std::wstring& real : folder.folders)
            mapped.emplace_back(real + rest);
        break; // later virtual folders are not consulted
    }
    return mapped;
}

// A candidate that fails, for whatever reason, leads to the next one, and a path under no mount
// gives false. A deletion therefore stops after the first folder where it succeeds and leaves
// copies in later folders alone.
template <class Operation>
bool aFileSysVFldPlugin::FirstMapped(const aPath& path, Operation operation) const
{
    for (const aPath& real : Map(path))
        if (operation(real)) return true;
    return false;
}

bool aFileSysVFldPlugin::AddContainer(const std::wstring& prefix, const aPath& folder)
{
    // The qualified call asks the disk. Without the class name it would reach this class's own
    // override, which looks among the mounts instead.
    if (prefix.empty() || folder.IsEmpty() || !aFileSysWin32Plugin::IsDirExist(folder)) return false;
    std::wstring key = ResolvedText(aPath(prefix));
    EndWithSeparator(key);
    std::wstring real = ResolvedText(folder);
    EndWithSeparator(real);

    // Folders for one prefix must share one entry, because Map stops at the first prefix that
    // matches and would not reach a second.
    VirtualFolder* target = nullptr;
    for (VirtualFolder& each : mFolders)
        if (each.prefix.size() == key.size() && Platform::CompareNoCase(each.prefix, key) == 0) {
            target = &each;
            break;
        }
    if (!target) {
        // The pointer is taken after the push, which may move the vector's elements.
        mFolders.push_back(VirtualFolder{key, {}});
        target = &mFolders.back();
    }
    for (const std::wstring& existing : target->folders)
        if (Platform::CompareNoCase(existing, real) == 0) return false;
    target->folders.push_back(real);
    return true;
}

bool aFileSysVFldPlugin::OpenWrite(const aPath& path, FileHandlePtr& handle, int disposition,
                                   std::uint32_t attributes)
{
    // With a disposition that creates files, the first folder that accepts the open takes the
    // write, even when a later folder holds a file of that name.
    return FirstMapped(path, [&](const aPath& real) {
        return aFileSysWin32Plugin::OpenWrite(real, handle, disposition,
                                                                                     attributes);
    });
}

bool aFileSysVFldPlugin::OpenRead(const aPath& path, FileHandlePtr& handle, int mode, std::uint32_t access)
{
    return FirstMapped(path, [&](const aPath& real) {
        return aFileSysWin32Plugin::OpenRead(real, handle, mode, access);
    });
}

bool aFileSysVFldPlugin::IsFileExist(const aPath& path)
{
    return FirstMapped(path, [&](const aPath& real) { return aFileSysWin32Plugin::IsFileExist(real); });
}

bool aFileSysVFldPlugin::DeleteFile(const aPath& path)
{
    return FirstMapped(path, [&](const aPath& real) { return aFileSysWin32Plugin::DeleteFile(real); });
}

bool aFileSysVFldPlugin::FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths)
{
    // Results are not merged across folders: the first search that reports success ends the loop.
    return FirstMapped(folder, [&](const aPath& real) {
        return aFileSysWin32Plugin::FindFiles(real, files, masks, fullPaths);
    });
}

bool aFileSysVFldPlugin::FindFilesInfo(const aPath& folder, FileInfoList& files, const std::wstring& masks,
                                       bool fullPaths)
{
    return FirstMapped(folder, [&](const aPath& real) {
        return aFileSysWin32Plugin::FindFilesInfo(real, files, masks, fullPaths);
    });
}

bool aFileSysVFldPlugin::CopyFile(const aPath& source, const aPath& destination, bool failIfExists)
{
    // Mapping applies to the source alone; the destination goes to the base class as it was given.
    return FirstMapped(source, [&](const aPath& real) {
        return aFileSysWin32Plugin::CopyFile(real, destination, failIfExists);
    });
}

bool aFileSysVFldPlugin::CheckFileExist(const aPath& path)
{
    // The real-folder check on each mapped path (mapping the real path again would find nothing).
    return FirstMapped(path, [&](const aPath& real) { return aFileSysWin32Plugin::IsFileExist(real); });
}

bool aFileSysVFldPlugin::CreateDir(const aPath& path)
{
    return FirstMapped(path, [&](const aPath& real) { return aFileSysWin32Plugin::CreateDir(real); });
}

bool aFileSysVFldPlugin::RemoveDir(const aPath& path)
{
    return FirstMapped(path, [&](const aPath& real) { return aFileSysWin32Plugin::RemoveDir(real); });
}

bool aFileSysVFldPlugin::FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks,
                                     bool fullPaths)
{
    return FirstMapped(folder, [&](const aPath& real) {
        return aFileSysWin32Plugin::FindFolders(real, folders, masks, fullPaths);
    });
}

bool aFileSysVFldPlugin::IsDirExist(const aPath& path)
{
    return FirstMapped(path, [&](const aPath& real) { return aFileSysWin32Plugin::IsDirExist(real); });
}

bool aFileSysVFldPlugin::FindFilesRecursive(const aPath& folder, const std::wstring& masks, PathList* files,
                                            PathList* folders)
{
    return FirstMapped(folder, [&](const aPath& real) {
        return aFileSysWin32Plugin::FindFilesRecursive(real, masks, files, folders);
    });
}

} // namespace Qorv::aFileSystem
