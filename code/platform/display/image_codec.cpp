/*
 * Turns encoded picture bytes in memory into 32-bit ARGB pixels, or a one-bit grey PNG into packed
 * rows. DecodeImage asks the memo for an earlier result, then picks a decoder by the leading
 * bytes: PNG, JPEG, DDS, and otherwise BMP or TGA through stb. Each path checks the sides, and
 * whether the data could hold that many pixels, before it allocates them. libpng and libjpeg leave
 * on errors by a long jump, so their state sits in job objects one frame above the jump target,
 * whose destructors release it. StoreInFormat is a separate later step that lowers decoded pixels
 * to a texture format's precision.
 */
#include "platform/display/image_codec.h"

#include "platform/display/detail/decode_memo.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <stb/stb_image.h>

namespace Qorv::Platform {

namespace {

// Deflate turns at most about 1032 bytes into one; the same bound serves JPEG below.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// A JPEG of W x H pixels needs at least one byte per 64 blocks of 8 x 8 pixels (Huffman-coded blocks take
// two bits or more), whatever its subsampling.
constexpr std::uint64_t kMaxJpegPixelsPerByte = 64 * 64;
// Plain character arrays, because they go to png_error and strcpy as well as into std::string.
// They must stay shorter than JMSG_LENGTH_MAX, the size of the JPEG message buffer they are copied
// into.
constexpr char kCutShort[] = "picture data cut short";
constexpr char kTooLarge[] = "picture size out of range";

// A zero side is refused and a side equal to maxSide passes. The size products computed later rely
// on this check having bounded both factors.
bool SizeAcceptable(std::uint64_t w, std::uint64_t h, std::uint32_t maxSide)
{
    return w > 0 && h > 0 && w <= maxSide && h <= maxSide;
}

// Nothing is masked, so each channel must already be within 0 to 255; a larger one would spill
// into its neighbour. Argb(255, 1, 2, 3) gives 0xFF010203.
std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::uint32_t ReadLE16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
}

// Built byte by byte, so it works at any alignment and on either byte order: 78 56 34 12 reads as
// 0x12345678. The caller must have made sure that four bytes are there.
std::uint32_t ReadLE32(const std::uint8_t* p)
{
    return ReadLE16(p) | (ReadLE16(p + 2) << 16);
}

// ---- PNG (libpng's reading API) ----

// One PNG being read from memory. libpng reports errors by a long jump, so everything that must survive
// one lives here, outside the function that sets the jump.
struct PngJob {
    // Borrowed, not copied: the caller's bytes must outlive the job.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // Never exceeds size, which keeps the subtraction in PngRead from wrapping around.
    std::size_t offset = 0;
    std::uint32_t maxSide = kMaxImageSide;
    std::string error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Used by the mask reader only; kept here so that a jump cannot leak it.
    std::vector<png_bytep> rows;

    // Runs after every outcome, a failed PngStart included: libpng accepts a null reader here, and
    // info is handed over only once it exists.
    ~PngJob() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void PngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // Compares with the bytes left instead of adding to offset, which could overflow. png_error
    // does not return, so the copy below never runs past the data.
    if (length > job->size - job->offset)
        png_error(png, kCutShort);
    std::memcpy(out, job->data + job->offset, length);
    job->offset += length;
}

// libpng requires that this does not return. The text is copied into the job first, because after
// the jump ReadPng reads it from there.
void PngError(png_structp png, png_const_charp message)
{
    static_cast<PngJob*>(png_get_error_ptr(png))->error = message ? message : "unreadable PNG";
    png_longjmp(png, 1);
}

// An empty handler silences warnings; passing null instead would select libpng's own, which prints
// them.
void PngWarning(png_structp, png_const_charp) {}

// Creates the reader with its limits: no side beyond maxSide, no chunk larger than the file (or than
// 8 MB), few kept ancillary chunks. False when libpng cannot start.
bool PngStart(PngJob& job)
{
    // The job is registered as the error pointer here and as the read pointer below; PngError and
    // PngRead cast it back to reach their state.
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, PngError, PngWarning);
    if (!job.png)
        return false;
    job.info = png_create_info_struct(job.png);
    if (!job.info)
        return false;
    png_set_read_fn(job.png, &job, PngRead);
    png_set_user_limits(job.png, job.maxSide, job.maxSide);
    constexpr std::size_t kMinChunkLimit = 64 * 1024, kMaxChunkLimit = 8 * 1024 * 1024;
    // The file size is held between 64 KB and 8 MB: a 10 KB file gets a limit of 64 KB, a 1 MB
    // file 1 MB and a 20 MB file 8 MB.
    png_set_chunk_malloc_max(job.png, std::clamp(job.size, kMinChunkLimit, kMaxChunkLimit));
    png_set_chunk_cache_max(job.png, 128);
    return true;
}

// The rows of the picture as stored (read before any transform is set) cannot inflate from fewer bytes
// than the file holds.
bool PngDataCanHold(const PngJob& job)
{
    const std::uint64_t rows = png_get_image_height(job.png, job.info);
    // One byte is added per row for its filter type. A 200 x 200 RGB picture of 8 bits has 200 *
    // 601 = 120200 raw bytes; a 100-byte file allows 100 * 1032 + 1024 = 104224 and is refused,
    // while 120 bytes allow 124864 and pass.
    const std::uint64_t raw = rows * (std::uint64_t(png_get_rowbytes(job.png, job.info)) + 1);
    return raw <= std::uint64_t(job.size) * kMaxDeflateRatio + 1024;
}

// Reads the whole picture as BGRA bytes, which are the ARGB pixels in this machine's byte order: palette,
// grey and fewer bits expanded, 16 bits scaled to 8, alpha added where there is none.
bool PngReadPicture(PngJob& job, DecodedImage& out)
{
    // Any png_error below lands here with a non-zero value. Destructors of locals created after
    // this point would be skipped, so the buffers belong to out or are static.
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_read_info(job.png, job.info);
    if (!PngDataCanHold(job))
        png_error(job.png, kCutShort);
    png_set_expand(job.png);
    png_set_scale_16(job.png);
    png_set_gray_to_rgb(job.png);
    png_set_add_alpha(job.png, 0xFF, PNG_FILLER_AFTER);
    // libpng delivers R, G, B, A, but on a little-endian machine the pixel 0xFF102030 lies in
    // memory as 30 20 10 FF, so red and blue have to be swapped.
    if constexpr (std::endian::native == std::endian::little)
        png_set_bgr(job.png);
    else
        png_set_swap_alpha(job.png);
    // Lets png_read_image merge the passes of an interlaced PNG into full rows. Like the
    // transforms above it must be set before png_read_update_info, which computes the row size
    // they lead to.
    png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    const png_uint_32 w = png_get_image_width(job.png, job.info), h = png_get_image_height(job.png, job.info);
    if (!SizeAcceptable(w, h, job.maxSide))
        png_error(job.png, kTooLarge);
    // The row pointers below leave room for exactly w pixels of four bytes; a longer row would
    // overwrite the next one and, at the end, run out of the buffer.
    if (png_get_rowbytes(job.png, job.info) != std::size_t(w) * 4)
        png_error(job.png, "unexpected PNG row size");
    // Straight into the buffer the texture keeps; the row table is each thread's own, kept between pictures.
    out.pixels.resize(std::size_t(w) * h);
    static thread_local std::vector<png_bytep> rows;
    // Pointers left from the previous picture are stale, so the loop sets all h entries again
    // before libpng sees them.
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out.pixels.data() + std::size_t(y) * w);
    png_read_image(job.png, rows.data());
    // Reads on to the end chunk, so damage after the pixels still fails the picture. The sides are
    // set only after that, and DecodeImage discards pixels left by a failure.
    png_read_end(job.png, nullptr);
    out.width = w;
    out.height = h;
    return true;
}

std::uint32_t ReadBE32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Walks the chunks before libpng reads them (libpng allocates an ancillary chunk's claimed length before
// reading it): each must lie within the file, up to IEND; the header's sides must be within maxSide.
bool PngChunksFit(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, std::string& error)
{
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: length 4, type 4, data 13 and
    // checksum 4. The fixed offsets read below depend on this.
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = kCutShort;
        return false;
    }
    if (!SizeAcceptable(ReadBE32(data + 16), ReadBE32(data + 20), maxSide)) {
        error = kTooLarge;
        return false;
    }
    // Starts behind the signature; 12 is a chunk's length, type and checksum without its data. The
    // length check keeps at from passing size, so size - at cannot wrap. An IHDR of length 13
    // moves at from 8 to 33.
    for (std::size_t at = 8; size - at >= 12;) {
        const std::uint64_t length = ReadBE32(data + at);
        if (length > size - at - 12)
            break;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    // Reached when a chunk claims more than is left, or when the data ends without an IEND.
    error = kCutShort;
    return false;
}

// Reads a one-bit grey picture's rows as they are stored.
bool PngReadMask(PngJob& job, DecodedMask& out)
{
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_read_info(job.png, job.info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(job.png, job.info, &w, &h, &depth, &colourType, nullptr, nullptr, nullptr);
    // No transform is set for a mask, so this exact layout is demanded; any other depth or colour
    // type would not fit the row size computed below.
    if (colourType != PNG_COLOR_TYPE_GRAY || depth != 1)
        png_error(job.png, "a mask is a one-bit grey PNG");
    if (!SizeAcceptable(w, h, job.maxSide))
        png_error(job.png, kTooLarge);
    if (!PngDataCanHold(job))
        png_error(job.png, kCutShort);
    png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    // Rows are padded to whole bytes: a width of 10 gives (10 + 7) / 8 = 2. The bits after the
    // last pixel of a row carry no picture data.
    const std::size_t rowBytes = (std::size_t(w) + 7) / 8;
    out.bits.resize(rowBytes * h);
    job.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        job.rows[y] = out.bits.data() + rowBytes * y;
    png_read_image(job.png, job.rows.data());
    png_read_end(job.png, nullptr);
    out.width = w;
    out.height = h;
    return true;
}

// Reads a PNG with one of the readers above: its chunks checked first, then libpng with its limits.
template <class Out>
bool ReadPng(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, Out& out, std::string& error,
             bool (*read)(PngJob&, Out&))
{
    if (!PngChunksFit(data, size, maxSide, error))
        return false;
    // Lives in this frame and not in the reader's, so its destructor runs even when the reader was
    // left by a jump.
    PngJob job;
    job.data = data;
    job.size = size;
    job.maxSide = maxSide;
    if (!PngStart(job)) {
        error = "PNG reader not created";
        return false;
    }
    if (!read(job, out)) {
        error = job.error;
        return false;
    }
    return true;
}

// ---- JPEG (libjpeg, with an error manager that returns instead of ending the process) ----
struct JpegError {
    // Must stay the first member: libjpeg keeps only a pointer to it, and JpegErrorExit casts that
    // pointer back to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats the text before jumping, while the error's parameters are still at hand. Returning is
// not an option, as libjpeg would go on after a fatal error.
void JpegErrorExit(j_common_ptr info)
{
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings pass, except the end of the data before the end of the picture: libjpeg would fill the rest
// with grey and call the picture read.
void JpegMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings, the others are trace messages. An early end of the data is
    // raised to an error, which jumps out of the decoder.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        JpegErrorExit(info);
}

// Everything a long jump must not skip is here, outside the function that sets the jump.
struct JpegJob {
    jpeg_decompress_struct info{};
    JpegError error{};
    std::uint32_t maxSide = kMaxImageSide;
    // Stays false when jpeg_create_decompress itself fails, so the destructor leaves the struct
    // alone.
    bool created = false;

    ~JpegJob()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

bool JpegReadPicture(JpegJob& job, const std::uint8_t* data, std::size_t size, DecodedImage& out)
{
    jpeg_decompress_struct& info = job.info;
    // jpeg_std_error fills in the whole table, so the two replacements must follow it. All of this
    // and the setjmp come before jpeg_create_decompress, which can already report an error.
    info.err = jpeg_std_error(&job.error.base);
    job.error.base.error_exit = JpegErrorExit;
    job.error.base.emit_message = JpegMessage;
    if (setjmp(job.error.jump))
        return false;
    jpeg_create_decompress(&info);
    job.created = true;
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!SizeAcceptable(info.image_width, info.image_height, job.maxSide)) {
        std::strcpy(job.error.message, kTooLarge);
        return false;
    }
    // A 100-byte file may claim at most 100 * 4096 = 409600 pixels, so 640 x 640 just passes and
    // 641 x 640 is refused before anything is allocated for it.
    if (std::uint64_t(info.image_width) * info.image_height > std::uint64_t(size) * kMaxJpegPixelsPerByte) {
        std::strcpy(job.error.message, kCutShort);
        return false;
    }
    // jpeg_read_header sets the default output colours and jpeg_start_decompress fixes them, so
    // the choice has to be made between the two. It gives three bytes per pixel for grey pictures
    // as well.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::uint32_t w = info.output_width;
    out.pixels.resize(std::size_t(w) * info.output_height);
    // The row comes from libjpeg's image pool, which is released with the decompressor; a local
    // vector would be leaked by a jump.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, w * 3, 1);
    while (info.output_scanline < info.output_height) {
        const std::uint32_t y = info.output_scanline;
        if (jpeg_read_scanlines(&info, row, 1) != 1) {
            std::strcpy(job.error.message, "scanline missing");
            return false;
        }
        for (std::uint32_t x = 0; x < w; ++x)
            out.pixels[std::size_t(y) * w + x] = Argb(255, row[0][x * 3], row[0][x * 3 + 1], row[0][x * 3 + 2]);
    }
    jpeg_finish_decompress(&info);
    out.width = w;
    out.height = info.output_height;
    return true;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, DecodedImage& out,
                std::string& error)
{
    JpegJob job;
    job.maxSide = maxSide;
    if (!JpegReadPicture(job, data, size, out)) {
        error = job.error.message;
        return false;
    }
    return true;
}

// ---- BMP and TGA: sizes checked here against the bytes present, pixels decoded by stb ----

// An uncompressed BMP (stb reads no other): the header's sides, the palette and every row must be there.
bool CheckBmp(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, std::string& error)
{
    // 26 bytes are the 14-byte file header plus the smallest picture header of 12; the longer form
    // below needs 14 + 40 = 54.
    if (size < 26) {
        error = kCutShort;
        return false;
    }
    const std::uint64_t pixelOffset = ReadLE32(data + 10);
    const std::uint32_t headerSize = ReadLE32(data + 14);
    // Held in 64 bits so that negating the lowest 32-bit height cannot overflow.
    std::int64_t w = 0, h = 0;
    std::uint32_t bits = 0, compression = 0, colours = 0;
    if (headerSize == 12) {
        w = ReadLE16(data + 18);
        h = ReadLE16(data + 20);
        bits = ReadLE16(data + 24);
    } else if (headerSize >= 40 && size >= 54) {
        w = std::int32_t(ReadLE32(data + 18));
        h = std::int32_t(ReadLE32(data + 22));
        bits = ReadLE16(data + 28);
        compression = ReadLE32(data + 30);
        colours = ReadLE32(data + 46);
    } else {
        error = size < 54 ? kCutShort : "unsupported BMP header";
        return false;
    }
    if (h < 0)
        h = -h; // rows stored top-down
    // A negative width is passed on as 0 and so refused; only the height may carry a sign.
    if (!SizeAcceptable(std::uint64_t(w < 0 ? 0 : w), std::uint64_t(h), maxSide)) {
        error = kTooLarge;
        return false;
    }
    // Values 3 and 6 mark pixels laid out by bit masks, which are still uncompressed.
    if (compression != 0 && compression != 3 && compression != 6) {
        error = "compressed BMP";
        return false;
    }
    const std::uint64_t entry = headerSize == 12 ? 3 : 4;
    // A colour count of zero, or one above 256, stands for the full table: 8 bits give 256
    // entries, or 1024 bytes at four bytes each. Pictures above 8 bits count no palette.
    const std::uint64_t palette = bits <= 8 ? entry * (colours && colours <= 256 ? colours : 1u << bits) : 0;
    // Rows are padded to a multiple of four bytes: three pixels of 24 bits make (72 + 31) / 32 * 4
    // = 12, though they fill only 9.
    const std::uint64_t stride = (std::uint64_t(w) * bits + 31) / 32 * 4;
    if (14 + std::uint64_t(headerSize) + palette > size || pixelOffset + stride * std::uint64_t(h) > size) {
        error = kCutShort;
        return false;
    }
    return true;
}

// A TGA header stb can read, and every pixel there: uncompressed pixels, or run-length packets walked to
// the last pixel.
bool CheckTga(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, std::string& error)
{
    // TGA has no signature, so data that matched no other format ends up here; that is why a
    // header that does not fit is reported as an unknown format and not as a broken TGA.
    if (size < 18) {
        error = "unknown picture format";
        return false;
    }
    const std::uint32_t idLength = data[0], mapType = data[1], type = data[2];
    const std::uint32_t mapLength = ReadLE16(data + 5), mapBits = data[7];
    const std::uint32_t w = ReadLE16(data + 12), h = ReadLE16(data + 14), bits = data[16];
    // Bit 8 of the type marks run-length packets, so type 10 has base 2 and obeys the same depth
    // rules.
    const std::uint32_t base = type & ~8u;
    const bool mapped = base == 1;
    const bool typeKnown =
        (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11) && mapType == (mapped ? 1u : 0u);
    // With a colour map, bits is the size of an index and mapBits that of a map entry; otherwise
    // bits is the size of the pixel itself.
    const bool bitsKnown = mapped ? (bits == 8 || bits == 16) && (mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32)
                         : base == 3 ? bits == 8 || bits == 16
                                     : bits == 15 || bits == 16 || bits == 24 || bits == 32;
    if (!typeKnown || !bitsKnown) {
        error = "unknown picture format";
        return false;
    }
    if (!SizeAcceptable(w, h, maxSide)) {
        error = kTooLarge;
        return false;
    }
    const std::uint64_t pixelBytes = (bits + 7) / 8;
    // Pixels follow the 18-byte header, the id field and the colour map. Depths round up to whole
    // bytes, so 15 bits take 2.
    std::uint64_t at = 18 + std::uint64_t(idLength) + (mapType ? std::uint64_t(mapLength) * ((mapBits + 7) / 8) : 0);
    const std::uint64_t pixels = std::uint64_t(w) * h;
    if (!(type & 8)) {
        if (at + pixels * pixelBytes > size) {
            error = kCutShort;
            return false;
        }
        return true;
    }
    for (std::uint64_t done = 0; done < pixels;) {
        if (at >= size) {
            error = kCutShort;
            return false;
        }
        const std::uint8_t packet = data[at++];
        // The low seven bits hold the count less one, the top bit tells a run from literal pixels.
        // At 24 bits, 0x82 covers three pixels with 3 bytes and 0x02 covers three with 9. A count
        // is at least 1, so the loop ends.
        const std::uint64_t count = (packet & 0x7Fu) + 1;
        at += packet & 0x80u ? pixelBytes : count * pixelBytes;
        done += count;
    }
    // The last packet can push at beyond the data after the loop's own test has passed.
    if (at > size) {
        error = kCutShort;
        return false;
    }
    return true;
}

bool DecodeWithStb(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, DecodedImage& out,
                   std::string& error)
{
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (size > 0x7FFFFFFF) {
        error = "file too large";
        return false;
    }
    const bool bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
    if (!(bmp ? CheckBmp(data, size, maxSide, error) : CheckTga(data, size, maxSide, error)))
        return false;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb return R, G, B, A whatever the file holds; n receives the
    // file's own count and is not used.
    unsigned char* rgba = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!rgba) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable picture";
        return false;
    }
    out.width = std::uint32_t(w);
    out.height = std::uint32_t(h);
    out.pixels.resize(std::size_t(w) * h);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const unsigned char* p = rgba + i * 4;
        out.pixels[i] = Argb(p[3], p[0], p[1], p[2]);
    }
    stbi_image_free(rgba);
    return true;
}

// ---- DDS: level 0 of DXT1-5 and uncompressed masked formats ----
std::uint32_t Expand565(std::uint16_t c)
{
    const std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return Argb(255, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// Decodes the colour half of a DXT block into 16 pixels; `fourColours` forces the opaque palette.
void DecodeColourBlock(const std::uint8_t* block, bool fourColours, std::uint32_t* px)
{
    const std::uint16_t c0 = std::uint16_t(block[0] | (block[1] << 8));
    const std::uint16_t c1 = std::uint16_t(block[2] | (block[3] << 8));
    std::uint32_t palette[4];
    palette[0] = Expand565(c0);
    palette[1] = Expand565(c1);
    auto channel = [](std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    auto mix = [&](int wa, int wb, int div) {
        std::uint32_t v = 0xFF000000u;
        for (int shift : {16, 8, 0})
            v |= std::uint32_t((channel(palette[0], shift) * wa + channel(palette[1], shift) * wb) / div) << shift;
        return v;
    };
    // The order of the two stored colours selects the palette. For a channel of 255 and 0 the
    // four-colour form adds 170 and 85; the other adds the average, 127, and a transparent entry.
    if (fourColours || c0 > c1) {
        palette[2] = mix(2, 1, 3);
        palette[3] = mix(1, 2, 3);
    } else {
        palette[2] = mix(1, 1, 2);
        palette[3] = 0; // transparent black
    }
    // Two bits per pixel, the lowest pair belonging to the top left one, then along the rows.
    const std::uint32_t bits = ReadLE32(block + 4);
    for (int i = 0; i < 16; ++i)
        px[i] = palette[(bits >> (2 * i)) & 3];
}

void SetAlpha(std::uint32_t& p, std::uint32_t a)
{
    p = (p & 0x00FFFFFFu) | (a << 24);
}

bool DecodeDds(const std::uint8_t* data, std::size_t size, std::uint32_t maxSide, DecodedImage& out,
               std::string& error)
{
    // 128 bytes are the 4-byte tag and the 124-byte header; with them present, every header field
    // read below is in range.
    if (size < 128) {
        error = kCutShort;
        return false;
    }
    const std::uint8_t* h = data + 4;
    const std::uint32_t height = ReadLE32(h + 8), width = ReadLE32(h + 12);
    const std::uint8_t* pf = h + 72; // DDS_PIXELFORMAT
    const std::uint32_t pfFlags = ReadLE32(pf + 4), fourCC = ReadLE32(pf + 8), bitCount = ReadLE32(pf + 12);
    const std::uint32_t rMask = ReadLE32(pf + 16), gMask = ReadLE32(pf + 20), bMask = ReadLE32(pf + 24),
                        aMask = ReadLE32(pf + 28);
    if (!SizeAcceptable(width, height, maxSide)) {
        error = kTooLarge;
        return false;
    }
    const std::uint8_t* body = data + 128;
    const std::size_t bodySize = size - 128;
    out.width = width;
    out.height = height;

    if (pfFlags & 0x4) { // FOURCC
        // Names the alpha layout: none, 4 bits per pixel, or interpolated. DXT2 and DXT4 share the
        // layouts of DXT3 and DXT5, and their colours are left as stored.
        int kind = 0;
        if (fourCC == std::uint32_t(kFormatDXT1)) kind = 1;
        else if (fourCC == std::uint32_t(kFormatDXT2) || fourCC == std::uint32_t(kFormatDXT3)) kind = 3;
        else if (fourCC == std::uint32_t(kFormatDXT4) || fourCC == std::uint32_t(kFormatDXT5)) kind = 5;
        if (!kind) {
            error = "unsupported DDS compression";
            return false;
        }
        const std::size_t blockBytes = kind == 1 ? 8 : 16;
        // Partial blocks count as whole ones: a width of 5 needs (5 + 3) / 4 = 2 blocks.
        const std::size_t bw = (width + 3) / 4, bh = (height + 3) / 4;
        if (bw * bh * blockBytes > bodySize) {
            error = kCutShort;
            return false;
        }
        out.pixels.assign(std::size_t(width) * height, 0);
        std::uint32_t px[16];
        for (std::size_t by = 0; by < bh; ++by)
            for (std::size_t bx = 0; bx < bw; ++bx) {
                const std::uint8_t* block = body + (by * bw + bx) * blockBytes;
                const std::uint8_t* colour = kind == 1 ? block : block + 8;
                DecodeColourBlock(colour, kind != 1, px);
                if (kind == 3) {
                    for (int i = 0; i < 16; ++i) {
                        // Two pixels share a byte, the first in its low half. Multiplying by 17
                        // spreads 0 to 15 over 0 to 255.
                        const std::uint32_t a4 = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
                        SetAlpha(px[i], a4 * 17);
                    }
                } else if (kind == 5) {
                    std::uint32_t a[8];
                    a[0] = block[0];
                    a[1] = block[1];
                    // The order of the two end values picks the table. 70 and 0 give six steps
                    // between them: 60, 50, 40, 30, 20, 10. 0 and 50 give four, 10, 20, 30, 40,
                    // followed by fixed 0 and 255.
                    if (a[0] > a[1]) {
                        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
                    } else {
                        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
                        a[6] = 0;
                        a[7] = 255;
                    }
                    // Sixteen indices of 3 bits fill 48 bits, too many for a 32-bit value.
                    std::uint64_t bits = 0;
                    for (int i = 0; i < 6; ++i) bits |= std::uint64_t(block[2 + i]) << (8 * i);
                    for (int i = 0; i < 16; ++i) SetAlpha(px[i], a[(bits >> (3 * i)) & 7]);
                }
                for (int i = 0; i < 16; ++i) {
                    const std::size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    // Blocks at the right and lower edge can reach beyond the picture; at width 5
                    // the second block adds only its first column.
                    if (x < width && y < height) out.pixels[y * width + x] = px[i];
                }
            }
        return true;
    }

    if (!(pfFlags & 0x40) || (bitCount != 16 && bitCount != 24 && bitCount != 32)) { // DDPF_RGB
        error = "unsupported DDS pixel format";
        return false;
    }
    const std::size_t bytesPerPixel = bitCount / 8;
    if (std::size_t(width) * height * bytesPerPixel > bodySize) {
        error = kCutShort;
        return false;
    }
    out.pixels.assign(std::size_t(width) * height, 0);
    // Scales a masked field to 0 to 255 by its own maximum: 16 in a 5-bit field gives 16 * 255 /
    // 31 = 131. The zero test comes first because the search for the lowest set bit would not end
    // on an empty mask.
    auto extract = [](std::uint32_t value, std::uint32_t mask) -> std::uint32_t {
        if (!mask) return 0;
        int shift = 0;
        while (!((mask >> shift) & 1)) ++shift;
        const std::uint32_t max = mask >> shift;
        return ((value & mask) >> shift) * 255u / max;
    };
    // Alpha needs both the flag and a mask; otherwise the pixels are made opaque.
    const bool hasAlpha = (pfFlags & 0x1) && aMask;
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const std::uint8_t* p = body + i * bytesPerPixel;
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < bytesPerPixel; ++b) v |= std::uint32_t(p[b]) << (8 * b);
        out.pixels[i] = Argb(hasAlpha ? extract(v, aMask) : 255, extract(v, rMask), extract(v, gMask),
                             extract(v, bMask));
    }
    return true;
}

} // namespace

bool IsKnownTextureFormat(std::int32_t format)
{
    switch (format) {
    case kFormatR8G8B8: case kFormatA8R8G8B8: case kFormatX8R8G8B8: case kFormatR5G6B5:
    case kFormatX1R5G5B5: case kFormatA1R5G5B5: case kFormatA4R4G4B4: case kFormatDXT1:
    case kFormatDXT2: case kFormatDXT3: case kFormatDXT4: case kFormatDXT5:
        return true;
    default:
        return false;
    }
}

bool DecodeImage(const void* data, std::size_t size, DecodedImage& out, std::string& error, std::uint32_t maxSide)
{
    out = DecodedImage{};
    error.clear();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Four bytes are the least the signature tests below read without a size check of their own.
    if (!bytes || size < 4) {
        error = "no picture data";
        return false;
    }
    // A caller can lower the limit but not raise it. This comes before the memo lookup, so that
    // storing and recalling use the same value.
    maxSide = std::min(maxSide, kMaxImageSide);
    if (Detail::RecallDecodedPicture(bytes, size, maxSide, out)) return true;
    bool ok;
    if (size >= 8 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0)
        ok = ReadPng(bytes, size, maxSide, out, error, PngReadPicture);
    else if (bytes[0] == 0xFF && bytes[1] == 0xD8)
        ok = DecodeJpeg(bytes, size, maxSide, out, error);
    else if (std::memcmp(bytes, "DDS ", 4) == 0)
        ok = DecodeDds(bytes, size, maxSide, out, error);
    else
        ok = DecodeWithStb(bytes, size, maxSide, out, error); // BMP, TGA
    if (!ok) {
        // A decoder may have set the sides or filled some pixels before it failed; none of that
        // reaches the caller.
        out = DecodedImage{};
        if (error.empty()) error = "unreadable picture";
    } else {
        Detail::RememberDecodedPicture(bytes, size, maxSide, out);
    }
    return ok;
}

// Only PNG is accepted, and the memo is not consulted. On failure the mask is left empty and error
// holds the reason.
bool DecodeMask(const void* data, std::size_t size, DecodedMask& out, std::string& error, std::uint32_t maxSide)
{
    out = DecodedMask{};
    error.clear();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        error = "not a PNG";
        return false;
    }
    if (!ReadPng(bytes, size, std::min(maxSide, kMaxImageSide), out, error, PngReadMask)) {
        out = DecodedMask{};
        return false;
    }
    return true;
}

// Pixels stay 32 bits wide; only the precision that the format lacks is removed, by clearing low
// bits without rounding.
void StoreInFormat(DecodedImage& image, std::int32_t format)
{
    auto apply = [&](auto fn) {
        for (auto& p : image.pixels) p = fn(p);
    };
    switch (format) {
    case kFormatR8G8B8:
    case kFormatX8R8G8B8:
        apply([](std::uint32_t p) { return p | 0xFF000000u; });
        break;
    case kFormatR5G6B5:
        // Keeps 5, 6 and 5 bits and forces the pixel opaque: 0x80FFFFFF becomes 0xFFF8FCF8.
        apply([](std::uint32_t p) { return (p & 0x00F8FCF8u) | 0xFF000000u; });
        break;
    case kFormatX1R5G5B5:
        apply([](std::uint32_t p) { return (p & 0x00F8F8F8u) | 0xFF000000u; });
        break;
    case kFormatA1R5G5B5:
        // One bit of alpha remains, its highest: 0x80 and above turn opaque, 0x7F and below
        // transparent.
        apply([](std::uint32_t p) { return (p & 0x00F8F8F8u) | ((p >> 31) ? 0xFF000000u : 0u); });
        break;
    case kFormatA4R4G4B4:
        apply([](std::uint32_t p) { return p & 0xF0F0F0F0u; });
        break;
    // Formats without a case of their own, such as kFormatA8R8G8B8 and the DXT ones, keep their
    // pixels unchanged.
    default:
        break;
    }
}

} // namespace Qorv::Platform
