#pragma once
// Storage for 32-bit pixels that a decoder fills completely: sizing it leaves the new pixels unwritten
// instead of zeroing them first, and neither sizing nor freeing walks the pixels one by one. The
// allocation holds exactly size() pixels; a large one asks the system for huge pages where it can (a
// decoded picture is then faulted in a few large pages at a time). Same thread rules as std::vector.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

namespace Qorv::Platform {

// ARGB pixels (alpha in the top byte), row-major, top row first.
class PixelBuffer {
public:
    using value_type = std::uint32_t;
    using iterator = std::uint32_t*;
    using const_iterator = const std::uint32_t*;

    PixelBuffer() = default;
    // Count pixels, unwritten.
    explicit PixelBuffer(std::size_t count) : mData(Allocate(count)), mSize(count) {}
    PixelBuffer(std::initializer_list<std::uint32_t> pixels) : PixelBuffer(pixels.size())
    {
        std::copy(pixels.begin(), pixels.end(), begin());
    }
    PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.mSize) { std::copy(other.begin(), other.end(), begin()); }
    PixelBuffer(PixelBuffer&& other) noexcept : mData(std::move(other.mData)), mSize(std::exchange(other.mSize, 0)) {}
    PixelBuffer& operator=(const PixelBuffer& other)
    {
        if (this != &other) *this = PixelBuffer(other);
        return *this;
    }
    PixelBuffer& operator=(PixelBuffer&& other) noexcept
    {
        mData = std::move(other.mData);
        mSize = std::exchange(other.mSize, 0);
        return *this;
    }

    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    std::uint32_t* data() { return mData.get(); }
    const std::uint32_t* data() const { return mData.get(); }
    std::uint32_t& operator[](std::size_t i) { return mData[i]; }
    const std::uint32_t& operator[](std::size_t i) const { return mData[i]; }
    iterator begin() { return data(); }
    iterator end() { return data() + mSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + mSize; }

    // Keeps the first pixels that still fit; the new ones are unwritten.
    void resize(std::size_t count)
    {
        if (count == mSize) return;
        PixelBuffer grown(count);
        std::copy_n(begin(), std::min(count, mSize), grown.begin());
        *this = std::move(grown);
    }
    void assign(std::size_t count, std::uint32_t value)
    {
        if (count != mSize) *this = PixelBuffer(count);
        if (mSize == 0) return;
        if (value == 0)
            std::memset(data(), 0, mSize * sizeof(std::uint32_t));
        else
            std::fill(begin(), end(), value);
    }
    void push_back(std::uint32_t value)
    {
        resize(mSize + 1);
        mData[mSize - 1] = value;
    }
    void clear() { *this = PixelBuffer(); }

private:
    static std::unique_ptr<std::uint32_t[]> Allocate(std::size_t count);

    std::unique_ptr<std::uint32_t[]> mData;
    std::size_t mSize = 0;
};

} // namespace Qorv::Platform
