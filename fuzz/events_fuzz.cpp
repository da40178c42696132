// Fuzz entry point for event scripts: the input is written to "temp:" as the "events.ini" of a room,
// read in both passes, reset, and every standard and user function is run for a few steps at a normal
// and at the fast-forward frame time. Built into the event tests (a bounded mutation run, which brings
// its own file system and resource manager) and, with clang, into a libFuzzer target.
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace Qorv::aFileSystem;

namespace {

// What the game has around a script: made once when the process has none of its own.
void EnsureServices()
{
    if (QorvTest::EnsureFuzzServices())
        Qorv::aResManager::GetSingletonPtr()->AddResource(L"npc.Holmes", L"",
                                                          std::make_shared<Qorv::aStringResource>(L"-"));
}

void Run(cDialogEvents& script, FUNCT* function)
{
    script.RunFunction(function);
    for (int step = 0; step < 6; ++step)
        script.Execute(0.4f, step % 2 == 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    script.Execute(10.0f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureServices();
    const aPath path(L"temp:qorv_events_fuzz.ini");
    if (!QorvTest::WriteInputFile(path, data, size)) return 0;
    cDialogEvents script;
    script.Init(CRoomsManager::GetSingletonPtr(), nullptr, L"Hall", path, nullptr);
    script.Load(nullptr, L"Fuzz", nullptr);
    script.Reload();
    script.ResetRoomScript();
    for (auto& [name, holder] : script.GetStandardFunctions())
        Run(script, &holder);
    for (auto& [name, holder] : script.GetUserFunctions())
        Run(script, &holder);
    for (auto& [name, block] : script.GetItemBlocks()) {
        script.StartFunction(&block, &block);
        Run(script, nullptr);
    }
    QorvTest::RemoveInputFile(path);
    return 0;
}
