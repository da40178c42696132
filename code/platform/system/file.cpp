#include "platform/system/file.h"

#include "platform/system/detail/folder_sync.h"
#include "platform/system/native_path.h"
#include "platform/system/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>

namespace Qorv::Platform {

namespace {

FileTime ToFileTime(std::int64_t seconds)
{
    FileTime out;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    if (!::gmtime_r(&t, &utc)) return out;
    out.year = static_cast<std::uint16_t>(utc.tm_year + 1900);
    out.month = static_cast<std::uint8_t>(utc.tm_mon + 1);
    out.day = static_cast<std::uint8_t>(utc.tm_mday);
    out.hour = static_cast<std::uint8_t>(utc.tm_hour);
    out.minute = static_cast<std::uint8_t>(utc.tm_min);
    out.second = static_cast<std::uint8_t>(utc.tm_sec);
    return out;
}

std::string BaseName(const std::string& native)
{
    std::string trimmed = native;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// stat/statx of a native path relative to a folder descriptor (AT_FDCWD for a full path).
// mayBeLink false skips the link test (the folder listing already said the entry is no link).
bool StatNative(int dirFd, const std::string& path, const std::string& name, FileStat& out, bool mayBeLink = true)
{
    struct statx stx {};
    if (::statx(dirFd, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) return false;
    out.isDir = S_ISDIR(stx.stx_mode);
    out.readOnly = (stx.stx_mode & S_IWUSR) == 0;
    out.hidden = name.size() > 1 && name[0] == '.' && name != "..";
    out.size = out.isDir ? 0 : stx.stx_size;
    out.accessed = ToFileTime(stx.stx_atime.tv_sec);
    out.written = ToFileTime(stx.stx_mtime.tv_sec);
    out.created = ToFileTime((stx.stx_mask & STATX_BTIME) ? stx.stx_btime.tv_sec : stx.stx_mtime.tv_sec);
    struct statx link {};
    out.isLink = mayBeLink && ::statx(dirFd, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &link) == 0 &&
                 S_ISLNK(link.stx_mode);
    return true;
}

bool MatchWildcard(std::wstring_view mask, std::wstring_view name)
{
    // Iterative glob with one backtrack point for the last '*'.
    std::size_t m = 0, n = 0, starM = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == L'?' || (mask[m] != L'*' && ToUpperChar(mask[m]) == ToUpperChar(name[n])))) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == L'*') {
            starM = m++;
            starN = n;
        } else if (starM != std::wstring_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == L'*') ++m;
    return m == mask.size();
}

bool MaskMatches(const std::wstring& mask, const std::wstring& name)
{
    if (mask == L"*" || mask == L"*.*") return true;
    return MatchWildcard(mask, name);
}

// Temporary files of copies and replacements: the target's name, this marker and six characters.
constexpr std::string_view kTemporaryMarker = ".qorv-tmp-";
constexpr std::size_t kTemporaryUnique = 6;

bool IsTemporaryName(std::string_view name)
{
    if (name.size() <= kTemporaryMarker.size() + kTemporaryUnique) return false;
    const std::size_t unique = name.size() - kTemporaryUnique;
    if (name.substr(unique - kTemporaryMarker.size(), kTemporaryMarker.size()) != kTemporaryMarker) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(unique), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// True when the name in the folder still is the open file (not removed, not replaced).
bool StillNamed(int fd, int dirFd, const char* name)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string FolderOf(const std::string& native)
{
    const std::size_t slash = native.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

// Each temporary file is locked by its writer until it is renamed or the writer ends, so one that can
// be locked was left by a writer that no longer runs.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue; // gone, or a link: not ours
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            StillNamed(fd, dirFd, entry->d_name))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Creates a new temporary file beside the target, exclusively (an existing name or a link there is
// never opened), and locks it; the descriptor, or -1.
int CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    const std::string folder = FolderOf(target);
    RemoveStaleTemporaries(folder);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return -1;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = target + std::string(kTemporaryMarker) + std::string(kTemporaryUnique, 'X');
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) break;
        // A cleaner that locked the new file before this writer did has removed it: take another name.
        const std::string name = temporary.substr(temporary.rfind('/') + 1);
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked == 0 && !StillNamed(fd, dirFd, name.c_str())) {
            ::close(fd);
            fd = -1;
        }
    }
    ::close(dirFd);
    return fd;
}

// Makes a rename in the folder last: without it a power cut may bring back the old name's file after
// the write was reported done. A failure here does not undo the rename, so the caller's result stands.
void SyncFolder(const std::string& folder)
{
    Detail::FolderSyncProbe& probe = Detail::FolderSync();
    probe.calls.fetch_add(1);
    if (probe.fail.load()) return;
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    ::fsync(dirFd);
    ::close(dirFd);
}

bool WriteAll(int fd, const void* bytes, std::size_t count)
{
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t w = ::write(fd, data + done, count - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

File::~File()
{
    Close();
}

File::File(File&& other) noexcept : mFd(other.mFd), mOpenSize(other.mOpenSize)
{
    other.mFd = -1;
    other.mOpenSize = -1;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        Close();
        mFd = other.mFd;
        mOpenSize = other.mOpenSize;
        other.mFd = -1;
        other.mOpenSize = -1;
    }
    return *this;
}

namespace {

// Opens the native path; the resolved name is tried only when the name as written is not there, so a
// file named as on disk costs no look-up. A creating open resolves first: it must not make a second
// file beside one whose name differs only in case.
int OpenNative(const std::wstring& path, int flags)
{
    const bool creates = (flags & O_CREAT) != 0;
    // Reused by every open on this thread: a name written as on disk costs no allocation.
    thread_local std::string native;
    if (creates)
        native = ToNativePath(path, true);
    else
        ToNativePathAsWritten(path, native);
    if (native.empty()) return -1;
    int fd;
    do {
        fd = ::open(native.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || creates || (errno != ENOENT && errno != ENOTDIR)) return fd;
    const std::string resolved = ToNativePath(path, true);
    if (resolved == native) return -1;
    do {
        fd = ::open(resolved.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

bool File::Open(const std::wstring& path, bool read, bool write, Disposition disposition)
{
    Close();
    // Non-blocking only for the open itself: a named pipe must not wait for a writer or reader.
    int flags = O_CLOEXEC | O_NONBLOCK;
    flags |= read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
    if (write) flags |= O_NOFOLLOW; // a link planted at the name must not redirect the write
    switch (disposition) {
    case Disposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case Disposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case Disposition::OpenAlways: flags |= O_CREAT; break;
    case Disposition::OpenExisting: break;
    case Disposition::TruncateExisting: flags |= O_TRUNC; break;
    }
    const int fd = OpenNative(path, flags);
    if (fd < 0) return false;
    struct stat st {};
    // Folders, pipes and sockets are not files. Regular files ignore O_NONBLOCK, so only other kinds
    // (devices) need it cleared.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
        (!S_ISREG(st.st_mode) && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        return false;
    }
    mFd = fd;
    // The size at open answers the first Size() (the usual open, size, read, close); later ones ask again.
    mOpenSize = static_cast<std::int64_t>(st.st_size);
    return true;
}

bool File::Close()
{
    if (mFd < 0) return false;
    const int result = ::close(mFd);
    mFd = -1;
    mOpenSize = -1;
    return result == 0;
}

bool File::ReadAt(void* buffer, std::uint32_t count, std::uint64_t offset, std::uint32_t& moved)
{
    moved = 0;
    if (mFd < 0) return false;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (moved < count) {
        const ssize_t n = ::pread(mFd, bytes + moved, count - moved, static_cast<off_t>(offset + moved));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break; // the file ends before count bytes: a short read
        moved += static_cast<std::uint32_t>(n);
    }
    return true;
}

bool File::WriteAt(const void* buffer, std::uint32_t count, std::uint64_t offset, std::uint32_t& moved)
{
    moved = 0;
    if (mFd < 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (moved < count) {
        mOpenSize = -1;
        const ssize_t n = ::pwrite(mFd, bytes + moved, count - moved, static_cast<off_t>(offset + moved));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        moved += static_cast<std::uint32_t>(n);
    }
    return true;
}

bool File::Size(std::uint64_t& size) const
{
    if (mFd >= 0 && mOpenSize >= 0) {
        size = static_cast<std::uint64_t>(std::exchange(mOpenSize, -1));
        return true;
    }
    struct stat st {};
    if (mFd < 0 || ::fstat(mFd, &st) != 0) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool File::Identity(std::uint64_t& device, std::uint64_t& inode) const
{
    struct stat st {};
    if (mFd < 0 || ::fstat(mFd, &st) != 0) return false;
    device = static_cast<std::uint64_t>(st.st_dev);
    inode = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

MappedFile::~MappedFile()
{
    Unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept : mData(other.mData), mSize(other.mSize)
{
    other.mData = nullptr;
    other.mSize = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        Unmap();
        mData = other.mData;
        mSize = other.mSize;
        other.mData = nullptr;
        other.mSize = 0;
    }
    return *this;
}

bool MappedFile::Map(const File& file)
{
    Unmap();
    std::uint64_t size = 0;
    if (!file.Size(size) || size == 0 || size > static_cast<std::uint64_t>(SIZE_MAX)) return false;
    void* view = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, file.mFd, 0);
    if (view == MAP_FAILED) return false;
    mData = static_cast<const std::uint8_t*>(view);
    mSize = size;
    return true;
}

void MappedFile::Unmap()
{
    if (mData) ::munmap(const_cast<std::uint8_t*>(mData), static_cast<std::size_t>(mSize));
    mData = nullptr;
    mSize = 0;
}

bool Stat(const std::wstring& path, FileStat& stat)
{
    const std::string native = ToNativePath(path);
    if (native.empty()) return false;
    stat = FileStat{};
    return StatNative(AT_FDCWD, native, BaseName(native), stat);
}

bool IsSymbolicLink(const std::wstring& path)
{
    const std::string native = ToNativePath(path);
    struct stat st {};
    return !native.empty() && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Find(const std::wstring& folder, const std::wstring& mask, std::vector<FindEntry>& entries)
{
    std::string native = ToNativePath(folder);
    if (native.empty() && !folder.empty()) return false;
// GCC 12 at -O2 sees a false overlap in std::string's assignment of a literal here (-Wrestrict).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    if (native.empty()) native = ".";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return false;
    const int dirFd = ::dirfd(dir);
    std::vector<FindEntry> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name(entry->d_name);
        if (name == "." || name == "..") continue;
        FindEntry item;
        item.name = FromUtf8(name);
        if (!MaskMatches(mask, item.name)) continue;
        const bool mayBeLink = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
        if (!StatNative(dirFd, name, name, item.stat, mayBeLink)) continue; // vanished, or a dangling link
        found.push_back(std::move(item));
    }
    ::closedir(dir);
    // A stable order whatever the directory's own order is.
    std::sort(found.begin(), found.end(), [](const FindEntry& a, const FindEntry& b) {
        const int byCase = CompareNoCase(a.name, b.name);
        return byCase != 0 ? byCase < 0 : a.name < b.name;
    });
    entries.insert(entries.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}

CreateDirResult CreateDir(const std::wstring& path)
{
    const std::string native = ToNativePath(path);
    if (native.empty()) return CreateDirResult::Failed;
    if (::mkdir(native.c_str(), 0777) == 0) return CreateDirResult::Created;
    return errno == EEXIST ? CreateDirResult::AlreadyExists : CreateDirResult::Failed;
}

CreateDirResult CreateDirWithParents(const std::wstring& path)
{
    const std::string native = ToNativePath(path);
    if (native.empty()) return CreateDirResult::Failed;
    for (std::size_t slash = native.find('/', 1);; slash = native.find('/', slash + 1)) {
        const std::string level = native.substr(0, slash);
        const bool made = ::mkdir(level.c_str(), 0700) == 0;
        if (!made && errno != EEXIST) return CreateDirResult::Failed;
        if (slash == std::string::npos || slash + 1 == native.size())
            return made ? CreateDirResult::Created : CreateDirResult::AlreadyExists;
    }
}

bool RemoveDir(const std::wstring& path)
{
    const std::string native = ToNativePath(path);
    return !native.empty() && ::rmdir(native.c_str()) == 0;
}

bool DeleteFile(const std::wstring& path)
{
    const std::string native = ToNativePath(path);
    return !native.empty() && ::unlink(native.c_str()) == 0;
}

bool MoveNoReplace(const std::wstring& source, const std::wstring& destination)
{
    const std::string from = ToNativePath(source);
    const std::string to = ToNativePath(destination);
    if (from.empty() || to.empty()) return false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the flag: a file moves by a hard link, which refuses to replace.
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

bool SetReadOnly(const std::wstring& path, bool readOnly)
{
    const std::string native = ToNativePath(path);
    struct stat st {};
    if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t(0222)) : (st.st_mode | S_IWUSR);
    return ::chmod(native.c_str(), mode & 07777) == 0;
}

bool CopyFile(const std::wstring& source, const std::wstring& destination, bool failIfExists)
{
    const std::string from = ToNativePath(source);
    const std::string to = ToNativePath(destination);
    if (from.empty() || to.empty()) return false;

    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
        ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(in);
        return false;
    }
    std::string temporary;
    const int out = CreateTemporaryBeside(to, temporary);
    if (out < 0) {
        ::close(in);
        return false;
    }

    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { ok = false; break; }
        if (n == 0) break;
        if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) { ok = false; break; }
    }
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
    ok = ok && ::fsync(out) == 0; // the bytes are on disk before the rename makes them the file
    ::close(in);
    bool renamed = false;
    if (ok) {
        if (failIfExists) {
            ok = renamed = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
            if (!ok && errno == EINVAL) // file system without the flag: a hard link also refuses to replace
                ok = ::link(temporary.c_str(), to.c_str()) == 0;
        } else
            ok = renamed = ::rename(temporary.c_str(), to.c_str()) == 0;
    }
    if (!renamed) ::unlink(temporary.c_str()); // while still locked, so no cleaner races for it
    ok = (::close(out) == 0) && ok;
    if (ok) SyncFolder(FolderOf(to));
    return ok;
}

bool ReplaceFile(const std::wstring& path, const void* bytes, std::size_t count)
{
    const std::string target = ToNativePath(path);
    if (target.empty() || (!bytes && count)) return false;
    std::string temporary;
    const int out = CreateTemporaryBeside(target, temporary);
    if (out < 0) return false;
    // An existing file keeps its permissions; a new one, and one replacing a link (whose target is not
    // the file being written), is the user's alone.
    struct stat old {};
    bool ok = WriteAll(out, bytes, count);
    if (ok && ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ok = ::fchmod(out, old.st_mode & 07777) == 0;
    ok = ok && ::fsync(out) == 0; // the bytes are on disk before the rename makes them the file
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str()); // while still locked, so no cleaner races for it
    ok = (::close(out) == 0) && ok;
    if (ok) SyncFolder(FolderOf(target));
    return ok;
}

void RemoveStaleTemporaryFiles(const std::wstring& folder)
{
    const std::string native = ToNativePath(folder);
    if (!native.empty()) RemoveStaleTemporaries(native);
}

Detail::FolderSyncProbe& Detail::FolderSync()
{
    static FolderSyncProbe probe;
    return probe;
}

} // namespace Qorv::Platform
