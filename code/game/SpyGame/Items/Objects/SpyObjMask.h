#pragma once
// The mask scene object (type word "mask"): an invisible hit area given by a 1-bit Mask resource; layout
// lines whose name begins with "#m_" create it. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObject.h"

namespace Qorv {
class aMask;
}

class CSpyObjMask : public CSpyObject {
public:
    CSpyObjMask();
    ~CSpyObjMask() override;

    const std::wstring& GetTypeName() const override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    void AddResourcesToTask() override;
    void InitResources(bool reset) override;
    void ClearResources() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    void CollectResourceNames(std::list<std::wstring>& names) const override;
    std::uint32_t GetBaseWidth() const override;
    std::uint32_t GetBaseHeight() const override;

    // The mask bound to the object (owned by the resource manager), or null; magic stars emit from it.
    Qorv::aMask* GetMask() const;

private:
    std::wstring mMaskName;
    Qorv::aMask* mMask = nullptr; // owned by the resource manager
};
