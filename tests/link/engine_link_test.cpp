// A program linked like the game (the whole engine through the target `qorv`) that names no resource or
// widget class: what the engine registers at static initialisation must be there all the same.
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/capture_log.h"
#include "support/engine/game_data.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LinkedLikeTheGame, EveryResourceKindIsRegisteredWithoutItsClassNamed)
{
    const wchar_t* const kinds[] = {
        Qorv::ResKind::Image,   Qorv::ResKind::Font,           Qorv::ResKind::String,
        Qorv::ResKind::Cursor,  Qorv::ResKind::Sound,          Qorv::ResKind::Ambient,
        Qorv::ResKind::AdvAnim, Qorv::ResKind::ParticleSystem, Qorv::ResKind::ParticlesGroup,
        Qorv::ResKind::Mask,
    };
    for (const wchar_t* kind : kinds)
        EXPECT_EQ(Qorv::GetResourceCreators().count(kind), 1u) << "kind not registered: " << std::wstring(kind);
}

// Every widget class word of the engine's layouts (each registered in its own source file).
TEST(LinkedLikeTheGame, EveryWidgetClassIsRegisteredWithoutItsClassNamed)
{
    const wchar_t* const words[] = {
        L"widget",      L"staticimage", L"statictext",  L"staticanim", L"shape",      L"tooltip",
        L"imagebutton", L"checkbox",    L"radiobutton", L"optionbutton", L"stylebutton", L"slider",
        L"scrollbar",   L"spinner",     L"window",      L"mainmenu",   L"popupmenu",  L"menuitem",
        L"editbox",     L"memo",        L"listbox",
    };
    for (const wchar_t* word : words)
        EXPECT_TRUE(Qorv::GUI::WidgetFactory::Get().IsRegistered(word)) << "widget not registered: " << std::wstring(word);
}

class LinkedLikeTheGameEngine : public QorvTest::HeadlessEngine {};

TEST_F(LinkedLikeTheGameEngine, GameDataFoldersLoadByKindName)
{
    MakeServers();
    QorvTest::GameData data;
    data.Png("images/hall.png", 2, 2, std::vector<uint32_t>(4, 0xFF336699));
    data.Text("text/title.txt", L"Qorv");
    QorvTest::CaptureLog log;
    Qorv::aResManager manager;
    ASSERT_TRUE(manager.AddDirToTask(QorvTest::GameData::Path(L"images"), Qorv::ResKind::Image, L""));
    ASSERT_TRUE(manager.AddDirToTask(QorvTest::GameData::Path(L"text"), Qorv::ResKind::String, L""));
    manager.LoadTasks(Qorv::aResManager::LoadAtOnce);
    EXPECT_NE(manager.GetResource(L"hall", L"", Qorv::ResKind::Image), nullptr);
    EXPECT_EQ(Qorv::GetStringResourceText(L"title"), L"Qorv");
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

} // namespace
