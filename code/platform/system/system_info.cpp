/*
 * Collects machine facts from system calls and /proc, sets nice values and starts the browser. The
 * report functions keep no state between calls and fall back to zeros, empty texts or shorter
 * texts when a source cannot be read. The two priority functions are linked by gProcessNice:
 * SetProcessPriority stores the base that SetThreadPriority adds its offset to. OpenUrl either
 * records the address in a list guarded by gUrlMutex or starts a detached process.
 */
#include "platform/system/system_info.h"

#include "platform/system/text.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Qorv::Platform {

namespace {

std::mutex gUrlMutex;
std::vector<std::wstring> gOpenedUrls;
// The nice value of the last priority class that was applied in full; 0, the normal class, until
// then.
std::atomic<int> gProcessNice{0};

// "Key: value kB" lines of /proc/meminfo, in bytes.
std::map<std::string, uint64_t> ReadMemInfo()
{
    std::map<std::string, uint64_t> values;
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // strtoull skips the blanks after the colon and stops at the unit, so "MemTotal:  16 kB"
        // is stored as 16384.
        const uint64_t kb = std::strtoull(line.c_str() + colon + 1, nullptr, 10);
        values[line.substr(0, colon)] = kb * 1024;
    }
    return values;
}

uint64_t ProcessVirtualSize()
{
    // The first number in statm is the total program size in pages. If it cannot be read the
    // result is 0, and MemoryStatus then reports the whole address space as available.
    std::ifstream in("/proc/self/statm");
    uint64_t pages = 0;
    in >> pages;
    return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

std::string Unquote(std::string value)
{
    // The size test keeps a lone quote from being taken as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

bool IsHeadlessEnv()
{
    // Unset, empty and "0" mean not headless; any other value, even "false", means headless.
    const char* v = std::getenv("QORV_HEADLESS");
    return v && *v && std::strcmp(v, "0") != 0;
}

int ClassNice(uint32_t priorityClass, bool& known)
{
    // The flag is needed because 0 is also the nice value of the normal class.
    known = true;
    switch (priorityClass) {
    case kIdlePriorityClass: return 19;
    case kBelowNormalPriorityClass: return 10;
    case kNormalPriorityClass: return 0;
    case kAboveNormalPriorityClass: return -5;
    case kHighPriorityClass: return -10;
    case kRealtimePriorityClass: return -20;
    default: known = false; return 0;
    }
}

bool SetNice(pid_t tid, int nice)
{
    // On Linux this changes a single thread; a tid of 0 means the calling one.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0;
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const std::size_t n = std::wcslen(prefix);
    return text.size() >= n && CompareNoCase(std::wstring_view(text).substr(0, n), prefix) == 0;
}

} // namespace

uint32_t ProcessorCount()
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell, which would become a huge unsigned count.
    return n > 0 ? static_cast<uint32_t>(n) : 1u;
}

MemoryInfo MemoryStatus()
{
    MemoryInfo info;
    const auto mem = ReadMemInfo();
    auto get = [&](const char* key) -> uint64_t {
        const auto it = mem.find(key);
        return it == mem.end() ? 0 : it->second;
    };
    info.totalPhys = get("MemTotal");
    // MemAvailable also counts memory the kernel can reclaim; kernels that do not report it leave
    // MemFree as the nearest figure.
    info.availPhys = mem.count("MemAvailable") ? get("MemAvailable") : get("MemFree");
    // A failed read leaves the total at 0, which must not be divided by. With 16000 in all and
    // 4000 available the load is 100 - 25 = 75.
    if (info.totalPhys > 0)
        info.memoryLoad = static_cast<uint32_t>(100 - info.availPhys * 100 / info.totalPhys);
    info.totalPageFile = info.totalPhys + get("SwapTotal");
    info.availPageFile = info.availPhys + get("SwapFree");
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        info.totalVirtual = limit.rlim_cur;
    else
        info.totalVirtual = uint64_t{1} << 47; // user address space of a 64-bit process
    const uint64_t used = ProcessVirtualSize();
    // The values are unsigned, so a plain subtraction would wrap when more is mapped than the
    // limit allows.
    info.availVirtual = used < info.totalVirtual ? info.totalVirtual - used : 0;
    return info;
}

DiskInfo DiskStatus(const std::wstring& nativePath)
{
    DiskInfo info;
    const std::string path = ToUtf8(nativePath);
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0) return info;
    info.ok = true;
    // statvfs counts blocks in units of f_frsize, not f_bsize.
    info.totalBytes = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
    info.freeBytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    info.totalFreeBytes = static_cast<uint64_t>(fs.f_bfree) * fs.f_frsize;

    // The mount with the longest mount point that contains the path.
    char resolved[PATH_MAX];
    // Mount points are matched by text, so symbolic links are resolved first; if that fails the
    // path is compared as given.
    const std::string real = realpath(path.c_str(), resolved) ? resolved : path;
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    std::size_t best = 0;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type)) continue;
        // The character behind the prefix must end a component: "/mnt/data" does not contain
        // "/mnt/database".
        const bool contains = real.compare(0, mountPoint.size(), mountPoint) == 0 &&
                              (real.size() == mountPoint.size() || mountPoint == "/" || real[mountPoint.size()] == '/');
        // With >= the later of two mounts on the same point wins, which is the one that covers the
        // other.
        if (contains && mountPoint.size() >= best) {
            best = mountPoint.size();
            info.fileSystem = FromUtf8(type);
            info.label = FromUtf8(device);
        }
    }
    return info;
}

std::wstring OsText()
{
    utsname name{};
    std::string text = "Linux";
    if (uname(&name) == 0) text += std::string(" ") + name.release;
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        // The prefix is 12 characters long, hence substr(12) below.
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            text += " (" + Unquote(line.substr(12)) + ")";
            break;
        }
    }
    return FromUtf8(text);
}

std::wstring ComputerName()
{
    char host[256] = {};
    // The last byte stays zero, so a name that was cut off is still terminated.
    if (gethostname(host, sizeof host - 1) != 0) return {};
    return FromUtf8(host);
}

std::wstring UserName()
{
    passwd entry{};
    passwd* result = nullptr;
    char buffer[4096];
    // A user without an entry gives 0 with a null result, so both are tested before falling back
    // to USER.
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &result) == 0 && result && result->pw_name)
        return FromUtf8(result->pw_name);
    const char* user = std::getenv("USER");
    return user ? FromUtf8(user) : std::wstring();
}

bool SetProcessPriority(uint32_t priorityClass)
{
    bool known = false;
    const int nice = ClassNice(priorityClass, known);
    if (!known) return false;
    // Linux keeps a nice value per thread: set it on every thread of the process.
    bool ok = true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const pid_t tid = static_cast<pid_t>(std::strtol(entry.path().filename().c_str(), nullptr, 10));
        if (tid > 0 && !SetNice(tid, nice)) ok = false;
    }
    // Without the task folder only the calling thread can be reached.
    if (ec) ok = SetNice(0, nice);
    // The base moves only when each thread accepted the value; threads changed before a refusal
    // keep the new one.
    if (ok) gProcessNice.store(nice);
    return ok;
}

bool SetThreadPriority(int threadPriority)
{
    int offset = 0;
    switch (threadPriority) {
    case kThreadPriorityIdle: offset = 19; break;
    case kThreadPriorityLowest: offset = 4; break;
    case kThreadPriorityBelowNormal: offset = 2; break;
    case kThreadPriorityNormal: offset = 0; break;
    case kThreadPriorityAboveNormal: offset = -2; break;
    case kThreadPriorityHighest: offset = -4; break;
    case kThreadPriorityTimeCritical: offset = -20; break;
    default: return false;
    }
    // Highest in the above-normal class gives -5 - 4 = -9. Time-critical in the high class gives
    // -30, which is clamped to -20.
    int nice = gProcessNice.load() + offset;
    nice = nice < -20 ? -20 : (nice > 19 ? 19 : nice);
    return SetNice(static_cast<pid_t>(syscall(SYS_gettid)), nice);
}

bool OpenUrl(const std::wstring& url)
{
    if (!StartsWithNoCase(url, L"http://") && !StartsWithNoCase(url, L"https://")) return false;
    // A zero character would end the argument early, because the opener receives a C string.
    if (url.find_first_of(L"\r\n") != std::wstring::npos || url.find(L'\0') != std::wstring::npos) return false;
    if (IsHeadlessEnv()) {
        std::lock_guard lock(gUrlMutex);
        gOpenedUrls.push_back(url);
        return true;
    }
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
    const std::string address = ToUtf8(url);
    // The array points into address, which must stay alive until execvp.
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The middle process exits at once so the opener is not our child and needs no reaping.
        setsid();
        const pid_t opener = fork();
        if (opener == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            execvp(argv[0], const_cast<char* const*>(argv));
            // _exit skips the exit handlers and stream buffers copied from the parent.
            _exit(127);
        }
        // The status tells the waiting parent whether the second fork worked.
        _exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace Test {
std::vector<std::wstring> OpenedUrls()
{
    std::lock_guard lock(gUrlMutex);
    return gOpenedUrls;
}
void ClearOpenedUrls()
{
    std::lock_guard lock(gUrlMutex);
    gOpenedUrls.clear();
}
} // namespace Test

} // namespace Qorv::Platform
