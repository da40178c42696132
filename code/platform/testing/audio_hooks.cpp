/*
 * Each hook writes into one override record shared with the sound system code, so a setting
 * outlives the test that made it until Reset runs.
 */
#include "platform/testing/audio_hooks.h"

#include "platform/audio/detail/system_overrides.h"

namespace Qorv::Platform::Audio::Test {

void ForceOutput(OutputType output) { Detail::Overrides().output = int32_t(output); }
void FailDeviceOpen(bool fail) { Detail::Overrides().failDeviceOpen = fail; }
void ForceVersion(uint32_t version) { Detail::Overrides().version = version; }
void FailNextInits(int32_t result, int count)
{
    Detail::Overrides().initResult = result;
    Detail::Overrides().initFailures = count;
}
void FailMasterChannelGroup(bool fail) { Detail::Overrides().failMasterGroup = fail; }
void Reset()
{
    // initResult keeps its last value here, because with initFailures at 0 no Init call is left to
    // answer with it.
    Detail::SystemOverrides& o = Detail::Overrides();
    o.output = int32_t(OutputType::kAutoDetect);
    o.failDeviceOpen = false;
    o.version = 0;
    o.initFailures = 0;
    o.failMasterGroup = false;
}

} // namespace Qorv::Platform::Audio::Test
