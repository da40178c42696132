#pragma once
// The in-game dialogs' tests: the GUI on the headless engine with a layout of their windows, a real
// pointer click routed by the GUI server frame by frame, and the window's pixels read back.
#include "qorv/gui/widget_fixture.h"
#include "platform/testing/display_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QorvTest {

class DialogsEngine : public GuiEngine {
protected:
    // Loads the layout and initialises its widgets; the back buffer is cleared black.
    void Use(const std::string& layout)
    {
        LoadLayout(*files, layout);
        graph->mClearColor = 0xFF000000u;
    }
    void Frame()
    {
        input->Update();
        files->server->Update(0.02f);
    }
    // The pointer to (x, y), pressed in one frame and released in the next.
    void ClickAt(int x, int y)
    {
        Qorv::Platform::Test::SetCursorPos(Qorv::Platform::Point{x, y});
        Frame();
        Qorv::Platform::Test::InjectButton(0, true);
        Frame();
        Qorv::Platform::Test::InjectButton(0, false);
        Frame();
    }
    // The centre of a widget on the screen.
    Qorv::Platform::Point CentreOf(const std::wstring& name) const
    {
        const Qorv::aShortRect r = files->Find(name)->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void ClickOn(const std::wstring& name)
    {
        const Qorv::Platform::Point p = CentreOf(name);
        ClickAt(p.x, p.y);
    }
    // Draws the GUI and reads one pixel back.
    uint32_t DrawAndRead(int x, int y)
    {
        EXPECT_TRUE(graph->beginScene());
        files->server->Render();
        graph->endScene();
        return PixelAt(x, y);
    }
};

} // namespace QorvTest
