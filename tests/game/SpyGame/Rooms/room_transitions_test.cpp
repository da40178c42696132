// The room transitions run on the headless engine: the jump fades and the message darken the read-back
// screen frame by frame, the zoom transitions move and scale a room, and a saved set comes back whole.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomShowAnimations.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_exception.h"
#include "support/engine/headless_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Qorv::aVector2;
using Set = RoomShowAnimationSet;

// A room of 400 x 300 whose geometry is what the transitions read and write.
class ZoomRoom : public CRoomBase {
public:
    void SetPosition(const aVector2& position, const Qorv::aShortRect*) override
    {
        mLastMoveDelta = position - mPosition;
        mPosition = position;
    }
    std::uint16_t GetScreenWidth() const override { return static_cast<std::uint16_t>(std::lround(400.0f * mZoom.x)); }
    std::uint16_t GetScreenHeight() const override { return static_cast<std::uint16_t>(std::lround(300.0f * mZoom.y)); }
    void SetZoom(const aVector2& zoom, bool) override { mZoom = zoom; }
    void SetAlpha(float alpha) override { mAlpha = alpha; }
    RoomState Update(float, bool) override { return mRoomState; }
    aVector2 Centre() const { return mPosition + aVector2(GetScreenWidth() * 0.5f, GetScreenHeight() * 0.5f); }
};

class RoomTransitions : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers(200, 100);
        helper = std::make_unique<Qorv::aDrawHelper>();
        set = std::make_unique<Set>();
        set->Init(nullptr);
    }
    void TearDown() override
    {
        set.reset();
        helper.reset();
        HeadlessEngine::TearDown();
    }

    // The red channel of the screen's middle after the running transition drew over a white screen.
    int ShadeRed()
    {
        graph->mClearColor = 0xFFFFFFFF;
        EXPECT_TRUE(graph->beginScene());
        set->DrawCurrent();
        graph->endScene();
        return static_cast<int>((PixelAt(100, 50) >> 16) & 0xFF);
    }

    void Click(bool pressed) { input->mButtonStates[0] = pressed ? Qorv::aInputServer::STATE_PRESSED : 0; }

    std::unique_ptr<Qorv::aDrawHelper> helper;
    std::unique_ptr<Set> set;
    ZoomRoom room;
};

// Fade-in and fade-out at 8 a second over frames of 0.04 s: four updates to the end level, false on the
// fifth; the screen goes from black through grey to the room (and back), read back each frame.
TEST_F(RoomTransitions, JumpFadesRunFourFramesAndEndOnTheFifth)
{
    struct Case {
        unsigned index;
        std::vector<float> levels;
        std::vector<int> reds; // 255 × level, ±2
    };
    const std::vector<Case> cases = {
        {Set::JumpShow, {0.32f, 0.64f, 0.96f, 1.0f}, {82, 163, 245, 255}},
        {Set::JumpHide, {0.68f, 0.36f, 0.04f, 0.0f}, {173, 92, 10, 0}},
        {Set::JumpHideBack, {0.68f, 0.36f, 0.04f, 0.0f}, {173, 92, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_TRUE(set->Start(&room, c.index, false)) << "the first update, with dt 0, runs";
        EXPECT_EQ(set->GetCurrentIndex(), c.index);
        EXPECT_NEAR(ShadeRed(), c.index == Set::JumpShow ? 0 : 255, 2) << "start";
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_TRUE(set->Update(&room, 0.04f)) << i;
            EXPECT_NEAR(set->GetCurrent()->GetProgress(), c.levels[i], 1e-5f) << i;
            EXPECT_NEAR(ShadeRed(), c.reds[i], 2) << i;
        }
        EXPECT_FALSE(set->Update(&room, 0.04f));
        EXPECT_EQ(set->GetCurrentIndex(), c.index) << "the set never forgets its transition itself";
        set->StopCurrent();
        EXPECT_EQ(set->GetCurrentIndex(), Set::None);
    }
    // dt 1000 brings a fade to its end level; the following update answers false.
    set->Start(&room, Set::JumpShow, false);
    EXPECT_TRUE(set->Update(&room, 1000.0f));
    EXPECT_EQ(set->GetCurrent()->GetProgress(), 1.0f);
    EXPECT_FALSE(set->Update(&room, 0.02f));
    // 255 starts nothing and stops the running one.
    EXPECT_FALSE(set->Start(&room, Set::None, false));
    EXPECT_EQ(set->GetCurrent(), nullptr);
}

// Before any start nothing reads garbage: the fades and zooms count as shown, the message as light, and
// the zoom centre is the screen's.
TEST_F(RoomTransitions, FreshTransitionsHoldDefinedValues)
{
    Set fresh;
    EXPECT_EQ(fresh.GetAnimation(Set::JumpShow)->GetProgress(), 1.0f);
    EXPECT_EQ(fresh.GetAnimation(Set::ZoomHide)->GetProgress(), 1.0f);
    EXPECT_EQ(fresh.GetAnimation(Set::GlobalMessage)->GetProgress(), 0.0f);
    const auto* zoom = static_cast<const CRoomShowAnimations::CZoomRoomBase*>(fresh.GetAnimation(Set::ZoomHide));
    EXPECT_EQ(zoom->GetCentre(), aVector2(100.0f, 50.0f));
}

// A close-up grows from the mouse point to its place in 0.5 s; the close takes the same centre, shrinks
// back into it and leaves the room at zoom 1 on its old centre, its alpha at 0.
TEST_F(RoomTransitions, ZoomOpensFromTheClickPointAndClosesBackIntoIt)
{
    room.SetPosition(aVector2(312.0f, 234.0f), nullptr); // centre (512, 384)
    input->mMouseX = 100;
    input->mMouseY = 600;
    EXPECT_TRUE(set->Start(&room, Set::ZoomShow, false));
    EXPECT_EQ(room.GetZoom(), aVector2(0.0f, 0.0f));
    EXPECT_EQ(room.Centre(), aVector2(100.0f, 600.0f));
    EXPECT_EQ(room.GetAlpha(), 0.0f);
    EXPECT_TRUE(set->Update(&room, 0.25f));
    EXPECT_NEAR(room.GetZoom().x, 0.5f, 1e-5f) << "3p² − 2p³ at p = 0.5";
    EXPECT_NEAR(room.Centre().x, 306.0f, 0.5f);
    EXPECT_NEAR(room.Centre().y, 492.0f, 0.5f);
    EXPECT_FALSE(set->Update(&room, 0.25f));
    EXPECT_EQ(room.GetZoom(), aVector2(1.0f, 1.0f));
    EXPECT_EQ(room.Centre(), aVector2(512.0f, 384.0f));
    EXPECT_EQ(room.GetAlpha(), 1.0f);

    input->mMouseX = input->mMouseY = 5; // only index 0 takes the mouse
    EXPECT_TRUE(set->Start(&room, Set::ZoomHide, false));
    EXPECT_EQ(room.GetZoom(), aVector2(1.0f, 1.0f));
    EXPECT_TRUE(set->Update(&room, 0.4f));
    EXPECT_NEAR(room.GetZoom().x, 0.104f, 1e-5f);
    EXPECT_GT(room.Centre().x, 100.0f);
    EXPECT_LT(room.Centre().x, 200.0f);
    EXPECT_FALSE(set->Update(&room, 1000.0f));
    EXPECT_EQ(room.GetZoom(), aVector2(1.0f, 1.0f));
    EXPECT_EQ(room.Centre(), aVector2(512.0f, 384.0f));
    EXPECT_EQ(room.GetAlpha(), 0.0f) << "the investigation gives the alpha back";
}

// The message darkens, holds, lightens; its text shows only while the hold lasts more than a second, a
// click in the hold leaves at most 0.25 s of it, and all-zero times end on the first update.
TEST_F(RoomTransitions, GlobalMessageTimingClickSkipAndShortHold)
{
    const auto& message = *static_cast<const CRoomShowAnimations::CRoomGlobalMessageShow*>(
        set->GetAnimation(Set::GlobalMessage));

    set->SetGlobalMessage(0.25f, 5.0f, 0.25f, L"Night falls");
    EXPECT_TRUE(set->Start(&room, Set::GlobalMessage, false));
    EXPECT_NEAR(ShadeRed(), 255, 2) << "start: the room is lit";
    EXPECT_TRUE(set->Update(&room, 0.125f));
    EXPECT_NEAR(set->GetCurrent()->GetProgress(), 0.5f, 1e-5f);
    EXPECT_NEAR(ShadeRed(), 127, 2) << "half dark";
    EXPECT_TRUE(set->Update(&room, 0.125f));
    EXPECT_TRUE(set->Update(&room, 0.5f));
    EXPECT_EQ(set->GetCurrent()->GetProgress(), 1.0f);
    EXPECT_NEAR(ShadeRed(), 0, 2) << "dark";
    EXPECT_EQ(message.GetTextAlpha(), 1.0f);
    Click(true);
    EXPECT_TRUE(set->Update(&room, 0.0f));
    Click(false);
    EXPECT_NEAR(message.GetElapsed(), 5.25f - 0.5f + 0.25f, 1e-5f) << "0.25 s of hold left";
    const std::vector<float> fadeOut = {1.0f, 0.5f, 0.0f};
    for (float level : fadeOut) {
        EXPECT_TRUE(set->Update(&room, 0.125f));
        EXPECT_NEAR(set->GetCurrent()->GetProgress(), level, 1e-4f);
    }
    EXPECT_FALSE(set->Update(&room, 0.125f));

    set->SetGlobalMessage(0.25f, 1.0f, 0.25f, L"Too short");
    set->Start(&room, Set::GlobalMessage, false);
    float highest = 0.0f;
    while (set->Update(&room, 0.05f))
        highest = std::max(highest, message.GetTextAlpha());
    EXPECT_EQ(highest, 0.0f) << "a hold of 1 s or less never shows the text";

    set->SetGlobalMessage(0.0f, 0.0f, 0.0f, L"");
    EXPECT_FALSE(set->Start(&room, Set::GlobalMessage, false));
    EXPECT_EQ(set->GetCurrent()->GetProgress(), 1.0f) << "fade-in 0 starts fully dark";
}

// Whatever times a script gives, the message ends and hands the room back: a non-finite time is the
// script's default (0.25 s fades, 5 s hold), a negative one 0, and none lasts more than an hour.
TEST_F(RoomTransitions, GlobalMessageOfAnyTimesEnds)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float fadeIn, hold, fadeOut;
        float lastsAtMost; // seconds
    };
    const Case cases[] = {
        {kNaN, kNaN, kNaN, 5.5f},
        {0.25f, kNaN, 0.25f, 5.5f},
        {kInf, -kInf, kInf, 5.5f},
        {-1.0f, -5.0f, -1.0f, 0.0f},
        {1e-39f, 1e-39f, 1e-39f, 0.1f},
        {0.25f, 1e10f, 0.25f, 3600.5f},
        {1e10f, 1e10f, 1e10f, 10800.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fadeIn << " " << c.hold << " " << c.fadeOut);
        set->SetGlobalMessage(c.fadeIn, c.hold, c.fadeOut, L"Times");
        bool running = set->Start(&room, Set::GlobalMessage, false);
        float seconds = 0.0f;
        while (running && seconds <= c.lastsAtMost) {
            running = set->Update(&room, 0.1f);
            seconds += 0.1f;
            const float level = set->GetCurrent()->GetProgress();
            ASSERT_TRUE(level >= 0.0f && level <= 1.0f) << level;
        }
        EXPECT_FALSE(running) << seconds << " s";
        set->StopCurrent();
    }
}

// A save whose message times and clock are not numbers is damaged: its restore is refused (code 4), so no
// message that never ends comes back.
TEST_F(RoomTransitions, RestoredMessageOfNotANumberTimesIsRefused)
{
    // Distinct values to find in the saved bytes: fade-out, fade-in, hold, elapsed.
    const float saved[] = {0.125f, 0.375f, 2.5f, 0.3f};
    set->SetGlobalMessage(saved[1], saved[2], saved[0], L"Saved text");
    set->Start(&room, Set::GlobalMessage, false);
    set->Update(&room, 0.3f);
    std::vector<std::uint8_t> bytes;
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        set->Serialize(archive, 0, &room);
        archive.Close();
    }
    std::uint8_t pattern[sizeof saved];
    std::memcpy(pattern, saved, sizeof saved);
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end()) << "the four floats lie in a row";
    const float notANumber[] = {std::nanf(""), std::nanf(""), std::nanf(""), std::nanf("")};
    std::memcpy(&*at, notANumber, sizeof notANumber);
    const std::size_t body = bytes.size() - 4; // the archive ends with the CRC of the rest, low byte first
    const std::uint32_t crc = Qorv::aSerialize::aSerializeArchive::Crc32(bytes.data(), body);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[body + i] = static_cast<std::uint8_t>(crc >> (8 * i));

    Set restored;
    restored.Init(nullptr);
    Qorv::aSerialize::aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    try {
        restored.Serialize(archive, 0, &room);
        ADD_FAILURE() << "a save with times that are not numbers was taken";
    } catch (const Qorv::aSerialize::aSerializeException& e) {
        EXPECT_EQ(e.GetCode(), Qorv::aSerialize::EXC_SIZE_TYPE);
    }
}

// Saved and restored mid-run: the running index, the levels and times, and the zoom centres moved by the
// room's last move.
TEST_F(RoomTransitions, SaveAndRestoreMidRunOffsetsTheZoomCentres)
{
    input->mMouseX = 40;
    input->mMouseY = 60;
    set->Start(&room, Set::ZoomShow, false);
    set->SetGlobalMessage(0.5f, 2.0f, 0.5f, L"Saved text");
    set->Start(&room, Set::GlobalMessage, false);
    set->Update(&room, 0.3f);

    std::vector<std::uint8_t> bytes;
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        set->Serialize(archive, 0, &room);
        archive.Close();
    }
    Set restored;
    restored.Init(nullptr);
    room.SetPosition(room.GetPosition() + aVector2(7.0f, -3.0f), nullptr);
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        restored.Serialize(archive, 0, &room);
        archive.Close();
    }
    EXPECT_EQ(restored.GetCurrentIndex(), Set::GlobalMessage);
    const auto& message = *static_cast<const CRoomShowAnimations::CRoomGlobalMessageShow*>(
        restored.GetAnimation(Set::GlobalMessage));
    EXPECT_NEAR(message.GetElapsed(), 0.3f, 1e-6f);
    EXPECT_NEAR(restored.GetCurrent()->GetProgress(), 0.6f, 1e-5f);
    for (unsigned index : {Set::ZoomShow, Set::ZoomHide}) {
        const auto* zoom = static_cast<const CRoomShowAnimations::CZoomRoomBase*>(restored.GetAnimation(index));
        EXPECT_EQ(zoom->GetCentre(), aVector2(47.0f, 57.0f)) << index;
    }
    // The restored message runs on to its end: 0.2 s of fade-in, the hold, the fade-out.
    int frames = 0;
    while (restored.Update(&room, 0.1f) && frames < 100)
        ++frames;
    EXPECT_NEAR(frames, 26, 1);
}

} // namespace
