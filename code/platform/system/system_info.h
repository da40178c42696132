#pragma once
// Facts about the machine for the system report, process priority, and opening an address in the
// default browser.
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::Platform {

// Processors the system has online (at least 1).
uint32_t ProcessorCount();

// Sizes in bytes. Physical memory from the kernel's totals (available = MemAvailable); the page file
// is the commit limit (physical memory plus swap) and what of it is free; virtual memory is the
// process's address space and what of it is not mapped.
struct MemoryInfo {
    uint32_t memoryLoad = 0; // percent of physical memory in use
    uint64_t totalPhys = 0;
    uint64_t availPhys = 0;
    uint64_t totalPageFile = 0;
    uint64_t availPageFile = 0;
    uint64_t totalVirtual = 0;
    uint64_t availVirtual = 0;
};
MemoryInfo MemoryStatus();

// The file system holding a native path. ok is false when the path cannot be examined.
struct DiskInfo {
    bool ok = false;
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;      // free for the user
    uint64_t totalFreeBytes = 0; // free in all
    std::wstring fileSystem;     // e.g. "ext4"
    std::wstring label;          // the mounted device
};
DiskInfo DiskStatus(const std::wstring& nativePath);

// "Linux <release> (<PRETTY_NAME>)"; without /etc/os-release just "Linux <release>".
std::wstring OsText();
std::wstring ComputerName();
std::wstring UserName();

// Windows priority classes and thread priorities, mapped to nice values. Raising priority above
// normal needs the right to do so and fails otherwise.
enum PriorityClass : uint32_t {
    kIdlePriorityClass = 0x40,
    kBelowNormalPriorityClass = 0x4000,
    kNormalPriorityClass = 0x20,
    kAboveNormalPriorityClass = 0x8000,
    kHighPriorityClass = 0x80,
    kRealtimePriorityClass = 0x100,
};
enum ThreadPriority : int {
    kThreadPriorityIdle = -15,
    kThreadPriorityLowest = -2,
    kThreadPriorityBelowNormal = -1,
    kThreadPriorityNormal = 0,
    kThreadPriorityAboveNormal = 1,
    kThreadPriorityHighest = 2,
    kThreadPriorityTimeCritical = 15,
};
// Every thread of the process gets the class's nice value; false for an unknown class or a refusal.
bool SetProcessPriority(uint32_t priorityClass);
// The calling thread's nice value becomes the class's plus the thread priority's offset.
bool SetThreadPriority(int threadPriority);

// Opens an http or https address in the default browser (xdg-open, detached; the address is one
// argument, never seen by a shell). Other schemes are refused. Headless (QORV_HEADLESS set) the address
// is only recorded. False when refused or when the opener could not be started.
bool OpenUrl(const std::wstring& url);

namespace Test {
std::vector<std::wstring> OpenedUrls();
void ClearOpenedUrls();
} // namespace Test

} // namespace Qorv::Platform
