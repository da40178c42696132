/*
 * Builds a list of curve points and converts it to and from a flat little-endian image. The byte
 * helpers assemble each value from single bytes, so neither the machine's byte order nor the
 * buffer's alignment matters. Writing takes two calls to WriteToBuffer, one without a buffer to
 * learn the size and one to fill it; ReadFile loads a file and hands its bytes to ReadFromBuffer.
 */
#include "qorv/gfx/a_trajectory.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/log/a_log.h"

#include <algorithm>
#include <cstring>

namespace Qorv {

namespace {

constexpr uint32_t kSizeWords = 2;
constexpr uint32_t kSettingsSize = 8;
constexpr uint32_t kPointSize = 16;

uint32_t GetU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

float GetF32(const uint8_t* p)
{
    const uint32_t bits = GetU32(p);
    float value;
    // Copies the bit pattern; a pointer cast would break the language's aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutU32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

void PutF32(uint8_t* p, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(p, bits);
}

} // namespace

void aTrajectory::AddControlPoint(float x, float y)
{
    // The first anchor gets no handles, so four added anchors make 10 points. Both handles start
    // on the new anchor.
    if (mType == TYPE_BEZIER && !mPoints.empty()) {
        mPoints.push_back({x, y, POINT_HANDLE, 0});
        mPoints.push_back({x, y, POINT_HANDLE, 0});
    }
    mPoints.push_back({x, y, POINT_ANCHOR, 0});
}

void aTrajectory::ClearControlPoints()
{
    // The curve type stays, but SetTypeIfEmpty can change it again from here on.
    mPoints.clear();
    mClosed = 0;
}

void aTrajectory::SetTypeIfEmpty(int type)
{
    if (mPoints.empty())
        mType = type;
}

bool aTrajectory::GetControlPoint(uint32_t index, float& x, float& y) const
{
    // A bad index leaves x and y untouched.
    if (index >= mPoints.size())
        return false;
    x = mPoints[index].x;
    y = mPoints[index].y;
    return true;
}

uint32_t aTrajectory::WriteToBuffer(uint8_t* buffer) const
{
    const uint32_t pointsSize = kPointSize * static_cast<uint32_t>(mPoints.size());
    const uint32_t total = 4 + 4 * kSizeWords + kSettingsSize + pointsSize;
    // The buffer must hold this many bytes, as its length is not checked: three points need 4 + 8
    // + 8 + 48 = 68.
    if (!buffer)
        return total;
    PutU32(buffer, kSizeWords);
    PutU32(buffer + 4, kSettingsSize);
    PutU32(buffer + 8, pointsSize);
    PutU32(buffer + 12, static_cast<uint32_t>(mType));
    PutU32(buffer + 16, mClosed);
    uint8_t* p = buffer + 20;
    for (const Point& point : mPoints) {
        PutF32(p, point.x);
        PutF32(p + 4, point.y);
        PutU32(p + 8, static_cast<uint32_t>(point.kind));
        p[12] = point.flag;
        // Clears the padding so the image carries no leftovers from the buffer.
        p[13] = p[14] = p[15] = 0;
        p += kPointSize;
    }
    return total;
}

bool aTrajectory::ReadFromBuffer(const uint8_t* data, std::size_t size)
{
    // Type, closed word and points are kept as far as the data holds them, also when the sizes do not
    // add up to the data's length (the result then is false).
    if (!data || size < 12)
        return false;
    const uint32_t n = GetU32(data);
    if (n != kSizeWords)
        Log::LogError(L"aTrajectory. Possibly incorrect file, try converting...");
    const uint32_t settingsSize = GetU32(data + 4);
    if (settingsSize != kSettingsSize)
        Log::LogError(L"aTrajectory. Incorrect structure size, try converting...");
    const uint32_t pointsSize = GetU32(data + 8);
    // Computed in 64 bits so that a huge n cannot wrap round to a small offset; n = 2 gives 12.
    const uint64_t settingsAt = 4 + 4 * static_cast<uint64_t>(n);
    // Each setting is read only if the header declares it and the data holds it; otherwise the
    // earlier value stays.
    if (settingsSize >= 4 && settingsAt + 4 <= size)
        mType = static_cast<int32_t>(GetU32(data + settingsAt));
    if (settingsSize >= 8 && settingsAt + 8 <= size)
        mClosed = GetU32(data + settingsAt + 4);
    const uint64_t pointsAt = settingsAt + settingsSize;
    // Limits the count to whole points present: 60 bytes declaring 48 for points hold 40 / 16 = 2,
    // so two are read and the result is false.
    const uint64_t held = pointsAt < size ? (size - pointsAt) / kPointSize : 0;
    const uint64_t count = std::min<uint64_t>(pointsSize / kPointSize, held);
    mPoints.resize(static_cast<std::size_t>(count));
    // Without points the computed offset may lie past the data, so the pointer stays at the start.
    const uint8_t* p = data + (count ? pointsAt : 0);
    for (Point& point : mPoints) {
        point.x = GetF32(p);
        point.y = GetF32(p + 4);
        point.kind = static_cast<int32_t>(GetU32(p + 8));
        point.flag = p[12];
        p += kPointSize;
    }
    return settingsAt + settingsSize + pointsSize == size;
}

bool aTrajectory::ReadFile(const std::wstring& path)
{
    aFileSystem::aMemFile file;
    // A failed load leaves the trajectory as it was, while malformed content may already have
    // replaced parts of it.
    if (!file.Load(aFileSystem::aPath(path)))
        return false;
    return ReadFromBuffer(file.GetData(), file.GetSize());
}

} // namespace Qorv
