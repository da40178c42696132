// The splash sequence as the program plays it at start-up.
#include "support/picture_files.h"
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The 60 s show times keep either entry from ending by its own time in a short run, so the
// sequence can only move on quickly through the click.
TEST(PlaySplash, APictureShowsUntilAClickSkipsTheRestOfTheSequence)
{
    QorvTest::PlayOptions options;
    const auto png = QorvTest::MakePng(16, 16, std::vector<std::uint32_t>(16 * 16, 0xFFC03020u));
    // Each entry is its own [splash] section, in playing order. The pictures are copied by
    // iterator range because PNG data holds zero bytes, at which a C string would end.
    options.homeFiles = {
        {"branding/settings.ini", "[splash]\nimage=first.png\nskip=2\nshowtime=60\nfadeouttime=0.2\n"
                                  "[splash]\nimage=second.png\nshowtime=60\n"},
        {"branding/first.png", std::string(png.begin(), png.end())},
        {"branding/second.png", std::string(png.begin(), png.end())},
    };
    const QorvTest::PlayResult result = QorvTest::Play("splash.play", options);
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

TEST(PlaySplash, SkippingOneEntryEndsItsShowAndTheNextEntryStillPlays)
{
    QorvTest::PlayOptions options;
    // One flat colour per entry lets a single pixel tell which picture is on screen.
    const auto red = QorvTest::MakePng(16, 16, std::vector<std::uint32_t>(16 * 16, 0xFFC03020u));
    const auto blue = QorvTest::MakePng(16, 16, std::vector<std::uint32_t>(16 * 16, 0xFF2040C0u));
    options.homeFiles = {
        {"branding/settings.ini", "[splash]\nimage=first.png\nskip=1\nfadeintime=0.2\nshowtime=60\n"
                                  "fadeouttime=0.2\n[splash]\nimage=second.png\nshowtime=0.5\n"},
        {"branding/first.png", std::string(red.begin(), red.end())},
        {"branding/second.png", std::string(blue.begin(), blue.end())},
    };
    // The 20 frames after each click must outlast the 0.2 s fade, or the pixel is still blended.
    // After the second click they must also end before 0.2 + 0.5 = 0.7 s, while the second picture
    // still shows.
    const QorvTest::PlayResult result = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(
        "click\n"                            // while fading in: no effect
        "frames 20\n"
        "expect state 1\n"
        "expect pixel 512 384 ffc03020\n"    // the first picture, fully shown
        "click\n"                            // ends its show: it fades out
        "frames 20\n"
        "expect state 1\n"
        "expect pixel 512 384 ff2040c0\n"    // the second entry plays its own time
        "until state 4 within 2\n",
        "skip one entry"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

} // namespace
