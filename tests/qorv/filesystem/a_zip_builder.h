/*
 * Collects entries through Add and turns them into the bytes of one container in Build: local
 * headers with their data, then the central directory, then the end record. Both parts grow in one
 * pass, so each directory record can take the offset of the local header just written. An override
 * changes only the number written and not the payload, which is how a container comes to
 * contradict itself. Build leaves the entries alone and can be called again with other overrides.
 */
#pragma once
// Writes zip containers in memory, with every header field open to change, for tests of the container
// reader (sound containers and hand-crafted hostile ones) and for the benchmark and fuzz seeds.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QorvTest {

// An unset field means that Build works out the true value. The checksum and both sizes go into
// the local header and the directory record alike, so the two agree even when wrong; localOffset
// reaches only the directory and localMethod only the local header.
struct ZipEntrySpec {
    std::string name;
    std::string data;
    int method = 8; // 0 stored, 8 deflate; a deflated entry that does not shrink is still deflated
    // Header fields written instead of the true ones.
    std::optional<std::uint32_t> crc;
    std::optional<std::uint32_t> compressedSize;
    std::optional<std::uint32_t> uncompressedSize;
    std::optional<std::uint32_t> localOffset;
    std::optional<std::uint16_t> localMethod;
};

inline std::string Deflate(const std::string& data, int level = 9)
{
    z_stream stream{};
    // Negative window bits ask for raw deflate data without zlib's header and trailer, the form
    // zip entries hold.
    deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives an upper limit for the output, so the single call with Z_FINISH can
    // complete; the string is then cut to total_out.
    std::string out(deflateBound(&stream, data.size()), '\0');
    // next_in is not a pointer to const by default, hence the cast; deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class ZipBuilder {
public:
    void Add(ZipEntrySpec entry) { mEntries.push_back(std::move(entry)); }
    void Add(const std::string& name, const std::string& data, int method = 8)
    {
        ZipEntrySpec e;
        e.name = name;
        e.data = data;
        e.method = method;
        mEntries.push_back(e);
    }

    // The whole container; countOverride replaces the entry count of the end record.
    std::string Build(const std::string& comment = "", std::optional<std::uint16_t> countOverride = {},
                      std::optional<std::uint32_t> directoryOffsetOverride = {}) const
    {
        std::string out;
        std::string directory;
        for (const auto& e : mEntries) {
            // Any method other than 8 takes the data as it stands, whatever the number claims.
            const std::string payload = e.method == 8 ? Deflate(e.data) : e.data;
            const std::uint32_t crc = e.crc.value_or(static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()))));
            const std::uint32_t csize = e.compressedSize.value_or(static_cast<std::uint32_t>(payload.size()));
            const std::uint32_t usize = e.uncompressedSize.value_or(static_cast<std::uint32_t>(e.data.size()));
            // Taken before the header is appended, when out.size() is where this header starts: 0
            // for the first entry. A stored one-byte "a.txt" takes 30 + 5 + 1 bytes, so the next
            // entry starts at 36.
            const std::uint32_t offset = e.localOffset.value_or(static_cast<std::uint32_t>(out.size()));

            Put32(out, 0x04034b50);
            Put16(out, 20);
            // The flags stay 0, so bit 11 is not set and names do not count as UTF-8.
            Put16(out, 0);
            Put16(out, e.localMethod.value_or(static_cast<std::uint16_t>(e.method)));
            Put32(out, 0);
            Put32(out, crc);
            Put32(out, csize);
            Put32(out, usize);
            Put16(out, static_cast<std::uint16_t>(e.name.size()));
            Put16(out, 0);
            out += e.name;
            out += payload;

            // Kept in a string of its own, as the records must follow the data of the last entry.
            Put32(directory, 0x02014b50);
            Put16(directory, 20);
            Put16(directory, 20);
            Put16(directory, 0);
            Put16(directory, static_cast<std::uint16_t>(e.method));
            Put32(directory, 0);
            Put32(directory, crc);
            Put32(directory, csize);
            Put32(directory, usize);
            Put16(directory, static_cast<std::uint16_t>(e.name.size()));
            Put16(directory, 0);
            Put16(directory, 0);
            Put16(directory, 0);
            Put16(directory, 0);
            Put32(directory, 0);
            Put32(directory, offset);
            directory += e.name;
        }
        const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
        out += directory;
        Put32(out, 0x06054b50);
        Put16(out, 0);
        Put16(out, 0);
        // The same count is written twice, for this disk and for the whole container, so an
        // override changes both.
        const std::uint16_t count = countOverride.value_or(static_cast<std::uint16_t>(mEntries.size()));
        Put16(out, count);
        Put16(out, count);
        Put32(out, static_cast<std::uint32_t>(directory.size()));
        Put32(out, directoryOffsetOverride.value_or(directoryOffset));
        // With an empty comment the end record is 22 bytes long; tests that damage its signature
        // count back from the end by that number.
        Put16(out, static_cast<std::uint16_t>(comment.size()));
        out += comment;
        return out;
    }

private:
    static void Put16(std::string& s, std::uint16_t v)
    {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    }
    // The low half goes first, so 0x04034b50 is written as 50 4B 03 04, which begins with "PK".
    static void Put32(std::string& s, std::uint32_t v)
    {
        Put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
        Put16(s, static_cast<std::uint16_t>(v >> 16));
    }

    std::vector<ZipEntrySpec> mEntries;
};

} // namespace QorvTest
