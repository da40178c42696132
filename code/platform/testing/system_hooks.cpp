#include "platform/testing/system_hooks.h"

#include "platform/system/detail/clock_override.h"

namespace Qorv::Platform::Test {

void SetFakeClockNs(int64_t ns)
{
    Detail::FakeClock().ns.store(ns);
    Detail::FakeClock().on.store(true);
}

void ClearFakeClock()
{
    Detail::FakeClock().on.store(false);
}

} // namespace Qorv::Platform::Test
