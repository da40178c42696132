/*
 * Holds one error string per thread, so a failure must be read on the thread that set it.
 */
#include "platform/system/last_error.h"

#include <utility>

namespace Qorv::Platform {

namespace {
thread_local std::string gLastError;
} // namespace

void SetLastError(std::string text)
{
    gLastError = std::move(text);
}

const std::string& LastError()
{
    return gLastError;
}

std::string TakeLastError()
{
    return std::exchange(gLastError, std::string());
}

} // namespace Qorv::Platform
