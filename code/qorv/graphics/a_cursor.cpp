/*
 * Turns the bytes of a cursor file into a platform cursor and pairs it with a standard system
 * cursor that stands in when decoding fails. Load passes the bytes to DecodeCursorFile, which
 * sends RIFF "ACON" data to DecodeAni and the rest to DecodeIconFile; DecodeAni calls
 * DecodeIconFile again for its "icon" chunks, and that hands a picture to the PNG decoder or to
 * DecodeDib. A decoder reports bad input by returning false. Load fills a new HandleHolder and
 * puts it in place last, so whoever kept the earlier holder keeps the earlier cursors.
 */
#include "qorv/graphics/a_cursor.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"

#include "platform/display/image_codec.h"
#include "platform/system/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Qorv {

namespace {

// The kind's creator: a default cursor.
std::unique_ptr<aResource> CreateCursorResource()
{
    return std::make_unique<aCursor>();
}

// The call matters more than the value: it hands over the creator during static initialisation.
const bool gRegistered = RegisterResourceKind(ResKind::Cursor, CreateCursorResource);

struct SystemName {
    const wchar_t* name;
    int id;
};
// Every name must start with "IDC_", because BuiltInCursor cuts off the first four characters to
// compare the short form.
constexpr SystemName kSystemNames[] = {
    {L"IDC_APPSTARTING", Platform::IDC_APPSTARTING}, {L"IDC_ARROW", Platform::IDC_ARROW},
    {L"IDC_CROSS", Platform::IDC_CROSS},             {L"IDC_HAND", Platform::IDC_HAND},
    {L"IDC_HELP", Platform::IDC_HELP},               {L"IDC_IBEAM", Platform::IDC_IBEAM},
    {L"IDC_ICON", Platform::IDC_ICON},               {L"IDC_NO", Platform::IDC_NO},
    {L"IDC_SIZE", Platform::IDC_SIZE},               {L"IDC_SIZEALL", Platform::IDC_SIZEALL},
    {L"IDC_SIZENESW", Platform::IDC_SIZENESW},       {L"IDC_SIZENS", Platform::IDC_SIZENS},
    {L"IDC_SIZENWSE", Platform::IDC_SIZENWSE},       {L"IDC_SIZEWE", Platform::IDC_SIZEWE},
    {L"IDC_UPARROW", Platform::IDC_UPARROW},         {L"IDC_WAIT", Platform::IDC_WAIT},
};

// System cursors live for the whole process: shared without ownership.
std::shared_ptr<const Platform::Cursor> SystemHandle(int idc)
{
    const Platform::Cursor* cursor = Platform::SystemCursor(idc);
    // The empty deleter lets the last shared_ptr go without freeing a cursor that this code does
    // not own.
    return cursor ? std::shared_ptr<const Platform::Cursor>(cursor, [](const Platform::Cursor*) {}) : nullptr;
}

// Assembled byte by byte, low byte first, so neither alignment nor the host's byte order matters:
// 0x34 0x12 gives 0x1234.
uint32_t U16(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}
uint32_t U32(const uint8_t* p)
{
    return U16(p) | (U16(p + 2) << 16);
}

// Bounds both sides of a picture, and so the pixel buffer, to 256 x 256 = 65536 entries.
constexpr uint32_t kMaxCursorSide = 256;

// One device-independent bitmap of an icon entry: colour rows then the AND mask, both bottom-up.
bool DecodeDib(const uint8_t* d, std::size_t size, Platform::CursorFrame& frame)
{
    // The fixed header fields read below end at byte 36, inside these 40 bytes.
    if (size < 40) return false;
    const uint32_t header = U32(d);
    const int32_t width = int32_t(U32(d + 4));
    const int32_t doubleHeight = int32_t(U32(d + 8));
    const uint32_t bpp = U16(d + 14);
    const uint32_t compression = U32(d + 16);
    uint32_t colours = U32(d + 32);
    // A negative height would mean rows stored top-down; it is refused, since the loops below
    // count rows from the bottom.
    if (header < 40 || header > size || compression != 0 || width <= 0 || doubleHeight <= 0) return false;
    // The stored height counts the colour rows and the mask rows together, so 64 means a picture
    // 32 high.
    const uint32_t w = uint32_t(width), h = uint32_t(doubleHeight) / 2;
    if (w > kMaxCursorSide || h == 0 || h > kMaxCursorSide) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // A count of zero means a full palette, 16 entries at 4 bits; a count too large for the depth
    // is cut to the same size.
    if (bpp <= 8 && (colours == 0 || colours > (1u << bpp))) colours = 1u << bpp;
    if (bpp > 8) colours = 0;
    const std::size_t paletteAt = header;
    const std::size_t xorAt = paletteAt + std::size_t(colours) * 4;
    // Rows are padded to 4 bytes. At width 17 and 4 bits, 68 bits take 12 bytes; the mask row of
    // 17 bits takes 4.
    const std::size_t xorStride = (std::size_t(w) * bpp + 31) / 32 * 4;
    const std::size_t andAt = xorAt + xorStride * h;
    const std::size_t andStride = (std::size_t(w) + 31) / 32 * 4;
    // The colour rows must fit completely, but a missing or cut-off mask is tolerated and makes
    // the picture opaque.
    if (andAt > size) return false;
    const bool haveMask = andAt + andStride * h <= size;

    frame.width = w;
    frame.height = h;
    frame.argb.assign(std::size_t(w) * h, 0);
    bool anyAlpha = false;
    for (uint32_t row = 0; row < h; ++row) {
        const uint8_t* src = d + xorAt + xorStride * (h - 1 - row);
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t p = 0;
            if (bpp == 32) {
                p = U32(src + x * 4);
                anyAlpha = anyAlpha || (p >> 24) != 0;
            } else if (bpp == 24) {
                p = 0xFF000000u | U16(src + x * 3) | (uint32_t(src[x * 3 + 2]) << 16);
            } else {
                const uint32_t bit = x * bpp;
                // The leftmost pixel sits in the high bits. At 4 bits, x = 1 gives bit 4 and a
                // shift of 0, which is the low half of the first byte.
                const uint32_t index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index beyond a short palette keeps p at 0, which the mask pass turns into
                // opaque black unless the mask hides it.
                if (index < colours) p = 0xFF000000u | (U32(d + paletteAt + index * 4) & 0xFFFFFFu);
            }
            frame.argb[std::size_t(row) * w + x] = p;
        }
    }
    // Real alpha takes precedence over the mask. If all alpha bytes are zero, the picture would be
    // invisible, so the mask decides instead.
    if (bpp == 32 && anyAlpha) return true;
    for (uint32_t row = 0; row < h; ++row) {
        const uint8_t* mask = haveMask ? d + andAt + andStride * (h - 1 - row) : nullptr;
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t& p = frame.argb[std::size_t(row) * w + x];
            const bool transparent = mask && ((mask[x / 8] >> (7 - x % 8)) & 1);
            p = transparent ? 0 : (p | 0xFF000000u);
        }
    }
    return true;
}

// The first picture of a ".cur" or ".ico" file, with the cursor's hotspot.
bool DecodeIconFile(const uint8_t* d, std::size_t size, Platform::CursorFrame& frame, int32_t& hotX, int32_t& hotY)
{
    // 22 bytes are the 6-byte directory header plus one 16-byte entry; type 1 is an icon and type
    // 2 a cursor.
    if (size < 22 || U16(d) != 0 || (U16(d + 2) != 1 && U16(d + 2) != 2) || U16(d + 4) == 0) return false;
    const uint8_t* entry = d + 6;
    const bool isCursor = U16(d + 2) == 2;
    const uint32_t bytes = U32(entry + 8), offset = U32(entry + 12);
    // Checking the offset first keeps the subtraction from wrapping, and comparing this way avoids
    // a 32-bit overflow of offset + bytes.
    if (offset > size || bytes > size - offset) return false;
    // In an icon these two fields hold colour planes and bit depth, so they count as a hotspot for
    // cursors alone.
    hotX = isCursor ? int32_t(U16(entry + 4)) : 0;
    hotY = isCursor ? int32_t(U16(entry + 6)) : 0;
    const uint8_t* image = d + offset;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes >= 8 && std::memcmp(image, kPng, 8) == 0) {
        Platform::DecodedImage decoded;
        std::string reason;
        if (!Platform::DecodeImage(image, bytes, decoded, reason) || decoded.width > kMaxCursorSide ||
            decoded.height > kMaxCursorSide)
            return false;
        frame.width = decoded.width;
        frame.height = decoded.height;
        frame.argb.assign(decoded.pixels.begin(), decoded.pixels.end());
        return true;
    }
    return DecodeDib(image, bytes, frame);
}

// Walks the chunks of a RIFF "ACON" body.
bool DecodeAni(const uint8_t* d, std::size_t size, Platform::CursorImage& out)
{
    uint32_t steps = 0, displayRate = 0;
    std::vector<uint32_t> rates, sequence;
    bool haveHeader = false, haveHotspot = false;
    // Skips "RIFF", the size field and "ACON", 4 bytes each.
    std::size_t at = 12;
    // The declared size leaves out the first 8 bytes; the smaller of it and the real size ends the
    // walk.
    const std::size_t end = std::min<std::size_t>(size, std::size_t(U32(d + 4)) + 8);
    auto readList = [](const uint8_t* p, uint32_t count) {
        std::vector<uint32_t> values(count);
        for (uint32_t i = 0; i < count; ++i) values[i] = U32(p + i * 4);
        return values;
    };
    while (at + 8 <= end) {
        const uint8_t* id = d + at;
        const uint32_t length = U32(d + at + 4);
        const std::size_t body = at + 8;
        if (length > end - body) return false;
        if (std::memcmp(id, "anih", 4) == 0 && length >= 36) {
            steps = U32(d + body + 8);
            displayRate = U32(d + body + 28);
            haveHeader = true;
        } else if (std::memcmp(id, "rate", 4) == 0) {
            rates = readList(d + body, length / 4);
        } else if (std::memcmp(id, "seq ", 4) == 0) {
            sequence = readList(d + body, length / 4);
        } else if (std::memcmp(id, "LIST", 4) == 0 && length >= 4 && std::memcmp(d + body, "fram", 4) == 0) {
            std::size_t sub = body + 4;
            const std::size_t listEnd = body + length;
            while (sub + 8 <= listEnd) {
                const uint32_t subLength = U32(d + sub + 4);
                if (subLength > listEnd - sub - 8) return false;
                if (std::memcmp(d + sub, "icon", 4) == 0) {
                    Platform::CursorFrame frame;
                    int32_t hx = 0, hy = 0;
                    if (!DecodeIconFile(d + sub + 8, subLength, frame, hx, hy)) return false;
                    // The first frame's hotspot serves the whole animation.
                    if (!haveHotspot) {
                        out.hotX = hx;
                        out.hotY = hy;
                        haveHotspot = true;
                    }
                    out.frames.push_back(std::move(frame));
                }
                // Chunks are padded to an even length: 5 bytes of data advance by 8 + 5 + 1 = 14.
                sub += 8 + subLength + (subLength & 1);
            }
        }
        at = body + length + (length & 1);
    }
    // Chunks may come in any order, so checks between them wait until the walk is over.
    if (!haveHeader || out.frames.empty()) return false;
    if (steps == 0) steps = uint32_t(out.frames.size());
    // Limits the rate list that may be allocated on the next line.
    if (steps > 100000) return false;
    // A rate list that does not fit the step count is dropped, and all steps get the header's
    // rate.
    if (rates.size() != steps) rates.assign(steps, displayRate);
    // A sequence needs one entry per step, naming an existing frame: 0 1 2 1 needs 4 steps and at
    // least 3 frames. Without one, frames play in order and the counts must agree.
    if (!sequence.empty() && sequence.size() != steps) return false;
    for (uint32_t frame : sequence)
        if (frame >= out.frames.size()) return false;
    if (sequence.empty() && steps != out.frames.size()) return false;
    out.rates = std::move(rates);
    out.sequence = std::move(sequence);
    return true;
}

} // namespace

aCursor::aCursor() : mHolder(std::make_shared<HandleHolder>()) {}

aCursor::aCursor(std::shared_ptr<const Platform::Cursor> handle) : mHolder(std::make_shared<HandleHolder>())
{
    // Copy first, then move: the other order would leave cursor empty.
    mHolder->cursor = handle;
    mHolder->analog = std::move(handle);
}

uint32_t aCursor::GetAvgCreationSpeed(const std::wstring& extension) const
{
    if (extension == L"cur") return 5;
    if (extension == L"ani") return 10;
    return aResource::GetAvgCreationSpeed(extension);
}

int aCursor::SystemCursorId(const std::wstring& name)
{
    for (const SystemName& s : kSystemNames)
        if (name == s.name) return s.id;
    return Platform::IDC_ARROW;
}

std::shared_ptr<const Platform::Cursor> aCursor::BuiltInCursor(const std::wstring& name)
{
    constexpr std::wstring_view kPrefix = L"IDC_";
    for (const SystemName& s : kSystemNames) {
        const std::wstring_view full = s.name;
        if (Platform::CompareNoCase(name, full) == 0 || Platform::CompareNoCase(name, full.substr(kPrefix.size())) == 0)
            return SystemHandle(s.id);
    }
    return nullptr;
}

bool aCursor::DecodeCursorFile(const uint8_t* data, std::size_t size, Platform::CursorImage& out)
{
    // DecodeAni appends frames, so old ones must go first. After a false return the contents may
    // be partial.
    out = Platform::CursorImage{};
    if (!data) return false;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "ACON", 4) == 0)
        return DecodeAni(data, size, out);
    Platform::CursorFrame frame;
    if (!DecodeIconFile(data, size, frame, out.hotX, out.hotY)) return false;
    out.frames.push_back(std::move(frame));
    return true;
}

bool aCursor::Load(aFileSystem::aMemFile& data, const std::wstring&, const aResPropertyList* properties,
                   const std::wstring*)
{
    const std::wstring pathText = aFileSystem::aFileSys::ShownPath(data.GetPath());

    // The file is decoded from memory: no temporary copy is needed, also for files inside containers.
    auto holder = std::make_shared<HandleHolder>();
    Platform::CursorImage image;
    if (DecodeCursorFile(data.GetData(), data.GetSize(), image))
        holder->cursor = Platform::Cursor::FromImage(std::move(image));

    // The first "SystemAnalog" property wins; without one the analog is the arrow.
    int analog = Platform::IDC_ARROW;
    if (properties)
        for (const auto& [name, value] : *properties)
            if (name == L"SystemAnalog") {
                analog = SystemCursorId(value);
                break;
            }
    holder->analog = SystemHandle(analog);

    // Covers failed decoding as well as a null result from FromImage. Both getters then return the
    // same cursor.
    if (!holder->cursor) {
        holder->cursor = holder->analog;
        Log::LogError(Platform::FormatW(L"Couldn't load the cuursor: %s. Will be used the system default one.",
                                        pathText.c_str()));
    }
    mHolder = std::move(holder);
    return true;
}

} // namespace Qorv
