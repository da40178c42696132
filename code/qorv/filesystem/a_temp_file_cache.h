#pragma once
// Real-file copies of files of the virtual file system, for platform calls that only take a path on
// disk. The copies go to the "temp" system folder, each under a name of its own, and are deleted when
// the file-system core shuts down.
#include "qorv/filesystem/a_path.h"

#include <cstdint>
#include <list>
#include <mutex>

namespace Qorv::aFileSystem {

class TempFileCache {
public:
    TempFileCache() = default;
    ~TempFileCache();
    TempFileCache(const TempFileCache&) = delete;
    TempFileCache& operator=(const TempFileCache&) = delete;

    // Copies the source into the temporary folder; out gets the copy's path in assign form
    // ("temp:name"). Copies made at the same time never share a file; with failIfExists the copy fails
    // when the source's own name is taken, else a taken name gets a numbered variant.
    bool Copy(const aPath& source, aPath& out, bool failIfExists);
    // Deletes every copy made so far.
    void Cleanup();

private:
    bool ReserveName(const std::wstring& tempPrefix, const std::wstring& fileName, bool failIfExists,
                     aPath& copy);

    std::list<aPath> mCopies;
    std::list<aPath> mPending; // names being written right now
    std::mutex mLock;
    std::uint32_t mCounter = 0;
};

} // namespace Qorv::aFileSystem
