/*
 * Passes the address unchanged to the platform layer and returns its answer.
 */
#include "qorv/kernel/a_shell.h"

#include "platform/system/system_info.h"

namespace Qorv {

bool OpenUrlInBrowser(const std::wstring& url)
{
    return Platform::OpenUrl(url);
}

} // namespace Qorv
