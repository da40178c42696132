#pragma once
// The headless engine with a GUI layout of the game: "gamedata:" at the home folder's "GameData", "gui:"
// and the test's other media folders below it, the layout written as "gui:index.agui", loaded and its
// widgets initialised, as the game does at start. Main thread.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/engine/headless_engine.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace QorvTest {

class LayoutEngine : public HeadlessEngine {
protected:
    using Assign = std::pair<const wchar_t*, const wchar_t*>;

    // `folders` are further assigns below "gamedata:", as {L"comics", L"gamedata:Comics"}.
    void StartLayout(const char* layout, std::initializer_list<Assign> folders = {}, uint16_t width = 1024,
                     uint16_t height = 768)
    {
        UseDisplay({{width, height}});
        MakeServers(width, height);
        temp.Write("home/GameData/GUI/index.agui", layout);
        using Qorv::aFileSystem::aPath;
        core.Init();
        core.SetAssign(L"gamedata", aPath(L"home:GameData"));
        core.SetAssign(L"gui", aPath(L"gamedata:GUI"));
        for (const auto& [name, target] : folders)
            core.SetAssign(name, aPath(target));
        resources = std::make_unique<Qorv::aResManager>();
        gui = std::make_unique<Qorv::GUI::Server>();
        gui->Load(aPath(L"gui:index.agui"));
        gui->InitializeWidgets();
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
