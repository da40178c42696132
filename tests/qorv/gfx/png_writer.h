#pragma once
// PNG files written in the test through libpng.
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

// The bytes of a PNG of the colour type and bit depth; row(bytes, y) fills the bytes of row y.
template <class Out = std::string, class Row>
Out PngBytes(int w, int h, int colourType, int depth, Row row)
{
    Out out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Detail::AppendPngBytes<Out>, nullptr);
    png_set_IHDR(png, info, w, h, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> bytes;
    for (int y = 0; y < h; ++y) {
        bytes.clear();
        row(bytes, y);
        png_write_row(png, bytes.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace QorvTest
