#include "qorv/gfx/a_mask.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/log/a_log.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

namespace Qorv {

namespace {

const bool gRegistered = RegisterResourceKind<aMask>(ResKind::Mask);

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

// Copies from the memory file; a request past its end is a libpng error (the file is truncated).
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset)
        png_error(png, "truncated mask file");
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
}

// Decodes a one-bit grey PNG into the bit set; false on anything else.
bool DecodeMask(const std::uint8_t* bytes, std::size_t size, aMask::aBitSet& bits, std::uint32_t& width,
                std::uint32_t& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Everything a libpng error can jump over is declared before the jump target, so its destructor
    // still runs when the error lands here.
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> pointers;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    Reader reader{bytes, size, 8};
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colourType, &interlace, nullptr, nullptr);
    if (colourType != PNG_COLOR_TYPE_GRAY || depth != 1 || std::uint64_t(w) * h > (1ull << 31)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    rows.assign(h, std::vector<png_byte>(rowBytes));
    pointers.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        pointers[y] = rows[y].data();
    png_read_image(png, pointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    bits.resize(std::size_t(w) * h);
    for (png_uint_32 y = 0; y < h; ++y)
        for (png_uint_32 x = 0; x < w; ++x)
            if ((rows[y][x / 8] >> (7 - x % 8)) & 1)
                bits.set(std::size_t(x) + std::size_t(y) * w);
    width = w;
    height = h;
    return true;
}

} // namespace

uint32_t aMask::GetAvgCreationSpeed(const std::wstring& extension) const
{
    return extension == L"mask" ? 50 : aResource::GetAvgCreationSpeed(extension);
}

bool aMask::Load(aFileSystem::aMemFile& data, const std::wstring&, const aResPropertyList*, const std::wstring*)
{
    mMaskWidth = mMaskHeight = 0;
    mMask = std::make_shared<aBitSet>();
    const std::uint8_t* bytes = data.GetData();
    const std::size_t size = data.GetSize();
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return false;
    auto bits = std::make_shared<aBitSet>();
    std::uint32_t width = 0, height = 0;
    if (!DecodeMask(bytes, size, *bits, width, height))
        return false;
    mMask = std::move(bits);
    mMaskWidth = width;
    mMaskHeight = height;
    return true;
}

bool aMask::CheckPosition(int x, int y) const
{
    if (!QORV_ASSERT(x >= 0 && x < (int)mMaskWidth && y >= 0 && y < (int)mMaskHeight))
        return false;
    return mMask->test(std::size_t(x) + std::size_t(y) * mMaskWidth);
}

} // namespace Qorv
