// Makes the seeds of the saved-game fuzz target (fuzz/corpus/savegame/) from saves the real game writes on
// the demo data's puzzle case "02": a walk that enters every room of the case and saves in the last, and
// the save recordings of the play tests, each saving half-way through its puzzle (one with a match held).
// A seed is the save without its last four bytes, the check sum the fuzz target appends again.
// Built with the play tests (target make_save_seeds); run by fuzz/seeds/make_save_seeds.sh.
// Usage: make_save_seeds <project folder>
#include "support/play/play_driver.h"

#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include "platform/system/text.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The recordings whose first save becomes a seed.
const char* const kRecordings[] = {"bc_lamp_save",     "screw_top_save", "dial_lock_save", "circle_board_save",
                                   "display_board_save", "leaf_patch_save", "tunnels_save", "wire_box_save",
                                   "chest_save"};

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first save of the run, as a seed.
bool WriteSeed(const QorvTest::PlayView& view, const fs::path& seed)
{
    if (fs::exists(seed)) return true;
    for (const auto& entry : fs::recursive_directory_iterator(view.userFolders)) {
        if (entry.path().filename() != "Player.save") continue;
        const std::string save = Bytes(entry.path());
        if (save.size() <= 4) return false;
        std::ofstream(seed, std::ios::binary) << save.substr(0, save.size() - 4);
        std::cout << seed.string() << ": " << save.size() - 4 << " bytes\n";
        return true;
    }
    return false;
}

// The case's rooms in their list's order, each jumped into once it is in the one before.
std::vector<std::wstring> CaseRooms(const fs::path& root)
{
    std::ifstream list(root / "demo/GameData/_Investigations/02/_rooms.list");
    std::vector<std::wstring> rooms;
    for (std::string line; std::getline(list, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line != "Inventory") rooms.push_back(Qorv::Platform::FromUtf8(line));
    }
    return rooms;
}

bool WalkEveryRoom(const fs::path& root, const fs::path& seeds)
{
    const std::vector<std::wstring> rooms = CaseRooms(root);
    if (rooms.empty()) return false;
    std::size_t next = 0;
    QorvTest::PlayOptions options;
    options.maxSeconds = 600.0f;
    options.onFrame = [&](const QorvTest::PlayView& view) {
        CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
        CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
        if (!investigation || controller->GetState() != CSpyMain::STATE_PLAYING ||
            investigation->GetState() != CInvestigation::STATE_IN_ROOM || next >= rooms.size())
            return;
        const CRoomBase* room = investigation->GetCurrentRoom();
        if (room && room->GetRoomName() == rooms[next]) ++next;
        if (next < rooms.size() && view.frame % 10 == 0) investigation->JumpRoom(rooms[next], nullptr, nullptr);
    };
    options.onSave = [&](const QorvTest::PlayView& view) { WriteSeed(view, seeds / "every_room.bin"); };
    const std::string last = Qorv::Platform::ToUtf8(rooms.back());
    const QorvTest::PlayResult result = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(
        "until state 9\nkey Escape\nuntil state 8\nstart 02\nuntil investigation 7\nuntil room " + last +
        " within 500\nuntil investigation 7\nwait 0.5\nsave\nclose\n"));
    if (!result.failures.empty()) std::cerr << result.Report() << "\n";
    return fs::exists(seeds / "every_room.bin");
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
    bool ok = WalkEveryRoom(root, seeds);
    for (const char* name : kRecordings) {
        const fs::path seed = seeds / (std::string(name) + ".bin");
        QorvTest::PlayOptions options;
        options.onSave = [&](const QorvTest::PlayView& view) { WriteSeed(view, seed); };
        QorvTest::Play((recordings / (std::string(name) + ".play")).string(), options);
        ok = fs::exists(seed) && ok;
    }
    return ok ? 0 : 1;
}
