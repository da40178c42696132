#include "qorv/filesystem/a_temp_file_cache.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"

#include <algorithm>
#include <memory>
#include <new>

namespace Qorv::aFileSystem {

namespace {

// "name.ext" -> "name~n.ext"
std::wstring NumberedName(const std::wstring& fileName, std::uint32_t number)
{
    const std::size_t dot = fileName.rfind(L'.');
    const std::wstring suffix = L"~" + std::to_wstring(number);
    if (dot == std::wstring::npos || dot == 0) return fileName + suffix;
    return fileName.substr(0, dot) + suffix + fileName.substr(dot);
}

bool Contains(const std::list<aPath>& list, const aPath& path)
{
    return std::find(list.begin(), list.end(), path) != list.end();
}

bool ReadSource(const aPath& source, std::unique_ptr<std::uint8_t[]>& bytes, std::uint32_t& size)
{
    return aFileSys::ReadWholeFile(source, bytes, size);
}

} // namespace

TempFileCache::~TempFileCache()
{
    Cleanup();
}

bool TempFileCache::ReserveName(const std::wstring& tempPrefix, const std::wstring& fileName, bool failIfExists,
                                aPath& copy)
{
    std::lock_guard lock(mLock);
    // Never a name that another copy holds or is writing, nor a file already there.
    auto taken = [&](const aPath& candidate) {
        return Contains(mPending, candidate) || Contains(mCopies, candidate) || aFileSys::IsFileExist(candidate);
    };
    aPath candidate(tempPrefix + fileName);
    if (taken(candidate)) {
        if (failIfExists) return false;
        do {
            candidate = aPath(tempPrefix + NumberedName(fileName, ++mCounter));
        } while (taken(candidate));
    }
    mPending.push_back(candidate);
    copy = candidate;
    return true;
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
    if (!ReadSource(source, bytes, size)) return false;

    aPath copy;
    if (!ReserveName(tempPrefix, source.GetFileName(), failIfExists, copy)) return false;
    const bool written = aFileSys::WriteWholeFile(copy, bytes.get(), size);

    std::lock_guard lock(mLock);
    mPending.remove(copy);
    if (!written) {
        aFileSys::DeleteFile(copy);
        return false;
    }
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
