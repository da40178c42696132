// Fuzz entry point for ".agui" layouts and region bitmaps: the bytes up to the first zero byte are
// written to "temp:" as a layout, those after it as the bitmap "temp:qorv_gui_fuzz.bmp" that layouts
// may name in a region list. The layout is loaded by a GUI server, initialised, updated, drawn and its
// widget tree saved and restored. Built into the GUI tests (a bounded mutation run, with the test's own
// file-system core) and, with clang, into a libFuzzer target.
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "support/fuzz_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

using namespace Qorv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<aFileSystem::aFSCore> ownCore;
    if (!aFileSystem::aFSCore::GetInstance()) {
        ownCore = std::make_unique<aFileSystem::aFSCore>();
        ownCore->Init();
    }
    const aFileSystem::aPath layout(L"temp:qorv_gui_fuzz.agui");
    const aFileSystem::aPath bitmap(L"temp:qorv_gui_fuzz.bmp");
    const std::uint8_t* zero = std::find(data, data + size, std::uint8_t{0});
    const auto layoutSize = static_cast<std::uint32_t>(zero - data);
    const std::uint8_t* rest = zero == data + size ? zero : zero + 1;
    if (!QorvTest::WriteInputFile(layout, data, layoutSize)) return 0;
    if (!QorvTest::WriteInputFile(bitmap, rest, static_cast<std::size_t>(data + size - rest))) return 0;
    {
        GUI::Server server;
        server.Load(layout);
        server.InitializeWidgets();
        server.Update(0.05f);
        server.Render();
        aSerialize::aSerializeUnit unit(aSerialize::aSerializeUnit::MODE_WRITE);
        server.GetRoot()->Serialize(unit);
        unit.Finish();
        unit.StartRead();
        try {
            server.GetRoot()->Serialize(unit); // siblings of one name share a saved unit and may not fit
        } catch (const aSerialize::aSerializeException&) {
        }
    }
    QorvTest::RemoveInputFile(layout);
    QorvTest::RemoveInputFile(bitmap);
    return 0;
}
