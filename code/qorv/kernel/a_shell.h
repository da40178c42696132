#pragma once
// The desktop shell's services for the program: opening a web address in the user's browser.
// Main thread.
#include <string>

namespace Qorv {

// Opens an "http://" or "https://" address in the default browser and returns at once; any other
// text (a file, a program, another scheme) is refused. True when the browser was started.
bool OpenUrlInBrowser(const std::wstring& url);

} // namespace Qorv
