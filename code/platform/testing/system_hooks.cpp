/*
 * Passes test settings to the system layer through its shared clock and folder-sync records.
 */
#include "platform/testing/system_hooks.h"

#include "platform/system/detail/clock_override.h"
#include "platform/system/detail/folder_sync.h"

namespace Qorv::Platform::Test {

void SetFakeClockNs(int64_t ns)
{
    // The time is stored before the switch, so turning the clock on never exposes an older value.
    Detail::FakeClock().ns.store(ns);
    Detail::FakeClock().on.store(true);
}

void ClearFakeClock()
{
    Detail::FakeClock().on.store(false);
}

std::uint64_t FolderSyncCount()
{
    return Detail::FolderSync().calls.load();
}

void SetFolderSyncFails(bool fails)
{
    Detail::FolderSync().fail.store(fails);
}

} // namespace Qorv::Platform::Test
