#pragma once
// One running copy per name: a lock file "<name>.lock" in $XDG_RUNTIME_DIR (or /tmp), held with flock
// and holding the owner's pid. A second copy asks the owner to come forward with SIGUSR1; the owner's
// message pump takes the request with TakeRaiseRequest and raises its window. A lock file may also be
// named by its full path (one in a folder that copies share whatever their environment). Main thread;
// TakeRaiseRequest from any thread.
#include <string>

namespace Qorv::Platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when another process holds the lock of the name.
    static bool IsHeldElsewhere(const std::wstring& name);
    // Asks the holder of the name's lock to raise its window; false when there is none.
    static bool RaiseOther(const std::wstring& name);
    // Takes the name's lock for this process and installs the raise-request signal handler. False when
    // another process holds it or the file cannot be made.
    bool Acquire(const std::wstring& name);
    void Release();
    bool IsHeld() const { return mFd >= 0; }

    // The same for a lock file named by its native path.
    static bool IsPathHeldElsewhere(const std::string& path);
    static bool RaisePathHolder(const std::string& path);
    bool AcquirePath(const std::string& path);

    // True once for every raise request that arrived since the last call.
    static bool TakeRaiseRequest();

    // Folder of lock files (env XDG_RUNTIME_DIR, else /tmp) and the lock file of a name; characters
    // other than letters, digits, '-', '_' and '.' become '_'.
    static std::string LockPath(const std::wstring& name);

private:
    int mFd = -1;
    std::string mPath;
};

} // namespace Qorv::Platform
