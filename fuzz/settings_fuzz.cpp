// Feeds arbitrary bytes to the readers of the start-up screens' settings, cut at lines "--8<--" into the
// splash screens' "settings.ini", the title screen's settings and its "layout.list"; the title screen's
// swaying elements then run for a few frames.
#include "game/SpyGame/Shell/SplashManager.h"
#include "game/SpyGame/Shell/TitleScreenAnimation.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_string_file.h"
#include "support/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorvTest::EnsureFuzzServices();
    const std::vector<std::string> pieces = QorvTest::CutPieces(data, size, 3);
    const auto bytes = [&](std::size_t i) { return reinterpret_cast<const std::uint8_t*>(pieces[i].data()); };

    Qorv::aFileSystem::aOptionsFile splash;
    splash.LoadFromBytes(bytes(0), pieces[0].size());
    SplashManager::ReadEntries(splash, L"branding:");
    if (pieces.size() < 3) return 0;

    Qorv::aFileSystem::aOptionsFile title;
    title.LoadFromBytes(bytes(1), pieces[1].size());
    Qorv::aFileSystem::aStringFile layout;
    layout.LoadFromBytes(bytes(2), pieces[2].size(), true, 0);
    TitleScreenAnimation animation;
    animation.LoadLines(layout, title);
    for (float dt : {0.0f, 0.016f, 0.5f, 3.0f, 0.016f})
        animation.Update(dt);
    return 0;
}
