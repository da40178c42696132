#include "platform/system/instance_lock.h"

#include "platform/system/text.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Qorv::Platform {

namespace {

std::atomic<int> gRaiseRequests{0};

void OnRaiseSignal(int) { gRaiseRequests.fetch_add(1); }

bool IsDir(const char* path)
{
    struct stat st {};
    return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens an existing lock file without following links (a shared /tmp may hold a planted link).
int OpenExisting(const std::string& path) { return open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC); }

// The pid stored in the file of a held lock, or 0.
pid_t HolderPid(int fd)
{
    char buffer[32] = {};
    const ssize_t n = pread(fd, buffer, sizeof(buffer) - 1, 0);
    if (n <= 0) return 0;
    const long pid = std::strtol(buffer, nullptr, 10);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool LockedByOther(int fd)
{
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

} // namespace

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::LockPath(const std::wstring& name)
{
    std::string safe;
    for (char c : ToUtf8(name)) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.';
        safe += keep ? c : '_';
    }
    if (safe.empty() || safe == "." || safe == "..") safe = "_";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsDir(runtime)) return std::string(runtime) + "/" + safe + ".lock";
    // The shared folder: the user id keeps users apart.
    return "/tmp/qorv-" + std::to_string(getuid()) + "-" + safe + ".lock";
}

bool InstanceLock::IsHeldElsewhere(const std::wstring& name) { return IsPathHeldElsewhere(LockPath(name)); }

bool InstanceLock::RaiseOther(const std::wstring& name) { return RaisePathHolder(LockPath(name)); }

bool InstanceLock::Acquire(const std::wstring& name) { return AcquirePath(LockPath(name)); }

bool InstanceLock::IsPathHeldElsewhere(const std::string& path)
{
    const int fd = OpenExisting(path);
    if (fd < 0) return false;
    const bool held = LockedByOther(fd);
    close(fd);
    return held;
}

bool InstanceLock::RaisePathHolder(const std::string& path)
{
    const int fd = OpenExisting(path);
    if (fd < 0) return false;
    bool sent = false;
    if (LockedByOther(fd)) {
        const pid_t pid = HolderPid(fd);
        sent = pid > 0 && pid != getpid() && kill(pid, SIGUSR1) == 0;
    }
    close(fd);
    return sent;
}

bool InstanceLock::AcquirePath(const std::string& path)
{
    Release();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock itself holds; only the raise request of a second copy cannot reach us.
    }
    struct sigaction action {};
    action.sa_handler = OnRaiseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    mFd = fd;
    mPath = path;
    return true;
}

void InstanceLock::Release()
{
    if (mFd < 0) return;
    // The file stays: removing it could let a third copy lock a fresh file beside a waiting second one.
    if (ftruncate(mFd, 0) != 0) {
    }
    flock(mFd, LOCK_UN);
    close(mFd);
    mFd = -1;
    mPath.clear();
}

bool InstanceLock::TakeRaiseRequest() { return gRaiseRequests.exchange(0) > 0; }

} // namespace Qorv::Platform
