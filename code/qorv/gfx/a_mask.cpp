/*
 * Unpacks a decoded one-bit image into a flat bit set and answers point queries against it.
 * Loading builds the new bits apart and hands them over last, together with the width and height
 * that the lookup needs to turn x and y into a bit index.
 */
#include "qorv/gfx/a_mask.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/log/a_log.h"

#include "platform/display/image_codec.h"

namespace Qorv {

namespace {

const bool gMaskRegistered = RegisterResourceKind<aMask>(ResKind::Mask);

} // namespace

uint32_t aMask::GetAvgCreationSpeed(const std::wstring& extension) const
{
    return extension == L"mask" ? 50 : aResource::GetAvgCreationSpeed(extension);
}

bool aMask::Load(aFileSystem::aMemFile& data, const std::wstring&, const aResPropertyList*, const std::wstring*)
{
    // Emptied first, so that after a failed decode CheckPosition finds a mask of size 0 by 0 and
    // answers false.
    mMaskWidth = mMaskHeight = 0;
    mMask = std::make_shared<aBitSet>();
    Platform::DecodedMask decoded;
    std::string reason;
    if (!data.GetData() || !Platform::DecodeMask(data.GetData(), data.GetSize(), decoded, reason))
        return false;
    auto bits = std::make_shared<aBitSet>(std::size_t(decoded.width) * decoded.height);
    // Rows begin on whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
    const std::size_t rowBytes = (std::size_t(decoded.width) + 7) / 8;
    for (std::uint32_t y = 0; y < decoded.height; ++y) {
        const std::uint8_t* row = decoded.bits.data() + rowBytes * y;
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        for (std::uint32_t x = 0; x < decoded.width; ++x)
            if ((row[x / 8] >> (7 - x % 8)) & 1)
                bits->set(std::size_t(x) + std::size_t(y) * decoded.width);
    }
    mMask = std::move(bits);
    mMaskWidth = decoded.width;
    mMaskHeight = decoded.height;
    return true;
}

bool aMask::CheckPosition(int x, int y) const
{
    // Outside the mask the assertion is logged (not thrown: a throw would end the game) and the point is
    // outside the shape.
    if (!(x >= 0 && x < (int)mMaskWidth && y >= 0 && y < (int)mMaskHeight)) {
        Log::SoftAssertFailed("Qorv::aMask::CheckPosition",
                              "x >= 0 && x < (int)mMaskWidth && y >= 0 && y < (int)mMaskHeight", "gfx/a_mask.cpp", 183);
        return false;
    }
    return mMask->test(std::size_t(x) + std::size_t(y) * mMaskWidth);
}

} // namespace Qorv
