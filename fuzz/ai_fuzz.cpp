// Fuzz entry point for the personages' ".ai" files. The input is cut at lines "--8<--" into, in order,
// "Hero.ai" of the room "A", "Hero.ai" of the investigation "F" and "Ann.ai" of the room "A" (a missing
// piece leaves its file out). The room "A" has hidden-object items, a group and a quest item. The
// personages are created, read their files, begin a game (task lists resolved, hidden-object tasks drawn),
// react to every item they know (look, use, apply, pick), save, restore the save and must then save the
// same bytes. Built into the personages tests (a bounded mutation run) and, with clang, into a libFuzzer
// target. Main thread.
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/fuzz_input.h"
#include "support/named_save.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using Qorv::aFileSystem::aFileSys;
using Qorv::aFileSystem::aPath;

namespace {

const std::wstring kRoot = L"temp:qorv_ai_fuzz/";
const std::wstring kInvestigation = kRoot + L"_Investigations/F/";

void Write(const std::wstring& relative, const std::string& text)
{
    QorvTest::WriteInputFile(aPath(kRoot + relative), text.data(), text.size());
}

void Put(const std::wstring& relative, const std::string* bytes)
{
    QorvTest::PutInputFile(aPath(kRoot + relative), bytes);
}

// What the game has around its personages, made once when the process has none of its own, and the
// investigation's fixed files.
void EnsureServices()
{
    QorvTest::EnsureFuzzServices();
    for (const wchar_t* folder : {L"", L"_Locations/", L"_Locations/G/", L"_Locations/G/A/", L"_Investigations/",
                                  L"_Investigations/F/", L"_Investigations/F/A/"})
        aFileSys::CreateDir(aPath(kRoot + folder));
    Qorv::aFileSystem::aFSCore::GetInstance()->SetAssign(L"gamedata", aPath(kRoot));
    Write(L"_Locations/G/A/room.ini", "[Room]\nClass = RoomBase\n");
    Write(L"_Locations/G/A/items.ini", "[LAMP]\nDiffLevel=0\n[VASE]\nDiffLevel=1\n[BOOK]\nDiffLevel=7\n"
                                       "[CUP1]\nISpyGroup=Cups\nDiffLevel=1\n[CUP2]\nISpyGroup=Cups\nDiffLevel=2\n"
                                       "[KEY]\nIsQuestItem=Inventory\n");
    Write(L"_Investigations/F/_rooms.list", "A\n\n");
    Write(L"_Investigations/F/_investigation.ini", "[Personages]\nPersonagesList = Hero Ann\nStartPersonages = Hero\n");
}

// Every reaction the rooms ask of a personage, on every item it knows.
void React(CPersonage& personage)
{
    personage.EnterToRoom(L"A");
    std::vector<ItemKey> keys;
    for (const auto& [key, info] : personage.GetItemInfos())
        keys.push_back(key);
    for (const ItemKey& key : keys) {
        personage.SetFocusedItem(key.item);
        personage.HasItemReaction(key);
        personage.GetThinkAboutItem(key);
        if (personage.IsUseToOneself(key)) personage.OnClickAtFocusedItem(key);
        personage.OnApplyItemToFocusedItem(keys.front().item);
        personage.OnPickFocusedItem();
    }
    personage.GenISpyTaskInRoom(L"A", 2, false);
    personage.IsRoomISpyComplete(L"A", -1);
    personage.IsAllRoomTasksComplete(L"A");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureServices();
    const std::vector<std::string> pieces = QorvTest::CutPieces(data, size, 3);
    const auto piece = [&](std::size_t i) { return i < pieces.size() ? &pieces[i] : nullptr; };
    Put(L"_Investigations/F/A/Hero.ai", piece(0));
    Put(L"_Investigations/F/Hero.ai", piece(1));
    Put(L"_Investigations/F/A/Ann.ai", piece(2));

    Qorv::aResManager& resources = *Qorv::aResManager::GetSingletonPtr();
    const aPath folder(kInvestigation);
    CPersonagesManager personages;
    CRoomsManager rooms;
    rooms.Create(&personages, nullptr);
    rooms.Init(folder, L"F", {L"A"});
    while (rooms.UpdateLoading()) {
    }
    if (rooms.HasRooms(folder))
        while (rooms.AfterLoadInitRooms(nullptr)) {
        }
    const Qorv::aFileSystem::aOptionsFile investigationFile(aPath(kInvestigation + L"_investigation.ini"));
    if (personages.CreatePersonages(investigationFile, nullptr, &rooms)) {
        personages.LoadRoomAiForAll(kInvestigation + L"GlobalMap.AI/", L"GlobalMap");
        personages.LoadInvestigationAi(kInvestigation, L"F");
        personages.Begin(false);
        for (const auto& personage : personages.GetPersonages())
            React(*personage);
        const std::vector<std::uint8_t> saved = QorvTest::SaveNamed(personages);
        personages.Begin(true);
        QorvTest::RestoreNamed(personages, saved);
        if (QorvTest::SaveNamed(personages) != saved) std::abort();
    }
    personages.Clear();
    rooms.RemoveRooms(folder);
    rooms.ClearRooms();
    resources.ClearTasks();
    return 0;
}
