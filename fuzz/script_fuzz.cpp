// Fuzz entry point for script files: the input is written to "temp:" and loaded by a reader whose
// callbacks check that block begins and ends pair up. Built into the file-system tests (a bounded
// mutation run, with the test's own file-system core) and, with clang, into a libFuzzer target.
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_script_file.h"
#include "support/fuzz_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qorv::aFileSystem;

namespace {

class CheckingReader : public aScriptFile {
protected:
    BlockHandle OnBlockBegin(BlockHandle parent, const Tokens& tokens) override
    {
        if (parent != (mOpen.empty() ? nullptr : mOpen.back())) std::abort();
        // Every third header is skipped.
        if (++mCount % 3 == 0) return nullptr;
        mOpen.push_back(reinterpret_cast<BlockHandle>(mCount));
        mSeen += tokens.size();
        return mOpen.back();
    }
    void OnBlockEnd(BlockHandle block) override
    {
        if (mOpen.empty() || mOpen.back() != block) std::abort();
        mOpen.pop_back();
    }
    void OnLine(BlockHandle block, const Tokens& tokens) override
    {
        if (mOpen.empty() || mOpen.back() != block) std::abort();
        for (const auto& token : tokens)
            mSeen += token.size();
    }

private:
    std::vector<BlockHandle> mOpen;
    std::uintptr_t mCount = 0;
    std::size_t mSeen = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<aFSCore> ownCore;
    if (!aFSCore::GetInstance()) {
        ownCore = std::make_unique<aFSCore>();
        ownCore->Init();
    }
    const aPath path(L"temp:qorv_script_fuzz.ini");
    if (!QorvTest::WriteInputFile(path, data, size)) return 0;
    CheckingReader reader;
    reader.Load(path);
    QorvTest::RemoveInputFile(path);
    return 0;
}
