#pragma once
// Hooks for sound tests, in the testing library (linked by tests only): defaults and failures of every
// sound system created afterwards. Any thread.
#include "platform/audio/audio.h"

#include <cstdint>

namespace Qorv::Platform::Audio::Test {

// Initial output type (normally kAutoDetect). kNoSound forced here is the manual output: no clock, the
// test pulls System::Mix.
void ForceOutput(OutputType output);
void FailDeviceOpen(bool fail);                 // the device output fails with kErrOutputInit
void ForceVersion(uint32_t version);            // reported by GetVersion (0 = kVersion)
void FailNextInits(int32_t result, int count);  // the next `count` Init calls answer `result`
void FailMasterChannelGroup(bool fail);         // GetMasterChannelGroup answers kErrUninitialized
void Reset();

} // namespace Qorv::Platform::Audio::Test
