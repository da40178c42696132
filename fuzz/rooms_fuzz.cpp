// Fuzz entry point for the rooms' own files. The input is cut at lines "--8<--" into, in order,
// "_rooms.list", "_rooms_load_groups.list", the "room.ini" of every room folder and the "room_ext.ini" of
// every room's data folder (a missing piece leaves its files out). The rooms "A", "B" and "C" have folders
// in two groups; an investigation plans, creates, initialises, resets, activates, enters and leaves them,
// frees their media, saves every room, restores the save and must then save the same bytes. Built into
// the rooms tests (a bounded mutation run) and, with clang, into a libFuzzer target. Main thread.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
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

const std::wstring kRoot = L"temp:qorv_rooms_fuzz/";

// What the game has around its rooms: made once when the process has none of its own.
void EnsureServices()
{
    QorvTest::EnsureFuzzServices();
    for (const wchar_t* folder : {L"", L"_Locations/", L"_Locations/G1/", L"_Locations/G2/", L"_Investigations/",
                                  L"_Investigations/F/"})
        aFileSys::CreateDir(aPath(kRoot + folder));
    for (const wchar_t* folder : {L"_Locations/G1/A/", L"_Locations/G1/B/", L"_Locations/G2/B/", L"_Locations/G2/C/",
                                  L"_Investigations/F/A/", L"_Investigations/F/B/", L"_Investigations/F/C/"})
        aFileSys::CreateDir(aPath(kRoot + folder));
    Qorv::aFileSystem::aFSCore::GetInstance()->SetAssign(L"gamedata", aPath(kRoot));
}

void Put(const std::wstring& relative, const std::string* bytes)
{
    QorvTest::PutInputFile(aPath(kRoot + relative), bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureServices();
    const std::vector<std::string> pieces = QorvTest::CutPieces(data, size, 4);
    const auto piece = [&](std::size_t i) { return i < pieces.size() ? &pieces[i] : nullptr; };
    Put(L"_Investigations/F/_rooms.list", piece(0));
    Put(L"_Investigations/F/_rooms_load_groups.list", piece(1));
    for (const wchar_t* room : {L"G1/A/", L"G1/B/", L"G2/B/", L"G2/C/"})
        Put(std::wstring(L"_Locations/") + room + L"room.ini", piece(2));
    for (const wchar_t* room : {L"A/", L"B/", L"C/"})
        Put(std::wstring(L"_Investigations/F/") + room + L"room_ext.ini", piece(3));

    Qorv::aResManager& resources = *Qorv::aResManager::GetSingletonPtr();
    const aPath folder(kRoot + L"_Investigations/F/");
    CRoomsManager rooms;
    rooms.Create(nullptr, nullptr);
    rooms.Init(folder, L"F", {L"A"});
    while (rooms.UpdateLoading()) {
    }
    resources.LoadTasks(Qorv::aResManager::LoadAtOnce);
    if (rooms.HasRooms(folder))
        while (rooms.AfterLoadInitRooms(nullptr)) {
        }
    rooms.ResetRooms(folder, true);
    for (rooms.ResetRoomCursor(); !rooms.IsRoomCursorAtEnd(); rooms.AdvanceRoomCursor()) {
        CRoomBase* room = rooms.GetRoomAtCursor();
        rooms.ActivateRoom(room);
        resources.LoadTasks(Qorv::aResManager::LoadAtOnce);
        room->Enter(nullptr);
        room->Leave();
    }
    if (CRoomBase* room = rooms.IsRoomExist(L"B") ? rooms.GetRoom(L"B") : nullptr) room->RequestFreeResources();

    const std::vector<std::uint8_t> saved = QorvTest::SaveNamed(rooms);
    QorvTest::RestoreNamed(rooms, saved);
    if (QorvTest::SaveNamed(rooms) != saved) std::abort();
    rooms.RemoveRooms(folder);
    rooms.ClearRooms();
    resources.ClearTasks();
    return 0;
}
