// Feeds arbitrary bytes to the game's reader of saved games above the archive layer: the input, with its
// CRC appended, is the save file the gameplay controller loads from its main menu (its own part, the
// finished flag, then the investigation's part with the rooms, personages, scripts and panels), and the
// restored game is played for a few frames. The world is the demo's game data, whose puzzle case "02"
// holds every puzzle room, so the seeds (saves of that case, fuzz/seeds/make_save_seeds.sh) reach each
// room's restore.
#include "game_world.h"

#include "qorv/serialize/a_serialize_archive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#ifndef QORV_DEMO_HOME
#error "QORV_DEMO_HOME names the demo game data's folder form (set by fuzz/CMakeLists.txt)"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QorvFuzz::GameWorld world(L"qorv_savegame_fuzz", QORV_DEMO_HOME "/GameData");
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    world.Write(L"fuzz.save", std::string(bytes.begin(), bytes.end()));

    CSpyMain game;
    QorvFuzz::GameWorld::ToMainMenu(game);
    // The case's rooms are made one a frame: about two hundred frames bring a restore to play.
    if (game.LoadGame(world.Path(L"fuzz.save"))) QorvFuzz::GameWorld::Run(game, 400);
    return 0;
}
