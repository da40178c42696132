#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/mutation_run.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <string>

#ifndef QORV_FUZZ_CORPUS
#error "QORV_FUZZ_CORPUS names the seed folders of the fuzz targets (set by tests/game/CMakeLists.txt)"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

using QorvTest::Text;
using QorvTest::FileBytes;

// Damaged room lists, load groups and room files are logged and skipped: loading, playing, saving and
// restoring the rooms never crashes, and a restored save always saves the same bytes again.
TEST(RoomsFilesFuzz, BoundedMutationRunEndsWithoutCrash)
{
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    Qorv::aResManager resources;

    const QorvTest::FuzzInput sample = FileBytes(QORV_FUZZ_CORPUS "/rooms/rooms.txt");
    ASSERT_FALSE(sample.empty());
    const std::vector<QorvTest::FuzzInput> seeds = {
        sample,
        Text("A\nA\nB\n--8<--\nA A A\n,,, \n--8<--\n[Room]\nClass=LockPick\n--8<--\n[Room]\nAutoPickItems=::,:\n"),
        Text(std::string("\xff\xfe" "A\0\n\0", 6) + "\n--8<--\n\n--8<--\n[Room]\nClass=GlobalMap\n"
                                                             "[Locations]\nA = A, B  C\nB = ,\nSELECTION = A\n"),
        // Puzzle rooms read their own sections: wire links, clock settings and drum counters.
        Text("A\n--8<--\n\n--8<--\n[Room]\nClass=Alpha\n--8<--\n[SETUP]\ntimer=5\naccel=2, 4\nnippers=N\n"
             "[LINK]\n0=0, 0\n11=1, 1\n3=3\n9=9, 9\n"),
        Text("C\n--8<--\n\n--8<--\n[Room]\nClass=SY_HutInterior_CupboardLock\n[Counters]\nItems=C0, C1\n"
             "[Coins]\nCOIN_A=0, 3, 4\nCOIN_B=5, 1, 1\n--8<--\n"),
        Text("A\nB\n--8<--\n\n--8<--\n[Room]\nClass=JacintaRoom_Chest_Puzzle\n--8<--\n[SETUP]\nDisksTop=T1, T2, T1\n"
             "DisksFront=F1, F2, F3, F4, F5\nColorKeys=550000, 0x00FF00, zz\nLengthLim=15\n[T1]\nDisk=A\nKey=B\n"
             "Delta=00550000\nMask=00FFFF\n[F1]\nDisk=A\nMem=B\n[F2]\n[F3]\n[F4]\n[F5]\n"),
        // Turning puzzles: circles and their links, dial symbols and combinations, cog slots, a number wheel.
        Text("A\n--8<--\n\n--8<--\n[Room]\nClass=BoardPuzzle\n--8<--\n[SETUP]\nCircles=C1, C2, C1, C3, C4, C5\n"
             "Time=0\nSegment=90\n[C1]\nParts=X, Y\nLinks=C2:-90, C9:5, C2:0\n[C2]\nParts=A, A, A\nStartAngle=180\n"),
        Text("A\n--8<--\n\n--8<--\n[Room]\nClass=DoorLock\n--8<--\n[MAIN]\nSymboles=A_S,, B_S\nCombination0=AAB\n"
             "Combination1=\nCombination2=Z\nCircle=C\nSpeedRotate=-30\n[A_S]\nAxis=A_S\n"),
        Text("A\n--8<--\n\n--8<--\n[Room]\nClass=WaterStopCock\n--8<--\n[SETUP]\nVelocity=0\n[#M_COG2]\n"
             "Factor=-1.5\nDir=x\n"),
        Text("A\n--8<--\n\n--8<--\n[Room]\nClass=PW_Balcony_CombinationLock\n[Puzzle]\nRotateItem=W\n"
             "Graduation=0\nDeltaNum=-3\nCode=1, x, -4\nLockDropTime=0\nLockItems=L1, , L2\n--8<--\n"),
        Text("B\n--8<--\n\n--8<--\n[Room]\nClass=BC_Cellar_Boiler\n[Puzzle]\nScrBlockSize=40 40\nChestSize=2 6\n"
             "ScrCoord=100 50\n[MapRoute]\n0=++\n1=|-\n2=+\n3=+#x\n[ObjectsMap]\nID=A, Z, CC, Q\n0=AZ\n1=A.\n2=Z\n--8<--\n"),
        Text("D\n--8<--\n\n--8<--\n[Room]\nClass=DisplayBoard\n[Board]\nRectItemV=D\nDivideParts=3\nLineWidth=10\n"
             "FrontItems=D, X\n[CheckFill]\nLineRowFillPercent=50\n[Cells]\n0=CA\n1=CB, D\n99=Z\nx=Q\n--8<--\n"),
        Text("B\n--8<--\n\n--8<--\n[Room]\nClass=TheOldTunnels\n[Settings]\nstartPlace=PLACE3\n"
             "otherPlaces=PLACE2, ,PLACE\nfinishPlace=PLACE1\nBOX11=1\nBOX12=2, 3\n--8<--\n[Settings]\nisNormalMode=1\n"),
        // Swaying items and physics: winds are saved with the room and must come back the same.
        FileBytes(QORV_FUZZ_CORPUS "/rooms/physics.txt"),
    };
    QorvTest::RunMutations(seeds, 400, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
    // The sample ran: its rooms were found, and its ghost and its repeated load group were reported.
    EXPECT_TRUE(log.HasError(L"Not found resources for room Ghost"));
    EXPECT_TRUE(log.HasError(L"is mentioned in several groups!"));
    EXPECT_TRUE(log.HasError(L"ShuffleGroups - group 'Crates' not exist!"));
}
