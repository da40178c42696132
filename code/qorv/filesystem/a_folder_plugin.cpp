/*
 * Serves the files and folders of the disk. Each path is resolved through the core's assigns into
 * a system path and passed to the Platform functions; an opened file comes back as a handle that
 * the later calls accept only after Served has recognised it. The handle's user supplies the
 * position for every transfer. The file and folder searches share FindEntries, and the recursive
 * search and RemoveDir walk the tree with FindFolders. Full paths in results are built on the
 * folder as the caller wrote it, so an assign in it is kept.
 */
#include "qorv/filesystem/a_folder_plugin.h"

#include "platform/system/file.h"
#include "platform/system/folders.h"
#include "platform/system/text.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_unique_paths.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <typeinfo>

namespace Qorv::aFileSystem {

namespace {

// Creation dispositions as the Windows API numbers them, for values passed through unchanged.
bool DispositionFromSystemValue(int value, Platform::File::Disposition& out)
{
    using D = Platform::File::Disposition;
    // An unknown value returns false and leaves out as it was.
    switch (value) {
    case 1: out = D::CreateNew; return true;
    case 2: out = D::CreateAlways; return true;
    case 3: out = D::OpenExisting; return true;
    case 4: out = D::OpenAlways; return true;
    case 5: out = D::TruncateExisting; return true;
    default: return false;
    }
}

FileTimeStamp ToStamp(const Platform::FileTime& time)
{
    FileTimeStamp stamp;
    stamp.year = time.year;
    stamp.day = time.day;
    stamp.month = time.month;
    stamp.hour = time.hour;
    stamp.minute = time.minute;
    stamp.second = time.second;
    return stamp;
}

std::uint32_t ToAttributes(const Platform::FileStat& stat)
{
    std::uint32_t bits = 0;
    if (stat.readOnly) bits |= kAttrReadOnly;
    if (stat.hidden) bits |= kAttrHidden;
    // The normal bit stands only for the absence of the others: a hidden read-only file gives
    // 0x14, a plain one 0x08.
    return bits ? bits : kAttrNormal;
}

std::vector<std::wstring> SplitMasks(const std::wstring& masks)
{
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    // Empty pieces are dropped, so "*.ogg||*.wav" gives two masks and an empty text gives none,
    // which makes a search find nothing. The <= lets the last piece end the loop by moving start
    // past the size.
    while (start <= masks.size()) {
        std::size_t end = masks.find(L'|', start);
        if (end == std::wstring::npos) end = masks.size();
        if (end > start) pieces.push_back(masks.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace

std::shared_ptr<aFileSysPlugin> CreateWin32Plugin()
{
    return std::make_shared<aFileSysWin32Plugin>();
}

std::wstring aFileSysWin32Plugin::SystemPath(const aPath& path)
{
    const aFSCore* core = aFSCore::GetInstance();
    // Without a core the path's own text is used, assigns unresolved.
    return core ? core->ResolveAssigns(path, true) : path.GetText(true);
}

aFileSysWin32Plugin::Win32Handle* aFileSysWin32Plugin::Served(const FileHandlePtr& handle) const
{
    // The owner type is a number any handle class could carry, so the exact class is tested as
    // well before the cast.
    if (!handle || !handle->IsOwnedBy(GetType())) return nullptr;
    // Only this plugin makes handles of this exact class: a type check is enough, no cast search.
    const auto& served = *handle;
    auto* own = typeid(served) == typeid(Win32Handle) ? static_cast<Win32Handle*>(handle.get()) : nullptr;
    // A closed file is refused like a foreign one, so closing through a second copy of the pointer
    // returns false.
    return own && own->file.IsOpen() ? own : nullptr;
}

bool aFileSysWin32Plugin::OpenWrite(const aPath& path, FileHandlePtr& handle, int disposition,
                                    std::uint32_t attributes)
{
    Platform::File::Disposition how = Platform::File::Disposition::CreateAlways;
    // kCreateAlways is 0, which no system value uses, and keeps the preset. kCreateNew is 1 and
    // goes through the table, where 1 also means create new.
    if (disposition != kCreateAlways && !DispositionFromSystemValue(disposition, how)) return false;
    auto opened = std::make_shared<Win32Handle>(GetType());
    const std::wstring systemPath = SystemPath(path);
    // Opened for reading too, so the same handle can read back what was written.
    if (!opened->file.Open(systemPath, true, true, how)) return false;
    // Set once the file is open, since a file already marked read-only may refuse to be opened for
    // writing. The other attribute bits are not applied here.
    if (attributes & kAttrReadOnly) Platform::SetReadOnly(systemPath, true);
    // The caller's handle is replaced only now, so a failed open leaves it as it was.
    handle = std::move(opened);
    return true;
}

bool aFileSysWin32Plugin::OpenRead(const aPath& path, FileHandlePtr& handle, int mode, std::uint32_t access)
{
    using D = Platform::File::Disposition;
    D how = D::OpenExisting;
    // The interface's own modes 0 to 2 win over the system numbers: mode 1 opens an existing file
    // here, though in the table 1 means create new. Only 3, 4 and 5 can be taken from the table.
    switch (mode) {
    case kOpenAlways: how = D::OpenAlways; break;
    case kOpenExisting: how = D::OpenExisting; break;
    case kTruncateExisting: how = D::TruncateExisting; break;
    default:
        if (!DispositionFromSystemValue(mode, how)) return false;
    }
    auto opened = std::make_shared<Win32Handle>(GetType());
    if (!opened->file.Open(SystemPath(path), (access & kAccessRead) != 0, (access & kAccessWrite) != 0, how))
        return false;
    handle = std::move(opened);
    return true;
}

bool aFileSysWin32Plugin::Close(FileHandlePtr& handle)
{
    Win32Handle* own = Served(handle);
    // If the close fails the handle stays set and the caller still holds it.
    if (!own || !own->file.Close()) return false;
    handle.reset();
    return true;
}

bool aFileSysWin32Plugin::GetSize(const FileHandlePtr& handle, std::uint64_t& size)
{
    Win32Handle* own = Served(handle);
    return own && own->file.Size(size);
}

bool aFileSysWin32Plugin::Read(const FileHandlePtr& handle, void* buffer, std::uint32_t count,
                               std::uint32_t& position)
{
    Win32Handle* own = Served(handle);
    // A null buffer is accepted when there is nothing to transfer.
    if (!own || (!buffer && count)) return false;
    // The position holds 32 bits: a transfer stops at its last value, as at the end of a file, instead
    // of wrapping back to the start. A short transfer is still a success: the caller checks the position.
    const std::uint32_t allowed = std::min(count, std::numeric_limits<std::uint32_t>::max() - position);
    // At position 4294967290 a count of 10 is cut to 5, so the sum below ends at 4294967295 and
    // cannot wrap to 0.
    std::uint32_t moved = 0;
    const bool ok = own->file.ReadAt(buffer, allowed, position, moved);
    // Advanced even when the read failed, by whatever was moved before that.
    position += moved;
    return ok;
}

bool aFileSysWin32Plugin::Write(const FileHandlePtr& handle, const void* buffer, std::uint32_t count,
                                std::uint32_t& position)
{
    Win32Handle* own = Served(handle);
    if (!own || (!buffer && count)) return false;
    // The position holds 32 bits: a transfer stops at its last value, as at the end of a file, instead
    // of wrapping back to the start. A short transfer is still a success: the caller checks the position.
    const std::uint32_t allowed = std::min(count, std::numeric_limits<std::uint32_t>::max() - position);
    // At position 4294967295 nothing more is allowed, and the position stands still. A caller that
    // writes in a loop must stop when it no longer moves.
    std::uint32_t moved = 0;
    const bool ok = own->file.WriteAt(buffer, allowed, position, moved);
    position += moved;
    return ok;
}

bool aFileSysWin32Plugin::IsFileExist(const aPath& path)
{
    Platform::FileStat stat;
    // Whatever exists and is not a folder counts as a file.
    return !path.IsEmpty() && Platform::Stat(SystemPath(path), stat) && !stat.isDir;
}

bool aFileSysWin32Plugin::IsDirExist(const aPath& path)
{
    Platform::FileStat stat;
    return !path.IsEmpty() && Platform::Stat(SystemPath(path), stat) && stat.isDir;
}

bool aFileSysWin32Plugin::DeleteFile(const aPath& path)
{
    const std::wstring systemPath = SystemPath(path);
    // A link goes by itself: making it writable would change its target, which may lie anywhere.
    Platform::FileStat stat;
    if (Platform::Stat(systemPath, stat) && stat.isLink) return Platform::DeleteFile(systemPath);
    // The read-only mark goes first because it can block the deletion; if it cannot be cleared,
    // the file is not deleted.
    return Platform::SetReadOnly(systemPath, false) && Platform::DeleteFile(systemPath);
}

bool aFileSysWin32Plugin::FindEntries(const aPath& folder, const std::wstring& masks, FindMode mode,
                                      PathList* paths, FileInfoList* infos, bool fullPaths)
{
    if (!paths && !infos) return true;
    std::optional<UniquePaths> unique;
    // Built over the caller's list, so entries from earlier plugins count as present, and a file
    // matching two masks is added once.
    if (paths) unique.emplace(*paths);
    std::optional<UniqueInfos> uniqueInfos;
    if (infos) uniqueInfos.emplace(*infos);
    const aPath systemFolder(SystemPath(folder));
    for (const std::wstring& mask : SplitMasks(masks)) {
        // The mask may name sub-folders ("sub\*.png"): search where its last separator points.
        const std::wstring pattern = systemFolder.Combine(mask);
        // With the folder at "C:\data", the mask "sub\*.png" is searched as "*.png" in
        // "C:\data\sub".
        const std::size_t slash = pattern.find_last_of(L"\\/");
        const std::wstring where = slash == std::wstring::npos ? std::wstring() : pattern.substr(0, slash);
        const std::wstring match = slash == std::wstring::npos ? pattern : pattern.substr(slash + 1);

        std::vector<Platform::FindEntry> entries;
        // The result is not looked at: a folder that cannot be searched adds no entries, and the
        // next mask is tried.
        Platform::Find(where, match, entries);
        for (const Platform::FindEntry& entry : entries) {
            // One comparison serves both modes: folders are skipped in a file search, everything
            // else in a folder search.
            if (entry.stat.isDir != (mode == FindMode::Folders)) continue;
            const aPath found = fullPaths ? aPath(folder.Combine(entry.name)) : aPath(entry.name);
            if (found.IsEmpty()) continue; // a name the engine's paths cannot hold ('?', '|', ...)
            if (unique) unique->Add(found);
            if (infos) {
                FileInfo info;
                info.path = found;
                info.attributes = ToAttributes(entry.stat);
                info.created = ToStamp(entry.stat.created);
                info.accessed = ToStamp(entry.stat.accessed);
                info.written = ToStamp(entry.stat.written);
                info.size = entry.stat.size;
                uniqueInfos->Add(std::move(info));
            }
        }
    }
    return true;
}

bool aFileSysWin32Plugin::FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths)
{
    return FindEntries(folder, masks, FindMode::Files, &files, nullptr, fullPaths);
}

bool aFileSysWin32Plugin::FindFilesInfo(const aPath& folder, FileInfoList& files, const std::wstring& masks,
                                        bool fullPaths)
{
    return FindEntries(folder, masks, FindMode::Files, nullptr, &files, fullPaths);
}

bool aFileSysWin32Plugin::FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks,
                                      bool fullPaths)
{
    PathList names;
    // The bare names are collected first and given their final form below, so that duplicates are
    // judged in the form the caller's list holds.
    FindEntries(folder, masks, FindMode::Folders, &names, nullptr, false);
    UniquePaths unique(folders);
    for (aPath& name : names) {
        if (!fullPaths) {
            unique.Add(std::move(name));
            continue;
        }
        aPath full(folder);
        full.Append(name);
        unique.Add(std::move(full));
    }
    return true;
}

bool aFileSysWin32Plugin::FindFilesRecursive(const aPath& folder, const std::wstring& masks, PathList* files,
                                             PathList* folders)
{
    // The list is both queue and result. Add appends the folders found to it while the loop below
    // runs, which a std::list allows without invalidating the iterator. With a and b in the folder
    // and c in a, it grows to folder, a, b, c.
    PathList walk{folder};
    UniquePaths unique(walk);
    std::vector<aPath> links; // listed but not entered: a link to a parent would never end
    for (auto it = walk.begin(); it != walk.end(); ++it) {
        if (std::find(links.begin(), links.end(), *it) != links.end()) continue;
        PathList below;
        aFileSysWin32Plugin::FindFolders(*it, below, L"*", true);
        for (aPath& sub : below) {
            Platform::FileStat stat;
            if (Platform::Stat(SystemPath(sub), stat) && stat.isLink) links.push_back(sub);
            unique.Add(std::move(sub));
        }
    }
    // Files are searched only after the walk is complete, so the list no longer changes while it
    // is read here.
    if (files)
        for (const aPath& each : walk)
            FindEntries(each, masks, FindMode::Files, files, nullptr, true);
    // The starting folder itself comes first in what is appended.
    if (folders) folders->insert(folders->end(), walk.begin(), walk.end());
    return true;
}

bool aFileSysWin32Plugin::RemoveDir(const aPath& path)
{
    // Works in stages: collect the tree, remove links, delete files, then remove folders. A
    // failure in a later stage returns false at once, and what was already deleted stays deleted.
    std::vector<aPath> walk{path};
    std::vector<aPath> links;
    // Walked by index because push_back may move the vector's elements. Parents are always stored
    // before their sub-folders, which the reverse loops below depend on.
    for (std::size_t i = 0; i < walk.size(); ++i) {
        PathList below;
        aFileSysWin32Plugin::FindFolders(walk[i], below, L"*.*", true);
        for (aPath& sub : below) {
            Platform::FileStat stat;
            if (Platform::Stat(SystemPath(sub), stat) && stat.isLink)
                links.push_back(std::move(sub)); // removed as a link, its target is left alone
            else if (std::find(walk.begin(), walk.end(), sub) == walk.end())
                walk.push_back(std::move(sub));
        }
    }
    // Links must go before the folders that hold them, since a folder that is not empty cannot be
    // removed.
    for (const aPath& link : links)
        if (!Platform::DeleteFile(SystemPath(link))) return false;
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        PathList files;
        FindEntries(*it, L"*.*", FindMode::Files, &files, nullptr, true);
        // DeleteFile also clears the read-only mark, so a protected file does not stop the
        // removal.
        for (const aPath& file : files)
            if (!aFileSysWin32Plugin::DeleteFile(file)) return false;
    }
    // Backwards through the walk, so that each folder is empty by its turn: for top, top/a,
    // top/a/b the order is b, a, top.
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
        const std::wstring systemPath = SystemPath(*it);
        // The result is ignored because RemoveDir decides whether the folder could go.
        Platform::SetReadOnly(systemPath, false);
        if (!Platform::RemoveDir(systemPath)) return false;
    }
    return true;
}

bool aFileSysWin32Plugin::CopyFile(const aPath& source, const aPath& destination, bool failIfExists)
{
    return Platform::CopyFile(SystemPath(source), SystemPath(destination), failIfExists);
}

bool aFileSysWin32Plugin::MoveAside(const aPath& source, const aPath& destination)
{
    return Platform::MoveNoReplace(SystemPath(source), SystemPath(destination));
}

bool aFileSysWin32Plugin::CheckFileExist(const aPath& path)
{
    return IsFileExist(path);
}

bool aFileSysWin32Plugin::CreateDir(const aPath& path)
{
    // Creates one level at a time from the front: for "save:a/b" first the folder of save:, then
    // a, then b in it.
    for (int i = 0; i <= path.GetLastIndex(); ++i) {
        const std::wstring level = path.GetTextRange(0, i, true);
        // A colon at index 1 means a single letter before it, as in "C:". In "temp:" it stands at
        // index 4, so that folder is created.
        if (i == 0 && level.find(L':') == 1) continue; // a drive
        // An assign's own folder may lack its parents too (a fresh account has no ~/.local/share).
        const std::wstring system = SystemPath(aPath(level));
        const Platform::CreateDirResult made =
            i == 0 ? Platform::CreateDirWithParents(system) : Platform::CreateDir(system);
        // Only Failed ends the loop; the levels made before it remain.
        if (made == Platform::CreateDirResult::Failed) return false;
    }
    return true;
}

bool aFileSysWin32Plugin::SetCurrentDir(const aPath& path)
{
    return Platform::SetCurrentDir(SystemPath(path));
}

bool aFileSysWin32Plugin::GetCurrentDir(aPath& path)
{
    const std::wstring current = Platform::CurrentDir();
    // The caller's path is left as it was when there is no current folder to give.
    if (current.empty()) return false;
    path = current;
    return true;
}

bool aFileSysWin32Plugin::GetAppPath(aPath& path, bool withFileName)
{
    const std::wstring exe = Platform::ExecutablePath();
    if (exe.empty()) return false;
    path = exe;
    if (!withFileName) path = path.GetDirectory();
    return true;
}

bool aFileSysWin32Plugin::SetSystemAssigns(AssignMap& assigns, const SystemFolderNames& names)
{
    bool result = false;
    for (const auto& [index, name] : names) {
        // An index outside the platform's table is skipped without failing the call.
        if (index < 0 || index >= Platform::kSystemFolderCount) continue;
        // home and appexe come from the running program (home may be redirected by QORV_HOME).
        const std::wstring folder = Platform::SystemFolder(index);
        // Indexes 1 to 16 count as success even when the system names no folder for them; 0 and 17
        // count further down, only once a folder was found.
        if (index >= 1 && index <= 16) result = true;
        // No entry is written for a missing folder, so an assign already in the map under that
        // name stays.
        if (folder.empty()) continue;
        // Replaces an existing assign whose name differs at most in case.
        assigns[name] = aPath(folder);
        if (index == 0 || index == 17) result = true;
    }
    return result;
}

} // namespace Qorv::aFileSystem
