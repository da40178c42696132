// Makes the seeds of the saved-game fuzz target (fuzz/corpus/savegame/) from saves the real game writes on
// the demo data's puzzle case "02" (every room of the case is in every save): the save recordings of the
// play tests, each saving half-way through its puzzle (the lamp room's with a match held). A seed is the
// save without its last four bytes, the check sum the fuzz target appends again. A save made after
// entering every room is left out: the brushes' masks make it 1.7 MB.
// Built with the play tests (target make_save_seeds); run by fuzz/seeds/make_save_seeds.sh.
// Usage: make_save_seeds <project folder>
#include "support/play/play_driver.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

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
    return ok ? 0 : 1;
}
