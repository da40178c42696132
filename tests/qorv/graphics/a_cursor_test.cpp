/*
 * Tests cursor loading, from raw .cur and .ani bytes up to the cursor the graph server shows. The
 * helpers at the top build the files byte by byte: MakeCur writes one bitmap, and MakeAni wraps
 * such files as frames through Chunk. The first tests feed these bytes straight to the decoder and
 * compare pixels, hotspot, rates and sequence. The next ones go through aCursor::Load, with its
 * fallback to a system cursor and its shared handle. The CursorServer tests need MakeServers
 * first, then set cursors by name and compare handle pointers.
 */
#include "qorv/graphics/a_cursor.h"

#include "qorv/gfx/image_fixtures.h"
#include "support/engine/headless_engine.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "support/capture_log.h"

#include "platform/system/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using QorvTest::Bytes;
using QorvTest::PutLE16;
using QorvTest::PutLE32;

// A ".cur" file of one w × h bitmap: `bpp` 24 or 32 colour rows (ARGB, top row first) and an AND mask
// whose set bits (transparent) are where `clear` holds.
Bytes MakeCur(uint32_t w, uint32_t h, uint32_t bpp, const std::vector<uint32_t>& argb, const std::vector<bool>& clear,
              uint16_t hotX, uint16_t hotY)
{
    // The DIB comes first because the directory entry further down needs its size.
    Bytes dib;
    PutLE32(dib, 40);
    PutLE32(dib, w);
    // An icon or cursor DIB states twice its real height, since the colour rows and the mask rows
    // are counted together.
    PutLE32(dib, h * 2);
    PutLE16(dib, 1);
    PutLE16(dib, bpp);
    for (int i = 0; i < 6; ++i) PutLE32(dib, 0);
    // Rows are padded to 4 bytes. A 4-pixel row at 24 bits is 96 bits, giving 12 bytes; 5 pixels
    // would be 120 bits and round up to 16.
    const uint32_t stride = (w * bpp + 31) / 32 * 4;
    // DIB rows are stored bottom-up while argb is top-down, so y counts from h - 1 to 0. Testing
    // y-- > 0 ends the loop without the unsigned counter wrapping inside it.
    for (uint32_t y = h; y-- > 0;) {
        Bytes row;
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = argb[y * w + x];
            row.push_back(uint8_t(p));
            row.push_back(uint8_t(p >> 8));
            row.push_back(uint8_t(p >> 16));
            if (bpp == 32) row.push_back(uint8_t(p >> 24));
        }
        row.resize(stride, 0);
        dib.insert(dib.end(), row.begin(), row.end());
    }
    // The mask has one bit per pixel, also padded to 4 bytes, so a width of 4 still takes 4 bytes
    // a row. The highest bit of a byte is its leftmost pixel.
    const uint32_t maskStride = (w + 31) / 32 * 4;
    for (uint32_t y = h; y-- > 0;) {
        Bytes row(maskStride, 0);
        for (uint32_t x = 0; x < w; ++x)
            if (clear[y * w + x]) row[x / 8] |= uint8_t(0x80 >> (x % 8));
        dib.insert(dib.end(), row.begin(), row.end());
    }
    Bytes cur;
    PutLE16(cur, 0);
    PutLE16(cur, 2);
    PutLE16(cur, 1);
    // The directory stores width and height in one byte each, so sizes above 255 don't fit here.
    cur.push_back(uint8_t(w));
    cur.push_back(uint8_t(h));
    cur.push_back(0);
    cur.push_back(0);
    PutLE16(cur, hotX);
    PutLE16(cur, hotY);
    PutLE32(cur, uint32_t(dib.size()));
    // The bitmap starts right after the 6-byte header and one 16-byte entry, at offset 22.
    PutLE32(cur, 22);
    cur.insert(cur.end(), dib.begin(), dib.end());
    return cur;
}

// Appends one RIFF chunk: four id characters, the body size, then the body. An odd body gets a
// padding byte that its size field doesn't count, which keeps the next chunk on an even offset.
// The id must have at least four characters, hence the space in "seq ".
void Chunk(Bytes& out, const char* id, const Bytes& body)
{
    out.insert(out.end(), id, id + 4);
    PutLE32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

// Builds a RIFF file of type ACON. An empty rates or seq leaves that chunk out. With a sequence,
// the step count is its length and the flags are 3 instead of 1, so two frames played as 0, 1, 0
// make three steps. The 6 is the header's default rate.
Bytes MakeAni(const std::vector<Bytes>& frames, const std::vector<uint32_t>& rates, const std::vector<uint32_t>& seq)
{
    Bytes anih;
    const uint32_t steps = uint32_t(seq.empty() ? frames.size() : seq.size());
    for (uint32_t v : {36u, uint32_t(frames.size()), steps, 0u, 0u, 0u, 0u, 6u, seq.empty() ? 1u : 3u}) PutLE32(anih, v);
    Bytes list{'f', 'r', 'a', 'm'};
    for (const Bytes& f : frames) Chunk(list, "icon", f);
    Bytes body{'A', 'C', 'O', 'N'};
    Chunk(body, "anih", anih);
    if (!rates.empty()) {
        Bytes r;
        for (uint32_t v : rates) PutLE32(r, v);
        Chunk(body, "rate", r);
    }
    if (!seq.empty()) {
        Bytes s;
        for (uint32_t v : seq) PutLE32(s, v);
        Chunk(body, "seq ", s);
    }
    Chunk(body, "LIST", list);
    Bytes riff{'R', 'I', 'F', 'F'};
    PutLE32(riff, uint32_t(body.size()));
    riff.insert(riff.end(), body.begin(), body.end());
    return riff;
}

const std::vector<uint32_t> kColours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                        0xFF102030, 0xFF405060, 0xFF708090, 0xFF000000};
// Pixels 1 and 7 are masked out, one in each row, so a flipped row order or bit order shows up in
// the comparison.
const std::vector<bool> kClear = {false, true, false, false, false, false, false, true};

TEST(Cursor, CurFilesDecodeWithMaskOrAlphaAndHotspot)
{
    Qorv::Platform::CursorImage image;
    ASSERT_TRUE(Qorv::aCursor::DecodeCursorFile(MakeCur(4, 2, 24, kColours, kClear, 3, 1).data(),
                                                MakeCur(4, 2, 24, kColours, kClear, 3, 1).size(), image));
    ASSERT_EQ(image.frames.size(), 1u);
    EXPECT_EQ(image.hotX, 3);
    EXPECT_EQ(image.hotY, 1);
    const Qorv::Platform::CursorFrame& f = image.frames[0];
    ASSERT_EQ(f.width, 4u);
    ASSERT_EQ(f.height, 2u);
    // A masked pixel must come out as 0 in full, not as its colour with zero alpha.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(f.argb[i], kClear[i] ? 0u : kColours[i]) << i;

    // 32-bit pixels with alpha keep their alpha; the mask plays no part.
    std::vector<uint32_t> alpha = kColours;
    alpha[2] = 0x80123456;
    const Bytes cur32 = MakeCur(4, 2, 32, alpha, kClear, 0, 0);
    ASSERT_TRUE(Qorv::aCursor::DecodeCursorFile(cur32.data(), cur32.size(), image));
    EXPECT_EQ(image.frames[0].argb[2], 0x80123456u);
    EXPECT_EQ(image.frames[0].argb[1], kColours[1]);
}

TEST(Cursor, AniFilesGiveFramesRatesAndSequence)
{
    const Bytes a = MakeCur(4, 2, 24, kColours, kClear, 1, 1);
    std::vector<uint32_t> other(8, 0xFF00FFFF);
    const Bytes b = MakeCur(4, 2, 24, other, std::vector<bool>(8, false), 2, 2);
    Qorv::Platform::CursorImage image;
    // Two frames but three steps: rates go with steps, not with frames.
    const Bytes ani = MakeAni({a, b}, {10, 20, 30}, {0, 1, 0});
    ASSERT_TRUE(Qorv::aCursor::DecodeCursorFile(ani.data(), ani.size(), image));
    ASSERT_EQ(image.frames.size(), 2u);
    EXPECT_EQ(image.frames[1].argb[0], 0xFF00FFFFu);
    // The frames have different hotspots, 1 and 2; the first frame's is the one reported.
    EXPECT_EQ(image.hotX, 1);
    EXPECT_EQ(image.rates, (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_EQ(image.sequence, (std::vector<uint32_t>{0, 1, 0}));

    // Without a rate chunk every step shows for the header's rate.
    const Bytes plain = MakeAni({a, b}, {}, {});
    ASSERT_TRUE(Qorv::aCursor::DecodeCursorFile(plain.data(), plain.size(), image));
    EXPECT_EQ(image.rates, (std::vector<uint32_t>{6, 6}));
    EXPECT_TRUE(image.sequence.empty());

    // A sequence naming a frame that is not there, truncations and other bytes are refused.
    const Bytes badSeq = MakeAni({a, b}, {}, {0, 2});
    EXPECT_FALSE(Qorv::aCursor::DecodeCursorFile(badSeq.data(), badSeq.size(), image));
    // The whole file is 312 bytes. The cuts fall in the ACON tag, at 156 inside the first frame,
    // and in the last mask row of the second frame.
    for (size_t cut : {size_t(10), ani.size() / 2, ani.size() - 3})
        EXPECT_FALSE(Qorv::aCursor::DecodeCursorFile(ani.data(), cut, image)) << cut;
    // A 94-byte file cut in its directory header, in its DIB header, and at 84, two bytes before
    // the colour rows end.
    for (size_t cut : {size_t(5), size_t(30), a.size() - 10})
        EXPECT_FALSE(Qorv::aCursor::DecodeCursorFile(a.data(), cut, image)) << cut;
}

TEST(Cursor, LoadFallsBackToTheSystemAnalogOfTheFirstProperty)
{
    struct Case {
        Bytes bytes;
        Qorv::aResource::aResPropertyList properties;
        int analog;
        bool fromFile;
    };
    // The second case shows that the first property wins, the third that names are matched with
    // their case. Without a usable property the analog is the arrow.
    const Case cases[] = {
        {MakeCur(4, 2, 24, kColours, kClear, 0, 0), {{L"SystemAnalog", L"IDC_HAND"}}, Qorv::Platform::IDC_HAND, true},
        {Bytes{1, 2, 3}, {{L"SystemAnalog", L"IDC_WAIT"}, {L"SystemAnalog", L"IDC_HAND"}}, Qorv::Platform::IDC_WAIT, false},
        {Bytes{}, {{L"SystemAnalog", L"idc_hand"}}, Qorv::Platform::IDC_ARROW, false},
        {Bytes{0, 0, 2, 0}, {}, Qorv::Platform::IDC_ARROW, false},
    };
    for (const Case& c : cases) {
        QorvTest::CaptureLog log;
        Qorv::aCursor cursor;
        auto file = QorvTest::MemFile(c.bytes);
        // Load succeeds even for unreadable bytes, because the system cursor stands in and the
        // failure is just logged.
        EXPECT_TRUE(cursor.Load(file, L"g", &c.properties, nullptr));
        EXPECT_EQ(cursor.GetSystemAnalog(), Qorv::Platform::SystemCursor(c.analog));
        ASSERT_NE(cursor.GetCursor(), nullptr);
        if (c.fromFile) {
            EXPECT_FALSE(cursor.GetCursor()->IsSystem());
            EXPECT_TRUE(log.errors.empty());
        } else {
            EXPECT_EQ(cursor.GetCursor(), cursor.GetSystemAnalog());
            EXPECT_TRUE(log.HasError(L"Couldn't load the cuursor: "));
            EXPECT_TRUE(log.HasError(L". Will be used the system default one."));
        }
    }
}

TEST(Cursor, CopiesShareTheHandlesUntilTheLastGoes)
{
    Qorv::aCursor cursor;
    auto file = QorvTest::MemFile(MakeCur(4, 2, 24, kColours, kClear, 0, 0));
    ASSERT_TRUE(cursor.Load(file, L"g", nullptr, nullptr));
    // A weak pointer watches the handle without keeping it alive.
    std::weak_ptr<const Qorv::Platform::Cursor> made = cursor.GetHolder()->cursor;
    {
        Qorv::aCursor copy(cursor);
        // The original gives up its share here, so the copy alone holds the handle until the block
        // ends.
        cursor = Qorv::aCursor();
        EXPECT_FALSE(made.expired());
    }
    EXPECT_TRUE(made.expired());
    EXPECT_EQ(cursor.GetAvgCreationSpeed(L"ani"), 10u);
    EXPECT_STREQ(cursor.GetTypeName(), Qorv::ResKind::Cursor);
}

class CursorServer : public QorvTest::HeadlessEngine {};

TEST_F(CursorServer, GraphServerFindsCursorResourcesByName)
{
    MakeServers();
    Qorv::aResManager manager;
    auto cursor = std::make_shared<Qorv::aCursor>();
    auto file = QorvTest::MemFile(MakeCur(4, 2, 24, kColours, kClear, 0, 0));
    const Qorv::aResource::aResPropertyList properties = {{L"SystemAnalog", L"IDC_CROSS"}};
    ASSERT_TRUE(cursor->Load(file, L"g", &properties, nullptr));
    ASSERT_TRUE(manager.AddResource(L"pointer", L"g", cursor));
    QorvTest::CaptureLog log;
    graph->SetCursor(L"pointer", L"g");
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(graph->GetCursorHandle(), cursor->GetCursor());
    // The switch applies to the cursor already set; no second SetCursor is needed.
    graph->UseSystemAnalogCursor(true);
    EXPECT_EQ(graph->GetCursorHandle(), Qorv::Platform::SystemCursor(Qorv::Platform::IDC_CROSS));
}

// A name that is no cursor resource is logged by the resource lookup and falls back to the program's own
// cursors; a name that is neither also logs the server's own line and keeps the cursor.
TEST_F(CursorServer, NamesWithoutAResourceFallBackToTheBuiltInCursors)
{
    MakeServers();
    Qorv::aResManager manager;
    using Qorv::Platform::SystemCursor;
    struct Case {
        const wchar_t* name;
        int idc; // 0: not found, the cursor stays
    };
    const Case cases[] = {
        {L"hand", Qorv::Platform::IDC_HAND},
        {L"IDC_WAIT", Qorv::Platform::IDC_WAIT},
        {L"Arrow", Qorv::Platform::IDC_ARROW},
        {L"no such cursor", 0},
    };
    for (const Case& c : cases) {
        QorvTest::CaptureLog log;
        // Read anew for each case: for the last name it is the arrow set by the case before, which
        // must stay.
        const Qorv::Platform::Cursor* before = graph->GetCursorHandle();
        graph->SetCursor(c.name, L"g");
        const Qorv::Platform::Cursor* expected = c.idc ? SystemCursor(c.idc) : before;
        EXPECT_EQ(graph->GetCursorHandle(), expected) << Qorv::Platform::ToUtf8(c.name);
        // A built-in cursor has no separate analog, so the switch must leave the handle as it is.
        // It is turned off again before the next case.
        graph->UseSystemAnalogCursor(true);
        EXPECT_EQ(graph->GetCursorHandle(), expected) << Qorv::Platform::ToUtf8(c.name);
        graph->UseSystemAnalogCursor(false);
        EXPECT_TRUE(log.HasError(L"Qorv::aResManager::GetResource(). Cursor resource \"g:" + std::wstring(c.name) +
                                 L"\" not found!"))
            << Qorv::Platform::ToUtf8(c.name);
        // The server's own line must appear exactly when the built-in names fail too.
        EXPECT_EQ(log.HasError(L"Error! Cursor '" + std::wstring(c.name) + L"' not found!"), c.idc == 0);
    }
}

} // namespace
