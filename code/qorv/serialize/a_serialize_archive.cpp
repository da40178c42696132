/*
 * Saves a tree of values with a checksum behind it, to a file or a byte buffer, and loads it back.
 * Starting a write only records the target and switches the mode; Close then turns the tree into
 * bytes, appends the CRC and delivers them. Loading compares the CRC first, then fills the tree
 * and starts read mode, which Close ends. Starting a write while another operation is open throws.
 */
#include "qorv/serialize/a_serialize_archive.h"

#include "platform/system/file.h"
#include "platform/system/native_path.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/log/a_log.h"

#include <boost/crc.hpp>

#include <limits>
#include <memory>
#include <utility>

namespace Qorv::aSerialize {

namespace {

constexpr std::size_t kCrcBytes = 4;

// The system path; empty (with a log line) for a path that climbs above its assign.
std::wstring ResolvePath(const std::wstring& path)
{
    const auto* core = aFileSystem::aFSCore::GetInstance();
    if (!core) return path;
    const aFileSystem::aPath parsed(path);
    if (!core->CheckInsideAssign(parsed)) return {};
    return core->ResolveAssigns(parsed, true);
}

// The bytes go to a temporary file of their own beside the target and are renamed over it, so a failed
// or concurrent save never leaves a broken file.
bool WriteFileSafely(const std::wstring& target, const std::vector<std::uint8_t>& bytes)
{
    // An empty target, as ResolvePath gives for a refused path, fails here, and Close reports it
    // as a file that cannot be created.
    return !target.empty() && bytes.size() <= std::numeric_limits<std::uint32_t>::max() &&
           Platform::ReplaceFile(target, bytes.data(), bytes.size());
}

} // namespace

// A unit whose data the archive moves in and out.
class aSerializeArchive::StreamUnit : public aSerializeUnit {
public:
    using aSerializeUnit::aSerializeUnit;
    using aSerializeUnit::Data;
};

aSerializeArchive::aSerializeArchive() = default;

aSerializeArchive::~aSerializeArchive() = default;

std::uint32_t aSerializeArchive::Crc32(const std::uint8_t* bytes, std::size_t count)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes, count);
    return crc.checksum();
}

void aSerializeArchive::StartWriteToFile(const std::wstring& path, bool clearAll)
{
    // Checked before any field changes, so a refused start leaves the running operation's target
    // as it was.
    if (GetMode() != MODE_NONE) throw aSerializeException(EXC_OPERATION_NOT_FINISHED);
    mTargetPath = ResolvePath(path);
    mToFile = true;
    mTargetVector = nullptr;
    mWrittenBefore = nullptr;
    StartWrite(clearAll, false);
}

void aSerializeArchive::StartWriteToFileUnlessSame(const std::wstring& path, std::vector<std::uint8_t>& written,
                                                   bool clearAll)
{
    StartWriteToFile(path, clearAll);
    // Set after StartWriteToFile, which clears it. Only the address is kept, so written must live
    // until Close.
    mWrittenBefore = &written;
}

void aSerializeArchive::StartWriteToBuffer(std::vector<std::uint8_t>& buffer, bool clearAll)
{
    if (GetMode() != MODE_NONE) throw aSerializeException(EXC_OPERATION_NOT_FINISHED);
    buffer.clear();
    mTargetVector = &buffer;
    mWrittenBefore = nullptr;
    mTargetPath.clear();
    mToFile = false;
    StartWrite(clearAll, false);
}

void aSerializeArchive::Close()
{
    if (GetMode() == MODE_NONE) throw aSerializeException(EXC_NO_OPERATION);
    if (GetMode() == MODE_READ) {
        Finish();
        return;
    }

    StreamUnit stream(MODE_WRITE);
    SerializeTree(stream);
    std::vector<std::uint8_t>& bytes = stream.Data();
    const std::uint32_t crc = Crc32(bytes.data(), bytes.size());
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11, the order ReadChecked puts together.
    for (std::size_t i = 0; i < kCrcBytes; ++i)
        bytes.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));

    // The member is emptied at this point, so no way out below, a throw included, leaves it
    // pointing at the caller's vector.
    std::vector<std::uint8_t>* const writtenBefore = std::exchange(mWrittenBefore, nullptr);
    if (writtenBefore && *writtenBefore == bytes) {
        Finish();
        return;
    }
    // A failed write throws before the caller's copy is updated, so the next attempt with the same
    // content is not mistaken for saved.
    if (mToFile && !WriteFileSafely(mTargetPath, bytes))
        throw aSerializeException(EXC_CREATE_FILE, Platform::ShownPath(mTargetPath));
    if (writtenBefore) *writtenBefore = bytes;
    if (mTargetVector) *mTargetVector = std::move(bytes);
    LogNonFiniteWritten();
    Finish();
}

void aSerializeArchive::LogNonFiniteWritten() const
{
    const std::size_t count = GetNonFiniteWritten();
    if (count == 0) return;
    const std::wstring target = mToFile ? L"the file \"" + Platform::ShownPath(mTargetPath) + L"\"" : std::wstring(L"a buffer");
    Log::LogError(L"Qorv::aSerialize::aSerializeArchive::Close(). " + std::to_wstring(count) +
                  (count == 1 ? L" float that was not finite was" : L" floats that were not finite were") +
                  L" saved as the nearest finite value in " + target + L".");
}

bool aSerializeArchive::ReadChecked(aSerializeUnit& stream)
{
    stream.StartRead(true);
    const std::size_t size = stream.GetData().size();
    if (size < kCrcBytes) return false;

    // The checksum is the last four bytes: in a stream of 10 it lies at 6 to 9 and covers 0 to 5.
    // It is compared before SerializeTree runs, so bytes that fail the check do not reach the
    // tree.
    stream.SetLoadPos(size - kCrcBytes);
    std::uint8_t stored[kCrcBytes];
    stream.SerializeBytes(stored, kCrcBytes);
    stream.SetLoadPos(0);
    // The top byte is widened first, because shifting it as a signed int could reach the sign bit.
    const std::uint32_t storedCrc = stored[0] | stored[1] << 8 | stored[2] << 16 |
                                    static_cast<std::uint32_t>(stored[3]) << 24;
    if (Crc32(stream.GetData().data(), size - kCrcBytes) != storedCrc) return false;

    SerializeTree(stream);
    // Steps over the checksum again, this time from where the tree stopped reading, before Finish.
    stream.SerializeBytes(stored, kCrcBytes);
    stream.Finish();
    return true;
}

void aSerializeArchive::LoadFromFile(const std::wstring& path)
{
    const std::wstring resolved = ResolvePath(path);
    const aFileSystem::aPath filePath(resolved);
    if (!aFileSystem::aFileSys::IsFileExist(filePath)) throw aSerializeException(EXC_OPEN_FILE, Platform::ShownPath(resolved));

    std::uint64_t size = 0;
    // Tested before the read, so an oversized file is not brought into memory.
    if (aFileSystem::aFileSys::GetFileSize(filePath, size) && size > kMaxFileSize) {
        Log::LogError(L"Qorv::aSerialize::aSerializeArchive. The file \"" + Platform::ShownPath(resolved) + L"\" is larger than " +
                      std::to_wstring(kMaxFileSize) + L" bytes; it is not read.");
        throw aSerializeException(EXC_OPEN_FILE, Platform::ShownPath(resolved));
    }
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t count = 0;
    // An empty file counts as one that cannot be opened, not as a failed checksum.
    if (!aFileSystem::aFileSys::ReadWholeFile(filePath, data, count) || count == 0 || !data)
        throw aSerializeException(EXC_OPEN_FILE, Platform::ShownPath(resolved));

    StreamUnit stream;
    stream.Data().assign(data.get(), data.get() + count);
    // The bytes are copied by now; freeing the first copy leaves one in memory while the tree is
    // built.
    data.reset();
    if (!ReadChecked(stream)) throw aSerializeException(EXC_CRC_FAILED, path);
    StartRead(true);
}

void aSerializeArchive::LoadFromBuffer(std::vector<std::uint8_t>& buffer)
{
    if (GetMode() != MODE_NONE) throw aSerializeException(EXC_OPERATION_NOT_FINISHED);

    StreamUnit stream;
    stream.Data() = std::move(buffer);
    // The caller's bytes go back whatever happens.
    struct Restore {
        std::vector<std::uint8_t>& to;
        std::vector<std::uint8_t>& from;
        // Declared after stream, restore is destroyed first, while the vector it moves from still
        // exists.
        ~Restore() { to = std::move(from); }
    } restore{buffer, stream.Data()};

    if (!ReadChecked(stream)) throw aSerializeException(EXC_CRC_FAILED);
    StartRead(false);
}

} // namespace Qorv::aSerialize
