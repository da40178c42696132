#pragma once
// The headless engine with a GUI layout of the game: "gamedata:" at the home folder's "GameData", "gui:"
// and the test's other media folders below it, the layout written as "gui:index.agui", loaded and its
// widgets initialised, as the game does at start; or the same over the demo's game data and layouts.
// Main thread.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/engine/headless_engine.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace QorvTest {

class LayoutEngine : public HeadlessEngine {
protected:
    using Assign = std::pair<const wchar_t*, const wchar_t*>;

    // `folders` are further assigns below "gamedata:", as {L"comics", L"gamedata:Comics"}.
    void StartLayout(const char* layout, std::initializer_list<Assign> folders = {}, uint16_t width = 1024,
                     uint16_t height = 768)
    {
        temp.Write("home/GameData/GUI/index.agui", layout);
        Mount(L"home:GameData", folders, width, height);
        LoadLayouts({L"gui:index.agui"});
    }
    // The servers and the file system with "gamedata:" at `gameData` (an engine path), "gui:" and `folders`
    // below it, and an empty resource manager: a test loads its resources, then its layouts.
    void Mount(const std::wstring& gameData, std::initializer_list<Assign> folders, uint16_t width = 1024,
               uint16_t height = 768)
    {
        UseDisplay({{width, height}});
        MakeServers(width, height);
        using Qorv::aFileSystem::aPath;
        core.Init();
        core.SetAssign(L"gamedata", aPath(gameData));
        core.SetAssign(L"gui", aPath(L"gamedata:GUI"));
        for (const auto& [name, target] : folders)
            core.SetAssign(name, aPath(target));
        resources = std::make_unique<Qorv::aResManager>();
    }
    // The demo's game data of this build (its folder form, QORV_DEMO_HOME) mounted.
    void MountDemo(const char* demoHome, std::initializer_list<Assign> folders)
    {
        Mount(Qorv::Platform::FromNativePath(std::string(demoHome) + "/GameData"), folders);
    }
    // Each layout loaded and its widgets initialised in turn, as the game loads the loading screen's, then
    // "gui:index.agui".
    void LoadLayouts(std::initializer_list<const wchar_t*> layouts)
    {
        gui = std::make_unique<Qorv::GUI::Server>();
        for (const wchar_t* layout : layouts) {
            gui->Load(Qorv::aFileSystem::aPath(layout));
            gui->InitializeWidgets();
        }
    }
    // A test's own players and dialogs go first; then the GUI, the resources and the file system.
    void TearDown() override
    {
        gui.reset();
        resources.reset();
        core.Shutdown();
        Qorv::Platform::ClearPathCaseCache();
        HeadlessEngine::TearDown();
    }

    Qorv::GUI::Widget* Find(const wchar_t* name) { return gui->GetRoot()->FindChild(name, true); }
    void RenderFrame()
    {
        graph->beginScene();
        gui->Render();
        graph->endScene();
    }

    Qorv::aFileSystem::aFSCore core;
    std::unique_ptr<Qorv::aResManager> resources;
    std::unique_ptr<Qorv::GUI::Server> gui;
};

} // namespace QorvTest
