#pragma once
// Crash filter: on a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) or std::terminate writes a
// text report (cause, address, backtrace, thread) into the report folder as
// "crash_YYYY.MM.DD.dmp" (local date; "crash_YYYY.MM.DD_N.dmp", N = 2, 3, ... when that day's report
// exists), appends the notice's lines to the log file, has a separate process show the notice's box, and
// ends the process with the original signal. Everything after the crash is async-signal-safe: the texts
// are prepared when the notice is set, so a crash inside the allocator or under a held lock cannot hang.
// Install, SetNotice and Uninstall run on the main thread.
#include <cstdint>
#include <string>

namespace Qorv::Platform {

// What the crash tells the user.
struct CrashNotice {
    std::string logPath;        // native path of the log the lines are appended to; empty: no lines
    std::int64_t logStartNs = 0; // Clock::NowNs() at the log's time stamp 0
    std::string separator;      // the log line before and after the message
    std::string message;        // the message, in the log and in the box
    std::string reportBefore;   // when the report was written, appended to the message before its name
    std::string reportAfter;    // and after its name
    std::string boxCaption;     // the box's caption; empty: no box
};

class CrashHandler {
public:
    // Installs the handlers (alternate signal stack included). The folder is a real path (UTF-8) that
    // exists; it is kept for the crash. Replaces an earlier installation. False for a folder path too
    // long to keep.
    static bool Install(const std::string& reportFolder, const CrashNotice& notice = {});
    // Replaces the notice (for example once the log is open); false when a text is too long to keep.
    static bool SetNotice(const CrashNotice& notice);
    // Restores the previous handlers.
    static void Uninstall();
    static bool IsInstalled();
    // Report name for a date (tests): "crash_2012.03.03.dmp", counter >= 2 gives "crash_2012.03.03_2.dmp".
    static std::string ReportName(unsigned year, unsigned month, unsigned day, unsigned counter = 1);

    // The program that shows crash boxes: the crashed program starts itself again with the box in its
    // environment, and this runs first in the new process: it shows the box and ends the process, or
    // returns at once when there is no box to show. Registered by the library that can show boxes;
    // without it no box process is started.
    using BoxShower = void (*)(const std::string& caption, const std::string& text);
    static void RunBoxProcessIfAsked(BoxShower show);
};

} // namespace Qorv::Platform
