// Random play of the shipped demo from a fresh account, as a player who presses whatever shows: seeded
// random presses of the room (its points and items), the game panel's buttons and the dialogs' buttons,
// only of what can be pressed now (a button drawn on top). Every few presses the game must still answer:
// pressing only what ends the screen on top (or the main menu's "Play") brings back an idle room within a
// few presses, and the log stays clean. A failure lists the seed and the last presses as recording lines.
// One seed of case 02 plays from the data container.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

struct RandomCase {
    const char* name;
    unsigned seed;
    const char* opening; // the recording up to the first room taking input
    QorvTest::DataForm form = QorvTest::DataForm::Folder;
};

void PrintTo(const RandomCase& c, std::ostream* out)
{
    *out << c.name << " seed " << c.seed;
}

// Case 02 begins from the main menu's start of that case.
constexpr const char* kStartCase02 = "until state 9\n"
                                     "key Escape\n"
                                     "until state 8\n"
                                     "start 02\n"
                                     "until investigation 7\n";

// Presses of each run, and how often the game is checked.
constexpr const char* kPresses = " 160 every 10\n";

const RandomCase kCases[] = {
    {"Case01Seed1", 1, QorvTest::kPlayFromAFreshAccount},
    {"Case01Seed2", 2, QorvTest::kPlayFromAFreshAccount},
    {"Case01Seed7", 7, QorvTest::kPlayFromAFreshAccount},
    {"Case02Seed3", 3, kStartCase02},
    {"Case02Seed4", 4, kStartCase02},
    {"Case02Seed5FromTheContainer", 5, kStartCase02, QorvTest::DataForm::Pak},
};

// The run's presses as recording lines, at the frames they were pressed.
std::string AsRecording(const QorvTest::PlayResult& result)
{
    std::string text;
    int frame = 0;
    for (const std::string& press : result.randomPresses) {
        std::istringstream words(press);
        int at = 0, x = 0, y = 0;
        words >> at >> x >> y;
        std::string what;
        std::getline(words, what);
        text += "frames " + std::to_string(std::max(at - frame - 2, 0)) + "\nmove " + std::to_string(x) + " " +
                std::to_string(y) + "\nframes 2\nclick #" + what + "\n";
        frame = at + 1;
    }
    return text;
}

class PlayRandom : public testing::TestWithParam<RandomCase> {};

TEST_P(PlayRandom, TheGameAnswersWhateverAPlayerPresses)
{
    const RandomCase& c = GetParam();
    QorvTest::PlayOptions options;
    options.maxSeconds = 3600.0f;
    options.form = c.form;
    const std::string recording = std::string(c.opening) + "randomplay " + std::to_string(c.seed) + kPresses +
                                  "expect cleanlog\n"
                                  "close\n"
                                  "expect exit 0\n";
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(recording, c.name));
    EXPECT_TRUE(result.failures.empty()) << result.Report() << "\nthe presses as a recording:\n" << AsRecording(result);
    // The presses' fingerprint (what was pressed, in order): the same for every run of a seed.
    std::size_t fingerprint = 0;
    for (const std::string& press : result.randomPresses)
        fingerprint = fingerprint * 31 + std::hash<std::string>{}(press.substr(press.find(' ', press.find(' ', press.find(' ') + 1) + 1) + 1));
    std::printf("%s: %zu presses, fingerprint %zx\n", c.name, result.randomPresses.size(), fingerprint);
    EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Demo, PlayRandom, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RandomCase>& info) { return info.param.name; });

} // namespace
