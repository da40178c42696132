#pragma once
// Crash filter: on a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) or std::terminate writes a
// text report (cause, address, backtrace, thread) into the report folder as
// "crash_YYYY.MM.DD.dmp" (local date; "crash_YYYY.MM.DD_N.dmp", N = 2, 3, ... when that day's report
// exists), then calls the callback (best effort: it runs in the crashed state) and ends the process
// with the original signal. The report is written with async-signal-safe calls only.
#include <string>

namespace Qorv::Platform {

struct CrashInfo {
    int signal = 0;                  // 0 for std::terminate
    const void* address = nullptr;   // faulting address, when known
    const char* reportName = "";     // file name of the report, e.g. "crash_2026.12.12.dmp"
    bool reportWritten = false;
    const char* description = "";    // "SIGSEGV", "std::terminate", ...
};

using CrashCallback = void (*)(const CrashInfo& info);

class CrashHandler {
public:
    // Installs the handlers (alternate signal stack included). The folder is a real path (UTF-8) that
    // exists; it is kept for the crash. Replaces an earlier installation.
    static bool Install(const std::string& reportFolder, CrashCallback callback);
    // Restores the previous handlers.
    static void Uninstall();
    static bool IsInstalled();
    // Report name for a date (tests): "crash_2012.03.03.dmp", counter >= 2 gives "crash_2012.03.03_2.dmp".
    static std::string ReportName(unsigned year, unsigned month, unsigned day, unsigned counter = 1);
};

} // namespace Qorv::Platform
