/*
 * Turns a fatal signal or std::terminate into a report file, log lines and a box shown by a second
 * process. Install and SetNotice fill gState ahead of time; OnSignal and OnTerminate then compete
 * for gInCrash, and the winner runs Report, which writes the report, puts its name into the
 * message and hands that message to the log and the box. The static work buffers rely on this
 * single entry. RunBoxProcessIfAsked must run early at startup, because it either shows the box
 * and exits or records that boxes are available.
 */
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

// The position here is also the index into State::previous, so Install and Uninstall must walk the
// same list.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kPathMax = 4096;

constexpr size_t kTextMax = 8192;
constexpr int kMaxEnvironment = 1024;
constexpr char kBoxCaptionVariable[] = "QORV_CRASH_BOX_CAPTION=";
constexpr char kBoxTextVariable[] = "QORV_CRASH_BOX_TEXT=";

// Everything the handler needs is prepared beforehand: it may not allocate or lock.
struct State {
    bool installed = false;
    char folder[kPathMax] = {};
    char logPath[kPathMax] = {};
    std::int64_t logStartNs = 0;
    char separator[256] = {};
    char message[kTextMax] = {};
    char reportBefore[kTextMax] = {};
    char reportAfter[kTextMax] = {};
    char boxCaption[256] = {}; // empty: no box
    long utcOffset = 0; // seconds east of UTC at installation
    struct sigaction previous[kSignalCount] = {};
    std::terminate_handler previousTerminate = nullptr;
    stack_t previousStack = {};
    bool ownStack = false;
};
State gState;
// Roomy: backtrace and the sanitizers run on it too.
alignas(16) char gAltStack[1 << 18];
// The first crash sets it to 1 and it stays so until Install clears it.
std::atomic<int> gInCrash{0};
// Set when the program can show boxes in a process of its own (RunBoxProcessIfAsked).
std::atomic<bool> gBoxProcessAvailable{false};

// Refuses a text that does not fit with its terminator (4096 bytes into 4096) or holds a zero
// byte, which would end it early when read back as a C string.
bool CopyText(char* to, size_t capacity, const std::string& text)
{
    if (text.size() >= capacity || text.find('\0') != std::string::npos) return false;
    std::memcpy(to, text.c_str(), text.size() + 1);
    return true;
}

// ---- async-signal-safe text helpers ----

struct Buffer {
    char text[kTextMax + kPathMax + 256] = {};
    size_t size = 0;
    // Text that does not fit is cut without notice; one byte is kept for the terminator.
    void Add(const char* s)
    {
        while (*s && size + 1 < sizeof(text)) text[size++] = *s++;
        text[size] = '\0';
    }
    // Collects digits lowest first, pads with zeros up to width, then copies them in reverse: 3
    // with width 2 gives "03". The do loop makes 0 print as "0".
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

// Continues after partial writes and interruptions; any other failure ends it silently, since a
// crashing process has nobody to tell.
void WriteAllSignalSafe(int fd, const char* data, size_t size)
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
    // Counts from 0000-03-01 instead, so that a leap day is the last day of its year.
    z += 719468;
    // An era is 400 years, or 146097 days; the subtraction makes the division round down for
    // negative days too.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March = 0. Day 0 (1970-01-01) has doe 135080, yoe 369 and doy 306, so mp
    // is 10: January, day 1. January and February belong to the next civil year, which turns 1969
    // into 1970.
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<unsigned>(y + (month <= 2 ? 1 : 0));
}

// Shared by WriteReport and ReportName, so both give the same name for the same date.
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

// Writes the report into the report folder; the name written, or empty.
const char* WriteReport(int sig, const void* address, const char* detail)
{
    unsigned year = 0, month = 0, day = 0;
    const long long local = static_cast<long long>(time(nullptr)) + gState.utcOffset;
    // Rounds down before 1970 as well: -1 second is day -1, where plain division would give day 0.
    CivilFromDays(local >= 0 ? local / 86400 : (local - 86399) / 86400, year, month, day);

    // Static because the returned pointer refers to its text after the function ends.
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
        // O_EXCL tests and creates in one step, so an earlier report is never overwritten. A taken
        // name moves on to the next counter, another error stops the search, and with all 999
        // names taken there is no report.
        fd = open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return "";

    static Buffer line;
    line = Buffer{};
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
    // Written before the backtrace, so that cause and address are in the file even if unwinding
    // faults.
    WriteAllSignalSafe(fd, line.text, line.size);
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes straight to the descriptor; backtrace_symbols would allocate its result.
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
    return name.text;
}

// One log line as the log writes it: "HH:MM:SS.mmm", a tab, the text, CR LF.
void AddLogLine(Buffer& out, const char* text)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // logStartNs must come from the same monotonic clock. A start later than now counts as 0 ms;
    // 3,725,004 ms prints as 01:02:05.004.
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec - gState.logStartNs;
    const unsigned long long ms = ns > 0 ? static_cast<unsigned long long>(ns / 1000000) : 0;
    out.AddUnsigned((ms / 3600000u) % 60u, 2);
    out.Add(":");
    out.AddUnsigned((ms / 60000u) % 60u, 2);
    out.Add(":");
    out.AddUnsigned((ms / 1000u) % 60u, 2);
    out.Add(".");
    out.AddUnsigned(ms % 1000u, 3);
    out.Add("\t");
    out.Add(text);
    out.Add("\r\n");
}

void WriteLogLines(const char* message)
{
    if (!gState.logPath[0]) return;
    // Without O_CREAT a missing log stays missing; O_APPEND puts the lines at the end wherever
    // other writers stand.
    const int fd = open(gState.logPath, O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    static Buffer lines;
    lines = Buffer{};
    AddLogLine(lines, gState.separator);
    AddLogLine(lines, message);
    AddLogLine(lines, gState.separator);
    WriteAllSignalSafe(fd, lines.text, lines.size);
    close(fd);
}

// Starts this program again to show the box: the crashed process itself never touches the window
// system. The child only replaces itself; the crashed process does not wait for it.
void StartBoxProcess(const char* message)
{
    if (!gState.boxCaption[0] || !gBoxProcessAvailable.load()) return;
    static Buffer caption;
    static Buffer text;
    caption = Buffer{};
    caption.Add(kBoxCaptionVariable);
    caption.Add(gState.boxCaption);
    text = Buffer{};
    text.Add(kBoxTextVariable);
    text.Add(message);
    // The three extra places hold the two box variables and the closing null.
    static char* environment[kMaxEnvironment + 3];
    int n = 0;
    // Drops inherited box variables, so that the child finds only the values added below.
    for (char** e = environ; e && *e && n < kMaxEnvironment; ++e)
        if (std::strncmp(*e, "QORV_CRASH_BOX_", 15) != 0) environment[n++] = *e;
    environment[n++] = caption.text;
    environment[n++] = text.text;
    environment[n] = nullptr;
    static char name[] = "qorv-crash-box";
    static char* arguments[] = {name, nullptr};

    // Unlike fork, _Fork runs no pthread_atfork handlers, which might take locks the crashed
    // thread holds.
    const pid_t child = _Fork();
    // Leaves in the parent and also when no child could be made (-1).
    if (child != 0) return;
    sigset_t none;
    sigemptyset(&none);
    // The signal mask survives execve, so the crash signal blocked during its handler would stay
    // blocked in the new program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve("/proc/self/exe", arguments, environment);
    // Reached only when execve fails; _exit skips the exit handlers copied from the parent.
    _exit(127);
}

// Writes the report, the log lines and the box. Async-signal-safe throughout.
void Report(int sig, const void* address, const char* detail)
{
    const char* report = WriteReport(sig, address, detail);
    static Buffer message;
    message = Buffer{};
    message.Add(gState.message);
    // Without a report file the message stands alone, with no text around a missing name.
    if (*report) {
        message.Add(gState.reportBefore);
        message.Add(report);
        message.Add(gState.reportAfter);
    }
    WriteLogLines(message.text);
    StartBoxProcess(message.text);
}

void OnSignal(int sig, siginfo_t* info, void*)
{
    // A later crash, even one inside Report, skips reporting and goes straight to the default
    // action.
    if (gInCrash.exchange(1) == 0) Report(sig, info ? info->si_addr : nullptr, nullptr);
    // End with the original signal and its default action.
    signal(sig, SIG_DFL);
    // The signal is blocked while its handler runs, so this one takes effect when the handler
    // returns.
    raise(sig);
}

void OnTerminate()
{
    if (gInCrash.exchange(1) == 0) {
        char detail[128] = {};
        // Null when terminate was called with no exception in flight; detail then stays empty.
        // Rethrowing is how the type is found.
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
    // Reset first, so that abort ends the process without entering OnSignal.
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

bool CrashHandler::Install(const std::string& reportFolder, const CrashNotice& notice)
{
    if (reportFolder.size() >= kPathMax) return false;
    // Comes after the length check, so a refused folder leaves the earlier installation working.
    // It must precede the calls below, or the handlers saved as previous would be this file's own.
    Uninstall();
    std::memcpy(gState.folder, reportFolder.c_str(), reportFolder.size() + 1);
    // A notice that does not fit is replaced by an empty one: reports are still written, without
    // log lines or box.
    if (!SetNotice(notice)) SetNotice(CrashNotice{});
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // Looked up now because localtime_r may lock or read time zone data; the handler only adds
    // this offset.
    gState.utcOffset = local.tm_gmtoff;
    // The first backtrace loads its unwinder; do it now, not in the handler.
    void* frames[2];
    backtrace(frames, 2);

    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = sizeof(gAltStack);
    // An alternate stack belongs to the calling thread alone, so Uninstall must run on the same
    // thread to restore it.
    gState.ownStack = sigaltstack(&stack, &gState.previousStack) == 0;

    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnSignal;
        sigemptyset(&action.sa_mask);
        // SA_ONSTACK lets the handler run after a stack overflow, when the normal stack has no
        // room left.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigaction(kSignals[i], &action, &gState.previous[i]);
    }
    gState.previousTerminate = std::set_terminate(OnTerminate);
    gState.installed = true;
    gInCrash = 0;
    return true;
}

bool CrashHandler::SetNotice(const CrashNotice& notice)
{
    // Everything is copied here first, so one text that is too long leaves the current notice
    // whole.
    State texts;
    const bool ok = CopyText(texts.logPath, sizeof(texts.logPath), notice.logPath) &&
                    CopyText(texts.separator, sizeof(texts.separator), notice.separator) &&
                    CopyText(texts.message, sizeof(texts.message), notice.message) &&
                    CopyText(texts.reportBefore, sizeof(texts.reportBefore), notice.reportBefore) &&
                    CopyText(texts.reportAfter, sizeof(texts.reportAfter), notice.reportAfter) &&
                    CopyText(texts.boxCaption, sizeof(texts.boxCaption), notice.boxCaption);
    if (!ok) return false;
    std::memcpy(gState.logPath, texts.logPath, sizeof(texts.logPath));
    std::memcpy(gState.separator, texts.separator, sizeof(texts.separator));
    std::memcpy(gState.message, texts.message, sizeof(texts.message));
    std::memcpy(gState.reportBefore, texts.reportBefore, sizeof(texts.reportBefore));
    std::memcpy(gState.reportAfter, texts.reportAfter, sizeof(texts.reportAfter));
    std::memcpy(gState.boxCaption, texts.boxCaption, sizeof(texts.boxCaption));
    gState.logStartNs = notice.logStartNs;
    return true;
}

void CrashHandler::Uninstall()
{
    if (!gState.installed) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gState.previous[i], nullptr);
    std::set_terminate(gState.previousTerminate);
    if (gState.ownStack) sigaltstack(&gState.previousStack, nullptr);
    // Cleared last, because the previous handlers are kept in it. The notice goes too, while
    // gBoxProcessAvailable lies outside and survives a new Install.
    gState = State{};
}

bool CrashHandler::IsInstalled() { return gState.installed; }

std::string CrashHandler::ReportName(unsigned year, unsigned month, unsigned day, unsigned counter)
{
    Buffer name;
    BuildName(name, year, month, day, counter);
    return name.text;
}

void CrashHandler::RunBoxProcessIfAsked(BoxShower show)
{
    const char* text = std::getenv("QORV_CRASH_BOX_TEXT");
    // The text variable alone marks a box process; without it this is a normal start.
    if (!text) {
        gBoxProcessAvailable = show != nullptr;
        return;
    }
    const char* caption = std::getenv("QORV_CRASH_BOX_CAPTION");
    if (show) show(caption ? caption : "", text);
    // Ends even without a shower, so a box process never goes on to run the program itself.
    _exit(0);
}

} // namespace Qorv::Platform

