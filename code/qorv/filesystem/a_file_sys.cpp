/*
 * Hands file operations to the plugins held by the core and builds the whole-file helpers from
 * those same operations. Nothing is kept here between calls: an open file lives in the handle the
 * caller holds, and the plugin that owns it picks it out of the loop on each later call.
 * Operations that open, test, change, search or mount a path first pass the Inside check, while
 * handle operations rely on the check made at opening. Searches differ from the rest in that they
 * ask all plugins, not just the first that succeeds.
 */
#include "qorv/filesystem/a_file_sys.h"

#include "qorv/filesystem/a_fs_core.h"

#include "platform/system/native_path.h"

#include <limits>
#include <new>

namespace Qorv::aFileSystem {

namespace {

// Runs the operation on the plugins in id order until one succeeds.
template <class Operation>
bool FirstThatSucceeds(Operation operation)
{
    aFSCore* core = aFSCore::GetInstance();
    if (!core) return false;
    // The loop cannot tell "not mine" from "failed": either way the next plugin gets the same
    // arguments. An operation should therefore leave its out-parameters alone until it has
    // succeeded.
    for (const auto& [id, plugin] : core->GetPlugins())
        if (plugin && operation(*plugin)) return true;
    return false;
}

// Runs the operation on every plugin.
template <class Operation>
bool Every(Operation operation)
{
    aFSCore* core = aFSCore::GetInstance();
    if (!core) return false;
    // The plugins' own results are dropped, so true means only that there was a core to ask.
    for (const auto& [id, plugin] : core->GetPlugins())
        if (plugin) operation(*plugin);
    return true;
}

// False, with a log line, for a path that climbs above its assign's folder.
bool Inside(const aPath& path)
{
    const aFSCore* core = aFSCore::GetInstance();
    // Without a core no path counts as inside, so the callers stop here.
    return core && core->CheckInsideAssign(path);
}

} // namespace

bool aFileSys::OpenWrite(const aPath& path, FileHandlePtr& handle, int disposition, std::uint32_t attributes)
{
    if (!Inside(path)) return false;
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.OpenWrite(path, handle, disposition, attributes); });
}

bool aFileSys::OpenRead(const aPath& path, FileHandlePtr& handle, int mode, std::uint32_t access)
{
    if (!Inside(path)) return false;
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.OpenRead(path, handle, mode, access); });
}

bool aFileSys::Close(FileHandlePtr& handle)
{
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.Close(handle); });
}

bool aFileSys::GetSize(const FileHandlePtr& handle, std::uint64_t& size)
{
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.GetSize(handle, size); });
}

bool aFileSys::Read(const FileHandlePtr& handle, void* buffer, std::uint32_t count, std::uint32_t& position)
{
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.Read(handle, buffer, count, position); });
}

bool aFileSys::Write(const FileHandlePtr& handle, const void* buffer, std::uint32_t count, std::uint32_t& position)
{
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.Write(handle, buffer, count, position); });
}

bool aFileSys::IsFileExist(const aPath& path)
{
    if (!Inside(path)) return false;
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.IsFileExist(path); });
}

bool aFileSys::DeleteFile(const aPath& path)
{
    if (!Inside(path)) return false;
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.DeleteFile(path); });
}

bool aFileSys::CreateDir(const aPath& path)
{
    if (!Inside(path)) return false;
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.CreateDir(path); });
}

bool aFileSys::IsDirExist(const aPath& path)
{
    if (!Inside(path)) return false;
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.IsDirExist(path); });
}

bool aFileSys::SetSystemAssigns(AssignMap& assigns, const SystemFolderNames& names)
{
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.SetSystemAssigns(assigns, names); });
}

bool aFileSys::AddContainer(const std::wstring& prefix, const aPath& source)
{
    // Only the source is a path to check; the prefix is just the name it will be reached by.
    if (!Inside(source)) return false;
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.AddContainer(prefix, source); });
}

bool aFileSys::FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths)
{
    if (!Inside(folder)) return false;
    // What the plugins found does not decide the result. An existing folder without a match gives
    // true and adds nothing, a missing one gives false.
    if (!Every([&](aFileSysPlugin& p) { p.FindFiles(folder, files, masks, fullPaths); })) return false;
    return IsDirExist(folder);
}

bool aFileSys::FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks, bool fullPaths)
{
    if (!Inside(folder)) return false;
    if (!Every([&](aFileSysPlugin& p) { p.FindFolders(folder, folders, masks, fullPaths); })) return false;
    return IsDirExist(folder);
}

bool aFileSys::WriteWholeFile(const aPath& path, const void* bytes, std::uint32_t count)
{
    FileHandlePtr handle;
    // The old content is gone once this succeeds, even if the write below fails.
    if (!OpenWrite(path, handle, kCreateAlways, kAttrNormal)) return false;
    std::uint32_t position = 0;
    // Write also reports success for a short transfer, so the position has to be compared: with 10
    // bytes asked and 6 written it stands at 6 and the result is false.
    const bool written = Write(handle, bytes, count, position) && position == count;
    // Closed in a statement of its own so that a failed write cannot skip it; a failed close fails
    // the whole call.
    const bool closed = Close(handle);
    return written && closed;
}

bool aFileSys::ReadWholeFile(const aPath& path, std::unique_ptr<std::uint8_t[]>& bytes, std::uint32_t& count)
{
    FileHandlePtr handle;
    if (!OpenRead(path, handle, kOpenExisting, kAccessRead)) return false;
    std::uint64_t size = 0;
    // Count and position hold 32 bits, so 4294967295 bytes is the largest size accepted.
    bool ok = GetSize(handle, size) && size <= std::numeric_limits<std::uint32_t>::max();
    std::unique_ptr<std::uint8_t[]> buffer;
    // An empty file skips the read and succeeds with a null buffer and a count of 0.
    if (ok && size) {
        // The non-throwing form turns a lack of memory into a null buffer, so the handle is still
        // closed below.
        buffer.reset(new (std::nothrow) std::uint8_t[size]);
        std::uint32_t position = 0;
        ok = buffer && Read(handle, buffer.get(), static_cast<std::uint32_t>(size), position) && position == size;
    }
    // Close stands first because && would skip it once ok is false.
    ok = Close(handle) && ok;
    if (!ok) return false;
    // The caller's variables change only from here on, after everything has succeeded.
    bytes = std::move(buffer);
    count = static_cast<std::uint32_t>(size);
    return true;
}

bool aFileSys::GetFileSize(const aPath& path, std::uint64_t& size)
{
    FileHandlePtr handle;
    if (!OpenRead(path, handle, kOpenExisting, kAccessRead)) return false;
    const bool ok = GetSize(handle, size);
    return Close(handle) && ok;
}

bool aFileSys::MoveAside(const aPath& source, const aPath& destination)
{
    if (!Inside(source) || !Inside(destination)) return false;
    // One plugin receives both paths, so a move never spans two plugins.
    return FirstThatSucceeds([&](aFileSysPlugin& p) { return p.MoveAside(source, destination); });
}

bool aFileSys::GetTempFileCopy(const aPath& path, aPath& out, bool failIfExists)
{
    aFSCore* core = aFSCore::GetInstance();
    return core && core->GetTempFiles().Copy(path, out, failIfExists);
}

std::wstring aFileSys::ShownPath(const aPath& path)
{
    const aFSCore* core = aFSCore::GetInstance();
    // An empty text stands for "no folder found" and also covers a missing core; both fall back to
    // the path's own text.
    const std::wstring resolved = core ? core->ResolveAssigns(path, false) : std::wstring();
    return Platform::ShownPath(resolved.empty() ? path.GetText(false) : resolved);
}

} // namespace Qorv::aFileSystem
