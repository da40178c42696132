#include "qorv/serialize/a_serialize_archive.h"

#include "support/mutation_run.h"

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

using namespace Qorv::aSerialize;

namespace {

// A stream written by the archive, behind the fuzz input's mode byte (0: keep the CRC). GCC 12 at -O2
// sees a false out-of-bounds copy in the vector's insert (-Warray-bounds, -Wstringop-overread).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
QorvTest::FuzzInput Seed(const std::function<void(aSerializeArchive&)>& content)
{
    std::vector<std::uint8_t> buffer;
    aSerializeArchive archive;
    archive.StartWriteToBuffer(buffer);
    content(archive);
    archive.Close();
    QorvTest::FuzzInput input{0};
    input.insert(input.end(), buffer.begin(), buffer.end());
    return input;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace

// Corrupt archives, with and without a valid CRC, only ever end in archive exceptions.
TEST(ArchiveFuzz, BoundedMutationRunEndsWithoutCrash)
{
    std::vector<QorvTest::FuzzInput> seeds;
    seeds.push_back(Seed([](aSerializeArchive&) {}));
    seeds.push_back(Seed([](aSerializeArchive& a) {
        std::int32_t v = 256;
        std::wstring text = L"name";
        a.SerializeInt(v);
        a.SerializeString(text);
        auto child = a.GetChildSystem(L"child");
        child->SerializeString(text);
        child->GetChildSystem(L"")->SerializeInt(v);
        a.GetChildSystem(L"static", true)->SerializeInt(v);
        a.GetChildSystem(L"");
    }));
    // The same streams with the CRC left for the target to append (mode byte 1).
    for (std::size_t i = 0, n = seeds.size(); i < n; ++i) {
        QorvTest::FuzzInput withoutCrc(seeds[i].begin(), seeds[i].end() - 4);
        withoutCrc[0] = 1;
        seeds.push_back(withoutCrc);
    }
    QorvTest::RunMutations(seeds, 20000, [](const std::uint8_t* data, std::size_t size) {
        LLVMFuzzerTestOneInput(data, size);
    });
}
