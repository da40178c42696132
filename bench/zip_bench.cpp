// Reading every entry of a generated container of about 100 MB (mostly incompressible image-like data,
// some text): through the file system and its zip plugin, and with a minimal reader written straight on
// zlib (memory-mapped, one inflate call per entry, CRC checked). Compare the two MB/s figures:
//   build/<dir>/bench/qorv_bench --benchmark_filter=Zip
#include "../tests/qorv/filesystem/a_zip_builder.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Qorv::aFileSystem;

// The generated container, made once per run.
struct Container {
    std::filesystem::path folder;
    std::filesystem::path file;
    // Entry names in the order in which they were added; the file system benchmark reads them back
    // in that order.
    std::vector<std::string> names;
    // Sum of the uncompressed sizes. Both readers report throughput from it, so their MB/s figures
    // have the same basis.
    std::uint64_t bytes = 0;

    Container()
    {
        // The process id in the name keeps two runs at the same time from sharing, or deleting,
        // each other's folder.
        folder = std::filesystem::temp_directory_path() / ("qorv-zip-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        file = folder / "bench.pak";
        // The fixed seed gives the same contents in each run, so results can be compared between
        // runs.
        std::mt19937 random(7);
        QorvTest::ZipBuilder zip;
        // 90 pictures of 1 MiB that do not compress (stored, as zip stores them), 10 MiB of text.
        for (int i = 0; i < 90; ++i) {
            std::string picture(1 << 20, '\0');
            for (auto& b : picture)
                b = static_cast<char>(random());
            // The last argument is the zip method: 0 is stored and 8, used for the texts below, is
            // deflate. The readers thus go through both the copying and the inflating path.
            add(zip, "images/picture" + std::to_string(i) + ".png", picture, 0);
        }
        // Each text stops at the first record that reaches 256 KiB, so 40 of them come to slightly
        // more than 10 MiB.
        for (int i = 0; i < 40; ++i) {
            std::string text;
            while (text.size() < 256 * 1024)
                text += "[Item" + std::to_string(random() % 1000) + "]\r\nPos=" + std::to_string(random() % 1024) +
                        " " + std::to_string(random() % 768) + "\r\nImage=images/picture.png\r\n";
            add(zip, "text/items" + std::to_string(i) + ".ini", text, 8);
        }
        // The temporary stream is closed at the end of this statement, so the container is
        // complete on disk before anyone opens it.
        std::ofstream(file, std::ios::binary) << zip.Build();
    }
    ~Container()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void add(QorvTest::ZipBuilder& zip, const std::string& name, const std::string& data, int method)
    {
        zip.Add(name, data, method);
        names.push_back(name);
        bytes += data.size();
    }
};

// The first benchmark that asks builds the container and later ones share it. Its destructor
// removes the folder when the program ends.
Container& TheContainer()
{
    static Container container;
    return container;
}

void ZipThroughFileSystem(benchmark::State& state)
{
    Container& container = TheContainer();
    aFSCore core;
    core.Init();
    // As in the game: "gamedata" names a (here empty) folder, and the container is mounted on it.
    std::filesystem::create_directories(container.folder / "GameData");
    // This assign comes first because the next one, and the container's own path, are written in
    // terms of "bench:".
    core.SetAssign(L"bench", aPath(Qorv::Platform::FromNativePath(container.folder.string())));
    core.SetAssign(L"gamedata", aPath(L"bench:GameData"));
    if (!aFileSys::AddContainer(L"gamedata:", aPath(L"bench:bench.pak")))
        throw std::runtime_error("container not mounted");
    // Paths are converted ahead of the loop, so only loading is timed.
    std::vector<aPath> paths;
    for (const auto& name : container.names)
        paths.emplace_back(L"gamedata:" + Qorv::Platform::FromNativePath(name));

    for (auto _ : state) {
        for (const auto& path : paths) {
            // A new object for each entry, so its construction and release are part of the
            // measured cost. No entry is empty, and a size of 0 therefore counts as a failed read.
            aMemFile file;
            if (!file.Load(path) || file.GetSize() == 0)
                state.SkipWithError("read failed");
            benchmark::DoNotOptimize(file.GetData());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * container.bytes));
    core.Shutdown();
}
BENCHMARK(ZipThroughFileSystem)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Builds the value byte by byte, low byte first, so it works at any address and on any byte order:
// 0x34, 0x12 gives 0x1234. Zip fields are often unaligned.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | static_cast<std::uint32_t>(U16(p + 2)) << 16; }

// The baseline: the same container memory-mapped, each entry copied or inflated in one call, CRC checked.
void ZipMinimalZlibReader(benchmark::State& state)
{
    Container& container = TheContainer();
    const int fd = open(container.file.c_str(), O_RDONLY);
    // Seeking to the end returns the file's length, which the mapping needs.
    const auto size = static_cast<std::size_t>(lseek(fd, 0, SEEK_END));
    // The mapping stays valid after the descriptor is closed, until munmap.
    auto* base = static_cast<const std::uint8_t*>(mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0));
    close(fd);

    struct Entry {
        std::uint16_t method;
        std::uint32_t crc, compressed, uncompressed, offset;
    };
    std::vector<Entry> entries;
    // The end record is 22 bytes long when the archive has no comment, so it is found by stepping
    // back from the end with no search. Its field at 16 gives the offset of the central directory
    // and the one at 8 the number of entries.
    const std::uint8_t* end = base + size - 22;
    const std::uint8_t* record = base + U32(end + 16);
    for (int i = 0; i < U16(end + 8); ++i) {
        entries.push_back({U16(record + 10), U32(record + 16), U32(record + 20), U32(record + 24), U32(record + 42)});
        // A directory record is 46 fixed bytes followed by name, extra field and comment. For
        // "images/picture0.png", 19 characters, with neither of the others, the next record is 46
        // + 19 = 65 bytes on.
        record += 46 + U16(record + 28) + U16(record + 30) + U16(record + 32);
    }

    for (auto _ : state) {
        for (const auto& e : entries) {
            const std::uint8_t* local = base + e.offset;
            // The lengths are read from the local header and not from the directory, as the extra
            // field may differ between the two.
            const std::uint8_t* data = local + 30 + U16(local + 26) + U16(local + 28);
            // This form of new leaves the bytes uninitialised; a vector would first spend time on
            // zeroing them.
            std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[e.uncompressed]);
            if (e.method == 0) {
                std::memcpy(out.get(), data, e.uncompressed);
            } else {
                z_stream z{};
                // Negative window bits select raw deflate data: zip entries carry no zlib header
                // or trailer.
                inflateInit2(&z, -MAX_WBITS);
                z.next_in = const_cast<Bytef*>(data);
                z.avail_in = e.compressed;
                z.next_out = out.get();
                z.avail_out = e.uncompressed;
                // The output buffer has the exact final size, so one call must reach the end of
                // the stream; any other result means the entry wasn't fully read.
                if (inflate(&z, Z_FINISH) != Z_STREAM_END)
                    state.SkipWithError("inflate failed");
                inflateEnd(&z);
            }
            if (crc32_z(0, out.get(), e.uncompressed) != e.crc)
                state.SkipWithError("CRC mismatch");
            benchmark::DoNotOptimize(out.get());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * container.bytes));
    munmap(const_cast<std::uint8_t*>(base), size);
}
BENCHMARK(ZipMinimalZlibReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A search of one folder of 8000 small entries through the file system (the empty real folder of the
// assign, then the container): the time grows with the entries, not with their square.
void ZipSearchManyEntries(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("qorv-zip-search-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "GameData");
    QorvTest::ZipBuilder zip;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        zip.Add("many/entry" + std::to_string(i) + ".txt", "x", 0);
    std::ofstream(folder / "many.pak", std::ios::binary) << zip.Build();
    {
        // The inner scope ends the core's life before the folder it has mounted is removed.
        aFSCore core;
        core.Init();
        core.SetAssign(L"bench", aPath(Qorv::Platform::FromNativePath(folder.string())));
        core.SetAssign(L"gamedata", aPath(L"bench:GameData"));
        if (!aFileSys::AddContainer(L"gamedata:", aPath(L"bench:many.pak")))
            throw std::runtime_error("container not mounted");
        for (auto _ : state) {
            // A new list for each search, so the count checked below belongs to that search alone.
            PathList files;
            aFileSys::FindFiles(aPath(L"gamedata:many"), files, L"*.txt", true);
            if (files.size() != static_cast<std::size_t>(count))
                state.SkipWithError("search incomplete");
        }
        // Counted in entries, so the rate stays about level between the two sizes if the time
        // grows in proportion to them.
        state.SetItemsProcessed(state.iterations() * count);
        core.Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
// Eight times the entries should take about eight times as long; a quadratic search would take
// about 64 times.
BENCHMARK(ZipSearchManyEntries)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
