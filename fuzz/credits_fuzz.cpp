// Fuzz entry point for the credits script. The input is cut at lines "--8<--" into, in order, the script
// "credits.ini", the strings file "credits.strings", the background file "back.ini", the word search's
// settings "search.ini" and its word file "words.txt" beside it (a missing piece leaves its file out). The player loads the script, plays it for a while, restarts it,
// plays it again and draws between frames. Built into the credits tests (a bounded mutation run) and,
// with clang, into a libFuzzer target. Main thread.
#include "game/SpyGame/Credits/UCServer.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "support/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Qorv::aFileSystem::aFileSys;
using Qorv::aFileSystem::aPath;

namespace {

const std::wstring kRoot = L"temp:qorv_credits_fuzz/";

void Put(const std::wstring& name, const std::string* bytes)
{
    QorvTest::PutInputFile(aPath(kRoot + name), bytes);
}

// A stretch of frames at the game's fixed frame time; stops at the end of the presentation.
void Play(UCServer& credits, int frames)
{
    for (int i = 0; i < frames; ++i) {
        const bool finished = credits.Update(0.04f);
        credits.Draw(Qorv::aVector2(0.0f, 0.0f));
        if (finished)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorvTest::EnsureFuzzServices();
    aFileSys::CreateDir(aPath(kRoot));
    const std::vector<std::string> pieces = QorvTest::CutPieces(data, size, 5);
    const auto piece = [&](std::size_t i) { return i < pieces.size() ? &pieces[i] : nullptr; };
    Put(L"credits.ini", piece(0));
    Put(L"credits.strings", piece(1));
    Put(L"back.ini", piece(2));
    Put(L"search.ini", piece(3));
    Put(L"words.txt", piece(4));

    UCServer credits(kRoot + L"credits.ini");
    Play(credits, 300);
    credits.Restart();
    Play(credits, 300);
    return 0;
}
