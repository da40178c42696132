// The chest puzzle: its colour arithmetic, the shuffle of the target colours and how its disks are read
// from "room_ext.ini".
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/JacintaRoom_Chest_Puzzle.h"
#include "qorv/util/a_random.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RoomsTest::Env;
using RoomsTest::LinesFrom;

namespace {

using Chest = CJacintaRoom_Chest_Puzzle;

// A chest whose colour changes the tests queue themselves.
class ChestRoom : public Chest {
public:
    void Queue(std::int32_t kind, std::uint32_t value) { mPendingChanges.emplace_back(kind, value); }
    void Apply() { ApplyColorChanges(); }
};

// The chest room "Lock" with the items of every disk the tests name (plain objects, no pictures) and the
// given "room_ext.ini".
struct ChestFixture {
    explicit ChestFixture(const std::string& roomExt)
    {
        std::string layouts, items;
        for (const char* name : {"T1", "K1T", "T2", "K2T", "F1", "K1F", "CK1", "P1", "F2", "CK2", "P2", "F3"}) {
            std::string object = name;
            for (char& c : object) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            layouts += "@" + object + " {Class=object, X=10, Y=10, Width=20, Height=20}\n";
            items += std::string("[") + name + "]\nObject=" + object + "\n";
        }
        env.Write("_Locations/House/Lock/room.ini", "[Room]\nClass = JacintaRoom_Chest_Puzzle\nRoomSize = 800 600\n");
        env.Write("_Locations/House/Lock/layouts.list", layouts);
        env.Write("_Locations/House/Lock/items.ini", items);
        env.Write("_Investigations/Case/Lock/room_ext.ini", roomExt);
        room.Create(env.rooms.get(), nullptr, nullptr);
        const std::wstring folder = L"gamedata:_Locations/House/Lock/";
        room.Load(L"Lock", L"Case", folder, L"gamedata:_Investigations/Case/Lock/",
                  Qorv::aFileSystem::aPath(folder + L"room.ini"), false);
        room.AfterLoadInit(nullptr);
        room.Reset(true);
    }
    ~ChestFixture() { room.Unload(); }

    const std::wstring& Name(const CSpyItem* item) const
    {
        static const std::wstring none = L"(none)";
        return item ? item->GetName() : none;
    }

    Env env;
    ChestRoom room;
};

const std::string kOneOfEach = "[SETUP]\nDisksTop = T1\nDisksFront = F1\nColorKeys = 550000\nLengthLim = 15\n"
                               "[T1]\nDisk = T1\nKey = K1T\nDelta = 00550000\nMask = 00FFFF\n"
                               "[F1]\nDisk = F1\nKey = K1F\nMem = NONE\nColorKey = CK1\nPiece = P1\n";

} // namespace

// Each byte adds on its own and stops at 255: nothing carries into the next byte.
TEST(ChestPuzzle, ColourStepsAddPerByteWithoutCarry)
{
    struct Case {
        std::uint32_t color, step, sum;
    };
    const std::vector<Case> cases = {
        {0xFF000000u, 0x00550000u, 0xFF550000u}, {0xFF550000u, 0x00550000u, 0xFFAA0000u},
        {0xFFAA0000u, 0x00550000u, 0xFFFF0000u}, {0xFFAA0000u, 0x00660000u, 0xFFFF0000u},
        {0xFFFF0000u, 0x00550000u, 0xFFFF0000u}, {0xFF0000FFu, 0x00000001u, 0xFF0000FFu},
        {0xFF00FF80u, 0x01008080u, 0xFF00FFFFu}, {0x12345678u, 0x00000000u, 0x12345678u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chest::AddColorBytes(c.color, c.step), c.sum) << std::hex << c.color << " + " << c.step;
}

// Four quarter turns of a disk adding 0x55 red and clearing red on the fourth: the mixed colour goes 55,
// AA, FF, then back to no red, when the colour key shows white. Changes stop once the disk is unlocked.
TEST(ChestPuzzle, FourQuarterTurnsMixRedUpAndClearItShowingWhite)
{
    ChestFixture chest(kOneOfEach);
    ChestRoom& room = chest.room;
    ASSERT_EQ(room.GetFrontDisks().size(), 1u);
    const Chest::TopDisk& top = room.GetTopDisks().at(L"T1");
    EXPECT_EQ(top.mask, 0xFF00FFFFu);
    const CSpyItem* colorKey = room.GetFrontDisks()[0].colorKey;
    ASSERT_NE(colorKey, nullptr);
    for (const std::uint32_t mixed : {0xFF550000u, 0xFFAA0000u, 0xFFFF0000u}) {
        room.Queue(Chest::kAddColor, top.delta);
        room.Apply();
        EXPECT_EQ(room.GetFrontDisks()[0].mixedColor, mixed);
        EXPECT_EQ(colorKey->GetColor(), mixed);
    }
    room.Queue(Chest::kMaskColor, top.mask);
    room.Apply();
    EXPECT_EQ(room.GetFrontDisks()[0].mixedColor, 0xFF000000u);
    EXPECT_EQ(colorKey->GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(room.GetPendingChanges().empty());
}

// "ColorKeys" values become opaque colours; two colours always swap, and front disks past the last
// colour take the last one. Without "ColorKeys" every front disk is white.
TEST(ChestPuzzle, TargetColoursAreShuffledOffTheirPlaces)
{
    const std::string disks = "[F1]\nDisk = F1\nKey = K1F\nMem = NONE\nColorKey = CK1\nPiece = P1\n"
                              "[F2]\nDisk = F2\nKey = K1F\nMem = NONE\nColorKey = CK2\nPiece = P2\n"
                              "[F3]\nDisk = F3\nKey = K1F\nMem = NONE\nColorKey = CK2\nPiece = P2\n";
    for (std::uint32_t seed : {1u, 2u, 7u, 1234u}) {
        Qorv::SRand(seed);
        ChestFixture chest("[SETUP]\nDisksTop = \nDisksFront = F1, F2, F3\nColorKeys = FF0000, 00FF00\n" + disks);
        EXPECT_EQ(chest.room.GetColors(), (std::vector<std::uint32_t>{0xFFFF0000u, 0xFF00FF00u}));
        const auto& front = chest.room.GetFrontDisks();
        ASSERT_EQ(front.size(), 3u);
        EXPECT_EQ(front[0].disk->GetColor(), 0xFF00FF00u) << seed;
        EXPECT_EQ(front[1].disk->GetColor(), 0xFFFF0000u) << seed;
        EXPECT_EQ(front[2].disk->GetColor(), 0xFFFF0000u) << seed;
    }
    std::vector<std::uint32_t> colors = {1, 2, 3, 4, 5, 6, 7};
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        Qorv::SRand(seed);
        std::vector<std::uint32_t> shuffled = colors;
        Chest::ShuffleColors(shuffled);
        for (std::size_t i = 0; i < colors.size(); ++i)
            EXPECT_NE(shuffled[i], colors[i]) << "seed " << seed << " place " << i;
    }
    ChestFixture white("[SETUP]\nDisksTop = \nDisksFront = F1\n" + disks);
    EXPECT_EQ(white.room.GetFrontDisks()[0].disk->GetColor(), 0xFFFFFFFFu);
}

// One working record serves the entries of a list: a disk section naming items the room lacks keeps the
// items of the entry before it (the first entry's stay empty); a name without a section is skipped without
// a number; a seventh disk is refused and logged, since the chest has six turning sounds.
TEST(ChestPuzzle, DiskEntriesKeepTheItemsBeforeThemAndASeventhDiskIsRefused)
{
    QorvTest::CaptureLog log;
    ChestFixture chest("[SETUP]\nDisksTop = T0, T1, NOSECTION, T2, T3\nDisksFront = F1, F2, F3\nColorKeys = 550000\n"
                       "[T0]\nDisk = GONE\nKey = GONE\nDelta = 0\nMask = 0\n"
                       "[T1]\nDisk = T1\nKey = K1T\nDelta = 00550000\nMask = 00FFFF\n"
                       "[T2]\nDisk = GONE\nKey = GONE\nDelta = 00005500\nMask = FFFF00\n"
                       "[T3]\nDisk = T2\nKey = K2T\nDelta = 0\nMask = 0\n"
                       "[F1]\nDisk = F1\nKey = K1F\nMem = NONE\nColorKey = CK1\nPiece = P1\n"
                       "[F2]\nDisk = GONE\nKey = GONE\nMem = NONE\nColorKey = GONE\nPiece = P2\n"
                       "[F3]\nDisk = F3\nKey = GONE\nMem = NONE\nColorKey = GONE\nPiece = GONE\n");
    const auto& top = chest.room.GetTopDisks();
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top.count(L"NOSECTION"), 0u);
    struct Case {
        const wchar_t* name;
        const wchar_t* disk;
        const wchar_t* key;
        int index;
    };
    const Case cases[] = {{L"T0", L"(none)", L"(none)", 0}, {L"T1", L"T1", L"K1T", 1}, {L"T2", L"T1", L"K1T", 2},
                          {L"T3", L"T2", L"K2T", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(chest.Name(top.at(c.name).disk), c.disk) << c.name;
        EXPECT_EQ(chest.Name(top.at(c.name).key), c.key) << c.name;
        EXPECT_EQ(top.at(c.name).index, c.index) << c.name;
    }
    EXPECT_EQ(top.at(L"T2").delta, 0x5500u) << "the values are read for every entry";
    const auto& front = chest.room.GetFrontDisks();
    ASSERT_EQ(front.size(), 2u);
    EXPECT_EQ(front[0].index, 4);
    EXPECT_EQ(front[1].index, 5);
    EXPECT_EQ(chest.Name(front[1].disk), L"F1");
    EXPECT_EQ(chest.Name(front[1].colorKey), L"CK1");
    EXPECT_EQ(chest.Name(front[1].piece), L"P2") << "an item the room has replaces the one before";
    EXPECT_EQ(LinesFrom(log, L"CJacintaRoom_Chest_Puzzle::"),
              std::vector<std::wstring>{L"CJacintaRoom_Chest_Puzzle::AfterLoadInit(). Room \"Lock\", disk F3 is one more "
                                        L"than the six disks the chest has; left out"});
    EXPECT_EQ(chest.room.DiskSound(6), nullptr);
    EXPECT_EQ(chest.room.DiskSound(-1), nullptr);
}

// The reset state: keys out, front disks closed and locked, mixed colours black, the pull distance read.
TEST(ChestPuzzle, ResetLeavesEveryDiskClosedAndEmpty)
{
    ChestFixture chest("[SETUP]\nDisksTop = T1\nDisksFront = F1\nColorKeys = 550000\nLengthLim = 22.5\n"
                       "[T1]\nDisk = T1\nKey = K1T\nDelta = 00550000\nMask = 00FFFF\n"
                       "[F1]\nDisk = F1\nKey = K1F\nMem = NONE\nColorKey = CK1\nPiece = P1\n");
    const Chest& room = chest.room;
    EXPECT_FLOAT_EQ(room.GetPullDistance(), 22.5f);
    const Chest::TopDisk& top = room.GetTopDisks().at(L"T1");
    EXPECT_FALSE(top.keyPlaced);
    EXPECT_FALSE(top.turning);
    EXPECT_EQ(top.frameTarget, Chest::kQuarterFrames);
    EXPECT_FALSE(top.key->IsVisible());
    const Chest::FrontDisk& front = room.GetFrontDisks()[0];
    EXPECT_TRUE(front.closed);
    EXPECT_FALSE(front.unlocked);
    EXPECT_FALSE(front.keyPlaced);
    EXPECT_EQ(front.mixedColor, 0xFF000000u);
    EXPECT_EQ(front.placedKey, nullptr);
    EXPECT_EQ(front.disk->GetColor(), 0xFF550000u);
    EXPECT_FALSE(room.IsOpen());
    EXPECT_EQ(room.GetCurrentFrontDisk(), 0);
    EXPECT_EQ(room.GetCursorVariant(), -1);
}
