/*
 * Turns a JNG picture in memory, whose colours are a JPEG stream and whose alpha is a zlib stream,
 * into an uncompressed 32-bit TGA. Processing checks the header against the JPEG's own size,
 * inflates and unfilters the alpha rows, then has ReadJpeg run again to merge both into bottom-up
 * pixels. The result lives in mOutput, so the returned pointer ends with the next Processing call,
 * even a failing one. Data without the signature gives null silently; later failures are logged as
 * well.
 */
#include "qorv/gfx/a_jng2tga.h"

#include "qorv/log/a_log.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <jpeglib.h>
#include <zlib.h>

namespace Qorv {

namespace {

constexpr std::uint8_t kSignature[8] = {0x8B, 0x4A, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t kTgaHeader = 18;
// Larger sides are refused before any buffer is made (a lying header).
constexpr std::uint32_t kMaxSide = 8192;

std::uint32_t ReadBE32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

const wchar_t* const kJpegError = L"Qorv::aJng2Tga::Processing(). Error decode JPEG chunk!";
const wchar_t* const kIdatError = L"Qorv::aJng2Tga::Processing(). Error decode IDAT chunk!";

// libjpeg's default error manager ends the process; this one jumps back to the caller instead.
struct JpegErrorManager {
    // Must stay the first member: JpegErrorExit casts the library's pointer to this part back to
    // the whole structure.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    // libjpeg expects error_exit not to return. The jump runs no destructors, so ReadJpeg must
    // hold no local object that needs one.
    std::longjmp(manager->jump, 1);
}

void JpegSilentMessage(j_common_ptr) {}

struct Chunk {
    const std::uint8_t* data;
    std::size_t size;
};

// Inflates the alpha stream into rows of 1 + width bytes; false on a zlib failure.
bool InflateAlpha(const std::vector<Chunk>& chunks, std::vector<std::uint8_t>& rows)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_out = rows.data();
    // Fits 32 bits: with both sides at most 8192 the rows take at most 8192 * 8193 = 67117056
    // bytes.
    stream.avail_out = static_cast<uInt>(rows.size());
    int result = Z_OK;
    // The chunks are pieces of one stream and may split it anywhere, so the output position and
    // the inflate state carry over from one to the next.
    for (const Chunk& chunk : chunks) {
        stream.next_in = const_cast<Bytef*>(chunk.data);
        stream.avail_in = static_cast<uInt>(chunk.size);
        result = inflate(&stream, Z_FULL_FLUSH);
        // A stream that needs more room than the rows have is overlong: Z_BUF_ERROR with no room left.
        if (result == Z_BUF_ERROR && stream.avail_out != 0 && stream.avail_in == 0)
            result = Z_OK; // nothing more to do with this chunk
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        if (result == Z_STREAM_END)
            break;
    }
    inflateEnd(&stream);
    // A stream that stops early also passes; the rows it did not reach keep their zeros, which
    // mean no filter and alpha 0.
    return result == Z_OK || result == Z_STREAM_END;
}

// Reads the JPEG stream: its header always, giving the picture's size; with `pixels`, also the
// scanlines into the bottom-up BGRA rows (the size must then be width × height). False on any decoder
// failure.
bool ReadJpeg(const std::uint8_t* jpeg, std::size_t jpegSize, std::uint32_t& width, std::uint32_t& height,
              const std::vector<std::uint8_t>* alphaRows, std::uint8_t* pixels)
{
    jpeg_decompress_struct info{};
    JpegErrorManager error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegErrorExit;
    error.base.output_message = JpegSilentMessage;

    // Errors from the library calls below come back here. It must be set before the decoder is
    // created, since creation can already fail.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(jpeg), static_cast<unsigned long>(jpegSize));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!pixels) {
        width = info.image_width;
        height = info.image_height;
        jpeg_destroy_decompress(&info);
        return true;
    }
    // Set after the header is read, which fills in the defaults, and before decompression starts,
    // which fixes them.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The caller sized its buffers from width and height, so a different output size would write
    // past them.
    if (info.output_components != 3 || info.output_width != width || info.output_height != height) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Allocated by the decoder, so a jump out of it leaves nothing of ours behind.
    JSAMPARRAY scanline = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                    width * 3, 1);
    const std::size_t rowBytes = std::size_t(width) * 4;
    while (info.output_scanline < info.output_height) {
        const std::uint32_t i = info.output_scanline;
        if (jpeg_read_scanlines(&info, scanline, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        // Skips the filter byte at the head of the row: with width 100, row 2 starts at 2 * 101 +
        // 1 = 203.
        const std::uint8_t* alpha = alphaRows->data() + std::size_t(i) * (width + 1) + 1;
        std::uint8_t* out = pixels + std::size_t(height - 1 - i) * rowBytes;
        for (std::uint32_t x = 0; x < width; ++x) {
            out[x * 4 + 0] = scanline[0][x * 3 + 2];
            out[x * 4 + 1] = scanline[0][x * 3 + 1];
            out[x * 4 + 2] = scanline[0][x * 3 + 0];
            out[x * 4 + 3] = alpha[x];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool aJng2Tga::IsJng(const void* data, std::size_t size)
{
    return data && size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

// Undoes one row's filter in place, modulo 256. A pixel is one alpha byte, so the left neighbour
// is simply the byte before; it must already be restored, hence the ascending loops. The previous
// row must be restored too and have the same length.
void aJng2Tga::Processing_PNG_Filters(int filterType, std::uint8_t* row, const std::uint8_t* previous,
                                     std::size_t length)
{
    switch (filterType) {
    case 0:
        return;
    case 1:
        for (std::size_t i = 1; i < length; ++i)
            row[i] = std::uint8_t(row[i] + row[i - 1]);
        return;
    case 2:
        for (std::size_t i = 0; i < length; ++i)
            row[i] = std::uint8_t(row[i] + previous[i]);
        return;
    case 3:
        for (std::size_t i = 0; i < length; ++i) {
            const int a = i ? row[i - 1] : 0;
            // The sum is taken in int and does not wrap: 200 and 101 average to 150.
            row[i] = std::uint8_t(row[i] + (a + previous[i]) / 2);
        }
        return;
    case 4:
        for (std::size_t i = 0; i < length; ++i) {
            const int a = i ? row[i - 1] : 0;
            const int b = previous[i];
            const int c = i ? previous[i - 1] : 0;
            // Picks the neighbour nearest to a + b - c, with ties going to left, then above. For a
            // = 50, b = 80, c = 60 the estimate is 70, the distances are 20, 10 and 10, and b
            // wins.
            const int p = a + b - c;
            const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            row[i] = std::uint8_t(row[i] + predictor);
        }
        return;
    default:
        Log::LogError(L"Qorv::aJng2Tga::Processing_PNG_Filters(). Unknow filter type!");
        return;
    }
}

const std::uint8_t* aJng2Tga::Processing(const void* data, std::size_t size, std::size_t& outSize)
{
    mOutput.clear();
    mOutput.shrink_to_fit();
    outSize = 0;
    if (!IsJng(data, size))
        return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The fields sit at fixed offsets: 8 bytes of signature, 28 of header chunk, then 8 for the
    // JPEG chunk's length and type make 44.
    if (size < 44) {
        Log::LogError(kJpegError);
        return nullptr;
    }
    std::uint32_t width = ReadBE32(bytes + 16);
    std::uint32_t height = ReadBE32(bytes + 20);
    const std::uint32_t jpegLength = ReadBE32(bytes + 36);
    // The length is added in 64 bits; in 32 bits 0xFFFFFFFF + 44 would wrap to 43 and pass.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        std::uint64_t(jpegLength) + 44 > size) {
        Log::LogError(kJpegError);
        return nullptr;
    }
    // The JPEG stream with its CRC, clipped to the data (the decoder stops at its end-of-image code).
    const std::uint8_t* jpeg = bytes + 44;
    const std::size_t jpegSize = std::min<std::size_t>(std::size_t(jpegLength) + 4, size - 44);

    // The JPEG stream must describe the same picture before anything is sized from the header.
    std::uint32_t jpegWidth = 0, jpegHeight = 0;
    if (!ReadJpeg(jpeg, jpegSize, jpegWidth, jpegHeight, nullptr, nullptr) || jpegWidth != width ||
        jpegHeight != height) {
        Log::LogError(kJpegError);
        return nullptr;
    }

    std::vector<Chunk> idat;
    // Past the JPEG data and its 4-byte CRC: a length of 1000 puts the next chunk at 1048.
    std::size_t offset = 48 + std::size_t(jpegLength);
    while (offset + 8 <= size) {
        const std::uint32_t length = ReadBE32(bytes + offset);
        if (std::memcmp(bytes + offset + 4, "IDAT", 4) != 0)
            break;
        // The loop condition keeps offset + 8 within size, so this subtraction cannot wrap.
        if (std::uint64_t(length) > size - offset - 8) {
            Log::LogError(kIdatError);
            return nullptr;
        }
        idat.push_back({bytes + offset + 8, length});
        offset += 8 + std::size_t(length) + 4;
    }

    std::vector<std::uint8_t> alphaRows(std::size_t(height) * (width + 1), 0);
    if (idat.empty()) {
        // Without alpha chunks the picture is opaque.
        for (std::uint32_t y = 0; y < height; ++y)
            std::memset(alphaRows.data() + std::size_t(y) * (width + 1) + 1, 255, width);
    } else {
        if (!InflateAlpha(idat, alphaRows)) {
            Log::LogError(kIdatError);
            return nullptr;
        }
        // The first row has no row above, and the filters count it as zeros.
        std::vector<std::uint8_t> zeros(width, 0);
        const std::uint8_t* previous = zeros.data();
        for (std::uint32_t y = 0; y < height; ++y) {
            std::uint8_t* row = alphaRows.data() + std::size_t(y) * (width + 1);
            Processing_PNG_Filters(row[0], row + 1, previous, width);
            previous = row + 1;
        }
    }

    std::vector<std::uint8_t> output(kTgaHeader + std::size_t(width) * height * 4, 0);
    // Uncompressed true colour, sizes with the low byte first (width 800 is stored as 32, 3), 32
    // bits per pixel with 8 of alpha. The descriptor leaves the origin at the bottom, which
    // matches the row order ReadJpeg writes.
    output[2] = 2;
    output[12] = std::uint8_t(width & 0xFF);
    output[13] = std::uint8_t(width >> 8);
    output[14] = std::uint8_t(height & 0xFF);
    output[15] = std::uint8_t(height >> 8);
    output[16] = 32;
    output[17] = 8;
    if (!ReadJpeg(jpeg, jpegSize, width, height, &alphaRows, output.data() + kTgaHeader)) {
        Log::LogError(kJpegError);
        return nullptr;
    }
    // Moved in after the last step that can fail, so a partly decoded picture never reaches
    // mOutput.
    mOutput = std::move(output);
    outSize = mOutput.size();
    return mOutput.data();
}

} // namespace Qorv
