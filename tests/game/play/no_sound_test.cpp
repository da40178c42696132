// The game on a machine whose sound device cannot open: it runs on the "no sound" output, where sounds
// still play through to their end on the clock, so a script that waits for a sound goes on.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace {

// SDL's audio driver named for the test's run, the previous one put back afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) mOld = old;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() { mOld ? ::setenv("SDL_AUDIODRIVER", mOld->c_str(), 1) : ::unsetenv("SDL_AUDIODRIVER"); }

private:
    std::optional<std::string> mOld;
};

// The boathouse's doorway counts `leaving`, plays the half-second "water" and leads back to the quay only
// once it has ended. The sound engine starts once a process, as in the program: each test is the first
// game of a process of its own (a CTest entry each).
void LeaveTheBoathouseWithoutASoundDevice(QorvTest::DataForm form)
{
    const AudioDriver driver("no-such-driver");
    QorvTest::PlayOptions options{};
    options.form = form;
    const QorvTest::PlayResult result = QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(
        std::string(QorvTest::kPlayFromAFreshAccount) +
        "expect log aFModEngine. Initialization failed, forcing no sound!\n"
        "move 200 410\n" // the shed
        "frames 2\n"
        "click\n"
        "until room Boathouse\n"
        "until investigation 7\n"
        "frames 30\n"
        "point item DOORWAY\n"
        "frames 2\n"
        "click\n"
        "frames 10\n"
        "expect param Boathouse leaving 1\n" // the sound plays: still in the boathouse
        "expect room Boathouse\n"
        "until room Quay within 2\n"
        "expect cleanlog\n"
        "close\n"
        "expect exit 0\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

TEST(PlayNoSoundDevice, AScriptWaitingForASoundGoesOnWhenTheSoundEnds)
{
    LeaveTheBoathouseWithoutASoundDevice(QorvTest::DataForm::Folder);
}

TEST(PlayNoSoundDevice, AScriptWaitingForASoundGoesOnFromTheDataContainer)
{
    LeaveTheBoathouseWithoutASoundDevice(QorvTest::DataForm::Pak);
}

} // namespace
