#pragma once
// Read-back pixels checked twice: against the model a test states, pixel by pixel, and against a
// committed reference picture (PNG) beside the test. Run a test once with QORV_WRITE_REFERENCE=1 to
// write its picture after the model check has passed; from then on it guards against changes.
#include "support/color_near.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace QorvTest {

// ARGB pixels, top row first; empty when the file is missing or has another size.
inline std::vector<std::uint32_t> ReadReferencePicture(const std::filesystem::path& path, std::uint32_t width,
                                                       std::uint32_t height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_BGRA; // little-endian ARGB words
    std::vector<std::uint32_t> pixels(PNG_IMAGE_SIZE(image) / 4);
    if (image.width != width || image.height != height ||
        !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return pixels;
}

inline void WriteReferencePicture(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                  const std::vector<std::uint32_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_BGRA;
    png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

// Every pixel against model(x, y), then against the reference picture (±1 per colour channel).
inline void ComparePicture(const std::vector<std::uint32_t>& pixels, std::uint32_t w, std::uint32_t h,
                           const std::function<std::uint32_t(int, int)>& model, const std::filesystem::path& reference)
{
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h);
    int wrong = 0;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const auto result = ColorNear(pixels[y * w + x], model(static_cast<int>(x), static_cast<int>(y)));
            if (!result && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << result.message();
        }
    EXPECT_EQ(wrong, 0);

    if (std::getenv("QORV_WRITE_REFERENCE"))
        WriteReferencePicture(reference, w, h, pixels);
    const std::vector<std::uint32_t> expected = ReadReferencePicture(reference, w, h);
    ASSERT_EQ(expected.size(), pixels.size()) << reference;
    int off = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (!ColorNear(pixels[i], expected[i]))
            ++off;
    EXPECT_EQ(off, 0) << "pixels off the reference " << reference;
}

} // namespace QorvTest
