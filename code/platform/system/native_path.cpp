#include "platform/system/native_path.h"

#include "platform/system/text.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace Qorv::Platform {

namespace {

constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::size_t kMaxCachedFolders = 4096;

std::wstring FoldCase(std::string_view utf8)
{
    std::wstring wide = FromUtf8(utf8);
    for (wchar_t& c : wide)
        c = ToUpperChar(c);
    return wide;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A folder's names by their case-folded form, valid while the folder's change time and identity stay.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    std::unordered_map<std::wstring, std::string> names;
};

class CaseCache {
public:
    // The name in the folder that equals the wanted one without regard to case, or empty.
    std::string Find(const std::string& folder, std::string_view wanted)
    {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        const std::wstring key = FoldCase(wanted);

        std::lock_guard lock(mMutex);
        auto it = mFolders.find(folder);
        if (it != mFolders.end() && Matches(it->second, st)) {
            // Change times are coarse: a miss, or a name that has gone, may be a change within the same
            // tick, so those read the folder again.
            const auto found = it->second.names.find(key);
            if (found != it->second.names.end() && Exists(folder + "/" + found->second)) return found->second;
        }
        if (mFolders.size() >= kMaxCachedFolders) mFolders.clear();
        FolderListing listing;
        if (!Scan(folder, st, listing)) return {};
        it = mFolders.insert_or_assign(folder, std::move(listing)).first;
        const auto found = it->second.names.find(key);
        return found == it->second.names.end() ? std::string() : found->second;
    }

    void Clear()
    {
        std::lock_guard lock(mMutex);
        mFolders.clear();
    }

private:
    static bool Matches(const FolderListing& listing, const struct stat& st)
    {
        return listing.device == st.st_dev && listing.inode == st.st_ino &&
               listing.changed.tv_sec == st.st_mtim.tv_sec && listing.changed.tv_nsec == st.st_mtim.tv_nsec;
    }

    static bool Scan(const std::string& folder, const struct stat& st, FolderListing& listing)
    {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return false;
        listing.device = st.st_dev;
        listing.inode = st.st_ino;
        listing.changed = st.st_mtim;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            // Several names that differ only in case: the smallest byte order wins, for a stable answer.
            auto [slot, added] = listing.names.try_emplace(FoldCase(name), name);
            if (!added && name < slot->second) slot->second = std::string(name);
        }
        ::closedir(dir);
        return true;
    }

    std::mutex mMutex;
    std::unordered_map<std::string, FolderListing> mFolders;
};

CaseCache& Cache()
{
    static CaseCache cache;
    return cache;
}

// Walks the components; each one that does not exist as written is looked up without regard to case.
std::string ResolveCase(const std::string& path)
{
    if (path.empty() || Exists(path)) return path; // the common case: written as it is on disk
    const bool absolute = path.front() == '/';
    std::string out = absolute ? "/" : "";
    std::size_t start = absolute ? 1 : 0;
    bool resolving = true;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(start, end - start);
        if (!component.empty()) {
            if (!out.empty() && out.back() != '/') out += '/';
            if (resolving && component != "." && component != ".." && !Exists(out + component)) {
                const std::string folder = out.empty() ? std::string(".") : out;
                const std::string actual = Cache().Find(folder, component);
                if (actual.empty())
                    resolving = false; // nothing below a missing component can exist
                else
                    component = actual;
            }
            out += component;
        }
        if (end == path.size()) break;
        start = end + 1;
    }
    if (path.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
    return out;
}

bool IsZDrive(std::wstring_view text)
{
    return text.size() >= 2 && (text[0] == L'Z' || text[0] == L'z') && text[1] == L':' &&
           (text.size() == 2 || text[2] == L'\\' || text[2] == L'/');
}

} // namespace

std::string ToNativePath(const std::wstring& path, bool resolveCase)
{
    std::wstring_view text(path);
    std::wstring work;
    if (text.starts_with(kLongUncPrefix)) {
        work = L"\\\\";
        text.remove_prefix(kLongUncPrefix.size());
    } else if (text.starts_with(kLongPrefix)) {
        text.remove_prefix(kLongPrefix.size());
    }
    if (IsZDrive(text)) {
        work += L'/';
        text.remove_prefix(std::min<std::size_t>(3, text.size()));
    } else if (text.substr(0, text.find_first_of(L"\\/")).find(L':') != std::wstring_view::npos) {
        return {}; // an assign that was never resolved, or a drive Linux does not have
    }
    work += text;
    std::replace(work.begin(), work.end(), L'\\', L'/');
    const std::string native = ToUtf8(work);
    return resolveCase ? ResolveCase(native) : native;
}

std::wstring FromNativePath(const std::string& path)
{
    std::wstring wide = FromUtf8(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    if (!wide.empty() && wide.front() == L'\\') wide.insert(0, L"Z:");
    return wide;
}

void ClearPathCaseCache()
{
    Cache().Clear();
}

} // namespace Qorv::Platform
