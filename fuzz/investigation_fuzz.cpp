// Feeds arbitrary bytes to the readers of "_investigations.list" and "_investigation.ini", cut at a line
// "--8<--" into the list and the investigation file of both investigations of the world. The gameplay
// controller reads the list at its main menu, asks for every listed name, starts the game afresh and
// plays into its first investigation, then moves on to the next one in the list.
#include "game_world.h"

#include "support/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QorvFuzz::GameWorld world(L"qorv_investigation_fuzz");
    const std::vector<std::string> pieces = QorvTest::CutPieces(data, size, 2);
    world.Write(L"_Investigations/_investigations.list", pieces[0]);
    const std::string& file = pieces.size() > 1 ? pieces[1] : pieces[0];
    world.Write(L"_Investigations/Case/_investigation.ini", file);
    world.Write(L"_Investigations/Next/_investigation.ini", file);

    CSpyMain game;
    QorvFuzz::GameWorld::ToMainMenu(game);
    for (const wchar_t* name : {L"Case", L"Next", L"FindAll", L"", L"..", L"Case/../Next"})
        game.IsInvestigationAvailable(name, true);
    if (!game.StartGame(L"", true)) return 0;
    if (QorvFuzz::GameWorld::Run(game, 120) != CSpyMain::STATE_PLAYING) return 0;
    if (game.NextInvestigation()) QorvFuzz::GameWorld::Run(game, 120);
    return 0;
}
