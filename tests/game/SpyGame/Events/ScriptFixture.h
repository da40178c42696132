#pragma once
// The event script of a room named "Hall" read from a temporary "events.ini" in its two passes, with the
// speakers "Holmes" and "Watson" known to the resource manager and the error log captured.
#include "game/SpyGame/Events/DialogEvents.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace EventsTest {

using Lines = std::vector<std::wstring>;

// The error lines captured since the last call.
inline Lines TakeErrors(QorvTest::CaptureLog& log)
{
    Lines lines = log.errors;
    log.Clear();
    return lines;
}

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        mCore.Init();
        mCore.SetAssign(L"scripts", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(mTemp.Path().string())));
        for (const wchar_t* speaker : {L"npc.Holmes", L"npc.Watson"})
            mResources.AddResource(speaker, L"", std::make_shared<Qorv::aStringResource>(L"-"));
        script.Init(nullptr, nullptr, L"Hall", Qorv::aFileSystem::aPath(L"scripts:events.ini"), nullptr);
    }
    void TearDown() override
    {
        mCore.Shutdown();
        Qorv::Platform::ClearPathCaseCache();
    }

    // Writes the file and reads it in both passes; the error lines of the load.
    Lines Load(const std::string& text)
    {
        mTemp.Write("events.ini", text);
        TakeLog();
        script.Load(nullptr, L"Case", nullptr);
        script.Reload();
        return TakeLog();
    }

    Lines TakeLog() { return TakeErrors(log); }

    FUNCT* Standard(const wchar_t* name) { return script.FindStandardFunction(name); }

    // One step without held messages.
    bool Step(float dt) { return script.Execute(dt, false, nullptr, nullptr, nullptr, nullptr, nullptr); }

    // Steps with dt until the script is idle (at most `limit` steps); the number of steps.
    int RunUntilIdle(float dt, int limit = 100)
    {
        int steps = 0;
        while (!script.IsIdle() && steps < limit) {
            Step(dt);
            ++steps;
        }
        return steps;
    }

    QorvTest::CaptureLog log;
    QorvTest::TempDir mTemp;
    Qorv::aFileSystem::aFSCore mCore;
    Qorv::aResManager mResources;
    cDialogEvents script;
};

} // namespace EventsTest
