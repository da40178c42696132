#pragma once
// The system report the application writes into the log after its banner.
#include <string>
#include <vector>

namespace Qorv {

// The report's lines in order, from the "System configuration" header to the closing dashes. The
// whole file tree is one fixed drive, Z, described by the file system holding the application path.
std::vector<std::wstring> SystemReportLines(const std::wstring& applicationPath);

} // namespace Qorv
