#pragma once
// Makes every write of the process beyond a file size fail (as on a full disk) while the object lives:
// the write returns an error instead of raising SIGXFSZ. For tests on the main thread.
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace QorvTest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes)
    {
        mHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit mOld{};
    void (*mHandler)(int) = nullptr;
};

} // namespace QorvTest
