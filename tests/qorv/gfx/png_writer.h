#pragma once
// PNG files written in the test through libpng's writing API: any colour type and bit depth, Adam7
// interlacing, a palette and its transparency.
#include <png.h>

#include <string>
#include <vector>

namespace QorvTest {

namespace Detail {
template <class Out>
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Out*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
} // namespace Detail

struct PngOptions {
    bool interlaced = false;
    std::vector<png_color> palette; // written as PLTE when not empty
    std::vector<png_byte> alphas;   // written as tRNS (palette alphas) when not empty
};

// The bytes of a PNG of the colour type and bit depth; row(bytes, y) fills the bytes of row y as stored
// (samples packed, 16-bit samples big-endian).
template <class Out = std::string, class Row>
Out PngBytes(int w, int h, int colourType, int depth, Row row, const PngOptions& options = {})
{
    Out out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Detail::AppendPngBytes<Out>, nullptr);
    png_set_IHDR(png, info, w, h, depth, colourType, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!options.palette.empty())
        png_set_PLTE(png, info, options.palette.data(), static_cast<int>(options.palette.size()));
    if (!options.alphas.empty())
        png_set_tRNS(png, info, options.alphas.data(), static_cast<int>(options.alphas.size()), nullptr);
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows(h);
    std::vector<png_bytep> pointers(h);
    for (int y = 0; y < h; ++y) {
        row(rows[y], y);
        pointers[y] = rows[y].data();
    }
    png_write_image(png, pointers.data()); // all passes of an interlaced picture
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace QorvTest
