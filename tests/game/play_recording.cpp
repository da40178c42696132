// Plays one recording of tests/game/play/ to its end on the demo data, from its folder or its ".pak",
// and fails unless every check held and the program ended with exit code 0. CTest runs it once per
// recording and form that tests/game/CMakeLists.txt registers with qorv_play_recording().
// Usage: game_play_recording <recording> folder|pak
#include "support/play/play_driver.h"

#include <iostream>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    const std::string form = argc == 3 ? argv[2] : "";
    if (form != "folder" && form != "pak") {
        std::cerr << "usage: game_play_recording <recording> folder|pak\n";
        return 2;
    }
    QorvTest::PlayOptions options{};
    options.form = form == "pak" ? QorvTest::DataForm::Pak : QorvTest::DataForm::Folder;
    const QorvTest::PlayResult result = QorvTest::Play(argv[1], std::move(options));
    if (result.failures.empty() && result.exitCode == 0)
        return 0;
    std::cerr << result.Report() << "\nexit code " << result.exitCode << "\n";
    return 1;
}
