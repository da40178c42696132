#pragma once
// The tiled-image scene object (type word "tiled_image"): a picture repeated over a rectangle that may
// scroll by itself. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObjImage.h"

class CSpyObjTiledImage : public CSpyObjImage {
public:
    CSpyObjTiledImage();
    ~CSpyObjTiledImage() override;

    const std::wstring& GetTypeName() const override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    void InitResources(bool reset) override;
    void ClearResources() override;
    void Reset() override;
    void Draw() override;
    void Update(float dt) override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
};
