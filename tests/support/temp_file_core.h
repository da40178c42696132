#pragma once
// A file-system core whose "temp:" folder is a fresh folder of this run's own, so parallel fuzz runs of the
// readers of game files stay apart. The core goes down and the path-case cache is cleared with the object.
// Main thread; one at a time.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/temp_dir.h"

namespace QorvTest {

class TempFileCore {
public:
    TempFileCore()
    {
        mCore.Init();
        mCore.SetAssign(L"temp", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(mTemp.Path().string())));
    }
    ~TempFileCore()
    {
        mCore.Shutdown();
        Qorv::Platform::ClearPathCaseCache();
    }
    TempFileCore(const TempFileCore&) = delete;
    TempFileCore& operator=(const TempFileCore&) = delete;

    Qorv::aFileSystem::aFSCore& Core() { return mCore; }

private:
    TempDir mTemp;
    Qorv::aFileSystem::aFSCore mCore;
};

} // namespace QorvTest
