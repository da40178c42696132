/*
 * Both collectors index what the caller's list already holds when they are built, then append just
 * the entries the index lacks. The list must outlive its collector, and entries added to it some
 * other way meanwhile are not indexed.
 */
#include "qorv/filesystem/a_unique_paths.h"

#include "platform/system/text.h"

namespace Qorv::aFileSystem {

std::wstring PathKey(const aPath& path)
{
    std::wstring key;
    for (int i = 0; i <= path.GetLastIndex(); ++i) {
        if (i) key += aPath::kSeparator; // never inside a component
        for (wchar_t c : path.GetComponent(i))
            key += Platform::ToUpperChar(c);
    }
    return key;
}

UniquePaths::UniquePaths(PathList& list) : mList(list)
{
    for (const aPath& path : list)
        mKeys.insert(PathKey(path));
}

void UniquePaths::Add(aPath path)
{
    if (mKeys.insert(PathKey(path)).second) mList.push_back(std::move(path));
}

UniqueInfos::UniqueInfos(FileInfoList& list) : mList(list)
{
    for (const FileInfo& info : list)
        mByPath.emplace(PathKey(info.path), &info);
}

void UniqueInfos::Add(FileInfo info)
{
    std::wstring key = PathKey(info.path);
    // Different records may share one path key, so each is compared whole and just an exact repeat
    // is dropped.
    const auto [first, last] = mByPath.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (*it->second == info) return;
    mList.push_back(std::move(info));
    mByPath.emplace(std::move(key), &mList.back()); // list elements stay where they are
}

} // namespace Qorv::aFileSystem
