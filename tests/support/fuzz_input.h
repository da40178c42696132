#pragma once
// Helpers of the fuzz entry points of the game's files: the input cut into pieces at lines "--8<--", the
// file-system core and resource manager made once when the process has none of its own (a libFuzzer
// run), left alone when a test made them; the input's files are written by support/fuzz_files.h.
// Main thread.
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorvTest {

// At most `most` pieces; the last one keeps any further cut lines.
inline std::vector<std::string> CutPieces(const std::uint8_t* data, std::size_t size, std::size_t most)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cut = "\n--8<--\n";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (pieces.size() + 1 < most) {
        const std::size_t at = text.find(cut, start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + cut.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Returns true when it made the resource manager (the caller may then add what its run needs).
inline bool EnsureFuzzServices()
{
    static std::unique_ptr<Qorv::aResManager> ownResources;
    EnsureFileCore();
    if (Qorv::aResManager::GetSingletonPtr()) return false;
    ownResources = std::make_unique<Qorv::aResManager>();
    return true;
}

} // namespace QorvTest
