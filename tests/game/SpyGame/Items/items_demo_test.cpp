// The boathouse of the demo game data, built as a room builds its items: the objects and items files of
// the room folder and of the investigation's room data folder, the room's pictures, the global magic-star
// particles and quest_engine.ini. Drawn headless: the apple under the mouse glows, the quest key sparkles
// once its stars have waited and faded in, and the lantern shows its hover picture when hovered.
#include "platform/system/native_path.h"
#include "qorv/util/a_random.h"
#include "support/capture_log.h"
#include "support/reference_picture.h"

#include "items_test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef QORV_DEMO_HOME
#error "QORV_DEMO_HOME names the demo game data's folder form (set by tests/game/CMakeLists.txt)"
#endif

namespace {

using Qorv::aFileSystem::aPath;

const std::wstring kBoathouse = L"Boathouse";
const std::wstring kRoomFolder = L"gamedata:_Locations/Lighthouse/Boathouse/";
const std::wstring kDataFolder = L"gamedata:_Investigations/01/Boathouse/";

class DemoItems : public SpyTest::ObjectsEngine {
protected:
    void SetUp() override
    {
        ObjectsEngine::SetUp();
        core->SetAssign(L"gamedata", aPath(Qorv::Platform::FromNativePath(QORV_DEMO_HOME "/GameData")));
        core->SetAssign(L"images", aPath(L"gamedata:Images"));
        core->SetAssign(L"particles", aPath(L"gamedata:Particles"));
        const aPath textures(L"images:Particles/");
        manager->AddDirToTask(aPath(L"particles:"), Qorv::ResKind::ParticleSystem, L"", &textures);
        manager->AddDirToTask(aPath(kRoomFolder + L"Images/"), Qorv::ResKind::Image, kBoathouse);
        manager->LoadTasks(Qorv::aResManager::LoadAtOnce);
        QE_Settings::Load(L"gamedata:quest_engine.ini");
    }

    void TearDown() override
    {
        items.reset();
        QE_Settings::GetIni().Clear();
        ObjectsEngine::TearDown();
    }

    std::unique_ptr<CSpyItemManager> items;
};

std::vector<std::wstring> NamesOf(const CSpyItemManager::ItemList& list)
{
    std::vector<std::wstring> names;
    for (const CSpyItem* item : list) names.push_back(item->GetName());
    return names;
}

int Brightness(std::uint32_t argb)
{
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

TEST_F(DemoItems, TheHoveredAppleGlowsAndTheKeySparkles)
{
    QorvTest::CaptureLog log;
    Qorv::SRand(1); // the same stars whatever ran before in this process
    items = std::make_unique<CSpyItemManager>();
    items->CreateItems(nullptr, kBoathouse, kRoomFolder, kDataFolder);
    items->InitResources(true);
    items->Reset();
    EXPECT_EQ(NamesOf(items->GetDrawOrder()),
              (std::vector<std::wstring>{L"BACKGROUND", L"LANTERN", L"#S_KEY", L"KEY", L"APPLE", L"PEAR",
                                        L"OAR", L"BOAT", L"BOAT_OAR", L"DOORWAY"}));
    CSpyItem* key = items->GetItemConst(L"KEY", false);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->IsQuestItem());
    EXPECT_FALSE(key->IsISpyItem()) << "quest items come from items_ext.ini";
    EXPECT_EQ(key->GetLinkedItem(), items->GetItemConst(L"#S_KEY", false));
    EXPECT_EQ(items->GetBackground(), items->GetItemConst(L"BACKGROUND", false));
    EXPECT_EQ(NamesOf(*CSpyItemManager::FindItemGroup(items->GetISpyGroups(), L"FRUIT")),
              (std::vector<std::wstring>{L"APPLE", L"PEAR"}));

    // A room's frame: update, hit test from the top of the draw order down, draw. The mouse rests on
    // the apple for 1.2 s: the stars wait 0.5 s and fade in for 0.5 s.
    const auto frame = [&](int x, int y) {
        items->Update(0.02f);
        const auto& order = items->GetDrawOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if ((*it)->IsVisible() && (*it)->HitTest(x, y)) break;
        return Render([&] { items->Draw(1.0f); }, 0, 0, 320, 240);
    };
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 60; ++i) {
        pixels = frame(60, 192);
        if (i == 20) {
            EXPECT_EQ(key->GetMagicStarsParticleCount(), 0u) << "still waiting";
        }
    }
    EXPECT_EQ(key->GetMagicStarsState(), MAGIC_STARS_SHOWN);
    EXPECT_GT(key->GetMagicStarsParticleCount(), 0u);
    EXPECT_TRUE(log.errors.empty()) << Qorv::WStringToString(log.errors.front());

    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)]; };
    // The apple (c02828) brightened by the additive copy.
    EXPECT_EQ((at(60, 192) >> 16) & 0xFF, 0xFFu) << std::hex << at(60, 192);
    EXPECT_NEAR(static_cast<int>((at(60, 192) >> 8) & 0xFF), 0x3C, 2) << std::hex << at(60, 192);
    // The halo: a pale silhouette up to 3 px around the apple, over the plain wall of the same row.
    EXPECT_GT(Brightness(at(42, 192)), Brightness(at(30, 192)) + 30);
    EXPECT_EQ(at(36, 192), at(30, 192));
    // Stars: bright additive points around the key, none over the far wall.
    int sparks = 0;
    for (int y = 130; y < 190; ++y)
        for (int x = 185; x < 265; ++x)
            if ((at(x, y) & 0xFF) > 0xA0) ++sparks;
    EXPECT_GT(sparks, 0);
    for (int y = 30; y < 60; ++y)
        for (int x = 200; x < 280; ++x) ASSERT_LT(at(x, y) & 0xFF, 0x80u) << x << ", " << y;

    // The lantern has a hover picture: hovering shows it (and no glow, which belongs to the main picture).
    frame(84, 82);
    frame(84, 82);
    CSpyItem* lantern = items->GetItemConst(L"LANTERN", false);
    EXPECT_EQ(lantern->GetState(), ITEM_STATE_HOVER);
    EXPECT_EQ(lantern->GetCurrentObject(), lantern->GetStateObject(ITEM_STATE_HOVER));

    const std::filesystem::path reference = SpyTest::ItemsTestFile("items_demo_boathouse.png");
    if (std::getenv("QORV_WRITE_REFERENCE")) QorvTest::WriteReferencePicture(reference, 320, 240, pixels);
    const std::vector<std::uint32_t> expected = QorvTest::ReadReferencePicture(reference, 320, 240);
    ASSERT_EQ(expected.size(), pixels.size()) << reference;
    int off = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (!QorvTest::ColorNear(pixels[i], expected[i])) ++off;
    EXPECT_EQ(off, 0) << "pixels off the reference";
}

} // namespace
