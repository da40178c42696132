// The personages in a running investigation: an investigation naming no personage is not played, and the
// demo investigation's detective carries what a room script's inventory command puts in his inventory.
#include "../Investigation/demo_investigation_env.h"
#include "../Investigation/investigation_env.h"

#include "game/SpyGame/Personages/Personage.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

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
class DemoDetective : public InvestigationTest::DemoInvestigationEnv {
protected:
    std::wstring PrepareGameData() override
    {
        std::filesystem::copy(QORV_DEMO_HOME "/GameData", data.Path() / "GameData",
                              std::filesystem::copy_options::recursive);
        data.Write("GameData/_Investigations/01/Boathouse/events.ini",
                   "Room Reset\n{\n\tint carried = 0\n}\nvoid Take\n{\n\tAddToInventory(KEY)\n"
                   "\tif IsInInventory(KEY)\n\t{\n\t\t++carried\n\t}\n}\n");
        return Qorv::Platform::FromNativePath((data.Path() / "GameData").string());
    }

    QorvTest::TempDir data;
};

} // namespace

// The detective is created from "_investigation.ini" and is the current personage; his files gave the case's
// task and the boathouse's list (the key, then two hidden objects drawn from the lantern and the fruit). A
// room script's AddToInventory puts the key into his inventory, and IsInInventory then finds it there.
TEST_F(DemoDetective, ARoomScriptFillsTheDetectivesInventory)
{
    QorvTest::CaptureLog log;
    Start(false);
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
