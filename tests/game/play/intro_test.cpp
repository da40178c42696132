// The intro cut scene as the game plays it at start-up.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayIntro, TheMovieShowsItsSubtitlesChangesItsMusicAndSkips)
{
    const QorvTest::PlayResult result = QorvTest::Play("intro.play", {});
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

// Runs the same intro.play script as the test above with the data form set to Pak, so a failure
// here alone points at the container.
TEST(PlayIntro, TheMoviePlaysFromTheDataContainer)
{
    QorvTest::PlayOptions options{};
    options.form = QorvTest::DataForm::Pak;
    const QorvTest::PlayResult result = QorvTest::Play("intro.play", std::move(options));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

// The movie's content is replaced by plain text, which is no Ogg stream; the inline script then
// needs state 9 within 2 and ScenePlayer hidden, so a game stuck on the intro fails.
TEST(PlayIntro, AnUnplayableIntroIsLoggedAndTheGameGoesOn)
{
    QorvTest::PlayOptions options;
    options.dataFiles = {{"Video/01_intro.ogv", "not a movie"}};
    const QorvTest::PlayResult result = QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(
        "until state 9 within 2\n"
        "expect widget ScenePlayer hidden\n",
        "unplayable intro"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

} // namespace
