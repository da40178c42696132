// The credits script: how its lines become entries (blocks, sticky settings, variables, styles,
// trajectory parameters, labels), what it loads into the group "Credits", and the faults it logs.
#include "game/SpyGame/Credits/TrCurve.h"
#include "game/SpyGame/Credits/UCServer.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "support/capture_log.h"
#include "support/temp_file_core.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands before [Main] in the scripts that Load writes. Roll and Still give the tests two
// trajectory classes to select, and Rolling both selects Roll and sets a speed, so the order in
// which a style's lines apply shows in the result. It must end in a line break, because "[Main]"
// is appended directly.
const char* const kHead = "[Variables]\nLate = 2.5\n"
                          "[Trajectory]\nClass = Curve\nName = Roll\nVector = 0 800 0 0\nSpeed = 100\n"
                          "[Trajectory]\nClass = Position\nName = Still\nPosition = 1 2\nFadeUpTime = 0\n"
                          "FadeDnTime = 0\nPeriodShow = 0\nPeriodAfterDn = 0\n"
                          "[Style]\nName = Rolling\nTrajectory = Roll\nA.Speed = 50\n";

class CreditsScript : public ::testing::Test {
protected:
    // Each call writes the script to the same temp path before building the player. The
    // constructor reads the file and arms the first entries itself, so tests can check IsActive
    // without calling Restart.
    std::unique_ptr<UCServer> Load(const std::string& main, const std::string& head = kHead)
    {
        const std::string text = head + "[Main]\n" + main;
        Qorv::aFileSystem::aFileSys::CreateDir(L"temp:c");
        Qorv::aFileSystem::aFileSys::WriteWholeFile(L"temp:c/credits.ini", text.data(),
                                                    static_cast<std::uint32_t>(text.size()));
        return std::make_unique<UCServer>(L"temp:c/credits.ini");
    }

    static std::vector<std::size_t> ElementCounts(const UCServer& player)
    {
        std::vector<std::size_t> counts;
        for (const auto& entry : player.GetEntries()) counts.push_back(entry->GetElements().size());
        return counts;
    }

    // The cast is unchecked: use it only for entries whose trajectory is of class Curve, such as
    // Roll. With Still the behaviour would be undefined.
    static float Speed(const UCServer& player, std::size_t entry)
    {
        return static_cast<const UC::TrCurve*>(player.GetEntries()[entry]->GetTrajectory())->GetSpeed();
    }

    // Members are destroyed in reverse order, so the log outlives the files and the resource
    // manager. A player held by a test body is gone before any of them.
    QorvTest::CaptureLog log;
    QorvTest::TempFileCore files;
    Qorv::aResManager resources;
};

} // namespace

TEST_F(CreditsScript, ElementLinesMakeEntriesOfTheirOwnOrOneBlock)
{
    struct Case {
        const char* main;
        std::vector<std::size_t> counts;
        std::vector<bool> horizontal;
    };
    // Row 3: the later BlockHor decides the direction of the open block, and c, after BlockEnd, is
    // an entry of its own that keeps it. Row 4: BlockVert closes the row holding a, and the end of
    // the script closes the column of b and c. Row 5: a block without elements makes no entry, and
    // a surplus BlockEnd changes nothing.
    const Case cases[] = {
        {"Trajectory = Still\nImage = a\nImage = b\n", {1, 1}, {false, false}},
        {"Trajectory = Still\nBlockVert =\nImage = a\nImage = b\nBlockEnd =\n", {2}, {false}},
        {"Trajectory = Still\nBlockVert =\nBlockHor =\nImage = a\nImage = b\nBlockEnd =\nImage = c\n", {2, 1}, {true, true}},
        {"Trajectory = Still\nBlockHor =\nImage = a\nBlockVert =\nImage = b\nImage = c\n", {1, 2}, {true, false}},
        {"Trajectory = Still\nBlockVert =\nBlockEnd =\nBlockEnd =\n", {}, {}},
    };
    for (const Case& c : cases) {
        auto player = Load(c.main);
        EXPECT_EQ(ElementCounts(*player), c.counts) << c.main;
        // The second bound keeps a wrong entry count a reported failure instead of a read past the
        // end.
        for (std::size_t i = 0; i < c.horizontal.size() && i < player->GetEntries().size(); ++i)
            EXPECT_EQ(player->GetEntries()[i]->GetSettings().horizontal, c.horizontal[i]) << c.main;
    }
}

TEST_F(CreditsScript, SettingsAreStickyAndVariablesReplaceWholeValues)
{
    auto player = Load("StartTime = Late\nAlignH = right\nAlignV = Bottom\nInterval = 20\nIntervalAsPix = 1\n"
                       "BlendMode = 1\nTrajectory = Still\nImage = a\nAlignH = Right\nImage = b\n"
                       "StartTime = Late2\nColor = Late\nImage = c\n");
    ASSERT_EQ(player->GetEntries().size(), 3u);
    const UCEntrySettings& first = player->GetEntries()[0]->GetSettings();
    EXPECT_EQ(first.startTime, 2.5f);
    // Words are case-sensitive, and an unknown one gives centre; b gets its right alignment from
    // the later "Right".
    EXPECT_EQ(first.horizontalAlignment, UCAlignCentre); // "right" is not a word of the script
    EXPECT_EQ(first.verticalAlignment, UCAlignBottom);
    EXPECT_EQ(first.interval, 20.0f);
    EXPECT_TRUE(first.intervalAsPixels);
    EXPECT_EQ(first.blendMode, 1);
    EXPECT_EQ(player->GetEntries()[1]->GetSettings().startTime, 2.5f);
    EXPECT_EQ(player->GetEntries()[1]->GetSettings().horizontalAlignment, UCAlignRight);
    EXPECT_EQ(player->GetEntries()[2]->GetSettings().startTime, 0.0f); // "Late2" is no variable
    // Color is no entry setting, so it lands in the properties, with the variable already replaced
    // by its text.
    EXPECT_EQ(player->GetProperties().at(L"Color"), L"2.5");
    EXPECT_EQ(UCServer::ParseAlignment(L"Left"), UCAlignLeft);
    EXPECT_EQ(UCServer::ParseAlignment(L"Top"), UCAlignTop);
    EXPECT_EQ(UCServer::ParseAlignment(L""), UCAlignCentre);
}

TEST_F(CreditsScript, ParametersChangeTheWorkingCopyForLaterEntriesOnly)
{
    // Traced by entry: a takes a copy of Roll at 100, 300 then changes the working copy used by b,
    // and selecting Roll again gives c a fresh 100. For d, the 7 and the style's 50 both come
    // before the style selects Roll, so that fresh copy is at 100 as well.
    auto player = Load("Trajectory = Roll\nImage = a\nRoll.Speed = 300\nImage = b\nTrajectory = Roll\nImage = c\n"
                       // A style's lines go in key order: its speed line comes before its selection.
                       "Trajectory = Roll\nX.Speed = 7\nStyle = Rolling\nImage = d\n");
    ASSERT_EQ(player->GetEntries().size(), 4u);
    EXPECT_EQ(Speed(*player, 0), 100.0f);
    EXPECT_EQ(Speed(*player, 1), 300.0f);
    EXPECT_EQ(Speed(*player, 2), 100.0f);
    EXPECT_EQ(Speed(*player, 3), 100.0f);
}

TEST_F(CreditsScript, AStartFromLabelLineLinksTheLabelledEntryToTheOneBeingFilled)
{
    // Entries are numbered from 0 in script order. When "StartFromLabel = First" is read, c is
    // being filled as entry 2, so the link 2 is written into entry 0, which holds the label. The
    // unknown label costs only its link: d is still made.
    auto player = Load("Trajectory = Still\nLabel = First\nImage = a\nImage = b\nStartFromLabel = First\nImage = c\n"
                       "StartFromLabel = Nowhere\nImage = d\n");
    ASSERT_EQ(player->GetEntries().size(), 4u);
    EXPECT_EQ(player->GetLabels().at(L"First"), 0);
    EXPECT_EQ(player->GetEntries()[0]->GetSettings().link, 2);
    // The link runs one way; the entry that asked for it stores none.
    EXPECT_EQ(player->GetEntries()[2]->GetSettings().link, -1);
    EXPECT_TRUE(log.HasError(L"UC: label 'Nowhere' not found!"));
    // Entry 2 is armed together with entry 0.
    EXPECT_TRUE(player->GetEntries()[2]->IsActive());
}

TEST_F(CreditsScript, DamagedLinesAreLoggedAndSkipped)
{
    const std::string head = std::string(kHead) +
                             "[Trajectory]\nClass = Spiral\nName = S\n"
                             "[Style]\nName = Self\nStyle = Self\n";
    // "early" comes before any trajectory is selected, so it is dropped. Label and StartFromLabel
    // both refer to the entry that becomes a, which may not link to itself. Inside the last block
    // the missing trajectory leaves b's entry with none by the time BlockEnd closes it.
    auto player = Load("Image = early\nOops.Speed = 3\nTrajectory = Missing\nStyle = Absent\nStyle = Self\n"
                       "Trajectory = Still\nLabel = Here\nStartFromLabel = Here\nImage = a\n"
                       "BlockVert =\nImage = b\nTrajectory = Missing\nBlockEnd =\n",
                       head);
    EXPECT_TRUE(log.HasError(L"UC: Trajectory 'Spiral' doesn't exist"));
    EXPECT_TRUE(log.HasError(L"UC: no trajectory for the element 'Image=early'!"));
    EXPECT_TRUE(log.HasError(L"UC: no trajectory for the parameter 'Oops.Speed'!"));
    EXPECT_TRUE(log.HasError(L"UC: trajectory 'Missing' not found!"));
    EXPECT_TRUE(log.HasError(L"UC: style 'Absent' not found!"));
    EXPECT_TRUE(log.HasError(L"UC: style 'Self' applies styles too deeply!"));
    EXPECT_TRUE(log.HasError(L"UC: label 'Here' names the entry being filled!"));
    EXPECT_TRUE(log.HasError(L"UC: an entry without a trajectory is left out!"));
    // Only a survives.
    EXPECT_EQ(ElementCounts(*player), (std::vector<std::size_t>{1}));
    // Counting starts at 1 so that the update returning true is included. The cap turns a
    // presentation that never ends into a failure instead of a hang.
    int updates = 1;
    while (!player->Update(0.1f) && updates < 100) ++updates;
    EXPECT_LT(updates, 100);
}

TEST_F(CreditsScript, ResourcesGoIntoTheCreditsGroupAndLeaveWithThePlayer)
{
    const std::string strings = "title = \"The End\"\n";
    Qorv::aFileSystem::aFileSys::CreateDir(L"temp:c");
    // The strings file shares the script's folder and base name, and must exist before Load
    // because the constructor reads it.
    Qorv::aFileSystem::aFileSys::WriteWholeFile(L"temp:c/credits.strings", strings.data(),
                                                static_cast<std::uint32_t>(strings.size()));
    auto player = Load("");
    EXPECT_TRUE(Qorv::HasStringResource(L"title", UC::kGroup));
    EXPECT_TRUE(player->Update(0.1f)); // no entries: over at once
    // The resource manager lives on in the fixture, so the string can only have gone through the
    // player's destruction.
    player.reset();
    EXPECT_FALSE(Qorv::HasStringResource(L"title", UC::kGroup));
    // A script that is not there plays nothing, with no line of the player's own.
    auto missing = std::make_unique<UCServer>(L"temp:nowhere/credits.ini");
    EXPECT_FALSE(log.HasError(L"UCServer::Load()"));
    EXPECT_TRUE(missing->Update(0.1f));
}
