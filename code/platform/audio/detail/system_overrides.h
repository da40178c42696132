#pragma once
// The sound system's seam for the testing library (code/platform/testing): defaults and failures it may
// force on the systems created afterwards; left alone in the program. Any thread.
#include "platform/audio/audio.h"

#include <atomic>
#include <cstdint>

namespace Qorv::Platform::Audio::Detail {

struct SystemOverrides {
    std::atomic<int32_t> output{int32_t(OutputType::kAutoDetect)}; // initial output type of a new system
    std::atomic<bool> failDeviceOpen{false};  // the device output fails with kErrOutputInit
    std::atomic<uint32_t> version{0};         // reported by GetVersion when not 0
    std::atomic<int32_t> initResult{kOk};     // answered by the next `initFailures` Init calls
    std::atomic<int> initFailures{0};
    std::atomic<bool> failMasterGroup{false}; // GetMasterChannelGroup answers kErrUninitialized
};
SystemOverrides& Overrides();

} // namespace Qorv::Platform::Audio::Detail
