#include "platform/system/crash_handler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <cstdint>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Qorv::Platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kPathMax = 4096;

// Everything the handler needs is prepared at installation: it may not allocate.
struct State {
    bool installed = false;
    char folder[kPathMax] = {};
    CrashCallback callback = nullptr;
    long utcOffset = 0; // seconds east of UTC at installation
    struct sigaction previous[kSignalCount] = {};
    std::terminate_handler previousTerminate = nullptr;
    stack_t previousStack = {};
    bool ownStack = false;
};
State gState;
// Roomy: the callback (log lines, a message box) runs on it too.
alignas(16) char gAltStack[1 << 18];
std::atomic<int> gInCrash{0};

// ---- async-signal-safe text helpers ----

struct Buffer {
    char text[kPathMax + 256] = {};
    size_t size = 0;
    void Add(const char* s)
    {
        while (*s && size + 1 < sizeof(text)) text[size++] = *s++;
        text[size] = '\0';
    }
    void AddUnsigned(unsigned long long v, unsigned width = 1, unsigned base = 10)
    {
        char digits[32];
        unsigned n = 0;
        do {
            const unsigned d = static_cast<unsigned>(v % base);
            digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
            v /= base;
        } while (v && n < sizeof(digits));
        while (n < width && n < sizeof(digits)) digits[n++] = '0';
        while (n && size + 1 < sizeof(text)) text[size++] = digits[--n];
        text[size] = '\0';
    }
};

void WriteAll(int fd, const char* data, size_t size)
{
    while (size) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}


// Days since 1970-01-01 -> civil date (proleptic Gregorian).
void CivilFromDays(long long z, unsigned& year, unsigned& month, unsigned& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<unsigned>(y + (month <= 2 ? 1 : 0));
}

void BuildName(Buffer& name, unsigned year, unsigned month, unsigned day, unsigned counter)
{
    name.Add("crash_");
    name.AddUnsigned(year, 4);
    name.Add(".");
    name.AddUnsigned(month, 2);
    name.Add(".");
    name.AddUnsigned(day, 2);
    if (counter > 1) {
        name.Add("_");
        name.AddUnsigned(counter);
    }
    name.Add(".dmp");
}

const char* SignalName(int sig)
{
    switch (sig) {
    case 0: return "std::terminate";
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Writes the report and calls the callback. Async-signal-safe up to the callback.
void Report(int sig, const void* address, const char* detail)
{
    unsigned year = 0, month = 0, day = 0;
    const long long local = static_cast<long long>(time(nullptr)) + gState.utcOffset;
    CivilFromDays(local >= 0 ? local / 86400 : (local - 86399) / 86400, year, month, day);

    static Buffer name;
    static Buffer path;
    int fd = -1;
    for (unsigned counter = 1; counter < 1000 && fd < 0; ++counter) {
        name = Buffer{};
        BuildName(name, year, month, day, counter);
        path = Buffer{};
        path.Add(gState.folder);
        if (path.size && path.text[path.size - 1] != '/') path.Add("/");
        path.Add(name.text);
        fd = open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }

    const bool written = fd >= 0;
    if (written) {
        Buffer line;
        line.Add("Crash report\nCause: ");
        line.Add(SignalName(sig));
        if (sig) {
            line.Add(" (");
            line.AddUnsigned(static_cast<unsigned>(sig));
            line.Add(")");
        }
        if (detail && *detail) {
            line.Add(" ");
            line.Add(detail);
        }
        line.Add("\nAddress: 0x");
        line.AddUnsigned(reinterpret_cast<uintptr_t>(address), 1, 16);
        line.Add("\nProcess: ");
        line.AddUnsigned(static_cast<unsigned long long>(getpid()));
        line.Add("\nThread: ");
        line.AddUnsigned(static_cast<unsigned long long>(syscall(SYS_gettid)));
        line.Add("\nBacktrace:\n");
        WriteAll(fd, line.text, line.size);
        void* frames[64];
        const int count = backtrace(frames, 64);
        backtrace_symbols_fd(frames, count, fd);
        close(fd);
    }
    if (gState.callback) {
        CrashInfo info;
        info.signal = sig;
        info.address = address;
        info.reportName = written ? name.text : "";
        info.reportWritten = written;
        info.description = SignalName(sig);
        gState.callback(info);
    }
}

void OnSignal(int sig, siginfo_t* info, void*)
{
    if (gInCrash.exchange(1) == 0) Report(sig, info ? info->si_addr : nullptr, nullptr);
    // End with the original signal and its default action.
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnTerminate()
{
    if (gInCrash.exchange(1) == 0) {
        char detail[128] = {};
        if (std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                std::snprintf(detail, sizeof(detail), "(uncaught exception: %s)", e.what());
            } catch (int code) {
                std::snprintf(detail, sizeof(detail), "(uncaught code 0x%08x)", static_cast<unsigned>(code));
            } catch (unsigned code) {
                std::snprintf(detail, sizeof(detail), "(uncaught code 0x%08x)", code);
            } catch (long code) {
                std::snprintf(detail, sizeof(detail), "(uncaught code 0x%08lx)", static_cast<unsigned long>(code));
            } catch (...) {
                std::snprintf(detail, sizeof(detail), "(uncaught exception)");
            }
        }
        Report(0, nullptr, detail);
    }
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

bool CrashHandler::Install(const std::string& reportFolder, CrashCallback callback)
{
    if (reportFolder.size() >= kPathMax) return false;
    Uninstall();
    std::memcpy(gState.folder, reportFolder.c_str(), reportFolder.size() + 1);
    gState.callback = callback;
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    gState.utcOffset = local.tm_gmtoff;
    // The first backtrace loads its unwinder; do it now, not in the handler.
    void* frames[2];
    backtrace(frames, 2);

    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof(gAltStack);
    gState.ownStack = sigaltstack(&stack, &gState.previousStack) == 0;

    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigaction(kSignals[i], &action, &gState.previous[i]);
    }
    gState.previousTerminate = std::set_terminate(OnTerminate);
    gState.installed = true;
    gInCrash = 0;
    return true;
}

void CrashHandler::Uninstall()
{
    if (!gState.installed) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gState.previous[i], nullptr);
    std::set_terminate(gState.previousTerminate);
    if (gState.ownStack) sigaltstack(&gState.previousStack, nullptr);
    gState = State{};
}

bool CrashHandler::IsInstalled() { return gState.installed; }

std::string CrashHandler::ReportName(unsigned year, unsigned month, unsigned day, unsigned counter)
{
    Buffer name;
    BuildName(name, year, month, day, counter);
    return name.text;
}

} // namespace Qorv::Platform
