// The game on a machine whose sound device cannot open: it runs on the "no sound" output, where sounds
// still play through to their end on the clock, so a script that waits for a sound goes on.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace {

// A file of the demo's game data with `from` replaced by `to` (empty when the text is not there).
std::string DemoFileWith(const std::string& path, const std::string& from, const std::string& to)
{
    const char* data = std::getenv("QORV_TEST_DATA");
    std::ifstream file(std::filesystem::path(data ? data : ".") / "../../../demo/GameData" / path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return {};
    return text.replace(at, from.size(), to);
}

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

// The boathouse's doorway counts `heard`, plays the half-second "water" and counts again at its end.
TEST(PlayNoSoundDevice, AScriptWaitingForASoundGoesOnWhenTheSoundEnds)
{
    const AudioDriver driver("no-such-driver");
    QorvTest::PlayOptions options{};
    const std::string events = "_Investigations/01/Boathouse/events.ini";
    const std::string withCounter = DemoFileWith(events, "\tint crossed = 0\n", "\tint crossed = 0\n\tint heard = 0\n");
    const std::string doorway = "Item DOORWAY\n{\n\tJumpRoom(Quay)\n}";
    const std::size_t at = withCounter.find(doorway);
    ASSERT_NE(at, std::string::npos) << events << ": the demo's text changed";
    options.dataFiles = {{events, std::string(withCounter).replace(
                                      at, doorway.size(), "Item DOORWAY\n{\n\t++heard\n\tPlaySound(water)\n\tWaitSoundEnd(water)\n\t++heard\n}")}};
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
        "expect param Boathouse heard 1\n" // the sound plays
        "until param Boathouse heard 2 within 2\n"
        "close\n"
        "expect exit 0\n"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
