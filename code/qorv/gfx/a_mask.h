#pragma once
// The "Mask" kind: a one-bit grey PNG ("*.mask") held as a bit set, one bit per pixel
// (bit x + y * width). Scene objects hit-test against it; particle systems emit from its set bits.
#include "qorv/resources_manager/a_resource.h"

#include <boost/dynamic_bitset.hpp>
#include <cstdint>
#include <memory>

namespace Qorv {

class aMask : public aResource {
public:
    using aBitSet = boost::dynamic_bitset<std::uint32_t>;

    const wchar_t* GetTypeName() const override { return ResKind::Mask; }
    const wchar_t* GetFileMask() const override { return L"*.mask"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    // The bit at (x, y); a position outside the mask logs an assertion and answers false.
    bool CheckPosition(int x, int y) const;

    // Shared with the particle systems that emit from this mask; replaced (not changed) by a new Load.
    std::shared_ptr<aBitSet> mMask = std::make_shared<aBitSet>();
    std::uint32_t mMaskWidth = 0;
    std::uint32_t mMaskHeight = 0;
};

} // namespace Qorv
