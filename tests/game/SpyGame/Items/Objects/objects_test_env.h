#pragma once
// Shared pieces of the scene-object tests: objects loaded from the keys of one section, and a headless
// engine (graphics server, resource manager, draw helper, file system) with pictures and a font of the
// room's resource group.
#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "platform/testing/display_hooks.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_font.h"
#include "support/engine/headless_engine.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SpyTest {

inline const std::wstring kRoom = L"room";
inline const std::wstring kRoomFolder = L"rooms\\room\\";

// An objects file of one section "obj" with the keys (one "key=value" per line), made current.
inline void MakeSection(Qorv::aFileSystem::aOptionsFile& file, const std::string& keys)
{
    const std::string text = "[obj]\n" + keys + "\n";
    file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    file.SetCurrentSection(L"obj");
}

// A new object "obj" of the room loaded from the keys; not reset.
template <class T = CSpyObject>
std::unique_ptr<T> LoadObject(const std::string& keys)
{
    Qorv::aFileSystem::aOptionsFile file;
    MakeSection(file, keys);
    auto object = std::make_unique<T>();
    object->Load(L"obj", kRoom, file, kRoomFolder);
    return object;
}

// A headless engine with everything the objects draw and look up through.
class ObjectsEngine : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
        core = std::make_unique<Qorv::aFileSystem::aFSCore>();
        core->Init();
        manager = std::make_unique<Qorv::aResManager>();
        helper = std::make_unique<Qorv::aDrawHelper>();
    }

    void TearDown() override
    {
        Qorv::Platform::Test::RecordDraws(false);
        Qorv::Platform::Test::ClearRecordedDraws();
        helper.reset();
        manager.reset();
        core.reset();
        HeadlessEngine::TearDown();
    }

    // An A8R8G8B8 picture filled by colour(x, y), registered as an "Image" of the room.
    Qorv::aImage* AddImage(const std::wstring& name, std::uint32_t w, std::uint32_t h,
                           const std::function<std::uint32_t(int, int)>& colour)
    {
        auto image = std::make_shared<Qorv::aImage>(w, h);
        Qorv::aImage::LockInfo info;
        EXPECT_TRUE(image->lock(info));
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                info.SetColorAt(x, y, colour(static_cast<int>(x), static_cast<int>(y)));
        image->unlock();
        EXPECT_TRUE(manager->AddResource(name, kRoom, image));
        return image.get();
    }

    // A font of the group without texture: "A" and "B" 20 x 10, the blank 10 x 10.
    Qorv::aFont* AddFont(const std::wstring& name, const std::wstring& group)
    {
        temp.Write("fonts/test.font", "[General]\nCharSpacing=0\nLineSpacing=0\n[Charlist]\n"
                                      "41=0 0 20 10 0 0\n42=20 0 20 10 0 0\n20=40 0 10 10 0 0\n");
        auto font = std::make_shared<Qorv::aFont>();
        const std::wstring path = Qorv::Platform::FromNativePath((temp.Path() / "fonts/test.font").string());
        EXPECT_TRUE(font->LoadFromFile(Qorv::aFileSystem::aPath(path), group, nullptr, nullptr));
        EXPECT_TRUE(manager->AddResource(name, group, font));
        return font.get();
    }

    // Draws inside a frame cleared to black and reads the rectangle back.
    std::vector<std::uint32_t> Render(const std::function<void()>& draw, int x, int y, std::uint32_t w,
                                      std::uint32_t h)
    {
        graph->mClearColor = 0xFF000000;
        EXPECT_TRUE(graph->beginScene());
        graph->SetLinearFiltering(false);
        draw();
        graph->endScene();
        return graph->GetDevice().ReadPixels(x, y, w, h);
    }

    // The draw calls that draw makes inside a frame.
    std::vector<Qorv::Platform::Test::DrawCall> Record(const std::function<void()>& draw)
    {
        EXPECT_TRUE(graph->beginScene());
        Qorv::Platform::Test::ClearRecordedDraws();
        Qorv::Platform::Test::RecordDraws(true);
        draw();
        Qorv::Platform::Test::RecordDraws(false);
        graph->endScene();
        return Qorv::Platform::Test::RecordedDraws();
    }

    std::unique_ptr<Qorv::aFileSystem::aFSCore> core;
    std::unique_ptr<Qorv::aResManager> manager;
    std::unique_ptr<Qorv::aDrawHelper> helper;
};

} // namespace SpyTest
