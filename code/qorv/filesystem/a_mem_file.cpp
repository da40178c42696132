/*
 * Reads a whole file into memory in one call and writes a buffer back out in another. A load drops
 * the old state, opens the file, asks its size and the optional check, gets the bytes and closes.
 * Trouble between open and close is gathered in one flag instead of returning early, so the close
 * is still reached. The handle member serves a running load or save and is reset when that ends.
 */
#include "qorv/filesystem/a_mem_file.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/log/a_log.h"

#include <new>

namespace Qorv::aFileSystem {

namespace {

std::wstring Quoted(const aPath& path)
{
    return L"\"" + path.GetText(true) + L"\"";
}

void CheckCore()
{
    if (!aFSCore::GetInstance()) Log::LogError(L"file system not created.");
}

// One allocation for the bytes and their count; null when memory is short.
std::shared_ptr<std::uint8_t[]> NewBytes(std::uint32_t size)
{
    try {
        return std::make_shared_for_overwrite<std::uint8_t[]>(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

bool aMemFile::Load(const aPath& path)
{
    return LoadChecked(path, nullptr);
}

// The path argument must not be this object's own GetPath(), because Close clears that member
// before the open reads it. The new path is stored once the open succeeds, so a failed open leaves
// the object without path or bytes. An empty file succeeds with no buffer and size 0.
bool aMemFile::LoadChecked(const aPath& path, const ReadCheck& check)
{
    Close();
    CheckCore();
    if (!aFileSys::OpenRead(path, mHandle, kOpenExisting, kAccessRead)) {
        mHandle.reset();
        Log::LogError(L"fileopen error." + Quoted(path));
        return false;
    }
    mPath = path;
    OpenFacts facts;
    bool ok = aFileSys::GetSize(mHandle, facts.size);
    if (ok && check) {
        facts.hasId = mHandle->GetFileId(facts.id);
        ok = check(facts);
    }
    // A size that does not survive the cast needs more than 32 bits: 4294967296 becomes 0 and is
    // refused, while 4294967295 passes.
    const std::uint32_t size = static_cast<std::uint32_t>(facts.size);
    if (ok && size != facts.size) {
        Log::LogError(L"fileread error. " + Quoted(path) + L" is 4 GiB or larger.");
        ok = false;
    }
    if (ok && size) {
        // An entry the container already holds in memory is taken over; anything else is read.
        std::shared_ptr<std::uint8_t[]> data = mHandle->GetWholeData();
        if (!data) {
            data = NewBytes(size);
            std::uint32_t position = 0;
            if (data && !(aFileSys::Read(mHandle, data.get(), size, position) && position == size)) data.reset();
        }
        if (data) {
            mData = std::move(data);
            mSize = size;
        } else {
            Log::LogError(L"fileread error. " + Quoted(path));
            ok = false;
        }
    }
    const bool closed = aFileSys::Close(mHandle);
    mHandle.reset();
    if (!ok) {
        // A file that opened but could not be read keeps its path; its bytes are gone.
        mData.reset();
        mSize = 0;
    }
    // A failed close makes the load return false, though the bytes already read stay.
    return ok && closed;
}

bool aMemFile::Save(const aPath& path)
{
    CheckCore();
    if (!aFileSys::OpenWrite(path, mHandle, kCreateAlways, kAttrNormal)) {
        mHandle.reset();
        Log::LogError(L"fileopen error." + Quoted(path));
        return false;
    }
    std::uint32_t position = 0;
    const std::uint32_t size = mData ? mSize : 0;
    const bool written = aFileSys::Write(mHandle, mData.get(), size, position) && position == size;
    if (!written) Log::LogError(L"filewrite error." + Quoted(path));
    const bool closed = aFileSys::Close(mHandle);
    mHandle.reset();
    return written && closed;
}

// Replaces the pointer and not the bytes behind it, so copies of this object keep the old buffer.
// When memory is short the result is null and the size 0.
std::uint8_t* aMemFile::Allocate(std::uint32_t size)
{
    mData = NewBytes(size);
    mSize = mData ? size : 0;
    return mData.get();
}

void aMemFile::Close()
{
    mPath.Clear();
    mData.reset();
    mSize = 0;
    if (aFSCore::GetInstance() && mHandle) aFileSys::Close(mHandle);
    mHandle.reset();
}

} // namespace Qorv::aFileSystem
