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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace Qorv::aFileSystem;

namespace {

void EnsureFileSystem()
{
    static std::unique_ptr<aFSCore> ownCore;
    if (!aFSCore::GetInstance()) {
        ownCore = std::make_unique<aFSCore>();
        ownCore->Init();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    EnsureFileSystem();
    const std::uint8_t* end = data + size;
    const std::uint8_t* first = std::find(data, end, std::uint8_t{0});
    const std::uint8_t* second = first == end ? end : std::find(first + 1, end, std::uint8_t{0});
    struct Part {
        const wchar_t* name;
        const std::uint8_t* from;
        const std::uint8_t* to;
    };
    const std::vector<Part> parts =
        first == end ? std::vector<Part>{{L"playlist.ini", data, end}, {L"fz_01.pos", data, end},
                                         {L"movies.ini", data, end}}
                     : std::vector<Part>{{L"playlist.ini", data, first},
                                         {L"fz_01.pos", first + 1, second},
                                         {L"movies.ini", second == end ? end : second + 1, end}};
    // Pictures the page lines may name.
    const std::uint8_t picture[] = {'x'};
    const std::wstring folder = L"temp:";
    for (const Part& part : parts)
        if (!QorvTest::WriteInputFile(aPath(folder + part.name), part.from, static_cast<std::size_t>(part.to - part.from)))
            return 0;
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

    for (const Part& part : parts) QorvTest::RemoveInputFile(aPath(folder + part.name));
    return 0;
}
