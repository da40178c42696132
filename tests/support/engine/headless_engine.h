#pragma once
// An application, graphics server and input server on SDL's offscreen driver, with every system
// folder redirected into a temporary folder. Used by the kernel, graphics and input tests.
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"

#include "platform/display/message_box.h"
#include "platform/testing/display_hooks.h"
#include "support/color_near.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorvTest {

// An application whose per-frame hooks are functions the test sets.
class ScriptedApp : public Qorv::aApplication {
public:
    std::function<int()> onUpdate;
    std::function<int()> onRender;
    int videoModeChanges = 0;
    bool painting = false; // inside WM_PAINT (a desktop's expose events draw too)

    int Update() override { return onUpdate ? onUpdate() : 0; }
    intptr_t WndProc(Qorv::Platform::Window& window, const Qorv::Platform::Msg& msg) override
    {
        painting = msg.id == Qorv::Platform::WM_PAINT;
        const intptr_t result = aApplication::WndProc(window, msg);
        painting = false;
        return result;
    }
    int Render() override { return onRender ? onRender() : 0; }
    void OnVideoModeChanged() override { ++videoModeChanges; }
};

// An input server that calls the test once a frame, right after its poll: what a test injects there is
// seen by the next frame's poll.
class ScriptedInput : public Qorv::aInputServer {
public:
    std::function<void()> afterPoll;

    void Update() override
    {
        aInputServer::Update();
        if (afterPoll) afterPoll();
    }
};

class HeadlessEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("QORV_HEADLESS", "1", 1);
        Qorv::Platform::SetHeadless(true);
        Qorv::Platform::ClearRecordedBoxes();
        std::filesystem::create_directories(temp.Path() / "home");
        // The system folders exist on a real desktop; the redirected ones are made here.
        for (const char* name : {"userappdata", "allappdata", "userprof", "temp"})
            std::filesystem::create_directories(temp.Path() / "folders" / name);
        setenv("QORV_HOME", (temp.Path() / "home").c_str(), 1);
        setenv("QORV_FOLDER_ROOT", (temp.Path() / "folders").c_str(), 1);
        Qorv::Platform::Test::ResetInput();
        Qorv::Platform::Test::SetFocus(true);
        app = std::make_unique<ScriptedApp>();
    }

    void TearDown() override
    {
        input.reset();
        graph.reset();
        app.reset();
        Qorv::Platform::Test::ResetInput();
        Qorv::Platform::Test::SetCursorPos(std::nullopt);
        Qorv::Platform::Test::SetModes(std::nullopt);
        Qorv::Platform::Test::SetDesktop(std::nullopt);
        Qorv::Platform::Test::SetWorkArea(std::nullopt);
        Qorv::Platform::Test::ForceCooperativeLevel(Qorv::Platform::D3D_OK);
        unsetenv("QORV_FOLDER_ROOT");
        unsetenv("QORV_HOME");
    }

    // Display facts: the modes in both formats at 60 Hz, the first size as the desktop.
    static void UseDisplay(std::initializer_list<std::pair<uint32_t, uint32_t>> sizes)
    {
        std::vector<Qorv::Platform::DisplayMode> modes;
        for (auto [w, h] : sizes)
            for (uint32_t format : {Qorv::Platform::FORMAT_X8R8G8B8, Qorv::Platform::FORMAT_R5G6B5})
                modes.push_back({w, h, 60, format, static_cast<uint32_t>(modes.size())});
        Qorv::Platform::Test::SetModes(modes);
        Qorv::Platform::Test::SetDesktop(modes.front());
        const auto [w, h] = *sizes.begin();
        Qorv::Platform::Test::SetWorkArea(Qorv::Platform::Rect{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)});
    }

    void MakeServers(uint16_t width = 1024, uint16_t height = 768, bool fullscreen = false, bool vsync = false)
    {
        graph = std::make_unique<Qorv::aGraphServer>(width, height, fullscreen, true, L"test", 101, vsync, true);
        input = std::make_unique<ScriptedInput>();
    }

    uint32_t PixelAt(int32_t x, int32_t y)
    {
        const std::vector<uint32_t> p = graph->GetDevice().ReadPixels(x, y, 1, 1);
        return p.empty() ? 0xDEADBEEF : p[0];
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir temp;
    std::unique_ptr<ScriptedApp> app;
    std::unique_ptr<Qorv::aGraphServer> graph;
    std::unique_ptr<ScriptedInput> input;
};

} // namespace QorvTest
