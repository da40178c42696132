// The lamp room of the demo played as the player plays it (lamp_room.play), watched frame by frame: the
// first visit's script moves the gull and then types the logbook line (each waited for before the next
// line), then the speech panel, the message over the room and the lens's flight to the map follow; the
// room's animation, video, particles and mask show, checked against a model and a reference picture.
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/Objects/SpyObjEdit.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "platform/display/render_device.h"
#include "support/play/play_driver.h"
#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The part of the screen the reference picture holds: the window wall with the sea, the lamp, the porthole
// and the gull's flight; the sparks' box is blanked before comparing (random particles).
constexpr int kShotX = 80, kShotY = 40, kShotW = 880, kShotH = 520;
constexpr int kSparksX = 440, kSparksY = 200, kSparksW = 200, kSparksH = 220;

// What the frames showed, in frame numbers of the run.
struct Timeline {
    int entered = -1;       // first frame in the lamp room
    int gullArrived = -1;   // the gull at its end point
    int firstLetter = -1;   // the logbook shows its first character
    int textDone = -1;      // the logbook shows the whole line
    int speech = -1;        // a speech panel is queued
    int message = -1;       // the message transition runs
    int lensFlying = -1;    // the lens flies
    int lensGone = -1;      // the lens has arrived and is hidden
    int video = -1;         // the film plays
    std::vector<Qorv::aVector2> gull;
    std::vector<std::wstring> texts;
    std::vector<std::size_t> carets; // the logbook edit field's caret as each text showed
    std::vector<std::uint32_t> shot;
    int shotFrame = -1;
};

CInvestigation* InvestigationOf(const QorvTest::PlayView& view)
{
    CSpyMain* controller = view.game ? view.game->GetSpyMain() : nullptr;
    return controller ? controller->GetInvestigation() : nullptr;
}

void Mark(int& at, bool now, int frame)
{
    if (now && at < 0) at = frame;
}

// The frame at which Look reads the picture: half a second after the lens has gone; -1 while unknown.
int ShotFrame(const Timeline& t) { return t.lensGone >= 0 ? t.lensGone + 25 : -1; }

void Look(const QorvTest::PlayView& view, Timeline& t)
{
    CInvestigation* investigation = InvestigationOf(view);
    if (!investigation) return;
    Mark(t.video, investigation->GetState() == CInvestigation::STATE_VIDEO, view.frame);
    CRoomBase* room = investigation->GetCurrentRoom();
    if (!room || room->GetRoomName() != L"LampRoom") return;
    Mark(t.entered, true, view.frame);
    CSpyItemManager& items = room->GetItems();
    CSpyItem* gull = items.GetItemConst(L"GULL", false);
    CSpyItem* logbook = items.GetItemConst(L"LOGBOOK", false);
    CSpyItem* lens = items.GetItemConst(L"LENS", false);
    if (!gull || !logbook || !lens) return;

    const Qorv::aVector2 origin = room->GetPosition();
    if (t.gull.empty() || !(t.gull.back() == gull->GetPos() - origin)) t.gull.push_back(gull->GetPos() - origin);
    Mark(t.gullArrived, gull->GetPos() - origin == Qorv::aVector2(560.0f, 60.0f), view.frame);
    const std::wstring text = logbook->GetText();
    if (!text.empty() && (t.texts.empty() || t.texts.back() != text)) {
        t.texts.push_back(text);
        const CSpyObjEdit* edit = logbook->GetEditObject(ITEM_STATE_MAIN);
        t.carets.push_back(edit ? edit->GetInput().caret : 0);
    }
    Mark(t.firstLetter, text.size() == 1, view.frame);
    Mark(t.textDone, text == L"Lamp lit at dusk.", view.frame);
    CSpyMain* controller = view.game->GetSpyMain();
    Mark(t.speech, !controller->GetGameDialogSet()->GetSpeechManager().IsIdle(), view.frame);
    const RoomShowAnimationSet* transitions = investigation->GetRoomTransitions();
    Mark(t.message, transitions && transitions->GetCurrent() &&
                        transitions->GetCurrentIndex() == RoomShowAnimationSet::GlobalMessage,
         view.frame);
    Mark(t.lensFlying, room->IsItemFlying(lens), view.frame);
    Mark(t.lensGone, t.lensFlying >= 0 && !room->IsItemFlying(lens) && !lens->IsVisible(), view.frame);

    // The picture: half a second after the lens has gone, with the message and the speech over.
    if (t.shotFrame < 0 && view.frame == ShotFrame(t)) {
        Qorv::Platform::RenderDevice* device = Qorv::Platform::RenderDevice::Current();
        if (device) t.shot = device->ReadPixels(kShotX, kShotY, kShotW, kShotH);
        t.shotFrame = view.frame;
    }
}

std::uint32_t At(const std::vector<std::uint32_t>& shot, int x, int y)
{
    return shot[static_cast<std::size_t>(y - kShotY) * kShotW + static_cast<std::size_t>(x - kShotX)];
}

int Red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

void PlayAndCheck(QorvTest::DataForm form)
{
    Timeline t;
    QorvTest::PlayOptions options{};
    options.form = form;
    options.onFrame = [&t](const QorvTest::PlayView& view) { Look(view, t); };
    // The picture Look reads at its frame is the one drawn after the frame before.
    options.readsNextFrame = [&t](const QorvTest::PlayView& view) { return view.frame + 1 == ShotFrame(t); };
    const QorvTest::PlayResult result = QorvTest::Play("lamp_room.play", options);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_GE(t.entered, 0) << "never in the lamp room";
    SCOPED_TRACE("frames: entered " + std::to_string(t.entered) + ", gull arrived " + std::to_string(t.gullArrived) +
                 ", first letter " + std::to_string(t.firstLetter) + ", text done " + std::to_string(t.textDone) +
                 ", speech " + std::to_string(t.speech) + ", message " + std::to_string(t.message) +
                 ", lens flying " + std::to_string(t.lensFlying) + ", lens gone " + std::to_string(t.lensGone) +
                 ", video " + std::to_string(t.video));

    // The script's lines, each after the one before has ended: the gull's two-second flight (100 frames
    // of 0.02 s from its start point, moving right all the way), the typed line, the speech, two seconds
    // after the click that ends the speech the message, two and a half seconds after that the lens's flight.
    ASSERT_GE(t.gull.size(), 2u);
    EXPECT_EQ(t.gull.front(), Qorv::aVector2(60.0f, 80.0f));
    for (std::size_t i = 1; i < t.gull.size(); ++i) EXPECT_GT(t.gull[i].x, t.gull[i - 1].x) << i;
    ASSERT_GE(t.gullArrived, 0);
    EXPECT_GE(t.firstLetter, t.gullArrived);
    ASSERT_GE(t.textDone, 0);
    EXPECT_EQ(t.texts.size(), std::wstring(L"Lamp lit at dusk.").size()) << "one character at a time";
    EXPECT_EQ(t.texts.front(), L"L");
    for (std::size_t i = 0; i < t.texts.size(); ++i)
        EXPECT_EQ(t.carets[i], t.texts[i].size()) << "the edit field's caret after the last character typed";
    EXPECT_GE(t.speech, t.textDone);
    ASSERT_GE(t.message, 0);
    EXPECT_GT(t.message - t.speech, 100) << "the speech waits for a click, then WaitTime(2)";
    ASSERT_GE(t.lensFlying, 0);
    EXPECT_NEAR(t.lensFlying - t.message, 125, 3);
    ASSERT_GE(t.lensGone, 0);
    EXPECT_GE(t.video, t.lensGone) << "the film plays from the porthole's glass";

    ASSERT_EQ(t.shot.size(), static_cast<std::size_t>(kShotW) * kShotH) << "no picture taken";
    // The model: the sea film's sky (blue) in the window, the lamp's flame (yellow) in its animation's
    // middle frame or one of its sides, the porthole's glass, the gull at its end point (white), sparks (warm
    // additive points) over the lamp.
    const std::uint32_t sky = At(t.shot, 240, 170);
    EXPECT_GT(Blue(sky), Red(sky) + 40) << std::hex << sky;
    const std::uint32_t flame = At(t.shot, 512, 160);
    EXPECT_GT(Red(flame), 200) << std::hex << flame;
    EXPECT_GT(Green(flame), 160) << std::hex << flame;
    EXPECT_LT(Blue(flame), 160) << std::hex << flame;
    const std::uint32_t gull = At(t.shot, 584, 78);
    EXPECT_GT(Red(gull) + Green(gull) + Blue(gull), 600) << std::hex << gull;
    int sparks = 0;
    for (int y = kSparksY; y < kSparksY + kSparksH; ++y)
        for (int x = kSparksX; x < kSparksX + kSparksW; ++x)
            if (Red(At(t.shot, x, y)) > 0xC0 && Blue(At(t.shot, x, y)) < 0x80) ++sparks;
    EXPECT_GT(sparks, 0) << "no sparks over the lamp";

    std::vector<std::uint32_t> shot = t.shot;
    for (int y = kSparksY; y < kSparksY + kSparksH; ++y)
        for (int x = kSparksX; x < kSparksX + kSparksW; ++x)
            shot[static_cast<std::size_t>(y - kShotY) * kShotW + static_cast<std::size_t>(x - kShotX)] = 0;
    const char* data = std::getenv("QORV_TEST_DATA");
    const std::filesystem::path reference = std::filesystem::path(data ? data : ".") / "lamp_room.png";
    if (std::getenv("QORV_WRITE_REFERENCE")) QorvTest::WriteReferencePicture(reference, kShotW, kShotH, shot);
    const std::vector<std::uint32_t> expected = QorvTest::ReadReferencePicture(reference, kShotW, kShotH);
    ASSERT_EQ(expected.size(), shot.size()) << reference;
    int off = 0;
    for (std::size_t i = 0; i < shot.size(); ++i)
        if (!QorvTest::ColorNear(shot[i], expected[i])) ++off;
    EXPECT_EQ(off, 0) << "pixels off the reference";
}

// From the data folder.
TEST(PlayLampRoom, TheShowcaseRoomShowsItsObjectsAndRunsItsScript)
{
    PlayAndCheck(QorvTest::DataForm::Folder);
}

// The same from the container: the film, the mask, the animation and the particles come out of the ".pak".
TEST(PlayLampRoom, TheShowcaseRoomPlaysFromTheDataContainer)
{
    PlayAndCheck(QorvTest::DataForm::Pak);
}

} // namespace
