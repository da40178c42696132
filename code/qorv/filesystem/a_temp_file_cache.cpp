#include "qorv/filesystem/a_temp_file_cache.h"

#include "platform/system/file.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"

#include <memory>

namespace Qorv::aFileSystem {

namespace {

// Creates the copy only when nothing is at its path yet.
bool WriteNew(const aPath& copy, const std::uint8_t* bytes, std::uint32_t size)
{
    FileHandlePtr handle;
    if (!aFileSys::OpenWrite(copy, handle, kCreateNew, kAttrNormal)) return false;
    std::uint32_t position = 0;
    const bool written = aFileSys::Write(handle, bytes, size, position) && position == size;
    const bool closed = aFileSys::Close(handle);
    if (written && closed) return true;
    aFileSys::DeleteFile(copy);
    return false;
}

// Writes the bytes beside the copy and renames them over it: a reader of the earlier copy keeps its
// bytes, and two copies of one name at once each leave a whole file.
bool WriteReplacing(const aFSCore& core, const aPath& copy, const std::uint8_t* bytes, std::uint32_t size)
{
    return Platform::ReplaceFile(core.ResolveAssigns(copy, true), bytes, size);
}

} // namespace

TempFileCache::~TempFileCache()
{
    Cleanup();
}

bool TempFileCache::Copy(const aPath& source, aPath& out, bool failIfExists)
{
    out.Clear();
    if (source.IsEmpty()) return false;
    aFSCore* core = aFSCore::GetInstance();
    if (!core) return false;
    const std::wstring tempName = core->GetSystemFolderName(aFSCore::kTemp);
    if (tempName.empty()) return false;
    const std::wstring tempPrefix = tempName + L":";
    const aPath tempFolder(tempPrefix);
    if (!aFileSys::IsDirExist(tempFolder) && !aFileSys::CreateDir(tempFolder)) return false;

    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t size = 0;
    if (!aFileSys::ReadWholeFile(source, bytes, size)) return false;

    const aPath copy(tempPrefix + source.GetFileName());
    const bool written =
        failIfExists ? WriteNew(copy, bytes.get(), size) : WriteReplacing(*core, copy, bytes.get(), size);
    if (!written) return false;
    std::lock_guard lock(mLock);
    mCopies.push_back(copy);
    out = copy;
    return true;
}

void TempFileCache::Cleanup()
{
    if (!aFSCore::GetInstance()) return;
    std::lock_guard lock(mLock);
    for (const aPath& copy : mCopies)
        if (aFileSys::IsFileExist(copy)) aFileSys::DeleteFile(copy);
    mCopies.clear();
}

} // namespace Qorv::aFileSystem
