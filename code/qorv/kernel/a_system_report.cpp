/*
 * Asks the platform layer for system, memory and disk facts and formats them into a list of text
 * lines in a fixed order. The list is returned by value, and writing it anywhere is left to the
 * caller.
 */
#include "qorv/kernel/a_system_report.h"

#include "platform/system/native_path.h"
#include "platform/system/system_info.h"
#include "platform/system/text.h"

#include <algorithm>
#include <cstdint>

namespace Qorv {

std::vector<std::wstring> SystemReportLines(const std::wstring& applicationPath)
{
    using namespace Platform;
    std::vector<std::wstring> lines;
    lines.push_back(L"----------------- System configuration --------------------------");
    lines.push_back(L"    Operating System: " + OsText());
    // Buffers of 16 and 261 characters, terminator included.
    lines.push_back(L"       Computer Name: " + ComputerName().substr(0, 15));
    lines.push_back(L"           User Name: " + UserName().substr(0, 260));
    lines.push_back(L"");

    // One snapshot feeds the four memory lines, so their figures belong to the same moment.
    // Shifting bytes right by 10 gives KB: 8589934592 bytes print as 8388608, and the cap is
    // reached at 2 TB.
    const MemoryInfo memory = MemoryStatus();
    // Printed as 32-bit numbers: larger sizes stop at the largest one.
    auto kb = [](uint64_t bytes) { return static_cast<int>(std::min<uint64_t>(bytes >> 10, INT32_MAX)); };
    lines.push_back(FormatW(L"         Memory Load: %d%%", static_cast<int>(memory.memoryLoad)));
    lines.push_back(FormatW(L"Free Physical Memory: %d of %d KB", kb(memory.availPhys), kb(memory.totalPhys)));
    lines.push_back(FormatW(L" Free Virtual Memory: %d of %d KB", kb(memory.availVirtual), kb(memory.totalVirtual)));
    lines.push_back(FormatW(L"       Pagefile Used: %d of %d KB", kb(memory.availPageFile), kb(memory.totalPageFile)));
    lines.push_back(L"");
    lines.push_back(L"    Application Path: " + ShownPath(applicationPath));

    std::wstring drive = FormatW(L"             Drive %c : ", static_cast<int>(L'Z'));
    // An empty application path falls back to the root of Z, so the disk query still has a folder
    // to ask about.
    const DiskInfo disk = DiskStatus(FromUtf8(ToNativePath(applicationPath.empty() ? L"Z:\\" : applicationPath)));
    // Shifting right by 20 gives whole MB, rounded down: 1610612736 free bytes print as 1536.
    if (disk.ok)
        drive += L"fixed <" + disk.fileSystem + L">, " + disk.label +
                 FormatW(L", %u of %u MB free", static_cast<unsigned>(disk.totalFreeBytes >> 20),
                         static_cast<unsigned>(disk.totalBytes >> 20));
    else
        drive += L"unknown";
    lines.push_back(drive);
    lines.push_back(std::wstring(65, L'-'));
    return lines;
}

} // namespace Qorv
