// Fuzz entry point for the tips file: the input is written to "temp:" as "tips.ini" and read by the tip
// manager, whose counters are then reset and saved and read back. Built into the dialog tests (a bounded
// mutation run, which brings its own file system) and, with clang, into a libFuzzer target.
#include "game/SpyGame/Dialogs/TipManager.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using namespace Qorv::aFileSystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<aFSCore> ownCore;
    if (!aFSCore::GetInstance()) {
        ownCore = std::make_unique<aFSCore>();
        ownCore->Init();
    }
    const std::wstring name = L"temp:qorv_tips_fuzz.ini";
    const aPath path(name);
    if (!QorvTest::WriteInputFile(path, data, size))
        return 0;
    CTipManager tips;
    tips.Load(name);
    tips.ResetTips(true);
    tips.Reset();
    Qorv::aSerialize::aSerializeUnit unit;
    unit.StartWrite();
    tips.Serialize(unit, 0);
    unit.Finish();
    unit.StartRead();
    tips.Serialize(unit, 0);
    unit.Finish();
    return 0;
}
