#pragma once
// The game panel on the demo game data, loaded as the game loads it: the demo's "quest_engine.ini", its
// fonts, sounds and "GamePanel" pictures, and "gui:index.agui" (which includes the panel's layout), on
// a headless 1024 x 768 graphics server. The in-game dialog set gives the panel its speech panels.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "platform/system/native_path.h"
#include "platform/system/text.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"

#include <memory>
#include <string>

namespace GamePanelTest {

using Qorv::aFileSystem::aPath;

class Env : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        core.Init();
        core.SetAssign(L"gamedata", aPath(Qorv::Platform::FromNativePath(QORV_DEMO_HOME "/GameData")));
        for (const auto& [name, target] : {std::pair{L"images", L"gamedata:Images"}, {L"sounds", L"gamedata:Sounds"},
                                           {L"fonts", L"gamedata:Fonts"}, {L"gui", L"gamedata:GUI"},
                                           {L"particles", L"gamedata:Particles"}})
            core.SetAssign(name, aPath(target));
        QE_Settings::Load(L"gamedata:quest_engine.ini");
        resources = std::make_unique<Qorv::aResManager>();
        resources->AddDirToTask(aPath(L"fonts:"), Qorv::ResKind::Font, L"");
        resources->AddDirToTask(aPath(L"sounds:"), Qorv::ResKind::Sound, L"");
        resources->AddDirToTask(aPath(L"images:GamePanel/"), Qorv::ResKind::Image, L"GamePanel");
        resources->AddDirToTask(aPath(L"images:Menu/"), Qorv::ResKind::Image, L"Menu");
        resources->AddDirToTask(aPath(L"images:Comics/"), Qorv::ResKind::Image, L"Comics"); // the comics' strip
        resources->AddDirToTask(aPath(L"images:NpcDialogs/Speech"), Qorv::ResKind::Image, L"Speech");
        resources->AddDirToTask(aPath(L"images:LoadingScreen/"), Qorv::ResKind::Image, L"LoadingScreen");
        const aPath particleImages(L"images:Particles/"); // the skip button's "CanSkipPuzzle" sparkle
        resources->AddDirToTask(aPath(L"particles:"), Qorv::ResKind::ParticleSystem, L"", &particleImages);
        resources->AddDirToTask(aPath(L"particles:"), Qorv::ResKind::ParticlesGroup, L"", &particleImages);
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        gui = std::make_unique<Qorv::GUI::Server>();
        gui->Load(aPath(L"gui:index.agui"));
        gui->InitializeWidgets();
        dialogs = std::make_unique<GameDialogSet>();
        dialogs->GetSpeechManager().Init();
        panel().Init(dialogs.get());
    }
    void TearDown() override
    {
        dialogs.reset();
        gui.reset();
        resources.reset();
        core.Shutdown();
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }

    CDialogSpyGamePanel& panel() { return dialogs->GetGamePanel(); }
    // A widget of the game panel's window (other windows of the layout use some of the same names).
    Qorv::GUI::Widget* W(const std::wstring& name) const
    {
        Qorv::GUI::Widget* panelWindow = gui->GetRoot()->FindChild(L"SpyGameInterface", true);
        Qorv::GUI::Widget* found = panelWindow ? panelWindow->FindChild(name, true) : nullptr;
        return found ? found : gui->GetRoot()->FindChild(name, true);
    }

    // One frame: poll the input, route it through the GUI, then the panel's update.
    void Frame(float dt)
    {
        input->Update();
        gui->Update(dt);
        panel().Update(dt);
    }
    void MoveTo(int x, int y) { Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{x, y}); }
    // Draws the GUI into the back buffer and reads one pixel back.
    void Render()
    {
        graph->mClearColor = 0xFF000000u;
        ASSERT_TRUE(graph->beginScene());
        gui->Render();
        graph->endScene();
    }

    QorvTest::CaptureLog log;
    Qorv::aFileSystem::aFSCore core;
    std::unique_ptr<Qorv::aResManager> resources;
    std::unique_ptr<Qorv::GUI::Server> gui;
    std::unique_ptr<GameDialogSet> dialogs;
};

} // namespace GamePanelTest
