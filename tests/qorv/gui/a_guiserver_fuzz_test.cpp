#include "qorv/filesystem/a_fs_core.h"

#include "bmp_fixture.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

using QorvTest::Text;

// Broken layouts (unbalanced blocks, bad headers, templates, macros, odd values) and damaged region
// bitmaps are logged and skipped; nothing crashes, leaks or reads out of bounds.
TEST(GuiLayoutFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    // The target writes its input to "temp:".
    QorvTest::TempFileCore files;
    const auto bmp = QorvTest::OneBitBmp({"0110", "1001", "0110"});
    QorvTest::FuzzInput withRegion = Text("regionlist\n{\n r temp:qorv_gui_fuzz.bmp\n}\nwidget w\n{\n Region r\n}\n");
    withRegion.push_back(0);
    withRegion.insert(withRegion.end(), bmp.begin(), bmp.end());
    const std::vector<QorvTest::FuzzInput> seeds = {
        Text("#define W \"80\"\ntemplate T\n{\n Alpha 0.5\n}\nwidget Panel <T>\n{\n AreaRect 0 0 $W$ 40\n"
             " Hotkey ctrl|shift|f5\n widget Child <T> x\n {\n  ClipByParent 0\n  Modal 1\n }\n}\n"),
        Text("style S\n{\n Image none\n AutoSlice all\n EdgeGlobal tile\n}\ncursor c\n{\n HotSpot 1e30 -7.5\n}\n"
             "fontlist\n{\n f\n}\nwidget\n{\n{\n}\n}\n}\nunknown x\n{\n widget y\n {\n"),
        withRegion,
        Text("fontlist\n{\n f\n}\nmemo M\n{\n AreaRect 0 0 40 20\n Font f\n Text ab cd\\nef\n HistorySize 3\n"
             " ReadOnly 0\n LineSpacing -30\n scrollbar M_auto_vscroll\n {\n  imagebutton M_auto_vscroll_auto_thumb\n"
             "  {\n  }\n }\n}\nlistbox L\n{\n Bounds ffffffff 7 -1 x\n Sorting descend\n Multiselect 1\n"
             " scrollbar L_auto_hscroll\n {\n }\n}\n"),
    };
    QorvTest::RunMutations(seeds, 600, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
    EXPECT_TRUE(log.HasMessage(L"GUI script 'temp:qorv_gui_fuzz.agui' parsing finished")); // the inputs were read
}
