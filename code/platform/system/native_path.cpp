#include "platform/system/native_path.h"

#include "platform/system/text.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Qorv::Platform {

namespace {

constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::size_t kMaxCachedFolders = 4096;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// How long after a folder's change time a listing must be taken before a later change is sure to give the
// folder another change time. Changes are stamped from a clock that advances in ticks of at most 10 ms;
// file systems that keep only whole seconds (FAT keeps two) are known by times without a fraction.
constexpr std::int64_t kSettleFine = kNanosecondsPerSecond / 4;
constexpr std::int64_t kSettleWholeSeconds = 3 * kNanosecondsPerSecond;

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

std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

std::int64_t Now()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// A folder's identity and change time: its entries are the same while these are.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t changed = 0;

    static Stamp Of(const struct stat& st) { return {st.st_dev, st.st_ino, Nanoseconds(st.st_mtim)}; }
    bool SameFolder(const Stamp& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const Stamp&) const = default;
};

// The folder at path, when it is one.
bool StatFolder(const std::string& path, Stamp& stamp)
{
    struct stat st {};
    if (::stat(path.empty() ? "." : path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    stamp = Stamp::Of(st);
    return true;
}

// A folder's names, taken while the folder had the given stamp. A settled listing was taken long enough
// after the folder's last change that any later change shows in the change time; an unsettled one may
// miss a change made within the same tick.
struct Listing {
    Stamp stamp;
    bool settled = false;
    std::unordered_set<std::string> names;
    std::unordered_map<std::wstring, std::string> byFoldedName; // the smallest name in byte order of each
};

// A name looked up in a folder: empty when it is not there.
struct Answer {
    std::string name;
    bool settled = false; // from a settled listing, so valid while the folder's stamp stays
};

// How a written folder path resolved, and the folders whose state decided it.
struct Resolution {
    struct Check {
        std::string folder;
        Stamp stamp;
        bool identityOnly = false; // the resolved folder itself: its own changes do not matter
    };
    std::string resolved;  // resolved as far as it exists, the rest as written
    bool isFolder = false; // resolved names an existing folder
    std::vector<Check> checks;
};

class CaseCache {
public:
    // The name in the folder (which had the stamp) that is wanted as written, or else equals it without
    // regard to case.
    Answer Lookup(const std::string& folder, const Stamp& stamp, std::string_view wanted)
    {
        const std::wstring key = FoldCase(wanted);
        std::string candidate;
        {
            std::lock_guard lock(mMutex);
            const auto it = mFolders.find(folder);
            if (it != mFolders.end() && it->second->stamp == stamp) {
                if (it->second->settled) return {Find(*it->second, wanted, key), true};
                candidate = Find(*it->second, wanted, key);
            }
        }
        // Without a settled listing a name found may have gone, and one missing may have come, within
        // the folder's current change time: names found are checked, misses read the folder again.
        const std::string prefix = folder.empty() ? std::string() : folder.back() == '/' ? folder : folder + "/";
        if (Exists(prefix + std::string(wanted))) return {std::string(wanted), false};
        if (!candidate.empty() && candidate != wanted && Exists(prefix + candidate)) return {candidate, false};

        auto listing = std::make_shared<Listing>();
        if (!Scan(folder, stamp, *listing)) return {};
        Answer answer{Find(*listing, wanted, key), listing->settled};
        std::lock_guard lock(mMutex);
        if (mFolders.size() >= kMaxCachedFolders) mFolders.clear();
        mFolders.insert_or_assign(folder, std::move(listing));
        return answer;
    }

    std::shared_ptr<const Resolution> FindResolution(const std::string& written)
    {
        std::lock_guard lock(mMutex);
        const auto it = mResolutions.find(written);
        return it == mResolutions.end() ? nullptr : it->second;
    }

    void KeepResolution(const std::string& written, std::shared_ptr<const Resolution> resolution)
    {
        std::lock_guard lock(mMutex);
        if (mResolutions.size() >= kMaxCachedFolders) mResolutions.clear();
        mResolutions.insert_or_assign(written, std::move(resolution));
    }

    void Clear()
    {
        std::lock_guard lock(mMutex);
        mFolders.clear();
        mResolutions.clear();
    }

private:
    static std::string Find(const Listing& listing, std::string_view wanted, const std::wstring& key)
    {
        if (listing.names.contains(std::string(wanted))) return std::string(wanted);
        const auto found = listing.byFoldedName.find(key);
        return found == listing.byFoldedName.end() ? std::string() : found->second;
    }

    // The stamp was taken before the folder is read, so a change made while it is read gives a new one.
    static bool Scan(const std::string& folder, const Stamp& stamp, Listing& listing)
    {
        const std::int64_t started = Now();
        DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
        if (!dir) return false;
        listing.stamp = stamp;
        const bool wholeSeconds = stamp.changed % kNanosecondsPerSecond == 0;
        // A change time ahead of the clock never settles.
        listing.settled = started - stamp.changed >= (wholeSeconds ? kSettleWholeSeconds : kSettleFine);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            listing.names.emplace(name);
            // Several names that differ only in case: the smallest byte order wins, for a stable answer.
            auto [slot, added] = listing.byFoldedName.try_emplace(FoldCase(name), name);
            if (!added && name < slot->second) slot->second = std::string(name);
        }
        ::closedir(dir);
        return true;
    }

    std::mutex mMutex;
    std::unordered_map<std::string, std::shared_ptr<const Listing>> mFolders;
    std::unordered_map<std::string, std::shared_ptr<const Resolution>> mResolutions;
};

CaseCache& Cache()
{
    static CaseCache cache;
    return cache;
}

void Append(std::string& path, std::string_view component)
{
    if (!path.empty() && path.back() != '/') path += '/';
    path += component;
}

// The first count components, as written.
std::string Join(const std::vector<std::string_view>& components, std::size_t count, bool absolute)
{
    std::string path = absolute ? "/" : "";
    for (std::size_t i = 0; i < count; ++i)
        Append(path, components[i]);
    return path;
}

// The folder a cached resolution names, when every folder that decided it is as it was.
bool StillValid(const Resolution& resolution, Stamp& last)
{
    for (const Resolution::Check& check : resolution.checks) {
        if (!StatFolder(check.folder, last)) return false;
        if (check.identityOnly ? !last.SameFolder(check.stamp) : !(last == check.stamp)) return false;
    }
    return true;
}

// The first count components resolved: each one that does not exist as written is looked up in its
// folder without regard to case; below one that does not exist at all the rest stays as written. stamp
// gets the resolved folder's stamp when the result is an existing folder.
bool ResolveFolder(const std::vector<std::string_view>& components, std::size_t count, bool absolute,
                   std::string& out, Stamp& stamp)
{
    const std::string written = Join(components, count, absolute);
    // A resolution kept from before, or the folder as written: each costs one look at a folder per
    // component that had to be resolved.
    if (const auto kept = Cache().FindResolution(written); kept && StillValid(*kept, stamp)) {
        out = kept->resolved;
        return kept->isFolder;
    }
    out = written;
    if (StatFolder(written, stamp)) return true;
    struct stat st {};
    if (::stat(written.empty() ? "." : written.c_str(), &st) == 0) return false; // a file: nothing below it

    // The deepest part that exists as written (every part above it then does too), then down from there.
    std::size_t base = count;
    bool found = false;
    while (base > 0 && !found) {
        --base;
        out = Join(components, base, absolute);
        found = StatFolder(out, stamp);
    }
    if (!found) {
        out = written;
        return false;
    }
    auto resolution = std::make_shared<Resolution>();
    bool keep = true;
    bool isFolder = true;
    for (std::size_t i = base; i < count; ++i) {
        const std::string_view component = components[i];
        if (!isFolder) {
            Append(out, component);
            continue;
        }
        if (component == "." || component == "..") {
            keep = false; // rare, and decided by more than the listings on the way
            Append(out, component);
        } else {
            const Answer answer = Cache().Lookup(out, stamp, component);
            keep = keep && answer.settled;
            resolution->checks.push_back({out, stamp, false});
            if (answer.name.empty()) {
                isFolder = false;
                Append(out, component);
                continue;
            }
            Append(out, answer.name);
        }
        isFolder = StatFolder(out, stamp);
    }
    if (keep) {
        if (isFolder) resolution->checks.push_back({out, stamp, true});
        resolution->resolved = out;
        resolution->isFolder = isFolder;
        Cache().KeepResolution(written, std::move(resolution));
    }
    return isFolder;
}

// The path with every component that does not exist as written looked up without regard to case.
std::string ResolveCase(const std::string& path)
{
    if (path.empty() || Exists(path)) return path; // the common case: written as it is on disk
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> components;
    const std::string_view text(path);
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) components.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (components.empty()) return path;

    std::string out;
    Stamp stamp;
    const std::string_view leaf = components.back();
    if (ResolveFolder(components, components.size() - 1, absolute, out, stamp) && leaf != "." && leaf != "..") {
        const Answer answer = Cache().Lookup(out, stamp, leaf);
        Append(out, answer.name.empty() ? leaf : std::string_view(answer.name));
    } else {
        Append(out, leaf);
    }
    if (path.back() == '/') out += '/';
    return out;
}

bool IsZDrive(std::wstring_view text)
{
    return text.size() >= 2 && (text[0] == L'Z' || text[0] == L'z') && text[1] == L':' &&
           (text.size() == 2 || text[2] == L'\\' || text[2] == L'/');
}

// Appends the UTF-8 of a path text with '/' for every backslash. An all-ASCII text (nearly every
// path) is converted by two loops without early exit, which the compiler vectorises.
void AppendUtf8WithSlashes(std::wstring_view text, std::string& out)
{
    std::uint32_t high = 0;
    for (wchar_t c : text)
        high |= static_cast<std::uint32_t>(c);
    const std::size_t start = out.size();
    if (high < 0x80) {
        out.resize(start + text.size());
        char* to = out.data() + start;
        for (std::size_t i = 0; i < text.size(); ++i)
            to[i] = text[i] == L'\\' ? '/' : static_cast<char>(text[i]);
        return;
    }
    out += ToUtf8(text);
    // A backslash byte is never part of a longer UTF-8 sequence.
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\\', '/');
}

} // namespace

bool ToNativePathAsWritten(std::wstring_view text, std::string& native)
{
    native.clear();
    if (text.starts_with(kLongUncPrefix)) {
        native = "//";
        text.remove_prefix(kLongUncPrefix.size());
    } else if (text.starts_with(kLongPrefix)) {
        text.remove_prefix(kLongPrefix.size());
    }
    if (IsZDrive(text)) {
        // "Z:" is the root: the separator after it becomes the leading '/'.
        if (native.empty() && text.size() > 2) {
            text.remove_prefix(2);
        } else {
            native += '/';
            text.remove_prefix(std::min<std::size_t>(3, text.size()));
        }
    } else if (text.substr(0, text.find_first_of(L"\\/")).find(L':') != std::wstring_view::npos) {
        native.clear();
        return false; // an assign that was never resolved, or a drive Linux does not have
    }
    AppendUtf8WithSlashes(text, native);
    return true;
}

std::string ToNativePath(const std::wstring& path, bool resolveCase)
{
    std::string native;
    if (!ToNativePathAsWritten(path, native)) return {};
    if (resolveCase) return ResolveCase(native);
    return native;
}

std::wstring FromNativePath(const std::string& path)
{
    std::wstring wide = FromUtf8(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    if (!wide.empty() && wide.front() == L'\\') wide.insert(0, L"Z:");
    return wide;
}

std::wstring ShownPath(const std::wstring& path)
{
    std::string native;
    return ToNativePathAsWritten(path, native) ? FromUtf8(native) : path;
}

void ClearPathCaseCache()
{
    Cache().Clear();
}

} // namespace Qorv::Platform
