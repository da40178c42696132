#pragma once
// Shared pieces of the scene-item tests: a room folder with its objects and items files on the headless
// engine, the room's item manager built from it, and magic-star particle systems of the global group.
#include "game/SpyGame/Items/Objects/objects_test_env.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_particle_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace SpyTest {

// A file beside the item tests (the build names their folder).
inline std::filesystem::path ItemsTestFile(const std::string& name)
{
    return std::filesystem::path(QORV_TEST_DIR) / name;
}

class ItemsEngine : public ObjectsEngine {
protected:
    void SetUp() override
    {
        ObjectsEngine::SetUp();
        folder = Qorv::Platform::FromNativePath((temp.Path() / "room").string()) + L"\\";
        std::filesystem::create_directories(temp.Path() / "room");
    }

    void TearDown() override
    {
        items.reset();
        QE_Settings::GetIni().Clear();
        ObjectsEngine::TearDown();
    }

    // Writes the room's files; an empty text leaves that file out.
    void WriteRoom(const std::string& layouts, const std::string& objects, const std::string& itemsIni,
                   const std::string& itemsExt = "")
    {
        const std::pair<const char*, const std::string*> files[] = {
            {"room/layouts.list", &layouts}, {"room/objects.ini", &objects},
            {"room/items.ini", &itemsIni}, {"room/items_ext.ini", &itemsExt}};
        for (const auto& [name, text] : files)
            if (!text->empty()) temp.Write(name, *text);
    }

    // A new item manager built from the room folder (the room's data folder is the same folder).
    CSpyItemManager& Create()
    {
        items = std::make_unique<CSpyItemManager>();
        items->CreateItems(nullptr, kRoom, folder, folder);
        return *items;
    }

    // Create, then the resources and a reset, as a room does before its first frame.
    CSpyItemManager& CreateReady()
    {
        Create();
        items->InitResources(true);
        items->Reset();
        return *items;
    }

    CSpyItem& Item(const std::wstring& name)
    {
        CSpyItem* item = items ? items->GetItemConst(name, false) : nullptr;
        EXPECT_NE(item, nullptr) << Qorv::WStringToString(name);
        static CSpyItem none;
        return item ? *item : none;
    }

    std::vector<std::wstring> Names(const CSpyItemManager::ItemList& list) const
    {
        std::vector<std::wstring> names;
        for (const CSpyItem* item : list) names.push_back(item->GetName());
        return names;
    }

    // Opaque white pictures of the room's group, one per name (a name already there is kept).
    void AddImages(std::initializer_list<std::wstring> names, std::uint32_t w, std::uint32_t h)
    {
        for (const std::wstring& name : names)
            if (!manager->GetResource(name, kRoom, Qorv::ResKind::Image, false))
                AddImage(name, w, h, [](int, int) { return 0xFFFFFFFFu; });
    }

    // A particle system "MagicStars_<name>" of the global group: a steady emitter at rate per second,
    // particles living life seconds, stepped 100 times a second.
    Qorv::aParticleSystem* AddStars(const std::wstring& name, float rate, float life = 0.5f)
    {
        auto stars = std::make_shared<Qorv::aParticleSystem>();
        Qorv::aParticleSystem::Params& p = stars->GetParams();
        p.fps = 100;
        p.maxParticles = 1000;
        p.emitterLife = {-1.0f, -1.0f};
        p.emitPerSec = {rate, rate};
        p.particleLife = {life, life};
        EXPECT_TRUE(manager->AddResource(L"MagicStars_" + name, L"", stars));
        return stars.get();
    }

    // quest_engine.ini's text for the magic-star sections.
    static void UseQuestEngine(const std::string& text)
    {
        QE_Settings::GetIni().LoadFromBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }

    std::wstring folder;
    std::unique_ptr<CSpyItemManager> items;
};

} // namespace SpyTest
