#include "support/engine/audio_engine.h"
#include "support/engine/headless_engine.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/video/a_theora_video.h"
#include "support/capture_log.h"
#include "theora_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Qorv;
using namespace QorvTest;
using Qorv::aFileSystem::aPath;

namespace {

[[maybe_unused]] auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new NoSoundOutputEnvironment);

Rgb TheoraFrameColor(int frame) { return {20 + 5 * frame, 100, 200}; }
int TheoraBand(int x) { return 30 + (x / 8) * 40; }

// 64 x 48 at 10 frames a second: the picture in the left half, grey alpha bands in the right.
TestVideo HalfVideo(int frames)
{
    TestVideo setup;
    setup.frames = frames;
    setup.color = [](int f, int x, int) {
        if (x < 32) return TheoraFrameColor(f);
        const int level = TheoraBand(x - 32);
        return Rgb{level, level, level};
    };
    return setup;
}

class TheoraVideo : public HeadlessEngine {
protected:
    void SetUp() override
    {
        HeadlessEngine::SetUp();
        MakeServers();
        files = std::make_unique<VideoFiles>();
    }
    void TearDown() override
    {
        files.reset();
        HeadlessEngine::TearDown();
    }

    std::unique_ptr<VideoFiles> files;
};

// A sound frame of 1.5 s under one video update, then eight of a 60th each: the picture then stands at its
// track's time.
void PlayALongSoundFrame(aTheoraVideo& video, aSound& track)
{
    PullEngine(72000);
    video.Update(1.0f / 60.0f);
    for (int update = 0; update < 8; ++update) {
        PullEngine(800);
        video.Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(track.IsPlaying());
    const float trackTime = static_cast<float>(track.GetPosition()) / 1000.0f;
    EXPECT_NEAR(trackTime, 1.5f + 8.0f / 60.0f, 0.02f);
    EXPECT_NEAR(video.GetCurrentFrame(), trackTime * 60.0f, 1.0f);
}

} // namespace

TEST_F(TheoraVideo, PlaysAnAlphaVideoWithItsSoundTrackSubtitlesAndSeekFile)
{
    files->Write("v.ogv", EncodeTheora(HalfVideo(40)));
    files->Write("v.srt", "1\r\n00:00:01,500 --> 00:00:03,000\r\nHello\r\n\r\n2\r\n00:00:03,500 --> 00:00:03,800\r\nBye\r\n");
    files->Write("track.ogg", AudioFixtures::MakeOgg(AudioFixtures::MakeWav(AudioFixtures::Sine(48000, 48000, 440, 0.5f), 1, 48000)));
    const std::vector<aPath> tracks = {aPath(L"vid:track.ogg"), aPath(L"vid:missing.ogg")};
    const aPath subtitles(L"vid:v.srt");

    aTheoraVideo video;
    ASSERT_TRUE(video.Open(aPath(L"vid:v.ogv"), 0, &tracks, &subtitles, nullptr, true, L"HRGBA"));
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_EQ(video.GetWidth(), 32);
    EXPECT_EQ(video.GetHeight(), 48);
    EXPECT_EQ(video.GetImage().GetWidth(), 32);
    ASSERT_EQ(video.GetSoundTracks().size(), 1u); // the missing track is left out
    aSound& track = *video.GetSoundTracks().front();
    EXPECT_TRUE(track.IsPlaying());
    EXPECT_FALSE(track.GetPaused());

    PullEngine(48000 * 35 / 100); // the sound output runs beside the frames
    video.Update(0.35f);
    EXPECT_EQ(video.GetCurrentFrame(), 3);

    // The same frame decoded whole: the alpha of a pixel is the red of its place in the right half.
    aTheoraStream whole;
    ASSERT_TRUE(whole.Open(aPath(L"vid:v.ogv"), 0, false, L""));
    whole.Advance(0.35f, -1.0f);
    std::vector<uint32_t> picture(64 * 48, 0xFF000000u);
    ASSERT_TRUE(whole.RenderFrame(picture.data(), 64));
    for (int y : {0, 17, 47})
        for (int x : {0, 9, 31}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(video.GetPixelAlpha(x, y), (picture[static_cast<size_t>(y * 64 + x + 32)] >> 16) & 0xFF);
            EXPECT_NEAR(video.GetPixelAlpha(x, y), TheoraBand(x), 8);
            EXPECT_EQ(video.GetImage().GetPixel(x, y) & 0xFFFFFF, picture[static_cast<size_t>(y * 64 + x)] & 0xFFFFFF);
        }
    EXPECT_EQ(video.GetPixelAlpha(32, 0), 0); // outside the picture

    // Pause and resume reach the track.
    video.SetPause(true);
    EXPECT_TRUE(video.IsPaused());
    EXPECT_TRUE(track.GetPaused());
    video.Update(1.0f);
    EXPECT_EQ(video.GetCurrentFrame(), 3);
    video.SetPause(false);
    EXPECT_FALSE(track.GetPaused());

    // Subtitles follow the video's time: frame n is shown from n x 0.1 s (the decoder's time is the
    // end of the frame).
    EXPECT_NEAR(video.GetTime(), 0.4f, 1e-5f);
    std::vector<std::pair<float, std::wstring>> shown;
    while (video.IsPlaying()) {
        PullEngine(4800);
        video.Update(0.1f);
        const auto* lines = video.GetSubtitleLines();
        shown.emplace_back(static_cast<float>(video.GetCurrentFrame()) * 0.1f,
                           lines && !lines->empty() ? lines->front() : L"");
    }
    for (const auto& [time, text] : shown) {
        SCOPED_TRACE(testing::Message() << "time " << time);
        if (time > 1.45f && time < 2.95f) {
            EXPECT_EQ(text, L"Hello");
        } else if (time < 1.45f || (time > 3.05f && time < 3.45f)) {
            EXPECT_EQ(text, L"");
        }
    }
    EXPECT_FALSE(shown.empty());

    // The first play to the end wrote the seek file beside the video; the next open reads it.
    EXPECT_TRUE(files->dir.Exists("v.seek"));
    const std::size_t entries = video.GetSubtitleTrack()->GetEntries().size();
    ASSERT_GT(entries, 0u);
    ASSERT_TRUE(video.Open(aPath(L"vid:v.ogv"), 1, &tracks, nullptr, nullptr, true, L"hrgba"));
    EXPECT_EQ(video.GetStream().GetSeekTable().GetState(), VideoSeekTable::kComplete);
    EXPECT_EQ(video.GetStream().GetSeekTable().GetTotalFrames(), 40u);
    // Opened without a subtitle file: the subtitles are not touched.
    EXPECT_EQ(video.GetSubtitleTrack()->GetEntries().size(), entries);
    // The track of the earlier open stays in the list, stopped; the new one plays looped.
    ASSERT_EQ(video.GetSoundTracks().size(), 2u);
    EXPECT_FALSE(video.GetSoundTracks().front()->IsPlaying());
    EXPECT_TRUE(video.GetSoundTracks().back()->IsLooped());
    EXPECT_TRUE(video.GetSoundTracks().back()->IsPlaying());

    video.Stop();
    EXPECT_TRUE(video.IsPaused());
    EXPECT_FALSE(video.GetSoundTracks().front()->IsPlaying());
    EXPECT_TRUE(video.GetSubtitleTrack()->GetEntries().empty());
    video.Close();
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_FALSE(video.IsPaused());
}

TEST_F(TheoraVideo, TruncatedVideoLogsAndDoesNotOpen)
{
    const std::string bytes = EncodeTheora(HalfVideo(5));
    files->Write("bad.ogv", bytes.substr(0, 300));
    const std::vector<aPath> tracks;
    CaptureLog log;
    aTheoraVideo video;
    EXPECT_FALSE(video.Open(aPath(L"vid:bad.ogv"), 1, &tracks, nullptr, nullptr, true, L"HRGBA"));
    EXPECT_EQ(log.messages, std::vector<std::wstring>{L"Error Open Theora video: vid:bad.ogv"});
    EXPECT_TRUE(log.HasError(L"aTheoraStream::ParseHeaders() - End of file while searching for codec headers."));
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_EQ(video.GetWidth(), 0);
    video.Update(0.5f);
    video.StepFrame();
    EXPECT_EQ(video.GetPixelAlpha(0, 0), 0);
}

TEST_F(TheoraVideo, AlphaComesFromTheMaskImageOrIsOpaque)
{
    TestVideo setup;
    setup.frames = 2;
    setup.color = [](int, int, int) { return Rgb{200, 40, 40}; };
    files->Write("plain.ogv", EncodeTheora(setup));
    aImage mask(40, 30);
    aImage::LockInfo info;
    ASSERT_TRUE(mask.lock(info));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) info.SetColorAt(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(x * 6) << 24);
    mask.unlock();

    aTheoraVideo video;
    ASSERT_TRUE(video.Open(aPath(L"vid:plain.ogv"), 0, nullptr, nullptr, nullptr, false, L""));
    EXPECT_EQ(video.GetPixelAlpha(10, 10), 255);
    EXPECT_EQ(video.GetPixelAlpha(63, 47), 255);
    ASSERT_TRUE(video.Open(aPath(L"vid:plain.ogv"), 0, nullptr, nullptr, &mask, false, L"RGB"));
    EXPECT_EQ(video.GetPixelAlpha(10, 10), 60);
    EXPECT_EQ(video.GetPixelAlpha(39, 29), 234);
    EXPECT_EQ(video.GetPixelAlpha(50, 40), 255); // outside the mask: as before
    video.StepFrame();
    EXPECT_EQ(video.GetPixelAlpha(10, 10), 60); // frames keep the alpha
    EXPECT_NEAR(static_cast<int>((video.GetImage().GetPixel(10, 10) >> 16) & 0xFF), 200, 8);
    // The same mask after an opaque open is copied again.
    ASSERT_TRUE(video.Open(aPath(L"vid:plain.ogv"), 0, nullptr, nullptr, nullptr, false, L""));
    EXPECT_EQ(video.GetPixelAlpha(10, 10), 255);
    ASSERT_TRUE(video.Open(aPath(L"vid:plain.ogv"), 0, nullptr, nullptr, &mask, false, L""));
    EXPECT_EQ(video.GetPixelAlpha(10, 10), 60);
}

TEST_F(TheoraVideo, DrawPutsThePictureAtThePositionOffsetOfTheFrame)
{
    TestVideo setup;
    setup.frames = 2;
    setup.color = [](int, int, int) { return Rgb{40, 200, 40}; };
    files->Write("moving.ogv", EncodeTheora(setup));
    files->Write("moving.pos", "10 5\n300 0\n");
    aTheoraVideo video;
    ASSERT_TRUE(video.Open(aPath(L"vid:moving.ogv"), 0, nullptr, nullptr, nullptr, false, L""));
    EXPECT_EQ(video.GetPosition(), aVector2(10.0f, 5.0f));
    ASSERT_TRUE(graph->beginScene());
    video.Draw(100.0f, 100.0f);
    graph->endScene();
    const uint32_t drawn = PixelAt(111, 106);
    EXPECT_NEAR(static_cast<int>((drawn >> 8) & 0xFF), 200, 10);
    EXPECT_NEAR(static_cast<int>((drawn >> 16) & 0xFF), 40, 10);
    EXPECT_NE(PixelAt(105, 102), drawn); // left of and above the offset picture
    video.SetVisible(false);
    EXPECT_FALSE(video.IsVisible());
    video.StepFrame();
    EXPECT_EQ(video.GetPosition(), aVector2(300.0f, 0.0f));
}

// While its sound track plays, the picture keeps to the track's clock: a slow frame (the sound ran on
// for a second while the frame loop reported a short step) does not leave it behind, and it waits while
// the track does. Once the track has ended, the frame steps drive it again.
TEST_F(TheoraVideo, PictureKeepsToItsSoundTrack)
{
    files->Write("v.ogv", EncodeTheora(HalfVideo(40)));
    files->Write("track.ogg", AudioFixtures::MakeOgg(AudioFixtures::MakeWav(AudioFixtures::Sine(96000, 48000, 440, 0.5f), 1, 48000)));
    const std::vector<aPath> tracks = {aPath(L"vid:track.ogg")};
    aTheoraVideo video;
    ASSERT_TRUE(video.Open(aPath(L"vid:v.ogv"), 0, &tracks, nullptr, nullptr, false, L""));
    ASSERT_EQ(video.GetSoundTracks().size(), 1u);
    struct Step {
        size_t soundFrames; // mixed before the update
        float dt;
        int frame;          // the picture's frame after it
    };
    const Step steps[] = {
        {48000, 0.1f, 10},     // a slow frame: a second of sound, a short step
        {0, 0.1f, 10},         // the track did not move
        {12000, 0.01f, 12},    // a quarter of a second more
        {4800 * 7, 0.1f, 19},  // 1.95 s in all
        {4800, 0.1f, 20},      // the track has ended: the step drives the picture
        {0, 0.1f, 21},
    };
    for (const Step& step : steps) {
        PullEngine(step.soundFrames);
        video.Update(step.dt);
        EXPECT_NEAR(video.GetCurrentFrame(), step.frame, 1) << "after " << step.soundFrames << " frames of sound";
    }
}

// A video started beside its sound track and then held up (a room load: one and a half seconds of sound
// over one short frame step) shows, after a few ordinary steps, the frame of the track's time and that
// frame's picture: the frames beyond one update's bound are decoded by the next updates.
TEST_F(TheoraVideo, PictureCatchesUpWithItsSoundTrackAfterALongFrame)
{
    TestVideo setup;
    setup.frames = 150;
    setup.fps = 60;
    setup.color = [](int f, int x, int) { return Rgb{20 + 5 * (f % 40), x < 32 ? 100 : 180, 200}; };
    files->Write("v.ogv", EncodeTheora(setup));
    files->Write("track.ogg", AudioFixtures::MakeOgg(AudioFixtures::MakeWav(AudioFixtures::Sine(144000, 48000, 440, 0.5f), 1, 48000)));
    const std::vector<aPath> tracks = {aPath(L"vid:track.ogg")};
    aTheoraVideo video;
    ASSERT_TRUE(video.Open(aPath(L"vid:v.ogv"), 0, &tracks, nullptr, nullptr, false, L""));
    ASSERT_EQ(video.GetSoundTracks().size(), 1u);
    aSound& track = *video.GetSoundTracks().front();

    PlayALongSoundFrame(video, track);

    aTheoraStream reference;
    ASSERT_TRUE(reference.Open(aPath(L"vid:v.ogv"), 0, false, L""));
    while (reference.GetCurrentFrame() < video.GetCurrentFrame()) reference.Step();
    std::vector<uint32_t> picture(64 * 48, 0xFF000000u);
    ASSERT_TRUE(reference.RenderFrame(picture.data(), 64));
    for (int y : {0, 23, 47})
        for (int x : {0, 17, 63}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(video.GetImage().GetPixel(x, y), picture[static_cast<size_t>(y * 64 + x)]);
        }
}

// A player opened again (the splash screens reuse one) keeps to the track of its latest open, not to the
// stopped track of the earlier one that stays first in its list: after a long frame its picture is at its
// own sound's time.
TEST_F(TheoraVideo, PlayerOpenedAgainKeepsToItsOwnSoundTrack)
{
    TestVideo setup;
    setup.frames = 150;
    setup.fps = 60;
    setup.color = [](int f, int, int) { return Rgb{20 + 5 * (f % 40), 100, 200}; };
    files->Write("v.ogv", EncodeTheora(setup));
    files->Write("first.ogg", AudioFixtures::MakeOgg(AudioFixtures::MakeWav(AudioFixtures::Sine(48000, 48000, 440, 0.5f), 1, 48000)));
    files->Write("second.ogg", AudioFixtures::MakeOgg(AudioFixtures::MakeWav(AudioFixtures::Sine(144000, 48000, 660, 0.5f), 1, 48000)));
    const std::vector<aPath> first = {aPath(L"vid:first.ogg")};
    const std::vector<aPath> second = {aPath(L"vid:second.ogg")};
    aTheoraVideo video;
    ASSERT_TRUE(video.Open(aPath(L"vid:v.ogv"), 0, &first, nullptr, nullptr, false, L""));
    PullEngine(4800);
    video.Update(0.1f);

    ASSERT_TRUE(video.Open(aPath(L"vid:v.ogv"), 0, &second, nullptr, nullptr, false, L""));
    ASSERT_EQ(video.GetSoundTracks().size(), 2u);
    EXPECT_FALSE(video.GetSoundTracks().front()->IsPlaying());
    aSound& track = *video.GetSoundTracks().back();
    PlayALongSoundFrame(video, track);
}
