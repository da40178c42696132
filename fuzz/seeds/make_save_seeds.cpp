// Makes the seeds of the saved-game fuzz target (fuzz/corpus/savegame/) from saves the real game writes on
// the demo data's puzzle case "02" (every room of the case is in every save): the save recordings of the
// play tests, each saving half-way through its puzzle (the lamp room's with a match held). A seed is the
// save without its last four bytes, the check sum the fuzz target appends again. A save made after
// entering every room is left out: the brushes' masks make it 1.7 MB. Besides, saves of the hall with one
// fault each that the restore refuses or repairs (another room's scene item held, no current room, a
// reference the room's data set emptied), written by the game after the fault was put into its state or
// into the saved tree, so that their check sums fit.
// Built with the play tests (target make_save_seeds); run by fuzz/seeds/make_save_seeds.sh.
// Usage: make_save_seeds <project folder>
#include "support/play/play_driver.h"
#include "game/SpyGame/Puzzles/saved_tree_edit.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The recordings whose first save becomes a seed; a few, as each seed restores the whole case and so costs
// the fuzz run a second or more.
const char* const kRecordings[] = {"bc_lamp_save", "screw_top_save", "leaf_patch_save", "tunnels_save"};

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first save of the run, as a seed.
bool WriteSeed(const QorvTest::PlayView& view, const fs::path& seed)
{
    if (fs::exists(seed)) return true;
    // The case is started by its name, so its save is named after it.
    for (const auto& entry : fs::recursive_directory_iterator(view.userFolders)) {
        if (entry.path().extension() != ".save") continue;
        const std::string save = Bytes(entry.path());
        if (save.size() <= 4) return false;
        std::ofstream(seed, std::ios::binary) << save.substr(0, save.size() - 4);
        std::cout << seed.string() << ": " << save.size() - 4 << " bytes\n";
        return true;
    }
    return false;
}

std::optional<fs::path> SaveFile(const QorvTest::PlayView& view)
{
    for (const auto& entry : fs::recursive_directory_iterator(view.userFolders))
        if (entry.path().extension() == ".save") return entry.path();
    return std::nullopt;
}

// The unit whose data is this item reference (room "room", item "item") made empty.
PuzzleTest::UnitEdit Emptied(const std::wstring& room, const std::wstring& item)
{
    const std::vector<std::uint8_t> reference = PuzzleTest::ItemReference(room, item);
    const std::vector<std::uint8_t> empty = PuzzleTest::ItemReference(L"", L"");
    return [=](const std::wstring&, std::vector<std::uint8_t>& data, std::vector<PuzzleTest::aSerializeUnitPtr>&) {
        if (data == reference) data = empty;
    };
}

struct Crafted {
    const char* name;
    // Puts the fault into the game before the save and takes it out again after (null: none).
    std::function<void(CInvestigation&, CRoomsManager&, bool)> fault;
    // Changes the saved tree (null: none).
    PuzzleTest::UnitEdit edit;
};

// The faulty saves of the hall, made once the hall was saved; the held item last, as letting go of it
// leaves the lever in its cursor form.
void WriteCraftedSeeds(const QorvTest::PlayView& view, const fs::path& seeds, bool& ok)
{
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CRoomsManager* rooms = CRoomsManager::GetSingletonPtr();
    if (!investigation || !rooms || !investigation->GetCurrentRoom()) {
        ok = false;
        return;
    }
    CRoomBase* hall = investigation->GetCurrentRoom();
    const Crafted crafted[] = {
        {"hall_no_room",
         [hall](CInvestigation& game, CRoomsManager&, bool in) { game.SetCurrentRoom(in ? nullptr : hall); }, nullptr},
        {"hall_gum_lever_emptied", nullptr, Emptied(L"Gum", L"LEVER")},
        {"hall_foreign_held",
         [hall](CInvestigation&, CRoomsManager& manager, bool in) {
             hall->CRoomBase::SetHeldItem(in ? manager.GetItem(L"Gum", L"LEVER") : nullptr);
         },
         nullptr},
    };
    for (const Crafted& craft : crafted) {
        const fs::path seed = seeds / (std::string(craft.name) + ".bin");
        if (fs::exists(seed)) continue;
        if (craft.fault) craft.fault(*investigation, *rooms, true);
        const bool saved = controller->SaveGameIfAllowed();
        if (craft.fault) craft.fault(*investigation, *rooms, false);
        const std::optional<fs::path> file = SaveFile(view);
        if (!saved || !file) {
            std::cerr << craft.name << ": no save\n";
            ok = false;
            continue;
        }
        const std::string bytes = Bytes(*file);
        std::vector<std::uint8_t> save(bytes.begin(), bytes.end());
        if (craft.edit) save = PuzzleTest::Rewrite(save, craft.edit);
        std::ofstream(seed, std::ios::binary).write(reinterpret_cast<const char*>(save.data()),
                                                    static_cast<std::streamsize>(save.size() - 4));
        std::cout << seed.string() << ": " << save.size() - 4 << " bytes\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_save_seeds <project folder>\n";
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]);
    const fs::path recordings = root / "tests/game/play";
    const fs::path seeds = root / "fuzz/corpus/savegame";
    fs::create_directories(seeds);
    bool ok = true;
    for (const char* name : kRecordings) {
        const fs::path seed = seeds / (std::string(name) + ".bin");
        QorvTest::PlayOptions options;
        options.onSave = [&](const QorvTest::PlayView& view) { WriteSeed(view, seed); };
        const QorvTest::PlayResult result = QorvTest::Play((recordings / (std::string(name) + ".play")).string(), options);
        if (!fs::exists(seed)) std::cerr << name << ": no save\n" << result.Report() << "\n";
        ok = fs::exists(seed) && ok;
    }
    QorvTest::PlayOptions options;
    options.onSave = [&](const QorvTest::PlayView& view) { WriteCraftedSeeds(view, seeds, ok); };
    QorvTest::PlayDriver driver(options);
    const QorvTest::PlayResult hall = driver.Run(QorvTest::PlayScript::FromText(
        "until state 9\nkey Escape\nuntil state 8\nstart 02\nuntil investigation 7\nexpect room PuzzleHub\n"
        "until inventory NIPPERS\nwait 1.0\nsave\n"));
    if (!hall.failures.empty()) {
        std::cerr << "hall: " << hall.Report() << "\n";
        ok = false;
    }
    return ok ? 0 : 1;
}
