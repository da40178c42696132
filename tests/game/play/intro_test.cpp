// The intro cut scene as the game plays it at start-up.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayIntro, TheMovieShowsItsSubtitlesChangesItsMusicAndSkips)
{
    const QorvTest::PlayResult result = QorvTest::Play("intro.play", {});
    EXPECT_TRUE(result.failures.empty()) << result.Report();
}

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
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include <iostream>
TEST(PlayIntroDebug, Who)
{
    QorvTest::PlayOptions options;
    int n = 0;
    options.onFrame = [&](const QorvTest::PlayView&) {
        auto* s = Qorv::GUI::Server::GetSingletonPtr();
        if (!s || ++n % 50) return;
        Qorv::GUI::Widget* w = s->GetRoot()->FindWidgetAt(880, 724, true, false);
        std::wcout << n << L" " << (w ? w->GetName() : L"none");
        for (auto* p = w; p; p = p->GetParent()) std::wcout << L" <" << p->GetName() << L">";
        std::wcout << std::endl;
    };
    QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText("until state 7\nframes 60\n", "dbg"));
}
