// Items carried in the inventory out of a room whose media are freed: their masks, room fonts and particle
// systems stay, so they are still drawn and hit-tested (under the sanitizers a freed one would be a read
// of freed memory).
#include "room_input_env.h"

#include "game/SpyGame/Investigation/Inventory.h"
#include "qorv/gfx/png_writer.h"

#include <gtest/gtest.h>

namespace {

namespace ResKind = Qorv::ResKind;

class RoomCarriedMedia : public RoomInput::RoomEnv {
protected:
    // The Hall also has a glass whose 40 x 40 mask is set on its left half, a spark of particles and a note
    // written in the room's own font, all three inventory items.
    void WriteCarriedItems()
    {
        moreLayouts = L"@glass {Class=mask, Image=glass, X=10, Y=200}\r\n"
                      L"@spark {Class=particles, X=100, Y=200, Width=20, Height=20}\r\n"
                      L"@note {Class=text, Font=hand, X=150, Y=200, Width=100, Height=20}\r\n";
        moreItems = L"[Glass]\r\nObject=glass\r\nIsQuestItem=Inventory\r\n[Spark]\r\nObject=spark\r\n"
                    L"IsQuestItem=Inventory\r\n[Note]\r\nObject=note\r\nIsQuestItem=Inventory\r\n";
        const std::string room = "_Locations/House/Hall/";
        const auto leftHalf = [](std::vector<png_byte>& row, int) { row = {0xFF, 0xFF, 0xF0, 0x00, 0x00}; };
        const std::string mask = QorvTest::PngBytes(40, 40, PNG_COLOR_TYPE_GRAY, 1, leftHalf);
        data->File(room + "Images/glass.mask", QorvTest::Bytes(mask.begin(), mask.end()));
        data->Png(room + "Images/glass.png", 40, 40, std::vector<std::uint32_t>(1600, 0xFF80C0FFu));
        data->Text(room + "Particles/spark.psys",
                   L"version 1\nname spark\nfps 60\nmax_particles 20\nemitter_type 1\nemitter_size 4 4\n"
                   L"emitter_life -1 -1\nemit_per_sec 30 30\nparticle_life 0.5 0.5\nsize_min 4 4\n"
                   L"size_mid 4 4\nsize_max 4 4\ncolor ffffffff ffffffff ffffffff 0 0\n");
        data->Text(room + "Fonts/hand.font", L"[General]\r\nTexture=hand.png\r\n[Charlist]\r\n41=0 0 8 10 0 0\r\n");
        data->Png(room + "Fonts/hand.png", 8, 10, std::vector<std::uint32_t>(80, 0xFFFFFFFFu));
    }

    bool Has(const wchar_t* kind, const std::wstring& name) const
    {
        return resources->GetResource(name, L"Hall", kind, false) != nullptr;
    }
};

} // namespace

TEST_F(RoomCarriedMedia, CarriedItemsKeepTheirMasksFontsAndParticlesWhenTheRoomIsFreed)
{
    WriteCarriedItems();
    RoomInput::InputProbeRoom& hall = EnterHall();
    ASSERT_TRUE(Has(ResKind::Mask, L"glass"));
    ASSERT_TRUE(Has(ResKind::ParticleSystem, L"spark"));
    ASSERT_TRUE(Has(ResKind::Font, L"hand"));
    CInventory& inventory = hero->GetInventory();
    CSpyItem& glass = hall.Item(L"Glass");
    CSpyItem& spark = hall.Item(L"Spark");
    CSpyItem& note = hall.Item(L"Note");
    for (CSpyItem* item : {&glass, &spark, &note})
        inventory.AddItem(item, true, false);
    ASSERT_EQ(inventory.GetItems().size(), 3u);

    hall.Leave();
    hall.RequestFreeResources();
    ASSERT_EQ(hall.GetResourceState(), ResourceState::NoResources);
    EXPECT_TRUE(Has(ResKind::Mask, L"glass"));
    EXPECT_TRUE(Has(ResKind::ParticleSystem, L"spark"));
    EXPECT_TRUE(Has(ResKind::Font, L"hand"));
    EXPECT_TRUE(Has(ResKind::Image, L"hand")) << "the font's glyphs are drawn from it";
    EXPECT_FALSE(Has(ResKind::Image, L"coin")) << "what no carried item uses goes";

    // Drawn, updated and hit-tested as the strip and the cursor do with them.
    note.SetText(L"AAA");
    EXPECT_TRUE(graph->beginScene());
    for (CSpyItem* item : {&glass, &spark, &note}) {
        item->Update(0.1f);
        item->Draw(true);
        item->DrawIcon();
    }
    graph->endScene();
    const Qorv::aVector2 at = glass.GetPos();
    EXPECT_TRUE(glass.HitTest(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 20));
    EXPECT_FALSE(glass.HitTest(static_cast<int>(at.x) + 35, static_cast<int>(at.y) + 20));
    EXPECT_EQ(glass.GetBaseWidth(), 40u);
    spark.HitTest(static_cast<int>(spark.GetPos().x), static_cast<int>(spark.GetPos().y));
    note.HitTest(static_cast<int>(note.GetPos().x) + 2, static_cast<int>(note.GetPos().y) + 2);
}
