/*
 * Serves files out of zip containers mounted under a prefix. AddContainer opens a container, and
 * TZipFile turns its central directory into a tree of maps keyed by name component, which lookups
 * and searches walk without reading the container again. OpenRead takes the first container that
 * holds the path. Deflated entries are inflated and checked whole at open, while stored ones are
 * read from the container by later Read calls and checked when their last byte is reached.
 * Container bytes come from a memory map when one is usable, else through the file system.
 */
#include "qorv/filesystem/a_zip_plugin.h"

#include "platform/system/text.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_folder_plugin.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_unique_paths.h"
#include "qorv/log/a_log.h"

#include <boost/regex.hpp>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace Qorv::aFileSystem {

namespace {

// Signatures are written as Get32 returns them: the bytes 50 4B 05 06 in the file give 0x06054b50.
// The record sizes cover the fixed parts alone; names and other variable fields follow them.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kEndRecordSize = 22;
constexpr std::uint32_t kCentralRecordSize = 46;
constexpr std::uint32_t kLocalHeaderSize = 30;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflate = 8;
constexpr std::uint16_t kFlagUtf8Name = 1u << 11; // the name (and comment) are UTF-8, not the ANSI code page
// Deflate cannot expand data more than about 1032 times; a size beyond that is a lie.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// Zip fields are little-endian and may start at odd offsets in the buffer, so Get16 and Get32
// build values from single bytes instead of casting the pointer.
std::uint16_t Get16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::wstring Quoted(const std::wstring& text)
{
    return L"\"" + text + L"\"";
}

std::uint32_t Crc32(const std::uint8_t* data, std::uint32_t size)
{
    return static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), data, size));
}

// A name component that could reach outside the container, read as an assign or drive, or be cut short
// at a zero character on its way to the system.
bool IsUnsafeComponent(const std::wstring& component)
{
    // The explicit length of 2 keeps the zero character in the set; a string built from the
    // literal alone would end before it.
    static const std::wstring kUnsafeCharacters(L":\0", 2);
    return component == L"." || component == L".." ||
           component.find_first_of(kUnsafeCharacters) != std::wstring::npos;
}

// Reads through the file system from an open container handle.
TZipFile::Reader FacadeReader(const FileHandlePtr& handle)
{
    return [handle](std::uint32_t offset, void* buffer, std::uint32_t count) {
        if (count == 0)
            return true;
        // The position starts at the offset and is moved on by the read, so the difference is the
        // number of bytes that arrived. A short read counts as a failure.
        std::uint32_t position = offset;
        return aFileSys::Read(handle, buffer, count, position) && position - offset == count;
    };
}

// Copies from the container's bytes in memory. With crc, the CRC-32 is taken piece by piece right after
// each piece is copied, while the piece is still in the cache.
bool CopyFromBytes(const std::uint8_t* bytes, std::uint32_t size, std::uint32_t offset, void* buffer,
                   std::uint32_t count, std::uint32_t* crc = nullptr)
{
    // The sum is taken in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 with count 0x20
    // would become 0x10 and pass the test.
    if (static_cast<std::uint64_t>(offset) + count > size)
        return false;
    if (!crc) {
        if (count > 0)
            std::memcpy(buffer, bytes + offset, count);
        return true;
    }
    constexpr std::uint32_t kPiece = 64 * 1024;
    auto* out = static_cast<std::uint8_t*>(buffer);
    uLong sum = crc32_z(0, nullptr, 0);
    // A count of 150000 is handled as pieces of 65536, 65536 and 18928 bytes, with the sum carried
    // from one piece to the next.
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t piece = std::min(kPiece, count - done);
        std::memcpy(out + done, bytes + offset + done, piece);
        sum = crc32_z(sum, out + done, piece);
        done += piece;
    }
    *crc = static_cast<std::uint32_t>(sum);
    return true;
}

} // namespace

// In a map ordered by this, names that differ just in case are one key: README.TXT is found as
// readme.txt, and a second record spelled differently is a duplicate for Place.
bool TZipFile::NameLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    return Platform::CompareNoCase(a, b) < 0;
}

// ---- TZipFile ----

bool TZipFile::Open(const aPath& container, const std::wstring& mountPrefix)
{
    mEntryCount = 0;
    mMountPrefix = mountPrefix;
    aFSCore* core = aFSCore::GetInstance();
    if (!core)
        return false;
    // ForEachMatch resolves requested paths with the same false flag, so Match compares texts of
    // one form. This side is resolved once, when the container is mounted.
    mResolvedPrefix = core->ResolveAssigns(aPath(mountPrefix), false);

    FileHandlePtr handle;
    std::uint64_t size = 0;
    std::wstring problem; // why the directory was refused, for the fuzz and unit tests
    // Container offsets are held in 32 bits, so a file of 4 GiB or more is refused before its
    // directory is read.
    bool ok = aFileSys::OpenRead(container, handle, kOpenExisting, kAccessRead) && aFileSys::GetSize(handle, size) &&
              size <= std::numeric_limits<std::uint32_t>::max();
    ok = ok && ReadDirectory(static_cast<std::uint32_t>(size), FacadeReader(handle), problem);
    if (!ok) {
        // A container that cannot be read is not mounted, and nothing is logged.
        if (handle)
            aFileSys::Close(handle);
        mRoot.reset();
        return false;
    }
    mContainerPath = container;
    // The handle has to be stored before MapContainer runs, which takes the system file from it.
    // ReadDirectory has by then set mContainerSize, the size the mapping is compared with.
    mHandle = handle;
    MapContainer();
    return true;
}

// Mapping is optional. It needs a handle that belongs to a disk file; a container opened through
// another kind of plugin has none, and ReadAt then uses the handle. mFile is set last and stays
// null unless the mapping is usable, which is what GetMappedBytes tests first.
void TZipFile::MapContainer()
{
    mFile = nullptr;
    mMap.Unmap();
    const auto* system = dynamic_cast<const aFileSysWin32Plugin::Win32Handle*>(mHandle.get());
    if (!system || !mMap.Map(system->file))
        return;
    // A size other than the one the directory was read with: too large for 32-bit offsets, or changed.
    if (mMap.GetSize() != mContainerSize) {
        mMap.Unmap();
        return;
    }
    mFile = &system->file;
}

const std::uint8_t* TZipFile::GetMappedBytes() const
{
    if (!mFile)
        return nullptr;
    // A mapped page the file no longer holds would fault: a container cut short while mounted is read
    // through the file system instead, whose reads fail cleanly.
    std::uint64_t size = 0;
    return mFile->Size(size) && size >= mMap.GetSize() ? mMap.GetData() : nullptr;
}

// Tries the mapped bytes, then the held handle, and opens the container for this one read when
// there is no handle. The crc result covers just the bytes of this read, not the entry up to here,
// and is written when the read succeeds.
bool TZipFile::ReadAt(std::uint32_t offset, void* buffer, std::uint32_t count, std::uint32_t* crc) const
{
    if (const std::uint8_t* bytes = GetMappedBytes())
        return CopyFromBytes(bytes, mContainerSize, offset, buffer, count, crc);
    bool ok = false;
    if (mHandle) {
        ok = FacadeReader(mHandle)(offset, buffer, count);
    } else {
        FileHandlePtr handle;
        if (!aFileSys::OpenRead(mContainerPath, handle, kOpenExisting, kAccessRead))
            return false;
        ok = FacadeReader(handle)(offset, buffer, count);
        aFileSys::Close(handle);
    }
    if (ok && crc)
        *crc = Crc32(static_cast<const std::uint8_t*>(buffer), count);
    return ok;
}

// Checks the end record, loads the whole central directory and builds the tree from it. Each
// return of false leaves mRoot null and the entry count zero, with the reason in problem, so a
// half-built tree is not left behind.
bool TZipFile::ReadDirectory(std::uint32_t containerSize, const Reader& read, std::wstring& problem)
{
    mRoot.reset();
    mEntryCount = 0;
    mContainerSize = containerSize;
    if (containerSize < kEndRecordSize) {
        problem = L"shorter than an end record";
        return false;
    }
    std::uint8_t end[kEndRecordSize];
    // The end record is looked for in the last 22 bytes and nowhere else: in a container of 1000
    // bytes it must start at 978. An archive comment after the record would move it forward, and
    // such a container is refused.
    const std::uint32_t endOffset = containerSize - kEndRecordSize;
    if (!read(endOffset, end, kEndRecordSize) || Get32(end) != kEndSignature) {
        problem = L"no end record at the end of the file";
        return false;
    }
    const std::uint16_t count = Get16(end + 8);
    const std::uint32_t directorySize = Get32(end + 12);
    const std::uint32_t directoryOffset = Get32(end + 16);
    // This test and the next come before the directory buffer is allocated, so the buffer cannot
    // be larger than the container. The next one rests on the fixed part of a record: ten entries
    // need at least 460 bytes.
    if (static_cast<std::uint64_t>(directoryOffset) + directorySize > endOffset) {
        problem = L"the central directory lies outside the file";
        return false;
    }
    if (static_cast<std::uint64_t>(count) * kCentralRecordSize > directorySize) {
        problem = L"more entries than the central directory holds";
        return false;
    }
    std::vector<std::uint8_t> directory(directorySize);
    if (directorySize > 0 && !read(directoryOffset, directory.data(), directorySize)) {
        problem = L"the central directory cannot be read";
        return false;
    }

    mRoot = std::make_shared<TDirMap>();
    std::size_t nodes = 0;
    std::size_t at = 0;
    // Names passed over, logged only once the container is accepted: a refused one logs nothing.
    std::vector<std::wstring> unsafeNames;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The full length of a record is checked before at moves past it, so at does not exceed
        // the directory's size and these unsigned subtractions cannot wrap.
        if (directory.size() - at < kCentralRecordSize) {
            problem = L"a directory record runs past the central directory";
            mRoot.reset();
            return false;
        }
        const std::uint8_t* record = directory.data() + at;
        if (Get32(record) != kCentralSignature) {
            problem = L"a directory record has a wrong signature";
            mRoot.reset();
            return false;
        }
        const std::size_t nameLength = Get16(record + 28);
        // The name, the extra field and the comment follow the fixed part, and all three lengths
        // are needed to reach the next record. A name of 9, an extra field of 36 and no comment
        // put it 46 + 45 = 91 bytes further on.
        const std::size_t variable = nameLength + Get16(record + 30) + Get16(record + 32);
        if (directory.size() - at - kCentralRecordSize < variable) {
            problem = L"a directory record runs past the central directory";
            mRoot.reset();
            return false;
        }
        TZipContentData data;
        data.crc = Get32(record + 16);
        data.compressedSize = Get32(record + 20);
        data.uncompressedSize = Get32(record + 24);
        data.localHeaderOffset = Get32(record + 42);
        const std::string rawName(reinterpret_cast<const char*>(record + kCentralRecordSize), nameLength);
        const bool utf8Name = (Get16(record + 8) & kFlagUtf8Name) != 0;
        // Moved on before the name is judged, so the continue statements below go to the next
        // record.
        at += kCentralRecordSize + variable;

        const aPath name(Platform::ToWide(rawName, utf8Name ? Platform::kCodePageUtf8 : Platform::kCodePageAnsi));
        if (name.IsEmpty())
            continue;
        const bool isFolder = data.uncompressedSize == 0; // a folder record, or an empty file, is a folder
        // Every record is placed, also one whose header or data lies outside the container: it is found,
        // and fails when it is opened.
        const int last = name.GetLastIndex();
        // last is an index, so names of up to kMaxDepth components pass. A name that is too deep
        // or has a bad component costs just its own entry, while too many nodes refuse the whole
        // container.
        bool unsafe = last >= kMaxDepth;
        for (int c = 0; c <= last && !unsafe; ++c)
            unsafe = IsUnsafeComponent(name.GetComponent(c));
        if (unsafe) {
            unsafeNames.push_back(name.GetText(false));
            continue;
        }
        if (!Place(name, data, isFolder, nodes)) {
            problem = L"too many entries";
            mRoot.reset();
            return false;
        }
    }
    for (const std::wstring& unsafeName : unsafeNames)
        Log::LogError(L"Qorv::aFileSystem::TZipFile::ReadDirectory(). Entry " + Quoted(unsafeName) +
                      L" skipped: unsafe name.");
    // Counts the directory's records, including skipped names and duplicates, so it can differ
    // from the number of nodes in the tree.
    mEntryCount = count;
    return true;
}

// Walks the name down from the root, adding missing parents and finally the entry. The node count
// runs over the whole container and includes those parents: ui/icons/a.dds adds three nodes to an
// empty tree, and ui/icons/b.dds one more. False means the limit was passed.
bool TZipFile::Place(const aPath& name, const TZipContentData& data, bool isFolder, std::size_t& nodes)
{
    const int last = name.GetLastIndex();
    TDirMap* map = mRoot.get();
    for (int c = 0; c <= last; ++c) {
        const std::wstring component = name.GetComponent(c);
        auto found = map->find(component);
        if (found == map->end()) {
            if (++nodes > kMaxNodes)
                return false;
            TZipContentData entry;
            if (c == last) {
                entry = data;
                entry.isFolder = isFolder;
                entry.children.reset();
                map->emplace(component, entry);
                return true;
            }
            // A parent folder that has no record of its own.
            entry.isFolder = true;
            found = map->emplace(component, entry).first;
        } else if (c == last) {
            // A parent made for a deeper name counts as a first record too: when a/b.txt comes
            // before a record for a, the folder made for it stays and the later record's data is
            // dropped.
            return true; // the first record of a name wins
        }
        // A folder placed from its own record has no map yet; it gets one when the first name
        // below it arrives.
        if (!found->second.children)
            found->second.children = std::make_shared<TDirMap>();
        map = found->second.children.get();
    }
    return true;
}

// Splits a resolved path into the mount prefix and the rest. With the prefix data: the text
// data:ui\a.txt gives ui\a.txt, while text equal to the prefix gives an empty path, which
// IsDirExist takes as the mount point.
bool TZipFile::Match(const std::wstring& resolvedText, aPath& relative) const
{
    const std::size_t n = mResolvedPrefix.size();
    if (resolvedText.size() < n ||
        Platform::CompareNoCase(std::wstring_view(resolvedText).substr(0, n), mResolvedPrefix) != 0)
        return false;
    // The prefix must end at a component boundary ("data" does not match "database").
    if (n > 0 && resolvedText.size() > n) {
        const wchar_t lastOfPrefix = mResolvedPrefix.back();
        const wchar_t next = resolvedText[n];
        if (lastOfPrefix != L'\\' && lastOfPrefix != L'/' && lastOfPrefix != L':' && next != L'\\' &&
            next != L'/')
            return false;
    }
    relative = aPath(resolvedText.substr(n));
    return true;
}

// Returns a pointer into the tree, so it is good for as long as the container lives and its
// directory is not read again. An empty path gives null; with any other the loop ends at the last
// component or at the first one missing.
const TZipFile::TZipContentData* TZipFile::Lookup(const aPath& relative) const
{
    if (relative.IsEmpty() || !mRoot || mRoot->empty())
        return nullptr;
    const TDirMap* map = mRoot.get();
    const int last = relative.GetLastIndex();
    for (int c = 0;; ++c) {
        const auto found = map->find(relative.GetComponent(c));
        if (found == map->end())
            return nullptr;
        if (c == last)
            return &found->second;
        if (!found->second.children)
            return nullptr;
        map = found->second.children.get();
    }
}

// There are three outcomes: false when the container lacks the name, true with out.failed set when
// the entry is there but cannot be read, and true with usable data. OpenRead needs the difference
// to decide whether a later container may be asked.
bool TZipFile::OpenEntry(const aPath& relative, EntryData& out) const
{
    out = EntryData();
    const TZipContentData* entry = Lookup(relative);
    if (!entry)
        return false;
    // A folder opens as an empty entry; one that no record names has no local header to read.
    if (entry->isFolder)
        return true;
    std::wstring problem;
    const std::uint8_t* bytes = GetMappedBytes();
    const bool ok = ReadEntry(
        *entry, mContainerSize,
        [this, bytes](std::uint32_t offset, void* buffer, std::uint32_t count) {
            return bytes ? CopyFromBytes(bytes, mContainerSize, offset, buffer, count) : ReadAt(offset, buffer, count);
        },
        out, problem, bytes);
    if (!ok) {
        out = EntryData();
        out.failed = true;
        Log::LogError(L"Qorv::aFileSystem::TZipFile::ReadEntry(). Cannot read " + Quoted(relative.GetText(false)) +
                      L" from " + Quoted(mContainerPath.GetText(true)) + L": " + problem + L".");
    }
    return true;
}

// Finds the data through the local header and then treats the two methods differently. A stored
// entry returns just its offset and size, with out.data left null for later reads from the
// container. A deflated one returns its whole content, already checked against the recorded size
// and CRC-32.
bool TZipFile::ReadEntry(const TZipContentData& entry, std::uint32_t containerSize, const Reader& read,
                         EntryData& out, std::wstring& problem, const std::uint8_t* containerBytes)
{
    out = EntryData();
    std::uint8_t header[kLocalHeaderSize];
    if (static_cast<std::uint64_t>(entry.localHeaderOffset) + kLocalHeaderSize > containerSize ||
        !read(entry.localHeaderOffset, header, kLocalHeaderSize)) {
        problem = L"its local header lies outside the container";
        return false;
    }
    if (Get32(header) != kLocalSignature) {
        problem = L"its local header has a wrong signature";
        return false;
    }
    const std::uint16_t method = Get16(header + 8);
    // The name and extra lengths come from the local header, because its extra field may differ in
    // length from the central one. A header at 1000 with a name of 9 and an extra field of 28 puts
    // the data at 1067.
    const std::uint64_t dataOffset =
        static_cast<std::uint64_t>(entry.localHeaderOffset) + kLocalHeaderSize + Get16(header + 26) + Get16(header + 28);
    // The central directory's sizes are used: they were checked when the container was mounted, and the
    // local ones may be zero when a data descriptor follows the data.
    if (dataOffset + entry.compressedSize > containerSize) {
        problem = L"its data lies outside the container";
        return false;
    }
    // The test above keeps the offset within a 32-bit container size, so the cast loses nothing.
    out.dataOffset = static_cast<std::uint32_t>(dataOffset);
    if (method == kMethodStored) {
        if (entry.compressedSize != entry.uncompressedSize) {
            problem = L"a stored entry whose sizes differ";
            return false;
        }
        out.size = entry.uncompressedSize;
        return true;
    }
    if (method != kMethodDeflate) {
        problem = L"compression method " + std::to_wstring(method) + L" is not supported";
        return false;
    }
    // Runs before the output buffer is allocated, so a wrong size cannot ask for memory out of
    // proportion to the data. The added 1024 gives small entries room: 10 compressed bytes may
    // claim up to 11344.
    if (entry.uncompressedSize > static_cast<std::uint64_t>(entry.compressedSize) * kMaxDeflateRatio + 1024) {
        problem = L"its uncompressed size cannot come from its compressed size";
        return false;
    }

    // The deflated bytes: in place when the container is in memory, else read into a buffer of their own.
    std::unique_ptr<std::uint8_t[]> compressed;
    const std::uint8_t* input = containerBytes ? containerBytes + out.dataOffset : nullptr;
    if (!input) {
        compressed.reset(new (std::nothrow) std::uint8_t[std::max<std::uint32_t>(entry.compressedSize, 1)]);
        if (!compressed || !read(out.dataOffset, compressed.get(), entry.compressedSize)) {
            problem = L"its data cannot be read";
            return false;
        }
        input = compressed.get();
    }
    std::shared_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[std::max<std::uint32_t>(entry.uncompressedSize, 1)]);
    if (!data) {
        problem = L"out of memory";
        return false;
    }
    z_stream stream{};
    // Negative window bits make zlib expect raw deflate data, which is how zip holds it. There is
    // no zlib header or checksum around it, hence the separate CRC-32 test below.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        problem = L"the inflater does not start";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(input); // zlib reads next_in only
    stream.avail_in = entry.compressedSize;
    stream.next_out = data.get();
    stream.avail_out = entry.uncompressedSize;
    // The output space is exactly the recorded size and one call must finish the stream. Data that
    // would inflate further cannot reach Z_STREAM_END, and a stream that ends early shows in the
    // produced count.
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != entry.uncompressedSize) {
        problem = result == Z_STREAM_END ? L"it inflates to fewer bytes than recorded"
                  : result == Z_BUF_ERROR ? L"it inflates to more bytes than recorded"
                                          : L"its deflated data is corrupt";
        return false;
    }
    if (Crc32(data.get(), entry.uncompressedSize) != entry.crc) {
        problem = L"CRC-32 mismatch";
        return false;
    }
    out.size = entry.uncompressedSize;
    out.data = std::move(data);
    return true;
}

// Lists the direct children of one folder, without going deeper, and adds to what the caller's
// list holds. A name found in two containers under the same mount appears once among the paths,
// but twice among the infos when the sizes differ.
void TZipFile::Search(const aPath& relativeFolder, const std::wstring& masks, bool folders, bool fullPaths,
                      PathList* paths, FileInfoList* infos) const
{
    if (!mRoot)
        return;
    const TDirMap* map = mRoot.get();
    for (int c = 0; c <= relativeFolder.GetLastIndex(); ++c) {
        const auto found = map->find(relativeFolder.GetComponent(c));
        if (found == map->end() || !found->second.children)
            return;
        map = found->second.children.get();
    }
    boost::wregex pattern;
    try {
        pattern = MaskToRegex(masks);
    } catch (const std::exception&) {
        Log::LogError(L"Qorv::aFileSystem::TZipFile::Search(). Bad mask " + Quoted(masks) + L".");
        return;
    }
    std::optional<UniquePaths> uniquePaths;
    if (paths)
        uniquePaths.emplace(*paths);
    std::optional<UniqueInfos> uniqueInfos;
    if (infos)
        uniqueInfos.emplace(*infos);
    for (const auto& [name, entry] : *map) {
        // The pattern has to match the whole component name, not a part of it.
        if (entry.isFolder != folders || !boost::regex_match(name, pattern))
            continue;
        aPath path;
        if (fullPaths) {
            path = aPath(mMountPrefix);
            path.Append(relativeFolder);
            path.Append(name);
        } else {
            path = aPath(name);
        }
        if (uniquePaths)
            uniquePaths->Add(path);
        if (uniqueInfos) {
            FileInfo info;
            info.path = std::move(path);
            info.attributes = kAttrArchive | kAttrReadOnly;
            info.size = entry.uncompressedSize;
            uniqueInfos->Add(std::move(info));
        }
    }
}

// ---- MemUnZip ----

aFileSysZipPlugin::MemUnZip::MemUnZip(int ownerType, std::shared_ptr<const TZipFile> container,
                                      const TZipFile::TZipContentData& entry, TZipFile::EntryData data)
    : FileHandle(ownerType), mSize(data.size), mContainer(std::move(container)), mDataOffset(data.dataOffset),
      mData(std::move(data.data)), mCrc(entry.crc)
{
}

// Reads at most up to the entry's end and moves the position on just when it succeeds. Asking for
// zero bytes or starting at the end gives false, so callers see the end of the entry as a failed
// read.
bool aFileSysZipPlugin::MemUnZip::Read(void* buffer, std::uint32_t count, std::uint32_t& position) const
{
    if (!buffer || position >= mSize)
        return false;
    count = std::min(count, mSize - position);
    if (count == 0)
        return false;
    if (mData) {
        std::memcpy(buffer, mData.get() + position, count);
        position += count;
        return true;
    }
    // A stored entry is checked as its last byte is read, however it was read: the CRC-32 runs along
    // reads in order, and a read that ends the entry after reads out of order takes it from the container.
    const std::uint32_t end = position + count;
    std::uint32_t crc = 0;
    // mChecked tells how far from the start the running CRC-32 reaches. After bytes 0 to 39 it is
    // 40, and a read starting at 40 extends it. A read of bytes 20 to 59 overlaps instead: the
    // first 20 are skipped, the other 20 are added, and mChecked becomes 60.
    const bool extends = position == mChecked;
    if (!mContainer->ReadAt(mDataOffset + position, buffer, count, extends ? &crc : nullptr))
        return false;
    if (extends) {
        // ReadAt gives the checksum of this piece alone. crc32_combine joins it to that of the
        // bytes before, using the piece's length, without going over the data again.
        mRunningCrc = static_cast<std::uint32_t>(crc32_combine(mRunningCrc, crc, count));
        mChecked = end;
    } else if (position < mChecked && end > mChecked) {
        const std::uint32_t skip = mChecked - position;
        mRunningCrc = static_cast<std::uint32_t>(
            crc32_z(mRunningCrc, static_cast<const std::uint8_t*>(buffer) + skip, end - mChecked));
        mChecked = end;
    }
    // The comparison happens on a read that reaches the last byte. When it fails, the buffer has
    // been filled but the position is left where it was.
    if (end == mSize && !EntryCrcMatches()) {
        Log::LogError(L"Qorv::aFileSystem::aFileSysZipPlugin::Read(). CRC-32 mismatch in a stored entry of " +
                      Quoted(mContainer->GetContainerPath().GetText(true)) + L".");
        return false;
    }
    position = end;
    return true;
}

bool aFileSysZipPlugin::MemUnZip::EntryCrcMatches() const
{
    if (mChecked < mSize) {
        // Bytes were skipped: checksum the whole entry from the container, piece by piece.
        constexpr std::uint32_t kPiece = 64 * 1024;
        std::unique_ptr<std::uint8_t[]> piece(new (std::nothrow) std::uint8_t[kPiece]);
        if (!piece)
            return false;
        // Zero is the CRC-32 of no data, so the first combine yields the first piece's own
        // checksum.
        std::uint32_t sum = 0;
        for (std::uint32_t done = 0; done < mSize;) {
            const std::uint32_t n = std::min(kPiece, mSize - done);
            std::uint32_t crc = 0;
            if (!mContainer->ReadAt(mDataOffset + done, piece.get(), n, &crc))
                return false;
            sum = static_cast<std::uint32_t>(crc32_combine(sum, crc, n));
            done += n;
        }
        // Storing the result with mChecked at the end lets later reads of the last byte compare at
        // once instead of going through the entry again.
        mRunningCrc = sum;
        mChecked = mSize;
    }
    return mRunningCrc == mCrc;
}

// ---- aFileSysZipPlugin ----

std::shared_ptr<aFileSysPlugin> CreateZipPlugin()
{
    return std::make_shared<aFileSysZipPlugin>();
}

// Calls visit for the containers whose prefix matches, in the order they were mounted, until one
// returns true. A visitor's true therefore means that the search is over, which is not the same as
// success; a visitor that returns false sees all the matches.
bool aFileSysZipPlugin::ForEachMatch(
    const aPath& path, const std::function<bool(const std::shared_ptr<TZipFile>&, const aPath&)>& visit) const
{
    aFSCore* core = aFSCore::GetInstance();
    if (!core || mContainers.empty())
        return false;
    const std::wstring resolved = core->ResolveAssigns(path, false);
    for (const auto& container : mContainers) {
        aPath relative;
        if (container->Match(resolved, relative) && visit(container, relative))
            return true;
    }
    return false;
}

bool aFileSysZipPlugin::OpenRead(const aPath& path, FileHandlePtr& handle, int, std::uint32_t)
{
    handle.reset();
    // An entry that was found but could not be read also ends the walk with true. The handle is
    // still null then, and testing it after the call turns the result into a failure.
    return ForEachMatch(path, [&](const std::shared_ptr<TZipFile>& container, const aPath& relative) {
        TZipFile::EntryData data;
        if (!container->OpenEntry(relative, data))
            return false;
        if (data.failed)
            return true; // found but unreadable (logged): the open fails, and no later container is asked
        // This cannot be null, as OpenEntry has just found the same path in the same tree. The new
        // handle takes a share of the container, which a stored entry needs for its later reads.
        const TZipFile::TZipContentData* entry = container->Lookup(relative);
        handle = std::make_shared<MemUnZip>(GetType(), container, *entry, std::move(data));
        return true;
    }) && handle;
}

bool aFileSysZipPlugin::Close(FileHandlePtr& handle)
{
    if (!handle || !handle->IsOwnedBy(GetType()))
        return false;
    handle.reset();
    return true;
}

// The ownership test comes before the cast: a handle of another plugin type is not a MemUnZip, and
// reading it as one would be undefined. Read does the same.
bool aFileSysZipPlugin::GetSize(const FileHandlePtr& handle, std::uint64_t& size)
{
    if (!handle || !handle->IsOwnedBy(GetType())) {
        size = 0;
        return false;
    }
    size = static_cast<const MemUnZip&>(*handle).GetSize();
    return true;
}

bool aFileSysZipPlugin::Read(const FileHandlePtr& handle, void* buffer, std::uint32_t count, std::uint32_t& position)
{
    if (!handle || !handle->IsOwnedBy(GetType()))
        return false;
    return static_cast<const MemUnZip&>(*handle).Read(buffer, count, position);
}

bool aFileSysZipPlugin::IsFileExist(const aPath& path)
{
    return ForEachMatch(path, [](const std::shared_ptr<TZipFile>& container, const aPath& relative) {
        // Folder nodes count as well. ReadDirectory marks an empty file as a folder, so a test of
        // isFolder here would hide such files.
        return container->Lookup(relative) != nullptr;
    });
}

bool aFileSysZipPlugin::IsDirExist(const aPath& path)
{
    return ForEachMatch(path, [](const std::shared_ptr<TZipFile>& container, const aPath& relative) {
        if (relative.IsEmpty())
            return true; // the mount point itself
        const auto* entry = container->Lookup(relative);
        return entry && entry->isFolder;
    });
}

// The visitor returns false so that each matching container adds its results. The method reports
// true even when nothing was found.
bool aFileSysZipPlugin::Search(const aPath& folder, const std::wstring& masks, bool folders, bool fullPaths,
                               PathList* paths, FileInfoList* infos) const
{
    ForEachMatch(folder, [&](const std::shared_ptr<TZipFile>& container, const aPath& relative) {
        container->Search(relative, masks, folders, fullPaths, paths, infos);
        return false;
    });
    return true;
}

bool aFileSysZipPlugin::FindFiles(const aPath& folder, PathList& files, const std::wstring& masks, bool fullPaths)
{
    if (folder.IsEmpty() || masks.empty() || mContainers.empty())
        return false;
    return Search(folder, masks, false, fullPaths, &files, nullptr);
}

bool aFileSysZipPlugin::FindFilesInfo(const aPath& folder, FileInfoList& files, const std::wstring& masks,
                                      bool fullPaths)
{
    if (folder.IsEmpty() || masks.empty() || mContainers.empty())
        return false;
    return Search(folder, masks, false, fullPaths, nullptr, &files);
}

bool aFileSysZipPlugin::FindFolders(const aPath& folder, PathList& folders, const std::wstring& masks,
                                    bool fullPaths)
{
    if (folder.IsEmpty())
        return false;
    return Search(folder, masks, true, fullPaths, &folders, nullptr);
}

bool aFileSysZipPlugin::CopyFile(const aPath& source, const aPath& destination, bool)
{
    FileHandlePtr handle;
    if (!OpenRead(source, handle, kOpenExisting, kAccessRead))
        return false;
    const auto& entry = static_cast<const MemUnZip&>(*handle);
    const std::uint32_t size = entry.GetSize();
    if (size == 0)
        return true;
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[size]);
    std::uint32_t position = 0;
    // Taking the entry in one read reaches its last byte, so a stored entry is checked here; a
    // deflated one was checked when it was opened. The destination is thus written after the data
    // has passed its CRC-32 test.
    if (!bytes || !entry.Read(bytes.get(), size, position) || position != size)
        return false;
    return aFileSys::WriteWholeFile(destination, bytes.get(), size);
}

bool aFileSysZipPlugin::AddContainer(const std::wstring& prefix, const aPath& source)
{
    // A folder is not a container (the virtual-folder plugin mounts folders).
    if (source.IsEmpty() || aFileSys::IsDirExist(source))
        return false;
    auto container = std::make_shared<TZipFile>();
    if (!container->Open(source, prefix))
        return false;
    // Added at the end and after a successful Open, so when several containers hold the same path,
    // the one mounted first answers.
    mContainers.push_back(container);
    Log::LogMessage(L"Add resource container " + Quoted(source.GetText(true)) + L" - " +
                    std::to_wstring(container->GetEntryCount()) + L" files.");
    return true;
}

} // namespace Qorv::aFileSystem
