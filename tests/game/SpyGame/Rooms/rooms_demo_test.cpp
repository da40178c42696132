// The rooms of the demo investigation "01" run as the game runs them: a headless graphics server, the
// sound engine on its no-sound output, the demo's game data of this build with the game's media assigns,
// the shared group loaded first, then the investigation's rooms planned, created and initialised one a
// frame.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "platform/system/native_path.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "support/capture_log.h"
#include "support/engine/audio_engine.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#ifndef QORV_DEMO_HOME
#error "QORV_DEMO_HOME names the demo game data's folder form (set by tests/game/CMakeLists.txt)"
#endif

using Qorv::aFileSystem::aPath;
using Qorv::aResManager;
namespace ResKind = Qorv::ResKind;

namespace {

const aPath kCase(L"gamedata:_Investigations/01/");

// Every error line logged, but for the one a room with its hints on logs on entry when, as here, it runs
// without an investigation and so without a current personage.
std::vector<std::wstring> Faults(const QorvTest::CaptureLog& log)
{
    std::vector<std::wstring> faults;
    for (const std::wstring& line : log.errors)
        if (line != L"CRoomBase::GenItemsListForHints(). Current personage not define!") faults.push_back(line);
    return faults;
}

// The same, only those of the rooms and of the resource manager.
std::vector<std::wstring> RoomFaults(const QorvTest::CaptureLog& log)
{
    std::vector<std::wstring> faults;
    for (const std::wstring& line : Faults(log))
        for (const wchar_t* prefix : {L"CRoomBase::", L"CRoomsManager::", L"Qorv::aResManager::"})
            if (line.rfind(prefix, 0) == 0) faults.push_back(line);
    return faults;
}

// One run of the program: its resource manager with the shared group loaded as the game loads it at
// start-up, its music player and its rooms manager.
struct Program {
    Program()
    {
        const std::wstring sfx = L"~SFX~", music = L"~Music~";
        resources->AddDirToTask(aPath(L"music:"), ResKind::Sound, L"", nullptr, &music);
        resources->AddDirToTask(aPath(L"sounds:"), ResKind::Sound, L"", nullptr, &sfx);
        resources->AddDirToTask(aPath(L"images:"), ResKind::Image, L"");
        resources->AddDirToTask(aPath(L"cursors:"), ResKind::Cursor, L"");
        const aPath particleImages(L"images:Particles/");
        resources->AddDirToTask(aPath(L"particles:"), ResKind::ParticleSystem, L"", &particleImages);
        resources->AddDirToTask(aPath(L"particles:"), ResKind::ParticlesGroup, L"", &particleImages);
        resources->LoadTasks(aResManager::LoadAtOnce);
        rooms->Create(nullptr, nullptr);
    }
    ~Program()
    {
        rooms.reset();
        player.reset();
        resources.reset();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The investigation's load: the plan, one room created a frame, the queued media loaded, one room
    // initialised a frame. Answers the room names after each frame of both passes.
    std::vector<std::vector<std::wstring>> LoadInvestigation(const std::vector<std::wstring>& atOnce)
    {
        std::vector<std::vector<std::wstring>> frames;
        rooms->Init(kCase, L"01", atOnce);
        for (bool more = true; more;) {
            more = rooms->UpdateLoading();
            frames.push_back(Names(false));
        }
        resources->LoadTasks(aResManager::LoadAtOnce);
        if (!rooms->HasRooms(kCase)) return frames;
        for (bool more = true; more;) {
            more = rooms->AfterLoadInitRooms(nullptr);
            frames.push_back(Inited());
        }
        return frames;
    }
    std::vector<std::wstring> Names(bool onlyLoading) const
    {
        std::vector<std::wstring> names;
        rooms->CollectRoomNames(names, onlyLoading);
        return names;
    }
    // The rooms past their after-load initialisation, in name order.
    std::vector<std::wstring> Inited() const
    {
        std::vector<std::wstring> names;
        for (const std::wstring& name : Names(false))
            if (Room(name).GetState() >= RoomState::InitedLoading) names.push_back(name);
        return names;
    }
    CRoomBase& Room(const std::wstring& name) const { return *rooms->GetRoom(name); }
    bool Has(const wchar_t* kind, const std::wstring& name, const std::wstring& group) const
    {
        return resources->GetResource(name, group, kind, false) != nullptr;
    }

    std::vector<std::uint8_t> Save() const
    {
        std::vector<std::uint8_t> bytes;
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        Qorv::aSerialize::SerializeNamedEntity(archive, *rooms);
        archive.Close();
        return bytes;
    }
    void Restore(std::vector<std::uint8_t> bytes) const
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        Qorv::aSerialize::SerializeNamedEntity(archive, *rooms);
        archive.Close();
    }

    std::unique_ptr<aResManager> resources = std::make_unique<aResManager>();
    std::unique_ptr<Qorv::aMusicPlayer> player = std::make_unique<Qorv::aMusicPlayer>(0.5f);
    std::unique_ptr<CRoomsManager> rooms = std::make_unique<CRoomsManager>();
};

class DemoRooms : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        HeadlessEngine::SetUp();
        MakeServers();
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        core->SetAssign(L"gamedata", aPath(Qorv::Platform::FromNativePath(QORV_DEMO_HOME "/GameData")));
        // The media assigns the game sets at start-up.
        for (const auto& [name, target] : {std::pair{L"images", L"gamedata:Images"}, {L"sounds", L"gamedata:Sounds"},
                                           {L"ambients", L"sounds:Ambient"}, {L"music", L"gamedata:Music"},
                                           {L"particles", L"gamedata:Particles"}, {L"cursors", L"gamedata:Cursors"}})
            core->SetAssign(name, aPath(target));
    }
    void TearDown() override
    {
        core.reset();
        HeadlessEngine::TearDown();
    }

    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
};

} // namespace

// The rooms are created in name order one a frame (the boathouse, the cove, the keeper's chest and room,
// the lamp room, the quay), the quay's load mate loads its media with it, and the after-load pass follows
// the list file (the quay, the boathouse, the keeper's room and chest, the cove, the lamp room); the
// boathouse gets its items; the demo data loads without a single fault.
TEST_F(DemoRooms, TheInvestigationsRoomsLoadOneAFrame)
{
    QorvTest::CaptureLog log;
    Program program;
    const std::vector<std::vector<std::wstring>> frames = program.LoadInvestigation({L"Quay"});
    const std::vector<std::vector<std::wstring>> expected{
        {L"Boathouse"},
        {L"Boathouse", L"Cove"},
        {L"Boathouse", L"Cove", L"KeepersChest"},
        {L"Boathouse", L"Cove", L"KeepersChest", L"KeepersRoom"},
        {L"Boathouse", L"Cove", L"KeepersChest", L"KeepersRoom", L"LampRoom"},
        {L"Boathouse", L"Cove", L"KeepersChest", L"KeepersRoom", L"LampRoom", L"Quay"},
        {L"Quay"},
        {L"Boathouse", L"Quay"},
        {L"Boathouse", L"KeepersRoom", L"Quay"},
        {L"Boathouse", L"KeepersChest", L"KeepersRoom", L"Quay"},
        {L"Boathouse", L"Cove", L"KeepersChest", L"KeepersRoom", L"Quay"},
        {L"Boathouse", L"Cove", L"KeepersChest", L"KeepersRoom", L"LampRoom", L"Quay"}};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(program.Names(true), (std::vector<std::wstring>{L"KeepersRoom", L"Quay"}));
    EXPECT_EQ(program.Room(L"Boathouse").GetState(), RoomState::Inited);
    for (const wchar_t* item : {L"LANTERN", L"KEY"})
        EXPECT_TRUE(program.rooms->HasItem(L"Boathouse", item)) << item;
    for (const wchar_t* name : {L"Quay", L"KeepersRoom", L"Boathouse"}) {
        const CRoomBase& room = program.Room(name);
        if (room.IsLoadingOrLoaded()) {
            EXPECT_EQ(room.GetState(), RoomState::InitedLoading) << name;
        }
        EXPECT_EQ(room.GetOwnerName(), L"01") << name;
        EXPECT_EQ(room.GetRoomSize(), Qorv::aVector2(1024, 768)) << name;
        EXPECT_NE(room.GetBadUseImage(), nullptr) << name;
    }
    EXPECT_EQ(program.Room(L"Quay").GetRoomFolder(), L"gamedata:_Locations/Lighthouse/Quay/");
    EXPECT_EQ(program.Room(L"Quay").GetMusicName(), L"sea_theme");
    EXPECT_EQ(program.Room(L"KeepersRoom").GetMusicName(), L"");
    EXPECT_EQ(Faults(log), std::vector<std::wstring>{});
}

// Reset, enter, leave and unload of the quay: its music, entry sound and waves play while it is shown
// and stop when it is left; unloading drops its whole group, and a reload queues its media again.
TEST_F(DemoRooms, TheQuayWalksItsLifecycleWithItsSounds)
{
    QorvTest::CaptureLog log;
    Program program;
    program.LoadInvestigation({});
    program.rooms->ResetRooms(kCase, true);
    CRoomBase& quay = program.Room(L"Quay");
    ASSERT_EQ(quay.GetState(), RoomState::Idle);
    EXPECT_FALSE(quay.IsLoadingOrLoaded());

    program.rooms->ActivateRoom(&quay);
    program.resources->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_TRUE(program.Room(L"KeepersRoom").IsLoadingOrLoaded()); // the load mate
    quay.Enter(nullptr);
    EXPECT_EQ(quay.GetState(), RoomState::Active);
    EXPECT_EQ(quay.GetResourceState(), ResourceState::Loaded);
    std::wstring music, group;
    ASSERT_TRUE(program.player->GetCurrentMusic(music, group));
    EXPECT_EQ(music, L"sea_theme");
    Qorv::aSound* gulls = quay.GetSound(L"gulls");
    ASSERT_NE(gulls, nullptr);
    EXPECT_TRUE(gulls->IsPlaying());
    const auto* waves = dynamic_cast<Qorv::aAmbientSoundSystem*>(
        program.resources->GetResource(L"room", L"Quay", ResKind::Ambient, false));
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->GetState(), Qorv::aAmbientSoundSystem::StatePlaying);
    EXPECT_GT(QorvTest::ChannelsPlaying(), 0);

    quay.Leave();
    EXPECT_EQ(quay.GetState(), RoomState::Idle);
    EXPECT_FALSE(gulls->IsPlaying());
    EXPECT_NE(waves->GetState(), Qorv::aAmbientSoundSystem::StatePlaying);

    quay.Unload();
    EXPECT_EQ(quay.GetState(), RoomState::Created);
    EXPECT_EQ(quay.GetResourceState(), ResourceState::NoResources);
    EXPECT_FALSE(program.Has(ResKind::Image, L"background", L"Quay"));
    EXPECT_FALSE(program.Has(ResKind::Sound, L"gulls", L"Quay"));
    EXPECT_TRUE(program.Has(ResKind::Image, L"background", L"KeepersRoom"));

    quay.Load(L"Quay", L"01", quay.GetRoomFolder(), quay.GetDataFolder(), aPath(quay.GetRoomFolder() + L"room.ini"),
              false);
    program.rooms->ActivateRoom(&quay);
    program.resources->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_TRUE(program.Has(ResKind::Image, L"background", L"Quay"));
    EXPECT_TRUE(program.Has(ResKind::Sound, L"gulls", L"Quay"));
    EXPECT_EQ(Faults(log), std::vector<std::wstring>{});
}

// Sounds and texts come with a room's load and stay; pictures, animations and the ambient set come with
// its activation and go when it is freed. A release keeps the picture and the animation that an
// inventory item still draws, though both share one name.
TEST_F(DemoRooms, MediaComeAndGoByOperation)
{
    QorvTest::CaptureLog log;
    Program program;
    program.LoadInvestigation({});
    program.rooms->ResetRooms(kCase, true);
    CRoomBase& keepers = program.Room(L"KeepersRoom");
    const auto present = [&] {
        std::vector<std::wstring> found;
        const std::vector<std::pair<const wchar_t*, std::wstring>> media{
            {ResKind::Sound, L"creak"},          {ResKind::String, L"lamp"},   {ResKind::String, L"room_common_back"},
            {ResKind::Image, L"background"},    {ResKind::Image, L"lamp"},    {ResKind::Image, L"lamp_flame"},
            {ResKind::AdvAnim, L"lamp"}};
        for (const auto& [kind, name] : media)
            if (program.Has(kind, name, L"KeepersRoom")) found.push_back(std::wstring(kind) + L":" + name);
        return found;
    };
    const std::vector<std::wstring> loadTime{L"Sound:creak", L"String:lamp", L"String:room_common_back"};
    EXPECT_EQ(present(), loadTime);

    program.rooms->ActivateRoom(&keepers);
    program.resources->LoadTasks(aResManager::LoadAtOnce);
    std::vector<std::wstring> all = loadTime;
    all.insert(all.end(), {L"Image:background", L"Image:lamp", L"Image:lamp_flame", L"AdvAnim:lamp"});
    EXPECT_EQ(present(), all);

    // What a carried lamp draws: its picture and its animation, both named "lamp", and the animation's strip
    // (the room's background, chest, plant, bottle and stairs keep their pictures too: the room is entered
    // below and its scene items ask for them).
    CRoomBase::DeleteRoomMedia(*program.resources, L"KeepersRoom",
                               {L"LAMP", L"lamp_flame", L"background", L"chest", L"plant", L"bottle", L"stairs_up"});
    std::vector<std::wstring> carried = loadTime;
    carried.insert(carried.end(), {L"Image:background", L"Image:lamp", L"Image:lamp_flame", L"AdvAnim:lamp"});
    EXPECT_EQ(present(), carried);

    keepers.Enter(nullptr);
    keepers.RequestFreeResources();
    EXPECT_EQ(present(), carried); // the shown room keeps its media until it is left
    keepers.Leave();
    EXPECT_EQ(keepers.GetResourceState(), ResourceState::NoResources);
    EXPECT_EQ(present(), loadTime);
    EXPECT_EQ(Faults(log), std::vector<std::wstring>{});
}

// Every room saved in one program and restored into a fresh one: the quay comes back shown with its
// media loaded at once, and the restored program saves the very same bytes. A saved reference to a room
// the restoring program does not have fails with the archive's code.
TEST_F(DemoRooms, SavedRoomsRestoreIntoAFreshProgram)
{
    std::vector<std::uint8_t> saved;
    Qorv::aSerialize::aSerializeUnit reference(Qorv::aSerialize::aSerializeUnit::MODE_WRITE);
    {
        Program program;
        program.LoadInvestigation({});
        program.rooms->ResetRooms(kCase, true);
        CRoomBase& quay = program.Room(L"Quay");
        program.rooms->ActivateRoom(&quay);
        program.resources->LoadTasks(aResManager::LoadAtOnce);
        quay.Enter(nullptr);
        quay.SetArrivalItemName(L"Gangway");
        quay.GetSkipTimer() = 1.5f;
        saved = program.Save();
        CRoomBase* room = &quay;
        SerializeRoomRef(reference, room);
    }
    QorvTest::CaptureLog log;
    Program program;
    program.LoadInvestigation({});
    program.rooms->ResetRooms(kCase, true);
    ASSERT_FALSE(program.Has(ResKind::Image, L"background", L"Quay"));
    program.Restore(saved);
    const CRoomBase& quay = program.Room(L"Quay");
    EXPECT_EQ(quay.GetState(), RoomState::Active);
    EXPECT_EQ(quay.GetResourceState(), ResourceState::Loaded);
    EXPECT_TRUE(program.Has(ResKind::Image, L"background", L"Quay"));
    EXPECT_TRUE(program.Has(ResKind::Image, L"background", L"KeepersRoom")); // loaded as a load mate
    EXPECT_EQ(quay.GetArrivalItemName(), L"Gangway");
    EXPECT_EQ(program.Save(), saved);
    EXPECT_EQ(Faults(log), std::vector<std::wstring>{});

    program.rooms->RemoveRooms(kCase);
    reference.StartRead(true);
    CRoomBase* room = nullptr;
    try {
        SerializeRoomRef(reference, room);
        ADD_FAILURE() << "a reference to a room the program does not have restored";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_LOAD_OBJECT_NOT_EXIST);
        EXPECT_EQ(e.GetText(), L"Load object 'Quay' not exist.");
    }
}

// The investigation drives the rooms as the game does: it loads them, begins on the quay ("StartRoom")
// and enters it once its media are loaded; a jump leaves the quay (its sounds stop) and enters the
// keeper's room, whose media came with the quay's as its load mate.
TEST_F(DemoRooms, TheInvestigationBeginsOnTheQuayAndJumpsToTheKeepersRoom)
{
    QorvTest::CaptureLog log;
    Program program;
    GameDialogSet dialogs;
    CPersonagesManager personages;
    CInvestigation investigation;
    program.rooms->Create(&personages, &dialogs);
    investigation.Init(&dialogs, program.rooms.get(), &personages);
    investigation.Load(L"gamedata:_Investigations/", L"01", {});
    while (investigation.IsLoading()) {
    }
    program.resources->LoadTasks(aResManager::LoadAtOnce); // the loading screen's run of the queued media
    if (investigation.CreatePersonagesAndAi())
        while (investigation.IsRoomsLoading()) {
        }
    investigation.AfterLoadInit();
    investigation.Begin(true);
    investigation.Entry();
    // Frames of the game until the room is current and shown; a room waiting for its media gets them
    // loaded in that frame.
    const auto until = [&](const std::wstring& name) {
        for (int frame = 0; frame < 120; ++frame) {
            if (investigation.Update(1.0f / 60.0f) == CInvestigation::STATE_ENTERING_ROOM) {
                program.resources->LoadTasks(aResManager::LoadAtOnce);
                investigation.OnRoomLoaded();
            }
            const CRoomBase* current = investigation.GetCurrentRoom();
            if (current && current->GetRoomName() == name && current->GetState() == RoomState::Active) return true;
        }
        return false;
    };
    ASSERT_TRUE(until(L"Quay"));
    CRoomBase& quay = program.Room(L"Quay");
    CRoomBase& keepers = program.Room(L"KeepersRoom");
    EXPECT_EQ(quay.GetResourceState(), ResourceState::Loaded);
    EXPECT_TRUE(keepers.IsLoadingOrLoaded());
    EXPECT_TRUE(quay.GetSound(L"gulls")->IsPlaying());
    std::wstring music, group;
    ASSERT_TRUE(program.player->GetCurrentMusic(music, group));
    EXPECT_EQ(music, L"sea_theme");

    investigation.JumpRoom(L"KeepersRoom", nullptr, nullptr);
    ASSERT_TRUE(until(L"KeepersRoom"));
    EXPECT_EQ(quay.GetState(), RoomState::Idle);
    EXPECT_FALSE(quay.GetSound(L"gulls")->IsPlaying());
    EXPECT_TRUE(keepers.GetSound(L"creak")->IsPlaying());
    EXPECT_EQ(keepers.GetResourceState(), ResourceState::Loaded);
    EXPECT_EQ(RoomFaults(log), std::vector<std::wstring>{});
    investigation.Unload();
    program.rooms->ClearRooms();
}

// The boathouse holds its scene items through its lifecycle: they take their media when the room is
// entered, and a release keeps the media that its quest key, once carried, still draws. Saved with a
// hidden lantern and restored into a fresh program, the items come back as they were.
TEST_F(DemoRooms, TheBoathouseKeepsItsItemsThroughEntryReleaseAndSave)
{
    QorvTest::CaptureLog log;
    std::vector<std::uint8_t> saved;
    {
        Program program;
        program.LoadInvestigation({});
        program.rooms->ResetRooms(kCase, true);
        CRoomBase& boathouse = program.Room(L"Boathouse");
        program.rooms->ActivateRoom(&boathouse);
        program.resources->LoadTasks(aResManager::LoadAtOnce);
        CSpyItem* key = boathouse.GetItem(L"KEY");
        ASSERT_NE(key, nullptr);
        EXPECT_FALSE(key->IsResourcesInitialized());
        boathouse.Enter(nullptr);
        EXPECT_TRUE(key->IsResourcesInitialized());
        EXPECT_TRUE(boathouse.GetSound(L"water")->IsPlaying());

        // What the key draws stays when the room's media are released; the other pictures go.
        std::list<std::wstring> carried;
        key->CollectResources(carried);
        ASSERT_FALSE(carried.empty());
        CRoomBase::DeleteRoomMedia(*program.resources, L"Boathouse", carried);
        for (const std::wstring& name : carried)
            EXPECT_TRUE(program.Has(ResKind::Image, name, L"Boathouse")) << name;
        EXPECT_FALSE(program.Has(ResKind::Image, L"lantern", L"Boathouse"));

        boathouse.GetItem(L"LANTERN")->SetVisible(false);
        saved = program.Save();
    }
    Program program;
    program.LoadInvestigation({});
    program.rooms->ResetRooms(kCase, true);
    ASSERT_TRUE(program.rooms->GetItem(L"Boathouse", L"LANTERN")->IsVisible());
    program.Restore(saved);
    const CRoomBase& boathouse = program.Room(L"Boathouse");
    EXPECT_EQ(boathouse.GetState(), RoomState::Active);
    EXPECT_FALSE(program.rooms->GetItem(L"Boathouse", L"LANTERN")->IsVisible());
    EXPECT_TRUE(program.rooms->GetItem(L"Boathouse", L"KEY")->IsResourcesInitialized());
    EXPECT_EQ(program.Save(), saved);
    EXPECT_EQ(Faults(log), std::vector<std::wstring>{});
}

// Every puzzle and scene room of the demo (a room class of its own) says how it is played: its string table
// has the "puzzle_help" text the task window shows.
TEST(DemoPuzzleHelp, EveryRoomWithAClassOfItsOwnHasItsPuzzleHelp)
{
    namespace fs = std::filesystem;
    const fs::path puzzles = fs::path(QORV_DEMO_HOME) / "GameData" / "_Locations" / "Puzzles";
    auto text = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    };
    int rooms = 0;
    for (const fs::directory_entry& room : fs::directory_iterator(puzzles)) {
        const std::string ini = text(room.path() / "room.ini");
        if (ini.empty() || ini.find("Class = RoomBase") != std::string::npos) continue; // the halls, plain rooms
        ++rooms;
        bool help = false;
        if (fs::is_directory(room.path() / "Locale"))
            for (const fs::directory_entry& strings : fs::directory_iterator(room.path() / "Locale"))
                help = help || text(strings.path()).find("\npuzzle_help = \"") != std::string::npos;
        EXPECT_TRUE(help) << room.path().filename() << " has no \"puzzle_help\"";
    }
    EXPECT_GT(rooms, 40);
}
