#pragma once
// The layer's one error text. An operation whose result code cannot say why it failed (a shader that
// does not compile, a GL context or window that cannot be made) leaves the reason here; the engine
// takes it and writes it to its log. Kept per thread, like errno.
#include <string>

namespace Qorv::Platform {

// Replaces the text (UTF-8).
void SetLastError(std::string text);
// The text of this thread's last failure; empty when there was none since it was last taken.
const std::string& LastError();
// The text, cleared.
std::string TakeLastError();

} // namespace Qorv::Platform
