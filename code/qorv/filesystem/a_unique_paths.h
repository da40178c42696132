#pragma once
// Appending search results to a list only when the list does not hold an equal one yet, with an index
// of the list's paths instead of a scan of the whole list for every new entry. Paths are equal as aPath
// compares them: component by component, without regard to case. Not thread-safe: one search at a time.
#include "qorv/filesystem/a_file_sys_plugin.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Qorv::aFileSystem {

// The index key of a path: its components upper-cased, joined by a character no component holds.
std::wstring PathKey(const aPath& path);

class UniquePaths {
public:
    explicit UniquePaths(PathList& list);
    void Add(aPath path);

private:
    PathList& mList;
    std::unordered_set<std::wstring> mKeys;
};

// FileInfo records are equal when every field is; records of one path are compared field by field.
class UniqueInfos {
public:
    explicit UniqueInfos(FileInfoList& list);
    void Add(FileInfo info);

private:
    FileInfoList& mList;
    std::unordered_multimap<std::wstring, const FileInfo*> mByPath;
};

} // namespace Qorv::aFileSystem
