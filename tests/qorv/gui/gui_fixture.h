#pragma once
// Shared set-up of the GUI tests: a file system with "gui:" on a temporary folder, a capturing log, a
// resource manager and the GUI server, also on the headless engine; and a recorder of the events widgets
// fire.
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QorvTest {

// Records "<widget>.<event>" for every standard event of the widgets it watches.
class EventRecorder {
public:
    std::vector<std::wstring> events;

    void Watch(Qorv::GUI::Widget* widget)
    {
        for (const wchar_t* name :
             {L"FocusGain", L"FocusLost", L"Hide", L"Show", L"Enabled", L"Disabled", L"MouseEnter", L"MouseLeave",
              L"MouseDown", L"MouseUp", L"MouseMove", L"MouseWheel", L"Click", L"DoubleClick", L"TripleClick",
              L"KeyDown", L"KeyUp", L"KeyPress", L"TextChanged", L"FontChanged", L"Moved", L"Sized"}) {
            const std::wstring text = widget->GetName() + L"." + name;
            widget->SubscribeEvent(name, [this, text](const Qorv::GUI::EventArgs&) {
                events.push_back(text);
                return false;
            });
        }
    }
    // The events recorded since the last call.
    std::vector<std::wstring> Take()
    {
        std::vector<std::wstring> taken;
        taken.swap(events);
        return taken;
    }
};

// "gui:" on a temporary folder, a log, a resource manager; the server is made by MakeServer.
class GuiFiles {
public:
    GuiFiles()
    {
        core.Init();
        core.SetAssign(L"gui", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(temp.Path().string())));
    }
    ~GuiFiles()
    {
        server.reset();
        core.Shutdown();
        Qorv::Platform::ClearPathCaseCache();
    }
    GuiFiles(const GuiFiles&) = delete;
    GuiFiles& operator=(const GuiFiles&) = delete;

    Qorv::GUI::Server& MakeServer()
    {
        server = std::make_unique<Qorv::GUI::Server>();
        return *server;
    }
    // Writes the layout below "gui:" and loads it.
    void Load(const std::string& name, const std::string& text)
    {
        temp.Write(name, text);
        server->Load(Qorv::aFileSystem::aPath(L"gui:" + std::wstring(name.begin(), name.end())));
    }
    Qorv::GUI::Widget* Find(const std::wstring& name) const { return server->GetRoot()->FindChild(name, true); }

    CaptureLog log;
    TempDir temp;
    Qorv::aFileSystem::aFSCore core;
    Qorv::aResManager resources;
    std::unique_ptr<Qorv::GUI::Server> server;
};

// The GUI on an application with graphics and input servers (SDL's offscreen driver), 1024 x 768.
class GuiEngine : public HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        UseDisplay({{1024, 768}});
        MakeServers();
        files = std::make_unique<GuiFiles>();
        files->MakeServer();
    }
    void TearDown() override
    {
        files.reset();
        HeadlessEngine::TearDown();
    }

    std::unique_ptr<GuiFiles> files;
};

} // namespace QorvTest
