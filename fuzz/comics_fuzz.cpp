// Fuzz entry point for the comics and cut-scene files: the bytes before the first zero byte are a comics'
// "playlist.ini", those up to the second zero byte its page file "fz_01.pos", the rest a "movies.ini"
// (without zero bytes, the same bytes are all three). The page is loaded against the playlist and
// walked; the movie settings are read for a movie of that folder. Built into the comics tests (a bounded
// mutation run, which brings its own file system) and, with clang, into a libFuzzer target.
#include "game/SpyGame/Comics/ComicsPage.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_options_file.h"
#include "support/fuzz_files.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace Qorv::aFileSystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorvTest::EnsureFileCore();
    const std::array<const wchar_t*, 3> names = {L"playlist.ini", L"fz_01.pos", L"movies.ini"};
    const std::wstring folder = L"temp:";
    if (!QorvTest::WriteInputAtZeros(folder, data, size, names)) return 0;
    // Pictures the page lines may name.
    const std::uint8_t picture[] = {'x'};
    for (const wchar_t* name : {L"a.png", L"b.jpg", L"sea.png"})
        QorvTest::WriteInputFile(aPath(folder + name), picture, sizeof picture);

    aOptionsFile playlist;
    playlist.Load(aPath(folder + L"playlist.ini"));
    CComicsPage page;
    if (page.Load(folder, L"fz_01", playlist)) {
        page.SetActive(1);
        for (unsigned index = page.FirstUnshownIndex(); index != ~0u && index < 64; ++index)
            page.GetContentTime(index);
        page.IsFinished();
        page.Reset();
        CComicsPage copy = page;
        copy.GetContentTime(0);
    }

    CScenePlayer player;
    player.ReadExtPlaySettings(folder + L"movie.ogv");

    for (const wchar_t* name : names) QorvTest::RemoveInputFile(aPath(folder + name));
    return 0;
}
