// The personages in a running investigation: an investigation naming no personage is not played, and the
// demo investigation's detective carries what a room script's inventory command puts in his inventory.
#include "../Investigation/investigation_env.h"

#include "game/SpyGame/Personages/Personage.h"
#include "platform/testing/audio_hooks.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/engine/headless_engine.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef QORV_DEMO_HOME
#error "QORV_DEMO_HOME names the demo game data's folder form (set by tests/game/CMakeLists.txt)"
#endif

using Qorv::aFileSystem::aPath;
using Qorv::aResManager;
using State = CInvestigation::State;

// A data mistake in "_investigation.ini" is logged and the investigation ends at its entry instead of
// playing without a personage (whose inventory every script and room would miss).
TEST(PersonagesInvestigation, NoPersonageToPlayIsRefused)
{
    for (const wchar_t* lines : {L"", L"PersonagesList = Hero\r\nStartPersonages = Ghost\r\n"}) {
        InvestigationTest::Env env;
        env.Room("Hall", L"");
        env.InvestigationFile(L"StartRoom = Hall\r\n", lines);
        env.Load();
        ASSERT_EQ(env.State(), State::STATE_READY) << lines;
        EXPECT_FALSE(env.Errors().empty()) << lines;
        env.investigation->Entry();
        EXPECT_EQ(env.Errors(), InvestigationTest::Lines{L"CInvestigation::Entry(). Not exist personage to play!"});
        EXPECT_EQ(env.State(), State::STATE_FINISHED_GAME) << lines;
        EXPECT_EQ(env.investigation->GetCurrentRoom(), nullptr) << lines;
    }
}

namespace {

// The demo investigation from a copy of the demo's game data with a boathouse script added, played as
// the gameplay controller plays it.
class DemoDetective : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        HeadlessEngine::SetUp();
        MakeServers();
        std::filesystem::copy(QORV_DEMO_HOME "/GameData", data.Path() / "GameData",
                              std::filesystem::copy_options::recursive);
        data.Write("GameData/_Investigations/01/Boathouse/events.ini",
                   "Room Reset\n{\n\tint carried = 0\n}\nvoid Take\n{\n\tAddToInventory(KEY)\n"
                   "\tif IsInInventory(KEY)\n\t{\n\t\t++carried\n\t}\n}\n");
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        core->SetAssign(L"gamedata", aPath(Qorv::Platform::FromNativePath((data.Path() / "GameData").string())));
        for (const auto& [name, target] : {std::pair{L"images", L"gamedata:Images"}, {L"sounds", L"gamedata:Sounds"},
                                           {L"ambients", L"sounds:Ambient"}, {L"music", L"gamedata:Music"}})
            core->SetAssign(name, aPath(target));
        resources = std::make_unique<aResManager>();
        const std::wstring sfx = L"~SFX~";
        resources->AddDirToTask(aPath(L"sounds:"), Qorv::ResKind::Sound, L"", nullptr, &sfx);
        resources->AddDirToTask(aPath(L"images:"), Qorv::ResKind::Image, L"");
        resources->LoadTasks(aResManager::LoadAtOnce);
        dialogs = std::make_unique<GameDialogSet>();
        personages = std::make_unique<CPersonagesManager>();
        rooms = std::make_unique<CRoomsManager>();
        investigation = std::make_unique<CInvestigation>();
        rooms->Create(personages.get(), dialogs.get());
    }
    void TearDown() override
    {
        investigation.reset();
        rooms.reset();
        personages.reset();
        dialogs.reset();
        resources.reset();
        core.reset();
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }

    void Start()
    {
        investigation->Init(dialogs.get(), rooms.get(), personages.get());
        investigation->Load(L"gamedata:_Investigations/", L"01", {});
        while (investigation->IsLoading()) {
        }
        resources->LoadTasks(aResManager::LoadAtOnce);
        if (investigation->CreatePersonagesAndAi())
            while (investigation->IsRoomsLoading()) {
            }
        investigation->AfterLoadInit();
        investigation->Begin(true);
    }

    QorvTest::TempDir data;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    std::unique_ptr<aResManager> resources;
    std::unique_ptr<GameDialogSet> dialogs;
    std::unique_ptr<CPersonagesManager> personages;
    std::unique_ptr<CRoomsManager> rooms;
    std::unique_ptr<CInvestigation> investigation;
};

} // namespace

// The detective is created from "_investigation.ini" and is the current personage; his files gave the case's
// task and the boathouse's list (the key, then two hidden objects drawn from the lantern and the fruit). A
// room script's AddToInventory puts the key into his inventory, and IsInInventory then finds it there.
TEST_F(DemoDetective, ARoomScriptFillsTheDetectivesInventory)
{
    QorvTest::CaptureLog log;
    Start();
    CPersonage* detective = personages->GetCurrentPersonage();
    ASSERT_NE(detective, nullptr);
    EXPECT_EQ(detective->GetName(), L"Detective");
    EXPECT_EQ(detective->GetInvTask(), L"Find out where the keeper went");
    const PersonageRoomInfo& boathouse = detective->GetRoomInfo(L"Boathouse");
    EXPECT_EQ(boathouse.roomTask, L"Search the boathouse");
    ASSERT_EQ(boathouse.roomTasks.size(), 3u);
    EXPECT_EQ(boathouse.roomTasks[0].GetCurrentItem().name, L"KEY");
    ASSERT_EQ(boathouse.iSpyTasks.size(), 2u);
    for (const CGroupItemsTask& task : boathouse.iSpyTasks) {
        const std::wstring name = task.GetCurrentItem().name;
        EXPECT_TRUE(name == L"LANTERN" || name == L"FRUIT") << name;
    }

    rooms->ActivateRoom(rooms->GetRoom(L"Boathouse")); // its media, as before the room is entered
    resources->LoadTasks(aResManager::LoadAtOnce);
    cDialogEvents& script = rooms->GetRoom(L"Boathouse")->GetEvents();
    script.RunFunction(script.FindUserFunction(L"Take"));
    for (int i = 0; i < 100 && !script.IsIdle(); ++i)
        script.Execute(0.1f, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(detective->GetInventory().IsInInventory(L"KEY"));
    EXPECT_EQ(script.FindUserParam(L"carried")->mCurrent, L"1");
    // Nothing the personages, the inventory or the script have to say (the demo's particles are not loaded
    // here, so the key's magic stars are missing).
    for (const std::wstring& line : log.errors)
        for (const wchar_t* source : {L"CPersonage", L"CInventory", L"cPutInventoryOp", L"Boathouse", L"CInvestigation"})
            EXPECT_NE(line.rfind(source, 0), 0u) << Qorv::Text::WStringToString(line);
}
