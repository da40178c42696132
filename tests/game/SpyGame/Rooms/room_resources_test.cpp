#include "rooms_test_env.h"
#include "support/mutation_run.h"
#include "qorv/gfx/png_writer.h"

#include <gtest/gtest.h>

using Qorv::aResManager;
using Qorv::aSerialize::aSerializeException;
using Qorv::aSerialize::aSerializeUnit;
using RoomsTest::Env;
using RoomsTest::LinesFrom;
using RoomsTest::ProbeRoom;
namespace ResKind = Qorv::ResKind;

namespace {

// An investigation "Case": the hall has a text, a mask picture and a fixed room size; the cellar and the attic
// have nothing of their own.
void WriteCase(const Env& env)
{
    env.Room("House", "Hall", "ProbeRoom", "RoomSize = 320 200\n");
    env.Room("House", "Cellar", "ProbeRoom");
    env.Room("House", "Attic", "RoomBase");
    env.Write("_Locations/House/Hall/Locale/hall.strings", "puzzle_help = \"Turn the key\"\n");
    const auto maskRow = [](std::vector<png_byte>& row, int) { row.assign(1, 0xA5); };
    env.Write("_Locations/House/Hall/Images/door.mask", QorvTest::PngBytes(8, 1, PNG_COLOR_TYPE_GRAY, 1, maskRow));
    env.Write("Text/Room_common.strings", "room_common_hello = \"Hello\"\n");
    env.Investigation("Case", "Hall\nCellar\nAttic\n");
}

bool Has(const Env& env, const wchar_t* kind, const std::wstring& name, const std::wstring& group = L"Hall")
{
    return env.resources->GetResource(name, group, kind, false) != nullptr;
}

} // namespace

// Texts come with the room's load and stay; pictures come with InitResources, complete on entering and
// go when a requested release meets the room left.
TEST(RoomResources, MediaAreQueuedLoadedAndFreedByOperation)
{
    Env env;
    WriteCase(env);
    env.LoadInvestigation(L"Case");
    env.resources->LoadTasks(aResManager::LoadAtOnce);
    CRoomBase& hall = *env.Get(L"Hall");
    std::wstring help;
    EXPECT_TRUE(hall.GetPuzzleHelp());
    EXPECT_TRUE(hall.GetPuzzleHelp(&help));
    EXPECT_EQ(help, L"Turn the key");
    EXPECT_FALSE(env.Get(L"Cellar")->GetPuzzleHelp(&help));
    EXPECT_TRUE(Has(env, ResKind::String, L"room_common_hello", L"Cellar"));
    EXPECT_FALSE(Has(env, ResKind::Mask, L"door"));

    env.rooms->ResetRooms(Env::Folder(L"Case"), true);
    env.rooms->ActivateRoom(&hall);
    EXPECT_EQ(hall.GetResourceState(), ResourceState::Queued);
    const std::size_t queued = env.resources->GetTaskCount();
    hall.InitResources();
    EXPECT_EQ(env.resources->GetTaskCount(), queued);
    env.resources->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_TRUE(Has(env, ResKind::Mask, L"door"));

    hall.Enter(nullptr);
    EXPECT_EQ(hall.GetState(), RoomState::Active);
    EXPECT_EQ(hall.GetResourceState(), ResourceState::Loaded);
    hall.RequestFreeResources();
    EXPECT_TRUE(hall.IsFreeResourcesRequested());
    EXPECT_TRUE(Has(env, ResKind::Mask, L"door"));
    hall.Leave();
    EXPECT_EQ(hall.GetResourceState(), ResourceState::NoResources);
    EXPECT_FALSE(Has(env, ResKind::Mask, L"door"));
    EXPECT_TRUE(hall.GetPuzzleHelp());

    QorvTest::CaptureLog log;
    hall.RequestFreeResources();
    hall.CompleteInitResources();
    EXPECT_EQ(hall.GetResourceState(), ResourceState::NoResources);
    EXPECT_EQ(LinesFrom(log, L"CRoomBase::"),
              std::vector<std::wstring>{L"CRoomBase::InitResources(). Room \"Hall\", error, resources not loaded!"});

    // Idle rooms release at once.
    hall.InitResources();
    env.resources->LoadTasks(aResManager::LoadAtOnce);
    hall.RequestFreeResources();
    EXPECT_EQ(hall.GetResourceState(), ResourceState::NoResources);
    EXPECT_FALSE(Has(env, ResKind::Mask, L"door"));
}

// Unloading drops the room's whole group; a room loaded again must queue its media again.
TEST(RoomResources, UnloadForgetsTheMediaSoAReloadQueuesThemAgain)
{
    Env env;
    WriteCase(env);
    env.LoadInvestigation(L"Case", {L"Hall"});
    env.resources->LoadTasks(aResManager::LoadAtOnce);
    CRoomBase& hall = *env.Get(L"Hall");
    ASSERT_TRUE(Has(env, ResKind::Mask, L"door"));
    hall.Unload();
    EXPECT_FALSE(Has(env, ResKind::Mask, L"door"));
    EXPECT_FALSE(hall.GetPuzzleHelp());
    EXPECT_EQ(hall.GetResourceState(), ResourceState::NoResources);

    hall.Load(L"Hall", L"Case", hall.GetRoomFolder(), hall.GetDataFolder(),
              Qorv::aFileSystem::aPath(hall.GetRoomFolder() + L"room.ini"), false);
    env.rooms->ActivateRoom(&hall);
    env.resources->LoadTasks(aResManager::LoadAtOnce);
    EXPECT_TRUE(Has(env, ResKind::Mask, L"door"));
    EXPECT_TRUE(hall.GetPuzzleHelp());
}

// Freeing keeps the pictures, animations, masks, fonts and particle systems that inventory items still
// draw and hit-test with, each kind matched on its own against the names those items use; ambient sets go.
TEST(RoomResources, FreeingKeepsWhatCarriedItemsDrawKindByKind)
{
    struct Case {
        std::list<std::wstring> keep;
        std::vector<std::pair<const wchar_t*, std::wstring>> left;
    };
    const std::vector<Case> cases{
        {{L"KEY"},
         {{ResKind::Image, L"Key"}, {ResKind::AdvAnim, L"Key"}, {ResKind::Mask, L"Key"},
          {ResKind::ParticleSystem, L"Key"}, {ResKind::ParticlesGroup, L"Key"}, {ResKind::String, L"Key"}}},
        {{L"Smoke", L"Wall", L"hand"},
         {{ResKind::Image, L"Wall"}, {ResKind::AdvAnim, L"Smoke"}, {ResKind::Font, L"Hand"},
          {ResKind::ParticlesGroup, L"Key"}, {ResKind::String, L"Key"}}},
        {{}, {{ResKind::ParticlesGroup, L"Key"}, {ResKind::String, L"Key"}}},
    };
    const std::vector<std::pair<const wchar_t*, std::wstring>> all{
        {ResKind::Image, L"Key"},          {ResKind::Image, L"Wall"},   {ResKind::AdvAnim, L"Key"},
        {ResKind::AdvAnim, L"Smoke"},      {ResKind::Mask, L"Key"},     {ResKind::Font, L"Hand"},
        {ResKind::ParticleSystem, L"Key"}, {ResKind::Ambient, L"room"}, {ResKind::ParticlesGroup, L"Key"},
        {ResKind::String, L"Key"},
    };
    for (const Case& c : cases) {
        Env env;
        for (const auto& [kind, name] : all)
            ASSERT_TRUE(env.resources->AddResource(name, L"Hall", aResManager::CreateResourceOfKind(kind)));
        env.resources->AddResource(L"Key", L"Other", aResManager::CreateResourceOfKind(ResKind::Image));
        CRoomBase::DeleteRoomMedia(*env.resources, L"Hall", c.keep);
        std::vector<std::pair<const wchar_t*, std::wstring>> left;
        for (const auto& [kind, name] : all)
            if (Has(env, kind, name)) left.emplace_back(kind, name);
        EXPECT_EQ(left, c.left) << c.keep.size();
        EXPECT_TRUE(Has(env, ResKind::Image, L"Key", L"Other"));
    }
}

// Saving every room and restoring into a fresh program gives the same state, field by field, and loads
// at once the media of rooms that had them; saving again gives the same bytes.
TEST(RoomSave, RoundTripIntoAFreshProgramRestoresEveryField)
{
    std::vector<std::uint8_t> saved;
    std::map<std::wstring, std::wstring> described;
    {
        Env env;
        WriteCase(env);
        env.LoadInvestigation(L"Case");
        env.rooms->ResetRooms(Env::Folder(L"Case"), true);
        ProbeRoom& hall = *env.Get<ProbeRoom>(L"Hall");
        env.rooms->ActivateRoom(&hall);
        env.resources->LoadTasks(aResManager::LoadAtOnce);
        hall.Enter(nullptr);
        hall.Scribble(1);
        env.Get<ProbeRoom>(L"Cellar")->Scribble(2);
        saved = env.Save();
        for (const wchar_t* name : {L"Hall", L"Cellar"})
            described[name] = env.Get<ProbeRoom>(name)->Describe();
        EXPECT_EQ(env.Get(L"Attic")->GetEntityName(), L"RoomBase : Attic");
    }
    Env env;
    WriteCase(env);
    env.LoadInvestigation(L"Case");
    env.rooms->ResetRooms(Env::Folder(L"Case"), true);
    ASSERT_FALSE(Has(env, ResKind::Mask, L"door"));
    env.Restore(saved);
    for (const auto& [name, text] : described)
        EXPECT_EQ(env.Get<ProbeRoom>(name)->Describe(), text) << name;
    EXPECT_EQ(env.Get(L"Hall")->GetState(), RoomState::Active);
    EXPECT_EQ(env.Get(L"Hall")->GetResourceState(), ResourceState::Loaded);
    EXPECT_TRUE(Has(env, ResKind::Mask, L"door"));
    EXPECT_EQ(env.Save(), saved);

    // A room that the saved game does not know is the archive's error.
    env.Room("House", "Garden", "RoomBase");
    env.rooms->Create(nullptr, nullptr);
    env.rooms->AddRoom(L"Garden", L"Case", L"gamedata:_Investigations/Case/Garden/", false);
    try {
        env.Restore(saved);
        ADD_FAILURE() << "a room missing from the save restored";
    } catch (const aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_ENTITY_NOT_FOUND);
    }
}

// The saved resource state decides what a restore loads or frees; a saved release request changes nothing.
TEST(RoomSave, RestoreReconcilesTheResourceState)
{
    struct Case {
        const char* what;
        bool savedWithMedia;    // the hall's media were loaded when saving
        bool releaseRequested;  // ... and their release was requested
        bool loadedBeforeRestore;
        ResourceState after;
        bool door;
    };
    const std::vector<Case> cases{
        {"saved loaded, none now", true, false, false, ResourceState::Loaded, true},
        {"saved none, loaded now", false, false, true, ResourceState::NoResources, false},
        {"saved release request, none now", true, true, false, ResourceState::NoResources, false},
        {"saved release request, loaded now", true, true, true, ResourceState::Loaded, true},
        {"saved loaded, loaded now", true, false, true, ResourceState::Loaded, true},
    };
    for (const Case& c : cases) {
        Env env;
        WriteCase(env);
        env.LoadInvestigation(L"Case");
        env.rooms->ResetRooms(Env::Folder(L"Case"), true);
        CRoomBase& hall = *env.Get(L"Hall");
        const auto load = [&] {
            env.rooms->ActivateRoom(&hall);
            env.resources->LoadTasks(aResManager::LoadAtOnce);
            hall.Enter(nullptr);
            hall.Leave();
        };
        if (c.savedWithMedia) load();
        if (c.releaseRequested) {
            hall.Enter(nullptr);
            hall.RequestFreeResources();
        }
        const std::vector<std::uint8_t> saved = env.Save();
        if (c.releaseRequested) hall.Leave();
        if (hall.GetResourceState() == ResourceState::Loaded) hall.FreeResources();
        if (c.loadedBeforeRestore) load();
        env.Restore(saved);
        EXPECT_EQ(hall.GetResourceState(), c.after) << c.what;
        EXPECT_EQ(Has(env, ResKind::Mask, L"door"), c.door) << c.what;
    }
}

// A damaged saved room restores or fails with the archive's exception; nothing else happens to the
// program, and the room restores whole from good data afterwards.
TEST(RoomSave, DamagedRoomStateFailsWithTheArchiveException)
{
    Env env;
    WriteCase(env);
    env.LoadInvestigation(L"Case");
    env.rooms->ResetRooms(Env::Folder(L"Case"), true);
    ProbeRoom& hall = *env.Get<ProbeRoom>(L"Hall");
    env.rooms->ActivateRoom(&hall);
    env.resources->LoadTasks(aResManager::LoadAtOnce);
    hall.Enter(nullptr);
    hall.Scribble(3);
    const std::wstring described = hall.Describe();
    // The room's own unit, flattened: damage lands in its values rather than in the archive around it.
    aSerializeUnit state(aSerializeUnit::MODE_WRITE);
    hall.Serialize(state, 0);
    aSerializeUnit flat(aSerializeUnit::MODE_WRITE);
    state.SerializeTree(flat);
    const QorvTest::FuzzInput seed = flat.GetData();

    const auto restore = [&](const std::uint8_t* bytes, std::size_t size) {
        aSerializeUnit stream(aSerializeUnit::MODE_WRITE);
        stream.SerializeBytes(const_cast<std::uint8_t*>(bytes), size);
        stream.StartRead(true);
        aSerializeUnit unit;
        unit.SerializeTree(stream);
        unit.StartRead(true);
        hall.Serialize(unit, 0);
        unit.Finish();
    };
    QorvTest::CaptureLog quiet;
    int failed = 0;
    QorvTest::RunMutations({seed}, 1000, [&](const std::uint8_t* bytes, std::size_t size) {
        try {
            restore(bytes, size);
        } catch (const aSerializeException&) {
            ++failed;
        }
    });
    EXPECT_GT(failed, 0);
    restore(seed.data(), seed.size());
    EXPECT_EQ(hall.Describe(), described);
}
