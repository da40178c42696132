#pragma once
// Real-file copies of files of the virtual file system, for platform calls that only take a path on
// disk. The copies go to the "temp" system folder under the source's file name and are deleted when the
// file-system core shuts down. Any thread: the list of copies is guarded by a lock.
#include "qorv/filesystem/a_path.h"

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
    // ("temp:name"). With failIfExists the copy fails when that name is taken; otherwise a later copy of
    // the same name replaces the earlier one by a rename, so a reader of the earlier file keeps its bytes.
    bool Copy(const aPath& source, aPath& out, bool failIfExists);
    // Deletes every copy made so far.
    void Cleanup();

private:
    std::list<aPath> mCopies; // in the order made; a path may occur twice
    std::mutex mLock;
};

} // namespace Qorv::aFileSystem
