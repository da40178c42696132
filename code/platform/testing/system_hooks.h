#pragma once
// Hooks for tests of time arithmetic and of file replacement, in the testing library (linked by tests
// only). Any thread.
#include <cstdint>

namespace Qorv::Platform::Test {

// Makes Clock::NowNs (and TickCountMs) return a set value until cleared.
void SetFakeClockNs(int64_t ns);
void ClearFakeClock();

// The folder syncs that replacing writes (ReplaceFile, CopyFile) asked for after their rename, since
// the program started.
std::uint64_t FolderSyncCount();
// Makes those syncs fail (the write's result must not change).
void SetFolderSyncFails(bool fails);

} // namespace Qorv::Platform::Test
