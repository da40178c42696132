#pragma once
// The root of a save-archive unit tree together with where the tree goes when it is closed: a file or a
// caller's byte vector. Closing a write flattens the tree and appends the CRC-32 of the stream; loading
// checks the CRC-32 and rebuilds the tree, after which the saved objects read their values back.
//
// Stream: the flattened root, then the CRC-32 (zlib's) of all bytes before it, least significant byte
// first. A flattened unit is its static-class byte, the data size as an integer and the data, the
// unnamed child count and the children, then the named child count and (name, child) pairs in the
// ordinal UTF-16 order of the names.
//
// A file is written to a temporary file in the same folder and then moved over the old one, so a
// failed save keeps the previous file intact.
#include "qorv/serialize/a_serialize_unit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Qorv::aSerialize {

class aSerializeArchive : public aSerializeUnit {
public:
    aSerializeArchive();
    ~aSerializeArchive() override;

    // Code 0 when an operation is open (nothing changes). clearAll false keeps the static named
    // children from the previous operation.
    void StartWriteToFile(const std::wstring& path, bool clearAll = false);
    // The same, with the bytes last written to that file: Close leaves the file as it is when the new bytes
    // equal them (no log line either), otherwise writes it and `written` takes the bytes. The caller keeps
    // the vector alive until Close.
    void StartWriteToFileUnlessSame(const std::wstring& path, std::vector<std::uint8_t>& written, bool clearAll = false);
    // Empties the vector and makes it the target of Close; the caller keeps it alive until then.
    void StartWriteToBuffer(std::vector<std::uint8_t>& buffer, bool clearAll = false);
    // Writing: flattens the tree, appends the CRC and hands the stream to the target (code 12 with the
    // target path when the file cannot be written; the root stays in write mode); a write that held floats
    // that were not finite (saved as the nearest finite values) logs one line saying how many. Reading:
    // Finish on the root (codes 9 and 7). Code 1 with no operation.
    void Close();
    // Code 2 with the resolved path when the file is missing, unreadable, empty or larger than
    // kMaxFileSize (that one logged and not read); code 3 with the path as given when the CRC does not
    // match or the file is shorter than its CRC.
    void LoadFromFile(const std::wstring& path);
    // Far above any save or profiles file the game writes.
    static constexpr std::uint32_t kMaxFileSize = 64u * 1024u * 1024u;
    // Code 0 when an operation is open; code 3 (empty text) when the CRC does not match. The vector
    // holds the same bytes again afterwards, also when loading throws.
    void LoadFromBuffer(std::vector<std::uint8_t>& buffer);
    // Checks the stream's CRC and rebuilds the root from it; false (root untouched) on a mismatch or a
    // stream shorter than four bytes. A malformed tree under a good CRC throws the unit's codes.
    bool ReadChecked(aSerializeUnit& stream);

    // CRC-32/ISO-HDLC, as zlib and PNG compute it.
    static std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t count);

private:
    class StreamUnit;

    // One log line for a write that put floats that were not finite into the stream as finite ones.
    void LogNonFiniteWritten() const;

    std::vector<std::uint8_t>* mTargetVector = nullptr;
    std::vector<std::uint8_t>* mWrittenBefore = nullptr; // the file's bytes as last written (see StartWriteToFileUnlessSame)
    std::wstring mTargetPath;
    bool mToFile = false; // also when the path was refused and mTargetPath is empty
};

} // namespace Qorv::aSerialize
