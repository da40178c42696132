#pragma once
// The folder sync's seam for the testing library (code/platform/testing): how many syncs replacing
// writes asked for, and a switch that makes them fail; left alone in the program. Any thread.
#include <atomic>
#include <cstdint>

namespace Qorv::Platform::Detail {

struct FolderSyncProbe {
    std::atomic<std::uint64_t> calls{0};
    std::atomic<bool> fail{false};
};
FolderSyncProbe& FolderSync();

} // namespace Qorv::Platform::Detail
